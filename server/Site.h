#pragma once
#include <map>
#include <mutex>
#include <string>

#include "server/Http.h"

namespace server {

// The web build's site, served by its contract (web/README.md, "Serving the site"): F, or F.br
// / F.gz when the browser takes them, strong ETags from the bytes sent, Last-Modified, 304s,
// content-hashed names ("name.1a2b3c4d.js") immutable for a year and the rest no-cache; only
// regular files inside the folder (a symlink anywhere on the way is not followed). A path that
// does not decode, holds a NUL or a "..", is a 400; a method other than GET and HEAD a 405.
class Site {
  public:
    explicit Site(std::string root) : root_(std::move(root)) {}
    Response serve(const Request& r) const;

  private:
    // The hash of a file's bytes, once for each version (path, size, modification time).
    std::string etagOf(const std::string& file, const std::string& version) const;

    std::string root_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> tags_;
};

}  // namespace server
