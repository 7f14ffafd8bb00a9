/*
 * Checks how the one SoundController of a running engine hands out, restarts, loops, mutes and
 * stops its audio sources. The fixture registers a "Menu" scene whose builder gives the controller
 * twelve test clips of different lengths, so a source can be told by its clip and its end can be
 * timed. Tests load that scene, let a first frame create the sources, then play clips and step
 * frames at 60 to the second. The controller is reached through SC::Intance(), which still gives
 * the same object after another scene load.
 */
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/components/AudioSource.h"
#include "sound/SoundController.h"
#include "tests/EngineFixture.h"

using engine::AudioSource;
using SC = SoundController;

namespace {
// At 1000 samples a second the sample count is the length in milliseconds: 1.5 s gives 1500
// samples.
engine::ClipRef clipOf(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), engine::toSample(0.25f));
    return c;
}
}  // namespace

class SoundControl : public EngineFixture {
  protected:
    // Clip i lasts 1.0 + 0.1 * i seconds, so index 5 (Eat) lasts 1.5 s and index 9 (Win) 1.9 s.
    // The timings in the tests rest on these lengths.
    std::vector<engine::ClipRef> clips;  // in the order of the clip fields
    // Read by the scene builder when the scene loads, so a test must set it before open().
    bool extraSource = false;

    SoundControl() {
        for (int i = 0; i < 12; ++i) clips.push_back(clipOf(1.0 + 0.1 * i));
        scenes["Menu"] = [this](engine::Engine& e) {
            engine::GameObject& o = e.CreateObject("SoundController");
            // Added ahead of the controller, so this source comes first in GetComponents.
            if (extraSource) {
                auto& a = o.AddComponent<AudioSource>();
                a.setClip(clipOf(0.5));
                a.setLoop(true);
            }
            auto& s = o.AddComponent<SC>();
            // Listed in the order of the CLIP values, so that member i plays clips[i].
            engine::ClipRef* fields[] = {&s.MainMenuMorning,
                                         &s.MainMenuNight,
                                         &s.BackGroundMorning,
                                         &s.BackGroundNight,
                                         &s.Click,
                                         &s.Eat,
                                         &s.Combo,
                                         &s.Clear,
                                         &s.Seven,
                                         &s.Win,
                                         &s.Fail,
                                         &s.Tick};
            for (int i = 0; i < 12; ++i) *fields[i] = clips[i];
        };
    }
    // The frame after the load is needed: sourceOf gives null until the controller has had its
    // first frame.
    SC& open() {
        engine.LoadSceneNow("Menu");
        frames(1);
        return *SC::Intance();
    }
    // Dereferences without a check, so call it only after open().
    AudioSource& source(SC::CLIP c) { return *SC::Intance()->sourceOf(c); }
    // Adding 0.5 rounds to the nearest whole frame: 0.6 s becomes 36 frames, even if the product
    // falls just under 36.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(SoundControl, RegistersAtCreationAndMakesTwelveSourcesInItsOwnOrder) {
    engine.LoadSceneNow("Menu");
    ASSERT_TRUE(SC::Intance());
    EXPECT_EQ(SC::Intance()->sourceOf(SC::EAT), nullptr) << "no sources before the first frame";
    SC::Intance()->Play(SC::EAT);  // a caller error, and harmless
    frames(1);
    auto sources = SC::Intance()->gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 12u);
    EXPECT_EQ(SC::Intance()->sourceCount(), 12u);
    // Eat before Click.
    int order[] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};
    // Position i on the object holds clips[order[i]]: the fifth source has clip 5 (Eat) and the
    // sixth clip 4 (Click).
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(sources[i]->clip(), clips[order[i]]) << i;
        EXPECT_FALSE(sources[i]->playOnAwake);
        EXPECT_FALSE(sources[i]->loop());
        EXPECT_FALSE(sources[i]->mute());
        EXPECT_FALSE(sources[i]->isPlaying());
    }
    EXPECT_TRUE(SC::Intance()->gameObject().persistent());
}

// Values outside 0 to 11, on either side, fall back to member 4, the click, for lookup, Play and
// StopClip alike.
TEST_F(SoundControl, EachMemberHasItsClipAndOtherValuesTakeTheClick) {
    open();
    struct Case {
        int member, clip;
    } cases[] = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},  {5, 5},  {6, 6},   {7, 7},
                 {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 4}, {-1, 4}, {1000, 4}};
    for (auto& c : cases)
        EXPECT_EQ(source(static_cast<SC::CLIP>(c.member)).clip(), clips[c.clip]) << c.member;
    SC::Intance()->Play(static_cast<SC::CLIP>(12));
    EXPECT_TRUE(source(SC::CLICK).isPlaying());
    SC::Intance()->StopClip(static_cast<SC::CLIP>(-1));
    EXPECT_FALSE(source(SC::CLICK).isPlaying());
}

// The second play comes 1.0 s into a 1.5 s clip. At 2.0 s the first play would have ended, but the
// restarted one is only 1.0 s in; 0.6 s later it has passed its end.
TEST_F(SoundControl, ASoundingMemberRestartsInsteadOfOverlapping) {
    SC& s = open();
    s.Play(SC::EAT);  // 1.5 s long
    run(1.0);
    s.Play(SC::EAT);
    run(1.0);
    EXPECT_TRUE(source(SC::EAT).isPlaying()) << "restarted, so not at its end yet";
    run(0.6);
    EXPECT_FALSE(source(SC::EAT).isPlaying());
}

// The clip is 1.5 s in when unmuted and would end at 1.9 s, so it is over at 2.0 s. Had muting
// paused it, it would be only 1.0 s in and still sounding.
TEST_F(SoundControl, MuteKeepsTheMusicRunningAndUnmuteGoesOnFromWhereItIs) {
    SC& s = open();
    s.Play(SC::WIN);  // 1.9 s, not looped
    run(0.5);
    s.StopAll(true);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(source(static_cast<SC::CLIP>(i)).mute()) << i;
    EXPECT_TRUE(source(SC::WIN).isPlaying());
    run(1.0);
    s.StopAll(false);
    EXPECT_TRUE(source(SC::WIN).isPlaying());
    EXPECT_FALSE(source(SC::WIN).mute());
    run(0.5);
    EXPECT_FALSE(source(SC::WIN).isPlaying()) << "it went on through the muted second";
}

// StopAll with no argument stops playback and leaves the mute flags alone; only StopAll(false)
// clears them.
TEST_F(SoundControl, StopAllAfterMuteStopsAndStaysMuted) {
    SC& s = open();
    s.Play(SC::MAINMENU_MORNING, true);
    s.StopAll(true);
    s.StopAll();
    EXPECT_FALSE(source(SC::MAINMENU_MORNING).isPlaying());
    s.Play(SC::EAT);
    EXPECT_TRUE(source(SC::EAT).isPlaying());
    EXPECT_TRUE(source(SC::EAT).mute()) << "silent until unmuted";
    s.StopAll(false);
    EXPECT_FALSE(source(SC::EAT).mute());
}

// Each 3.0 s run is two and a half times the 1.2 s clip, so a source that did not loop would have
// gone silent.
TEST_F(SoundControl, LoopStaysOnTheSourceAndTestRestartsTheLevelTune) {
    SC& s = open();
    s.Play(SC::BACKGROUND_MORNING, true);  // 1.2 s
    run(3.0);
    EXPECT_TRUE(source(SC::BACKGROUND_MORNING).isPlaying());
    s.Test();
    EXPECT_TRUE(source(SC::BACKGROUND_MORNING).loop());
    run(3.0);
    EXPECT_TRUE(source(SC::BACKGROUND_MORNING).isPlaying());
    s.StopClip(SC::BACKGROUND_MORNING);
    s.Play(SC::BACKGROUND_MORNING);  // a plain play loops too: the flag stayed
    run(3.0);
    EXPECT_TRUE(source(SC::BACKGROUND_MORNING).isPlaying());
}

TEST_F(SoundControl, ASecondControllerIsGoneBeforeItsFirstFrame) {
    SC& first = open();
    first.Play(SC::MAINMENU_NIGHT, true);
    engine.LoadScene("Menu");
    frames(1);  // the load happens at the end of this frame
    int controllers = 0;
    for (auto* o : engine.objects()) controllers += o->GetComponent<SC>() != nullptr;
    // Counted after the load but before the new scene's first frame: the newcomer has already
    // given way to the persistent first controller.
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(SC::Intance().get(), &first);
    frames(1);
    // Still 12 and not 24: the second controller added no sources to the surviving object.
    EXPECT_EQ(first.gameObject().GetComponents<AudioSource>().size(), 12u);
    EXPECT_TRUE(source(SC::MAINMENU_NIGHT).isPlaying()) << "music goes on across the load";
}

// StopAll reaches every source on the object, while sourceOf hands out only the controller's own
// twelve.
TEST_F(SoundControl, ASourceTheObjectAlreadyHadIsStoppedAndMutedWithTheRest) {
    extraSource = true;
    SC& s = open();
    auto sources = s.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(s.sourceCount(), 13u);
    AudioSource& own = *sources[0];
    EXPECT_TRUE(own.isPlaying()) << "it plays on awake";
    for (int i = 0; i < 12; ++i) EXPECT_NE(&source(static_cast<SC::CLIP>(i)), &own);
    s.StopAll(true);
    EXPECT_TRUE(own.mute());
    s.StopAll();
    EXPECT_FALSE(own.isPlaying());
}
