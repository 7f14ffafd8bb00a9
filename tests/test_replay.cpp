/*
 * Checks replays from three sides: the byte format, a recording made in this process, and a
 * headless run that writes its replay to disk. The format tests encode a made-up run, parse it
 * back, and then break the bytes one part at a time. The other two play a level with a bot and
 * hand the encoded bytes to the verifier, which must accept them. The in-process test also
 * requires the recording's own score and trace from the verifier.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "HeadlessRun.h"
#include "app/AttemptRecorder.h"
#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"
#include "app/ReplayCheck.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/replay/Replay.h"
#include "platform/store/AtomicFile.h"
#include "state/LevelDef.h"

namespace {

using engine::replay::Event;
using engine::replay::Replay;
// A real level, since the tests below play it as well as encode it; 1670 is the score it asks for.
const char* const kLevel1 =
    R"({"Level":1,"MissionType":"SCORE","TargetScore":1670,"TimePlay":55,"Stars":[2350,2770]})";

// The third flag repeats pressed, so it is true on a press and false on a release.
Event input(uint32_t frame, bool pressed, bool released, float x, float y) {
    Event e;
    e.frame = frame;
    e.input = {pressed, released, pressed, false, {x, y}};
    return e;
}

Event clockAt(uint32_t frame, int64_t reading) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::Clock;
    e.clock = reading;
    return e;
}

// A window's run: 120 frames a second with a jittering frame time, a tap every 1/3 s, the
// clock's every second.
Replay windowRun(int seconds) {
    Replay r;
    r.game = "1.0.0";
    r.levelDef = kLevel1;
    r.clock = 36000;
    r.frames = static_cast<uint32_t>(seconds * 120);
    for (uint32_t f = 0; f < r.frames; ++f) {
        // Three frames take 9 + 8 + 8 = 25 ms, so 120 of them take exactly one second.
        r.frameMs.push_back(f % 3 ? 8 : 9);
        // Readings run one ahead of the start: 36001 at frame 0, 36002 at frame 120.
        if (f % 120 == 0) r.events.push_back(clockAt(f, r.clock + f / 120 + 1));
        if (f % 40 == 0) r.events.push_back(input(f, true, false, 100.5f + f % 300, 633.25f));
        // The release comes three frames after its press; taking 3 off gives the same x, so frames
        // 40 and 43 both have 140.5.
        if (f % 40 == 3) r.events.push_back(input(f, false, true, 100.5f + (f - 3) % 300, 633.25f));
    }
    // For 10 seconds this is frame 400 of 1200. A run of no seconds has no frame to write to, so
    // seconds must be at least 1.
    r.frameMs[r.frames / 3] = 250;  // a stall
    r.events.push_back({r.frames / 2, Event::Kind::Pause, {}, 0, 0, 0});
    r.events.push_back({r.frames / 2, Event::Kind::Screen, {}, 0, 844, 390});
    // The pause and the screen change were added last but belong in the middle. A stable sort
    // keeps events of one frame in the order they were added: in the 10 second run, frame 600 has
    // clock, press, pause, screen.
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    // The trace is odd and above 2^53, so passing it through a double would change it and fail the
    // test.
    r.result = {true, 4200, 2, 0x0123456789abcdefull};
    return r;
}

TEST(ReplayFormat, EncodesAndParsesBackEveryFieldAndEventKind) {
    const Replay r = windowRun(10);
    Replay back;
    std::string error;
    const std::string bytes = engine::replay::encode(r);
    ASSERT_TRUE(engine::replay::parse(bytes, back, error)) << error;
    EXPECT_EQ(back.frameMs, r.frameMs);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].frame, r.events[i].frame);
        EXPECT_EQ(back.events[i].kind, r.events[i].kind);
        EXPECT_EQ(back.events[i].input.position.x, r.events[i].input.position.x);
        EXPECT_EQ(back.events[i].input.released, r.events[i].input.released);
        EXPECT_EQ(back.events[i].clock, r.events[i].clock);
        EXPECT_EQ(back.events[i].width, r.events[i].width);
    }
    EXPECT_EQ(back.result.trace, r.result.trace);
    // Encoding again also covers the fields not compared one by one above.
    EXPECT_EQ(engine::replay::encode(back), bytes);
}

TEST(ReplayFormat, NinetySecondsOfAWindowAt120FramesASecondFitInEightKilobytes) {
    // 90 s of level, the start's 7.5 s and the result's second: 11,820 frames, 295 taps.
    const std::string bytes = engine::replay::encode(windowRun(99));
    EXPECT_LE(bytes.size(), 8192u);
}

TEST(ReplayFormat, RefusesEveryBrokenPartNamingIt) {
    const std::string good = engine::replay::encode(windowRun(2));
    Replay parsed;
    std::string why;
    ASSERT_TRUE(engine::replay::parse(good, parsed, why)) << why;
    // Each call starts from the good bytes, so a case has just its own change.
    auto patched = [&](size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    // The header's length is a two-byte varint here (128 to 16383 bytes).
    const size_t length = (static_cast<uint8_t>(good[5]) & 0x7f) | static_cast<uint8_t>(good[6])
                                                                       << 7;
    // The header starts at byte 7: four bytes of mark, the format at index 4, then the two length
    // bytes.
    const std::string header = good.substr(7, length);
    auto withHeader = [&](const std::string& from, const std::string& to) {
        std::string h = header;
        // The text to replace must occur in the header, or replace throws std::out_of_range.
        h.replace(h.find(from), from.size(), to);
        // The new length is written low seven bits first, so the parser still finds the header's
        // end: 300 becomes 0xAC 0x02.
        std::string n{static_cast<char>((h.size() & 0x7f) | 0x80),
                      static_cast<char>(h.size() >> 7)};
        return good.substr(0, 5) + n + h + good.substr(7 + length);
    };
    // The second text must appear in the error. windowRun(2) has 240 frames, so a header claiming
    // 2 leaves later events past the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello", "no FCRP mark"},
        {patched(4, 2), "format 2"},
        {good + '\0', "bytes after the end"},
        {good.substr(0, good.size() - 1), "frame times"},
        {withHeader("\"x2\":false", "\"x2\":false,\"x9\":1"), "unknown field \"x9\""},
        {withHeader(",\"x2\":false", ""), "\"x2\" is missing"},
        {withHeader("\"seed\":0", "\"seed\":-1"), "\"seed\""},
        {withHeader("\"frames\":240", "\"frames\":2"), "past the last frame"},
        {withHeader("\"fps\":0", "\"fps\":\"60\""), "\"fps\""},
        {std::string(engine::replay::kMaxBytes + 1, 'F'), "larger than"},
    };
    for (const auto& [bytes, words] : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(engine::replay::parse(bytes, r, error)) << words;
        EXPECT_NE(error.find(words), std::string::npos) << error;
    }
    // Each cut short of the full length, the empty one included, must be refused as well.
    for (size_t n = 0; n < good.size(); ++n) {
        Replay r;
        std::string error;
        EXPECT_FALSE(engine::replay::parse(good.substr(0, n), r, error)) << "cut at " << n;
    }
}

// The player's frames take what they take (whole milliseconds in a window), the bot's taps
// arrive as a finger's would: the recording plays again to the same score, frame for frame.
TEST(ReplayCheck, ARecordedLevelWithUnevenFramesPlaysAgainToItsScore) {
    // Declared outside the block because the recorder's callback fills it, and it is read after
    // the engine is gone.
    std::optional<Replay> recorded;
    {
        engine::Engine e(FC_CONTENT_DIR);
        scenario::Setup setup;
        setup.level = readLevelDef(engine::Fields::parse(kLevel1, "level"));
        setup.seed = 5;
        scenario::prepare(e, setup);
        // Made before the scene loads, so the recording can begin with the level. Being declared
        // after the engine, it is destroyed before it.
        AttemptRecorder recorder(e, 0, [&](const Replay& r) { recorded = r; });
        e.LoadSceneNow("MainGame");
        autoplay::play(*player_models::find("expert"), 5);
        // The loop ends once the recording arrives. The limit of 5400 steps, about 88 seconds of
        // game time, keeps a run that never finishes from hanging the test.
        for (int i = 0; i < 90 * 60 && !recorded; ++i) e.step((i % 3 ? 16 : 17) / 1000.0);
    }
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(recorded->result.completed);
    EXPECT_EQ(recorded->fps, 0);
    const auto v = replay_check::verify(FC_CONTENT_DIR, engine::replay::encode(*recorded), 10);
    EXPECT_TRUE(v.accepted) << v.error;
    EXPECT_EQ(v.result.score, recorded->result.score);
    EXPECT_EQ(v.result.trace, recorded->result.trace);
}

TEST(ReplayOut, AHeadlessBotRunWritesItsReplayAndKeepsTheBestRunOnTheDevice) {
    HeadlessRun run("replay-out");
    // The level goes in single quotes because its JSON is full of double quotes.
    ASSERT_EQ(run.run(std::string("--seed 3 --scene MainGame --bot expert --level-def '") +
                      kLevel1 + "' --replay-out " + run.path("run.fcr")),
              0)
        << run.errors;
    std::string bytes, kept, error;
    ASSERT_TRUE(engine::readSmallFile(run.path("run.fcr"), engine::replay::kMaxBytes, bytes));
    ASSERT_TRUE(engine::readSmallFile(run.path("data/replays/level-1.fcr"),
                                      engine::replay::kMaxBytes, kept));
    // This was the first run on this device, so the copy kept for level 1 must be the same bytes
    // as the file asked for.
    EXPECT_EQ(kept, bytes);
    const auto v = replay_check::verify(FC_CONTENT_DIR, bytes, 10);
    EXPECT_TRUE(v.accepted) << v.error;
    EXPECT_EQ(v.level, 1);
    EXPECT_GT(v.result.score, 1670);
}

}  // namespace
