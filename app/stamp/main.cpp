// The build's content check: validates a content folder as a start would, then writes its
// fingerprint into the C++ source the game is built with, so that a start on this very content
// skips the check. Bad content stops the build with the message a start would give.
// Usage: fc_content_stamp CONTENT_DIR OUT.cpp [LEFT_OUT...]   (LEFT_OUT: paths in the folder
// that the game is shipped without, relative, with '/')
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Register.h"
#include "platform/content/ContentStamp.h"
#include "platform/core/Engine.h"

namespace {

std::string source(const std::string& fingerprint) {
    return "// Made by the build's content check (app/stamp): the content it validated.\n"
           "#include \"app/BuiltContent.h\"\n\n"
           "const char* builtContentFingerprint() {\n    return \"" +
           fingerprint + "\";\n}\n";
}

// Written only when it changes, and whole or not at all.
bool writeSource(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    std::stringstream had;
    had << old.rdbuf();
    if (old && had.str() == text) return true;
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out && std::rename(part.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fc_content_stamp CONTENT_DIR OUT.cpp [LEFT_OUT...]\n";
        return 2;
    }
    const std::string dir = argv[1], out = argv[2];
    try {
        registerAllComponents();
        engine::Engine check(dir);
        validateGameContent(check);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    const std::string fingerprint =
        engine::contentFingerprint(dir, std::vector<std::string>(argv + 3, argv + argc));
    if (fingerprint.empty() || !writeSource(out, source(fingerprint))) {
        std::cerr << "cannot fingerprint " << dir << " into " << out << '\n';
        return 1;
    }
    return 0;
}
