/*
 * Plays each entry of the content folder's scenes directory in a headless run of its own, requires
 * a result of 0 and then searches the dumped log for lines that begin with "error".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/HeadlessRun.h"

// Every scene runs headless for a few seconds without a logged error.
TEST(Scenes, EverySceneRunsWithoutLoggedErrors) {
    for (auto& entry : std::filesystem::directory_iterator(FC_CONTENT_DIR "/scenes")) {
        std::string scene = entry.path().stem().string();
        HeadlessRun r("scene-" + scene);
        ASSERT_EQ(r.run("--scene " + scene + " --seed 3", "at 4 dump {dir}/d.json\nat 4 quit\n"), 0)
            << scene << ": " << r.errors;
        auto d = r.json("d.json");
        for (auto& line : d["log"])
            EXPECT_EQ(line.get<std::string>().rfind("error", 0), std::string::npos)
                << scene << ": " << line;
    }
}
