#include "server/Site.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace server {

namespace {

const std::map<std::string, std::string>& types() {
    static const std::map<std::string, std::string> t = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".data", "application/octet-stream"}};
    return t;
}

std::string typeOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    auto it = dot == std::string::npos ? types().end() : types().find(path.substr(dot));
    return it == types().end() ? "application/octet-stream" : it->second;
}

// Every part a plain name: no "", ".", "..", dot-files or control characters.
bool plainParts(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    std::stringstream parts(path.substr(1));
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part[0] == '.') return false;
        for (unsigned char ch : part)
            if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
    }
    return path.back() != '/' || path == "/";
}

// The file at root + path when it and every folder on the way are what they seem (lstat: a
// symbolic link anywhere is refused), with its status.
bool regularInside(const std::string& root, const std::string& path, struct stat& st) {
    std::string at = root;
    std::stringstream parts(path.substr(1));
    for (std::string part; std::getline(parts, part, '/');) {
        at += "/" + part;
        if (::lstat(at.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    }
    return S_ISREG(st.st_mode);
}

// "name.<8 or more hex digits>.ext": its bytes never change under that name.
bool contentHashed(const std::string& path) {
    const size_t slash = path.rfind('/'), last = path.rfind('.');
    if (last == std::string::npos || last <= slash) return false;
    const size_t first = path.rfind('.', last - 1);
    if (first == std::string::npos || first <= slash) return false;
    const std::string hash = path.substr(first + 1, last - first - 1);
    return hash.size() >= 8 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool accepts(const std::string& acceptEncoding, const std::string& coding) {
    std::stringstream list(acceptEncoding);
    for (std::string item; std::getline(list, item, ',');) {
        const size_t start = item.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        item = item.substr(start);
        const size_t semi = item.find(';');
        const std::string name = item.substr(0, semi);
        if (name != coding) continue;
        return semi == std::string::npos || item.find("q=0", semi) == std::string::npos ||
               item.find("q=0.", semi) != std::string::npos;
    }
    return false;
}

std::string etagOf(const struct stat& st, const std::string& coding) {
    char tag[96];
    std::snprintf(
        tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(st.st_size),
        static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull + st.st_mtim.tv_nsec,
        coding.empty() ? "" : "-", coding.c_str());
    return tag;
}

}  // namespace

Response Site::serve(const Request& r) const {
    std::string path = r.path == "/" ? "/index.html" : r.path;
    struct stat st {};
    if (!plainParts(path) || !regularInside(root_, path, st))
        return errorResponse(404, "no such file: " + r.path);
    Response out;
    out.contentType = typeOf(path);
    out.headers["Vary"] = "Accept-Encoding";
    out.headers["X-Content-Type-Options"] = "nosniff";
    out.headers["Cache-Control"] =
        contentHashed(path) ? "public, max-age=31536000, immutable" : "no-cache";
    std::string coding;
    for (const char* c : {"br", "gzip"}) {
        struct stat packed {};
        const std::string suffix = std::string(c) == "br" ? ".br" : ".gz";
        if (accepts(r.header("accept-encoding"), c) &&
            regularInside(root_, path + suffix, packed)) {
            coding = c;
            st = packed;
            path += suffix;
            break;
        }
    }
    if (!coding.empty()) out.headers["Content-Encoding"] = coding;
    out.headers["ETag"] = etagOf(st, coding);
    if (r.header("if-none-match") == out.headers["ETag"]) {
        out.status = 304;
        return out;
    }
    out.file = root_ + path;
    return out;
}

}  // namespace server
