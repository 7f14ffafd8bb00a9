/*
 * Checks that the board's content check accepts good tile and effect templates and names the file
 * or field at fault in bad ones. The fixture builds a small valid content folder, and the tests
 * spoil one template at a time and look at the message check() returns. Because the folder starts
 * out valid, an error can be put down to the one change just made.
 */
#include <filesystem>
#include <fstream>

#include "board/BoardContent.h"
#include "board/Register.h"
#include "level/Register.h"
#include "platform/components/Register.h"
#include "platform/content/ContentError.h"
#include "state/FruitKinds.h"
#include "tests/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
const char* kEffects[] = {"explosionRed", "explosionGreen", "explosionPink", "explosionYellow"};

// JSON text for a tile template. Each argument can break one rule on its own; without `scale` the
// Animator stays but its state is called "Pop", so it is the state that is missing and not the
// component.
std::string tile(const std::string& name, const std::string& sprite, int order, bool collider,
                 bool scale) {
    std::string t = R"({"name": ")" + name + R"(", "components": [)" +
                    R"({"type": "SpriteRenderer", "sprite": ")" + sprite +
                    R"(", "sortingOrder": )" + std::to_string(order) + "}";
    if (collider) t += R"(, {"type": "BoxCollider2D", "size": [0.72, 0.72]})";
    t += R"(, {"type": "Animator", "states": [{"name": ")" + std::string(scale ? "Scale" : "Pop") +
         R"(", "keys": [{"t": 0}, {"t": 0.2}]}]})";
    return t + "]}";
}
}  // namespace

// A content folder of the shipped pictures with tile and effect templates written by the test.
class BoardContentCheck : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fc-board-content-" + std::to_string(::getpid()));
    BoardContentCheck() {
        engine::registerEngineComponents();
        registerBoardComponents();
        registerLevelComponents();
        fs::remove_all(dir);
        fs::create_directories(dir / "prefabs/Prefabs/KEO");
        fs::create_directories(dir / "prefabs/EF");
        // A link saves copying the pictures. Removing the folder later deletes the link and leaves
        // the shipped pictures alone, as remove_all does not follow links.
        fs::create_directory_symlink(fs::path(FC_CONTENT_DIR) / "pictures", dir / "pictures");
        for (const auto& kind : fruit_kinds::kAll)
            write("Prefabs/KEO/" + std::string(kind.picture),
                  tile(kind.picture, kind.picture, 1, true, true));
        for (const char* e : kEffects)
            write(std::string("EF/") + e, R"({"name": ")" + std::string(e) + R"("})");
    }
    ~BoardContentCheck() override { fs::remove_all(dir); }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(dir / "prefabs" / (path + ".json")) << text;
    }
    // The message of the check's error, or empty when the content passes.
    std::string check() {
        // A new Engine for each call, since the tests change the files between calls. Exceptions
        // other than ContentError are not caught and fail the test.
        engine::Engine e(dir.string());
        e.log().setEcho(false);
        try {
            checkBoardContent(e);
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(BoardContentCheck, TheShippedContentPasses) {
    engine::Engine e(FC_CONTENT_DIR);
    e.log().setEcho(false);
    EXPECT_NO_THROW(checkBoardContent(e));
    // The templates written by the fixture must pass too, or the errors expected in the next test
    // would prove nothing.
    EXPECT_EQ(check(), "");
}

TEST_F(BoardContentCheck, EachMissingPieceIsNamed) {
    struct Case {
        const char* path;
        std::string text;  // empty: the file is removed
        const char* message;
    } cases[] = {
        {"EF/explosionPink", "", "prefabs/EF/explosionPink.json: the effect template is missing"},
        {"Prefabs/KEO/Ot", tile("Otto", "Ot", 1, true, true),
         "prefabs/Prefabs/KEO/Ot.json: object \"Otto\", field \"name\": a tile is named after its "
         "kind"},
        {"Prefabs/KEO/Tao", tile("Tao", "Dau", 1, true, true),
         "field \"sprite\": the tile's first SpriteRenderer must show the picture \"Tao\""},
        {"Prefabs/KEO/Dau", tile("Dau", "Dau", 2, true, true),
         "field \"sortingOrder\": must be below 2"},
        {"Prefabs/KEO/Hanh", tile("Hanh", "Hanh", 0, false, true), "needs a BoxCollider2D"},
        {"Prefabs/KEO/Ngo", tile("Ngo", "Ngo", 0, true, false),
         "an Animator with a \"Scale\" state"},
    };
    // Save, spoil, check, restore: each case starts from a valid folder, so an earlier fault
    // cannot hide the one under test.
    for (auto& c : cases) {
        fs::path file = dir / "prefabs" / (std::string(c.path) + ".json");
        std::string saved;
        {
            // The inner block closes the file before it is removed or overwritten.
            std::ifstream in(file);
            saved.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.text.empty())
            fs::remove(file);
        else
            write(c.path, c.text);
        // The second check() runs only if the expectation fails, to show the message that came
        // instead.
        EXPECT_NE(check().find(c.message), std::string::npos) << check();
        std::ofstream(file) << saved;
    }
    // With all the tile templates gone, one message speaks for the whole folder. Nothing is
    // restored, as each test gets a folder of its own.
    for (const auto& kind : fruit_kinds::kAll)
        fs::remove(dir / "prefabs/Prefabs/KEO" / (std::string(kind.picture) + ".json"));
    EXPECT_EQ(check(), "prefabs/Prefabs/KEO: no tile templates in the folder");
}
