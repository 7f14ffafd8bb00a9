#pragma once
#include <string>

#include "server/Api.h"

// The command line of fruitcascade-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = -1;              // -1 until --listen says; 0: any free port
    bool nextFreePort = false;  // a busy port: try the next ones, and say so
    std::string db;             // a file (SQLite) or postgresql://...
    std::string site;           // the web build's site to serve; empty: none
    std::string contentDir;
    int workers = 0;         // runs checked at once; 0: one a core
    double cpuSeconds = 2;   // per run
    bool processes = false;  // a check a worker process instead of a thread
    server::Limits limits;
    bool verify = false;  // the check's worker (internal)
    bool help = false;
};

bool parseServerOptions(int argc, char** argv, ServerOptions& out, std::string& error);
const char* serverUsage();
