// The game's sound follows its scene: sources sound while they are shown, mute is real silence,
// the bite and the click come when they should, and a machine without sound plays on silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "anim/Animation.h"
#include "audio/AudioSource.h"
#include "audio/SoundSystem.h"
#include "base/Log.h"
#include "content/Sounds.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"

namespace rb {
namespace {

// Remembers every voice it was asked for; a test says when a one-shot has finished.
class RecordingDevice : public SoundDevice {
public:
    // A voice stays in the map after it ends, so tests can look back at it. `playing` turns false
    // when a clip runs out or is stopped, but `stopped` is set only by stop(), which tells a
    // finished clip from one the sound system has released.
    struct Voice {
        std::string clip;
        bool loop = false;
        float gain = 0.0f;
        bool playing = true;
        bool stopped = false;
    };

    // Set to false before a SoundSystem gets the device, this plays a machine without sound.
    bool opens = true;
    int openCalls = 0;
    int calls = 0;  // plays, gain changes and stops together
    std::map<VoiceId, Voice> voices;

    bool open(std::string& why) override {
        ++openCalls;
        if (!opens) why = "none here";
        return opens;
    }
    // Ids count up from 1 and are not reused, so an unchanged id proves that a sound played on and
    // a new id that it was started afresh. Negative ids are left free to mean no voice.
    VoiceId play(const SoundClip& clip, bool loop, float gain) override {
        ++calls;
        EXPECT_FALSE(clip.samples.empty()) << clip.name;
        const VoiceId id = next_++;
        voices[id] = Voice{clip.name, loop, gain};
        return id;
    }
    void setGain(VoiceId voice, float gain) override {
        ++calls;
        // at() throws for an id this device never gave out, so a stray id fails the test instead
        // of quietly adding an empty voice; stop() and isPlaying() rely on the same.
        voices.at(voice).gain = gain;
    }
    void stop(VoiceId voice) override {
        ++calls;
        voices.at(voice).stopped = true;
        voices.at(voice).playing = false;
    }
    bool isPlaying(VoiceId voice) const override { return voices.at(voice).playing; }

    // Voices of `clip` that have not been stopped.
    std::vector<VoiceId> live(const std::string& clip) const {
        // A clip that ran out still counts as live until stop() is called for it. The map is
        // ordered by id, so the front is the oldest voice and the back the newest.
        std::vector<VoiceId> found;
        for (const auto& [id, voice] : voices) {
            if (voice.clip == clip && !voice.stopped) found.push_back(id);
        }
        return found;
    }
    // Counts stopped voices too, so this is how often the clip was started in the device's whole
    // life.
    int started(const std::string& clip) const {
        return static_cast<int>(std::count_if(
            voices.begin(), voices.end(), [&](const auto& v) { return v.second.clip == clip; }));
    }

private:
    VoiceId next_ = 1;
};

// A level-like scene: the interface camera with the music, the crying object, the crocodile's
// animation and a button.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "InterfaceCamera", "components": [{"type": "AudioSource", "clip": "music"}]},
    {"name": "SoundOBJCrying", "components": [{"type": "AudioSource", "clip": "crying"}]},
    {"name": "Crocodile", "components": [{"type": "Animation"}]},
    {"name": "PauseButton", "components": [{"type": "Button"}]}
  ]
})";

class SoundSystemTest : public ::testing::Test {
protected:
    SoundSystemTest() { scene = &fixture.loadSceneText(kScene); }

    // One frame of the game, then the sound catching up, as the hosts do.
    void frame() {
        fixture.frames(1);
        // The engine is asked for its scene each time, because a test may have loaded another
        // since `scene` was set. Following after the frame lets a change made before frame() be
        // checked right after it.
        sound.follow(fixture.engine().scene());
    }
    AudioSource& source(const char* object) {
        return *fixture.engine().scene().resolve(object)->getComponent<AudioSource>();
    }
    RecordingDevice::Voice& voiceOf(const char* object) {
        // Only for a source that has a voice: the negative id of a silent one makes at() throw.
        // The reference stays good over later frames, since the device erases nothing and a map
        // does not move its entries.
        return device.voices.at(sound.voiceOf(source(object)));
    }

    test::EngineFixture fixture;
    Scene* scene = nullptr;
    RecordingDevice device;
    // Declared after the device it points to, so it is destroyed first and the pointer holds for
    // its whole life.
    SoundSystem sound{&device, content::gameSounds()};
};

// The player's mix stands over each source's own mute: music off silences the music whatever
// the scene's mute says, effects off the rest and the one-shots; on again, each is heard where
// it was, at its own volume or its own silence.
TEST_F(SoundSystemTest, ThePlayersMixSilencesMusicAndEffectsApartOverTheScenesMute) {
    // The gains expected of the two sources under this mix, and how many clicks one press should
    // start.
    struct Case {
        SoundMix mix;
        float music, crying;
        int clicks;
    };
    const Case cases[] = {
        {{true, true}, 1.0f, 1.0f, 1},
        {{false, true}, 0.0f, 1.0f, 1},
        {{true, false}, 1.0f, 0.0f, 0},
        {{false, false}, 0.0f, 0.0f, 0},
    };
    Button& button = *scene->resolve("PauseButton")->getComponent<Button>();
    frame();
    const VoiceId music = sound.voiceOf(source("InterfaceCamera"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "music " << c.mix.music << ", effects " << c.mix.effects);
        // The device's count runs on through the cases (1, 2, 2, 2 after each), so each case
        // compares with its own start.
        const int clicksBefore = device.started("click");
        sound.setMix(c.mix);
        button.setPressed(true);
        frame();
        // The release needs a frame of its own, or the next case's press would look like the same
        // finger held down.
        button.setPressed(false);
        frame();
        EXPECT_FLOAT_EQ(voiceOf("InterfaceCamera").gain, c.music);
        EXPECT_FLOAT_EQ(voiceOf("SoundOBJCrying").gain, c.crying);
        EXPECT_EQ(device.started("click") - clicksBefore, c.clicks);
        EXPECT_EQ(sound.voiceOf(source("InterfaceCamera")), music) << "plays on, unheard";
    }
    // The scene's own mute still holds with the music let through.
    sound.setMix({true, true});
    source("InterfaceCamera").mute = true;
    frame();
    EXPECT_EQ(voiceOf("InterfaceCamera").gain, 0.0f);
    // A voice started while its kind is off starts silent.
    sound.setMix({true, false});
    // Hiding the source for a frame ends its voice, so showing it must start a new one; without
    // this the check would only cover a gain change on a running voice.
    scene->resolve("SoundOBJCrying")->setActive(false);
    frame();
    scene->resolve("SoundOBJCrying")->setActive(true);
    frame();
    EXPECT_EQ(voiceOf("SoundOBJCrying").gain, 0.0f);
}

// The scene text gives these sources neither loop nor volume, so looping at gain 1 is what a
// source does by default.
TEST_F(SoundSystemTest, ShownSourcesLoopTheirClipsFromTheFirstFrame) {
    frame();
    EXPECT_EQ(voiceOf("InterfaceCamera").clip, "music");
    EXPECT_TRUE(voiceOf("InterfaceCamera").loop);
    EXPECT_FLOAT_EQ(voiceOf("InterfaceCamera").gain, 1.0f);
    EXPECT_EQ(voiceOf("SoundOBJCrying").clip, "crying");
    frame();
    EXPECT_EQ(device.started("music"), 1) << "a playing loop is never restarted";
}

TEST_F(SoundSystemTest, MuteIsSilenceOnTheVeryFrameAndUnmutingGoesOnWhereItWas) {
    frame();
    const VoiceId music = sound.voiceOf(source("InterfaceCamera"));
    source("InterfaceCamera").mute = true;
    frame();
    EXPECT_EQ(voiceOf("InterfaceCamera").gain, 0.0f);
    EXPECT_FALSE(voiceOf("InterfaceCamera").stopped) << "a muted source plays on, unheard";
    source("InterfaceCamera").mute = false;
    // Changed together with the unmuting, so the gain goes 1, 0, 0.4: it comes from the present
    // volume, not from one remembered before the mute.
    source("InterfaceCamera").volume = 0.4f;
    frame();
    EXPECT_EQ(sound.voiceOf(source("InterfaceCamera")), music);
    EXPECT_FLOAT_EQ(voiceOf("InterfaceCamera").gain, 0.4f);
}

TEST_F(SoundSystemTest, SourcesThatAreNotShownAreSilent) {
    struct Case {
        const char* what;
        void (*change)(GameObject&, AudioSource&);
    };
    const Case cases[] = {
        {"object inactive", [](GameObject& o, AudioSource&) { o.setActive(false); }},
        {"component disabled", [](GameObject&, AudioSource& s) { s.setEnabled(false); }},
        {"no clip", [](GameObject&, AudioSource& s) { s.clip.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own engine, device and sound system, so the change is in place before
        // the first follow() and no voice carries over from the case before.
        test::EngineFixture own;
        own.loadSceneText(kScene);
        RecordingDevice recording;
        SoundSystem system(&recording, content::gameSounds());
        GameObject& crying = *own.engine().scene().resolve("SoundOBJCrying");
        c.change(crying, *crying.getComponent<AudioSource>());
        own.frames(1);
        system.follow(own.engine().scene());
        EXPECT_TRUE(recording.live("crying").empty());
        // The music still sounds, so the silence belongs to the changed source and not to the
        // whole system.
        EXPECT_EQ(recording.live("music").size(), 1u);
    }
}

TEST_F(SoundSystemTest, HidingASourceStopsItAndShowingItAgainStartsItAfresh) {
    frame();
    const VoiceId first = sound.voiceOf(source("SoundOBJCrying"));
    scene->resolve("SoundOBJCrying")->setActive(false);
    frame();
    EXPECT_TRUE(device.voices.at(first).stopped);
    scene->resolve("SoundOBJCrying")->setActive(true);
    frame();
    EXPECT_EQ(device.live("crying").size(), 1u);
    EXPECT_NE(device.live("crying").front(), first);
}

TEST_F(SoundSystemTest, ChangingTheClipStartsTheNewOne) {
    frame();
    source("SoundOBJCrying").clip = "music";
    frame();
    EXPECT_TRUE(device.live("crying").empty());
    // Two sources with the same clip each have a voice of their own: the camera's and the changed
    // one's.
    EXPECT_EQ(device.live("music").size(), 2u);
}

TEST_F(SoundSystemTest, AClipPlayedOnceIsNotStartedAgainWhenItEnds) {
    // Set before the first frame, because looping is given to the device when the voice starts.
    source("SoundOBJCrying").loop = false;
    frame();
    RecordingDevice::Voice& once = voiceOf("SoundOBJCrying");
    EXPECT_FALSE(once.loop);
    once.playing = false;  // the clip has run out
    frame();
    frame();
    EXPECT_EQ(device.started("crying"), 1);
    // The source is still shown, yet its finished voice has been given back through stop(). The
    // second frame above would catch a restart that came only after that release.
    EXPECT_TRUE(device.live("crying").empty());
}

TEST_F(SoundSystemTest, ANewSceneEndsTheOldScenesSounds) {
    frame();
    // Read before the new scene loads, as source() looks the object up in the current scene.
    const VoiceId oldMusic = sound.voiceOf(source("InterfaceCamera"));
    fixture.loadSceneText(R"({"objects": [{"name": "Quiet"}]})");
    frame();
    EXPECT_TRUE(device.voices.at(oldMusic).stopped);
    EXPECT_TRUE(device.live("crying").empty());
}

TEST_F(SoundSystemTest, TheCrocodileBitesOnceEachTimeTheAttackStarts) {
    Animation& animation = *scene->resolve("Crocodile")->getComponent<Animation>();
    frame();
    animation.play("Walk");
    frame();
    EXPECT_EQ(device.started("bite"), 0);
    animation.play("Attack");
    frame();
    EXPECT_EQ(device.started("bite"), 1);
    animation.play("Attack");  // the reaction asks on every frame of the catch
    frame();
    frame();
    EXPECT_EQ(device.started("bite"), 1);
    animation.play("StandIdle");
    // This frame lets the sound see the attack end; the next "Attack" then counts as a new start
    // and brings the second bite.
    frame();
    animation.play("Attack");
    frame();
    EXPECT_EQ(device.started("bite"), 2);
    EXPECT_FALSE(device.voices.at(device.live("bite").back()).loop);
}

TEST_F(SoundSystemTest, AButtonClicksWhenAFingerComesDownOnIt) {
    Button& button = *scene->resolve("PauseButton")->getComponent<Button>();
    frame();
    button.setPressed(true);
    // Following without running the engine leaves the button's pressed state as the only thing
    // that changes between calls.
    sound.follow(*scene);
    sound.follow(*scene);  // held down: still one click
    EXPECT_EQ(device.started("click"), 1);
    button.setPressed(false);
    // The release has to be followed once before another press can click.
    sound.follow(*scene);
    button.setPressed(true);
    sound.follow(*scene);
    EXPECT_EQ(device.started("click"), 2);
}

TEST_F(SoundSystemTest, FinishedOneShotsGiveTheirVoicesBack) {
    frame();
    sound.playOnce("click");
    const VoiceId click = device.live("click").front();
    frame();
    EXPECT_FALSE(device.voices.at(click).stopped);
    // The test ends the clip by hand; the next follow() has to notice and stop the voice, though
    // no source in the scene owns it.
    device.voices.at(click).playing = false;
    frame();
    EXPECT_TRUE(device.voices.at(click).stopped);
}

TEST_F(SoundSystemTest, ASourceWithAnUnknownClipStaysSilentWithOneWarning) {
    // Empties the shared log, so warnings from earlier work are not counted below.
    engineLog().takeWarnings();
    source("SoundOBJCrying").clip = "thunder";
    // A warning on every frame would give five here instead of one.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(device.live("thunder").empty());
    const std::vector<std::string> warnings = engineLog().takeWarnings();
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& w) { return w.find("thunder") != std::string::npos; }),
        1);
}

// The browser makes the long music a layer a frame rather than in one long frame.
TEST_F(SoundSystemTest, SpreadMusicWaitsSilentlyForItsLayersAndThenLoops) {
    // Set before the first frame, when the music would otherwise be made on the spot.
    sound.spreadLayeredClips(true);
    frame();
    EXPECT_LT(sound.voiceOf(source("InterfaceCamera")), 0) << "no music before it is made";
    EXPECT_EQ(device.live("crying").size(), 1u) << "a clip of one recipe is made on the spot";
    int steps = 0;
    // Each turn makes one step and then runs a frame, so the source can pick up its clip once it
    // is ready. The limit of 20 keeps a clip that never comes from hanging the test.
    while (sound.voiceOf(source("InterfaceCamera")) < 0 && steps < 20) {
        // False here would mean nothing is left to make while the music is still awaited.
        ASSERT_TRUE(sound.prepareNextClip());
        ++steps;
        frame();
    }
    EXPECT_GT(steps, 1) << "made in more than one step";
    EXPECT_LE(steps, 4) << "the awaited music comes before the clips nobody waits for";
    EXPECT_TRUE(voiceOf("InterfaceCamera").loop);
    EXPECT_EQ(device.live("music").size(), 1u);
}

// Stands apart from the fixture class, whose sound system is built on a device that opens; here
// the refusal must be set first.
TEST(SoundSystemWithoutDevice, TheGamePlaysOnSilentlyAfterOneWarning) {
    test::EngineFixture fixture;
    fixture.loadSceneText(kScene);
    engineLog().takeWarnings();
    RecordingDevice device;
    device.opens = false;
    SoundSystem sound(&device, content::gameSounds());
    EXPECT_FALSE(sound.audible());
    for (int i = 0; i < 10; ++i) {
        fixture.frames(1);
        sound.follow(fixture.engine().scene());
    }
    sound.playOnce("click");
    // Ten frames and a one-shot later, the device has been neither opened again nor asked to play.
    EXPECT_EQ(device.openCalls, 1);
    EXPECT_EQ(device.calls, 0);
    const std::vector<std::string> warnings = engineLog().takeWarnings();
    // An assertion that ends the test, because front() below needs a warning to be there.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("silently"), std::string::npos) << warnings.front();
}

}  // namespace
}  // namespace rb
