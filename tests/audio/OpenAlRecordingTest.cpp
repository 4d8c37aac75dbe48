// The real sound path, end to end: the game's frames drive the sound system, which drives
// OpenAL, whose "wave" output writes what would have been heard to a file; sox then measures
// how loud it was. This proves that a level sounds, that muting its sources silences it, and
// that the bite comes through. Desktop build only (the browser has no such output).
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "anim/Animation.h"
#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "content/Sounds.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

// OpenAL reads its configuration once per process, so every test here records to the same
// file, one after the other.
const std::filesystem::path& recordingFile() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path folder = test::makeTempDirectory("riverbite-sound");
        const std::filesystem::path wav = folder / "heard.wav";
        const std::filesystem::path config = folder / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                                 "frequency = 22050\n[wave]\nfile = "
                              << wav.string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return wav;
    }();
    return file;
}

// The RMS amplitude of a recording (0 to 1), as sox measures it; -1 if sox cannot tell.
double measuredRms(const std::filesystem::path& wav) {
    const std::string command = "sox '" + wav.string() + "' -n stat 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1.0;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(R"(RMS\s+amplitude:\s+([0-9.eE+-]+))"))) {
        ADD_FAILURE() << "sox could not measure the recording:\n" << output;
        return -1.0;
    }
    return std::stod(match[1].str());
}

class OpenAlRecording : public ::testing::Test {
protected:
    // Plays `seconds` of the game in real time with its sound recorded; returns how loud the
    // recording was. `beforeEachFrame` may change the game as the frames go.
    template <class Change>
    double recordLevel(double seconds, Change beforeEachFrame) {
        const std::filesystem::path& wav = recordingFile();
        double rms = -1.0;
        {
            OpenAlDevice device;
            SoundSystem sound(&device, content::gameSounds());
            if (!sound.audible()) {
                ADD_FAILURE() << "OpenAL's wave output did not open";
                return -1.0;
            }
            const auto frame = std::chrono::microseconds(1000000 / 60);
            const int frames = static_cast<int>(seconds * 60.0);
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                beforeEachFrame(i);
                game.game->engine().runFrame(1.0f / 60.0f);
                sound.setMix(game.game->soundMix());
                sound.follow(game.game->engine().scene());
                next += frame;
                std::this_thread::sleep_until(next);
            }
            device.close();  // completes the file
        }
        rms = measuredRms(wav);
        return rms;
    }

    test::RunnerFixture game;
};

// Quieter than this is silence (a muted level records exact zeros).
constexpr double kSilence = 0.0005;

TEST_F(OpenAlRecording, ALevelIsHeardAndPausingItSilencesIt) {
    game(R"({"do":"load","scene":1})");
    EXPECT_GT(recordLevel(1.2, [](int) {}), 0.02) << "the level's music should be plainly audible";

    // The pause button mutes the music and the crying: what is left must be silence.
    game.callGamePlay("PauseButton");
    EXPECT_LT(recordLevel(1.2, [](int) {}), kSilence) << "muted sources must be silent";

    game.callGamePlay("ResumeButton");
    EXPECT_GT(recordLevel(1.2, [](int) {}), 0.02) << "resuming brings the music back";
}

// The player's Music setting reaches the menu's music, which has no mute of its own, and stands
// over a level's sound buttons: off, an unmuted scene whose only sound is its music is silent;
// on again, it is heard.
TEST_F(OpenAlRecording, TheMusicSettingSilencesTheMenuAndALevelThatIsNotMuted) {
    game(R"({"do":"load","scene":0})");
    game(R"({"do":"setpref","key":"MusicOff","value":1})");
    EXPECT_LT(recordLevel(1.2, [](int) {}), kSilence) << "music off must be silence in the menu";
    game(R"({"do":"load","scene":1})");
    game(R"({"do":"setpref","key":"MusicOff","value":1})");
    EXPECT_LT(recordLevel(1.2, [](int) {}), kSilence) << "music off must be silence";
    game(R"({"do":"setpref","key":"MusicOff","value":0})");
    EXPECT_GT(recordLevel(1.2, [](int) {}), 0.02) << "music on again must be heard";
}

TEST_F(OpenAlRecording, TheBiteIsHeardOverAPausedLevel) {
    game(R"({"do":"load","scene":1})");
    game.callGamePlay("PauseButton");
    const double bitten = recordLevel(1.0, [this](int frame) {
        if (frame == 10) {
            game.game->engine()
                .needObject("Crocodile")
                .getComponentInChildren<Animation>()
                ->play("Attack");
        }
    });
    EXPECT_GT(bitten, 0.005);
}

}  // namespace
}  // namespace rb

#endif
