#pragma once
#include <string>

#include "server/Http.h"

namespace server {

// The web build's site: F, or F.br / F.gz when the browser takes them and they exist, with a
// strong ETag and 304s; content-hashed names ("name.1a2b3c4d.js") cached for a year as
// immutable, the rest revalidated (no-cache). Only regular files inside the folder: a path
// through a symbolic link, a dot-file or "..", is not found.
class Site {
  public:
    explicit Site(std::string root) : root_(std::move(root)) {}
    Response serve(const Request& r) const;

  private:
    std::string root_;
};

}  // namespace server
