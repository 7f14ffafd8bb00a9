#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentDir.h"

namespace fs = std::filesystem;
using engine::executablePath;
using engine::findContentDir;

namespace {

// A prefix laid out as an install: bin/fruitcascade and, when `withContent`, the content folder.
struct Prefix {
    fs::path root;
    explicit Prefix(const std::string& name, bool withContent = true) {
        root = fs::temp_directory_path() / ("fc-prefix-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        std::ofstream(root / "bin" / "fruitcascade") << "";
        fs::create_directories(content() / (withContent ? "scenes" : "pictures"));
    }
    ~Prefix() { fs::remove_all(root); }
    fs::path binary() const { return root / "bin" / "fruitcascade"; }
    fs::path content() const { return (root / "bin" / FC_INSTALLED_CONTENT).lexically_normal(); }
};

}  // namespace

TEST(ContentDir, OverrideThenInstalledFolderThenBuildTree) {
    Prefix installed("full"), empty("empty", false);
    struct Case {
        const char* what;
        std::string override, executable, expected;
    } cases[] = {
        {"--content wins", "/my/content", installed.binary().string(), "/my/content"},
        {"installed beside the binary", "", installed.binary().string(),
         installed.content().string()},
        {"no scenes there", "", empty.binary().string(), "/build/content"},
        {"program unknown", "", "", "/build/content"},
        {"a binary outside any prefix", "", "/nowhere/bin/fruitcascade", "/build/content"},
    };
    for (auto& c : cases)
        EXPECT_EQ(findContentDir(c.override, c.executable, "/build/content"), c.expected) << c.what;
}

TEST(ContentDir, InstalledLayoutIsRelativeToTheSharedFolder) {
    EXPECT_EQ(fs::path("/usr/bin") / FC_INSTALLED_CONTENT, "/usr/bin/../share/fruitcascade");
}

TEST(ContentDir, ExecutablePathIsThisProgram) {
    EXPECT_EQ(fs::path(executablePath(nullptr)).filename(), "fc_tests");
    EXPECT_EQ(fs::path(executablePath("fc_tests")), fs::path(executablePath(nullptr)));
}

// Without /proc (a bare chroot), argv[0] still tells when it is a path.
TEST(ContentDir, ExecutablePathFallsBackToArgvZero) {
    Prefix p("argv0");
    const std::string noLink = (p.root / "no-such-link").string();
    const std::string relative = fs::relative(p.binary()).string();
    struct Case {
        std::string argv0, expected;
    } cases[] = {
        {p.binary().string(), fs::canonical(p.binary()).string()},
        {relative, fs::canonical(p.binary()).string()},
        {"fruitcascade", ""},  // found on PATH: nothing says which folder
        {(p.root / "bin" / "missing").string(), ""},
    };
    for (auto& c : cases) EXPECT_EQ(executablePath(c.argv0.c_str(), noLink), c.expected) << c.argv0;
    EXPECT_EQ(executablePath(nullptr, noLink), "");
}

// The real binary, linked into a prefix that also holds a copy of the content's scenes, reads
// that copy: a moved install works without the build tree's help.
TEST(ContentDir, MovedBinaryReadsTheContentBesideIt) {
    Prefix p("moved");
    fs::remove(p.binary());
    std::error_code ec;
    fs::create_hard_link(FC_BINARY, p.binary(), ec);
    if (ec) fs::copy_file(FC_BINARY, p.binary());
    fs::remove_all(p.content());
    fs::create_directories(p.content());
    for (auto& entry : fs::directory_iterator(FC_CONTENT_DIR))
        fs::create_symlink(entry.path(), p.content() / entry.path().filename());
    fs::path log = p.root / "log.txt";
    std::string cmd = p.binary().string() + " --headless --seconds 0.5 --scene EngineCheck" +
                      " --data-dir " + (p.root / "data").string() + " --log " + log.string() +
                      " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("content: " + p.content().string() + "\n"), std::string::npos)
        << text.str();
}
