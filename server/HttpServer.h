#pragma once
#include <string>

#include "server/Api.h"

namespace server {

// Serves `api` over HTTP (cpp-httplib's thread pool) at host:port until SIGTERM or SIGINT.
// With `nextFree`, a busy port gives way to the next free one, said on standard output.
// Prints "listening on http://HOST:PORT" once connections are taken; returns the exit code.
int serveHttp(Api& api, const std::string& host, int port, bool nextFree);

}  // namespace server
