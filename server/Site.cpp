/*
 * Answers GET and HEAD requests for files of a static site. Site::serve decodes the request target
 * into a name, checks that file on disk, picks it or a compressed copy beside it, then sets the
 * validators and cache headers, or cuts the answer down to a 304. The response carries the path of
 * the chosen file, not its bytes. The order matters: siteFile drops the first character of the
 * name, which fileName has proved to be a slash. Calls share just the ETag cache, guarded by the
 * mutex.
 */
#include "server/Site.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "server/Tokens.h"

namespace server {

namespace {

// Built on the first call and then shared; C++ makes that first construction happen once even with
// several threads.
const std::map<std::string, std::string>& types() {
    static const std::map<std::string, std::string> t = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".webmanifest", "application/manifest+json"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".ico", "image/x-icon"}};
    return t;
}

// The match is on the last dot and is case-sensitive: ".PNG", or a name with no dot, goes out as
// application/octet-stream.
std::string typeOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    auto it = dot == std::string::npos ? types().end() : types().find(name.substr(dot));
    return it == types().end() ? "application/octet-stream" : it->second;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The site-relative name a raw request target gives; false for one that names no file: a bad
// escape, a NUL or a control character, or a ".." part.
bool fileName(const std::string& target, std::string& name) {
    // The query and fragment are cut before decoding, so an escaped "%3F" stays part of the name.
    const std::string raw = target.substr(0, target.find_first_of("?#"));
    if (raw.empty() || raw[0] != '/') return false;
    name.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            name += raw[i];
            continue;
        }
        // Both digits must lie inside the string, so "%4" at the end is refused. In "/a%20b" the
        // digits 2 and 0 give 2 * 16 + 0 = 32, a space.
        if (i + 2 >= raw.size() || hexDigit(raw[i + 1]) < 0 || hexDigit(raw[i + 2]) < 0)
            return false;
        name += static_cast<char>(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
        i += 2;
    }
    // These checks see the decoded text, so "%00" is caught too. The unsigned type keeps UTF-8
    // bytes above 0x7f from comparing as negative and being refused.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
    // The added slashes let one search find ".." at the start, middle or end, while a name such as
    // "a..b" passes.
    if (("/" + name + "/").find("/../") != std::string::npos) return false;
    if (name.back() == '/') name += "index.html";
    return true;
}

// The file's status when it is a regular file inside `root`, no symlink on the way.
bool siteFile(const std::string& root, const std::string& name, struct stat& st) {
    // Checks each part from the root down; lstat reports a link itself instead of following it, so
    // a linked folder is refused as well as a linked file. `st` ends up describing the last part.
    std::string at = root;
    std::stringstream parts(name.substr(1));
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == ".") continue;
        at += "/" + part;
        if (::lstat(at.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    }
    return S_ISREG(st.st_mode);
}

// True for a name with at least 8 lowercase hex digits between its last two dots:
// "/app.1a2b3c4d.js" passes, "/app.js" has just one dot and fails. Dots in folder names don't
// count.
bool contentHashed(const std::string& name) {
    const size_t slash = name.rfind('/'), last = name.rfind('.');
    if (last == std::string::npos || last <= slash + 1) return false;
    const size_t first = name.rfind('.', last - 1);
    if (first == std::string::npos || first <= slash) return false;
    const std::string hash = name.substr(first + 1, last - first - 1);
    return hash.size() >= 8 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Whether Accept-Encoding takes `coding` (by name or "*", at a q above 0).
bool accepts(const std::string& header, const std::string& coding) {
    std::stringstream list(header);
    for (std::string item; std::getline(list, item, ',');) {
        std::stringstream fields(item);
        std::string token, param;
        std::getline(fields, token, ';');
        token.erase(0, token.find_first_not_of(' '));
        // For a blank token, npos + 1 wraps to 0 and the token stays empty.
        token.erase(token.find_last_not_of(' ') + 1);
        double q = 1;
        while (std::getline(fields, param, ';')) {
            param.erase(0, param.find_first_not_of(' '));
            // A coding sent with "q=0" is refused; without a q it counts as 1.
            if (param.rfind("q=", 0) == 0) q = std::atof(param.c_str() + 2);
        }
        if ((token == coding || token == "*") && q > 0) return true;
    }
    return false;
}

std::string httpDate(time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

// If-None-Match decides alone when it is present; the date is looked at only without it.
bool notModified(const Request& r, const std::string& etag, time_t mtime) {
    const std::string inm = r.header("if-none-match");
    if (!inm.empty()) {
        std::stringstream list(inm);
        for (std::string tag; std::getline(list, tag, ',');) {
            tag.erase(0, tag.find_first_not_of(' '));
            tag.erase(tag.find_last_not_of(' ') + 1);
            if (tag == etag || tag == "*") return true;
        }
        return false;
    }
    std::tm tm{};
    const std::string ims = r.header("if-modified-since");
    const char* end =
        ims.empty() ? nullptr : strptime(ims.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // The whole header must parse as a date, otherwise it is ignored and the file is sent.
    return end && !*end && mtime <= timegm(&tm);
}

}  // namespace

// The lock is held while hashing, so two requests for a new version don't both read the file;
// others wait meanwhile.
std::string Site::etagOf(const std::string& file, const std::string& version) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = tags_.find(version);
    if (it != tags_.end()) return it->second;
    if (tags_.size() > 10000) tags_.clear();  // old versions of rebuilt files
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Half of the 64 hex digits, inside the quotes that an ETag needs.
    return tags_[version] = "\"" + tokens::sha256Hex(bytes).substr(0, 32) + "\"";
}

Response Site::serve(const Request& r) const {
    if (r.method != "GET" && r.method != "HEAD") {
        Response no = errorResponse(405, "the site answers GET and HEAD");
        no.headers["Allow"] = "GET, HEAD";
        return no;
    }
    std::string name;
    if (!fileName(r.target.empty() ? r.path : r.target, name))
        return errorResponse(400, "a malformed file path");
    struct stat plain {
    }, sent{};
    // The plain file must exist even when a compressed copy would be sent.
    if (!siteFile(root_, name, plain)) return errorResponse(404, "no such file");
    Response out;
    sent = plain;
    std::string file = name;
    bool compressible = false;
    // Brotli is tried first, and `file == name` lets the first accepted coding win. A copy that
    // the browser doesn't take still sets `compressible`, because the plain answer then needs Vary
    // too, or a cache could hand it to the wrong browser.
    for (const auto& [coding, suffix] :
         {std::pair<std::string, std::string>{"br", ".br"}, {"gzip", ".gz"}}) {
        struct stat copy {};
        if (!siteFile(root_, name + suffix, copy)) continue;
        compressible = true;
        if (file == name && accepts(r.header("accept-encoding"), coding)) {
            file = name + suffix, sent = copy;
            out.headers["Content-Encoding"] = coding;
        }
    }
    const std::string path = root_ + file;
    // Size and nanosecond time are in the key, so a rebuilt file gets a new hash.
    const std::string etag = etagOf(path, path + ":" + std::to_string(sent.st_size) + ":" +
                                              std::to_string(sent.st_mtim.tv_sec) + "." +
                                              std::to_string(sent.st_mtim.tv_nsec));
    out.headers["ETag"] = etag;
    // The date comes from the plain file whichever copy is sent, and the 304 test below compares
    // with the same one.
    out.headers["Last-Modified"] = httpDate(plain.st_mtim.tv_sec);
    out.headers["Cache-Control"] =
        contentHashed(name) ? "public, max-age=31536000, immutable" : "no-cache";
    out.headers["X-Content-Type-Options"] = "nosniff";
    if (compressible) out.headers["Vary"] = "Accept-Encoding";
    if (notModified(r, etag, plain.st_mtim.tv_sec)) {
        out.status = 304;
        out.headers.erase("Content-Encoding");
        return out;
    }
    // The type follows the requested name: "app.js.br" still goes out as text/javascript, with the
    // coding in its own header.
    out.contentType = typeOf(name);
    out.file = path;
    return out;
}

}  // namespace server
