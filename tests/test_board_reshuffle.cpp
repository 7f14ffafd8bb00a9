/*
 * Covers the scan that looks for a possible move and the reshuffle that follows when there is
 * none. The scan flags the tiles with reset; they fly off and are destroyed, and the board is
 * built anew a moment later. The first fixture uses painted boards to check both outcomes and the
 * timing. The second writes its own content with so many kinds that rebuilt boards often lack a
 * move, which forces the cycle to repeat until one is there.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "board/BoardLayout.h"
#include "board/Register.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Collider2D.h"
#include "platform/components/Register.h"
#include "sound/SoundController.h"
#include "tests/test_board_world.h"

class BoardScan : public BoardWorld {
  protected:
    void SetUp() override {
        addSound();
        attach();
        settle();
    }
    // One flagged tile is enough, as a reshuffle flags the whole board.
    bool resetting() const {
        for (auto* o : engine.objects())
            if (auto* k = o->GetComponent<Keo>(); k && k->reset) return true;
        return false;
    }
};

TEST_F(BoardScan, ABoardWithAGroupOfThreeAnywhereStaysInPlay) {
    // A row, a bent diagonal along the bottom edge and a column, in different parts of the board.
    struct Case {
        int r[3], c[3];
    } cases[] = {{{8, 8, 8}, {0, 1, 2}}, {{0, 1, 0}, {6, 5, 4}}, {{4, 5, 6}, {3, 3, 3}}};
    for (auto& c : cases) {
        setRows(kNoMove);
        for (int i = 0; i < 3; ++i) setKind(c.r[i], c.c[i], 'T');
        BoardTestAccess::scan(board());
        frames(1);
        EXPECT_FALSE(resetting()) << "group at [" << c.r[0] << ", " << c.c[0] << "]";
        // The scan has to take back its isCheck marks on every tile.
        for (int r = 0; r < 9; ++r)
            for (int col = 0; col < 7; ++col) EXPECT_FALSE(keo(r, col).isCheck);
    }
}

TEST_F(BoardScan, ABoardWithoutAGroupIsClearedAndRebuilt) {
    setRows(kNoMove);
    std::vector<engine::Ref<engine::GameObject>> old;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) old.push_back(cell(r, c)->ref());
    BoardTestAccess::scan(board());
    EXPECT_TRUE(SoundController::Intance()->sourceOf(SoundController::CLEAR)->isPlaying());
    // The flags are set within the scan call, before any frame has passed.
    for (auto& o : old) EXPECT_TRUE(o->GetComponent<Keo>()->reset);
    frames(1);
    float before = (old[0]->position() - GameData::vecReset()).length();
    // Makes 16 frames since the scan, or 0.267 s. The 17th reaches 0.283 s, past the 0.28 s at
    // which the tiles go, and the 18th is the 0.3 s of the rebuild.
    frames(15);
    EXPECT_LT((old[0]->position() - GameData::vecReset()).length(), before) << "flying off";
    EXPECT_TRUE(old[0]) << "still there at 0.27 s";
    frames(1);
    for (auto& o : old) EXPECT_FALSE(o) << "gone at 0.28 s";
    EXPECT_EQ(cell(0, 0), nullptr);
    frames(1);
    ASSERT_NE(cell(0, 0), nullptr) << "rebuilt at 0.3 s";
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) {
            // Rebuilt tiles start at positions worked out without Spacing, so the gap to the rest
            // position grows with column and row and is zero at [0, 0].
            engine::Vec3 rest = keo(r, c).restPosition();
            engine::Vec3 p = cell(r, c)->position();
            // Each starts a little left of and below its cell, and moves in.
            EXPECT_NEAR(rest.x - p.x, c * GameControll::Spacing, 1e-5);
            EXPECT_NEAR(rest.y - p.y, r * GameControll::Spacing, 1e-5);
            EXPECT_EQ(cell(r, c)->name, "dau " + std::to_string(r) + "_" + std::to_string(c));
        }
    EXPECT_TRUE(board().acceptsTaps());
}

// With forty kinds of tile a fresh board often has no group of three: the board a reshuffle
// builds is scanned too, and built again until it offers a move.
class BoardReshuffleMend : public EngineFixture {
  protected:
    std::filesystem::path dir;
    BoardReshuffleMend() {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("fc-forty-kinds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "prefabs/Prefabs/KEO");
        std::filesystem::create_directories(dir / "scenes");
        for (int i = 0; i < 40; ++i) {
            std::string name = "K" + std::to_string(i);
            // A minimal tile template: a sprite looked up by name and a collider of the usual
            // size.
            std::ofstream(dir / "prefabs/Prefabs/KEO" / (name + ".json"))
                << R"({"name": ")" << name << R"(", "components": [)"
                << R"({"type": "SpriteRenderer", "sprite": ")" << name << R"("},)"
                << R"({"type": "BoxCollider2D", "size": [0.72, 0.72]}]})";
        }
    }
    ~BoardReshuffleMend() override { std::filesystem::remove_all(dir); }
};

TEST_F(BoardReshuffleMend, TheRebuiltBoardAlwaysOffersAMove) {
    engine::registerEngineComponents();
    int rebuiltMoreThanOnce = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        engine::Engine e(dir.string());
        e.log().setEcho(false);
        e.random().seed(seed);
        e.clock().simulate(0);
        // The templates name sprites for which the folder holds no images, so they are registered
        // in memory before the board is built.
        for (int i = 0; i < 40; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "K" + std::to_string(i);
            e.resources().addRuntimeSprite(s);
        }
        // GameData is reached through static functions and outlives the engine of each round, so
        // the level is set again for every seed.
        GameData::MaxRow() = 9;
        GameData::TimePlay() = 60;
        GameData::MissionType() = GameData::SCORE;
        GameData::AllLoadData();
        auto& b = e.CreateObject("Level").AddComponent<GameControll>();
        e.step(1.0 / 60);
        // r * 7 + c runs from 0 to 62 without a repeat, so no two neighbours match.
        for (int r = 0; r < 9; ++r)  // every tile a kind of its own: no move
            for (int c = 0; c < 7; ++c)
                b.keoAt(r, c)->GetComponent<Keo>()->type = std::to_string(r * 7 + c);
        BoardTestAccess::scan(b);
        // Collects the address of the tile in [0, 0] from each board seen. The first entry is the
        // original and the second the first rebuild, so more than two mean that a rebuilt board
        // was replaced as well. An address used again counts once, which can only lower the
        // number.
        std::set<engine::GameObject*> boards{b.keoAt(0, 0)};
        for (int f = 0; f < 600; ++f) {
            e.step(1.0 / 60);
            if (b.keoAt(0, 0)) boards.insert(b.keoAt(0, 0));
        }
        if (boards.size() > 2) ++rebuiltMoreThanOnce;
        // No frame is needed before the check, because a failed scan flags the tiles at once.
        BoardTestAccess::scan(b);  // the board left in play passes the scan
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 7; ++c) EXPECT_FALSE(b.keoAt(r, c)->GetComponent<Keo>()->reset);
    }
    // Without at least one repeated rebuild among the seeds, the loop would have shown nothing
    // about boards that come out without a move.
    EXPECT_GT(rebuiltMoreThanOnce, 0);
}
