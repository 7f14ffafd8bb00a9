#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game's folders, lowest first: a folder includes its own and those before it only, so
// which one comes first can be read off the folders.
const std::vector<std::string> kLayers = {"platform", "state", "sound", "services",
                                          "board",    "level", "menu"};

std::vector<std::string> upwardIncludes(const std::string& folder) {
    const fs::path root = fs::path(FC_CONTENT_DIR).parent_path();
    const auto own = std::find(kLayers.begin(), kLayers.end(), folder);
    const std::regex include(R"(#include\s+"([a-z]+)/)");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            auto to = std::find(kLayers.begin(), kLayers.end(), m[1].str());
            if (to != kLayers.end() && to > own)
                found.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    return found;
}

}  // namespace

TEST(Layers, EachGameFolderIncludesOnlyItselfAndTheFoldersBelow) {
    for (size_t i = 1; i < kLayers.size(); ++i)
        EXPECT_EQ(upwardIncludes(kLayers[i]), std::vector<std::string>{}) << kLayers[i];
}
