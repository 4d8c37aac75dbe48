// A run's packed frames give back exactly the input each frame took in: every kind of input,
// steps that vary from frame to frame, the short forms the hosts' quarter pixels and tenths of
// a millisecond allow and the long forms anything else needs; damaged bytes are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "base/SameMath.h"
#include "replay/Run.h"
#include "replay/RunFrames.h"
#include "replay/RunTrack.h"

namespace rb {
namespace {

// A frame's input as the writer sees it, set up on an Input the way a host would.
struct Step {
    float seconds;
    std::function<void(Input&)> input;
};

void expectSame(const RunFrame& frame, float seconds, const Input& input, int n) {
    EXPECT_EQ(std::memcmp(&frame.seconds, &seconds, sizeof seconds), 0) << "frame " << n;
    ASSERT_EQ(frame.touches.size(), input.queuedTouches().size()) << "frame " << n;
    for (std::size_t i = 0; i < frame.touches.size(); ++i) {
        EXPECT_EQ(frame.touches[i].id, input.queuedTouches()[i].id) << "frame " << n;
        EXPECT_EQ(frame.touches[i].phase, input.queuedTouches()[i].phase) << "frame " << n;
        EXPECT_EQ(std::memcmp(&frame.touches[i].position, &input.queuedTouches()[i].position,
                              sizeof(Vec2)),
                  0)
            << "frame " << n;
    }
    EXPECT_EQ(frame.pressed, input.pressedSinceFrame()) << "frame " << n;
    EXPECT_EQ(frame.held, input.heldKeys()) << "frame " << n;
    EXPECT_EQ(frame.motion, input.queuedMotion()) << "frame " << n;
    EXPECT_EQ(frame.padStick, input.padStick()) << "frame " << n;
    EXPECT_EQ(frame.screenWidth, input.screenWidth()) << "frame " << n;
    EXPECT_EQ(frame.screenHeight, input.screenHeight()) << "frame " << n;
    EXPECT_EQ(frame.density, input.density()) << "frame " << n;
    EXPECT_EQ(frame.insets, input.safeInsets()) << "frame " << n;
    EXPECT_EQ(frame.steppedAway, input.steppedAway()) << "frame " << n;
}

TEST(RunFrames, GiveBackEveryFramesInputExactly) {
    const auto touch = [](int id, TouchPhase phase, float x, float y) {
        return [=](Input& in) { in.pushTouch({id, phase, {x, y}}); };
    };
    const std::vector<Step> steps = {
        {0.0167f, touch(1, TouchPhase::Down, 120.25f, 300.5f)},        // ticks
        {0.0166f, touch(1, TouchPhase::Move, 121.0f, 299.75f)},        // a nibble
        {0.0168f, touch(1, TouchPhase::Move, 180.0f, 240.0f)},         // quarters
        {1.0f / 60.0f, touch(1, TouchPhase::Move, 181.123f, 240.0f)},  // floats
        {1.0f / 60.0f, [](Input&) {}},                                 // repeats
        {1.0f / 60.0f, [](Input&) {}},
        {1.0f / 60.0f, [](Input&) {}},
        {0.0334f, touch(9, TouchPhase::Down, -1.0f, -1.0f)},  // a big id
        {0.0334f, [](Input& in) { in.setKey("Escape", true); }},
        {0.0334f, [](Input& in) { in.setKey("Escape", false); }},
        {0.02f,
         [](Input& in) {  // pressed and let go between two frames
             in.setKey("P", true);
             in.setKey("P", false);
         }},
        {0.02f,
         [](Input& in) {
             in.addPointerMotion({3.25f, -1.5f});
         }},
        {0.02f,
         [](Input& in) {
             in.addPointerMotion({0.1f, 0.0f});
         }},
        {0.02f,
         [](Input& in) {
             in.setPadStick({0.5f, -0.25f});
         }},  // 256ths
        {0.02f,
         [](Input& in) {
             in.setPadStick({0.3333f, 0.0f});
         }},  // floats
        {0.02f,
         [](Input& in) {
             in.setScreenSize(390, 844);
             in.setDensity(3.0f);
             in.setSafeInsets({0.0f, 47.0f, 0.0f, 34.0f});
         }},
        {0.05f,
         [](Input& in) {
             in.setKey("Left", true);
             in.stepAway();
         }},
        {0.05f,
         [=](Input& in) {
             for (int id = 1; id <= 4; ++id) in.pushTouch({id, TouchPhase::Up, {-1.0f, -1.0f}});
         }},
    };
    RunStart start;
    Input input;
    RunFrameWriter writer(start);
    std::vector<Input> seen;
    for (const Step& step : steps) {
        step.input(input);
        writer.add(step.seconds, input);
        seen.push_back(input);
        input.beginFrame();
    }
    writer.flush();
    ASSERT_EQ(writer.frameCount(), steps.size());

    RunFrameReader reader(writer.bytes(), writer.keys(), start);
    RunFrame frame;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        ASSERT_TRUE(reader.next(frame)) << "frame " << n;
        expectSame(frame, steps[n].seconds, seen[n], static_cast<int>(n));
    }
    EXPECT_FALSE(reader.next(frame)) << "no more frames than were written";
}

TEST(RunFrames, TenMinutesOfAThumbOnTheStickFitARunOfAtMost200KB) {
    // Ten minutes at 60 frames a second, the thumb moving on every one, as the hosts hand the
    // game its steps and touches, and the crocodile's way meanwhile: with the run's head (the
    // settings store, a couple of kilobytes) all of it within 200 KB.
    RunStart start;
    Input input;
    RunFrameWriter writer(start);
    int ticks = 166;
    float x = 200.0f;
    float y = 500.0f;
    input.pushTouch({1, TouchPhase::Down, {x, y}});
    for (int frame = 0; frame < 36000; ++frame) {
        ticks = frame % 7 == 3 ? 168 : frame % 2 == 0 ? 166 : 167;
        const float swing = static_cast<float>((frame * 37) % 23 - 11) * 0.25f;
        x = 200.0f + swing * 3.0f;
        y = 500.0f - swing * 2.0f;
        input.pushTouch({1, TouchPhase::Move, {x, y}});
        writer.add(secondsFromTicks(ticks), input);
        input.beginFrame();
    }
    writer.flush();
    RunTrackWriter track;
    for (int point = 0; point * kTrackStepSeconds < 600.0f; ++point) {
        const float t = static_cast<float>(point) * kTrackStepSeconds;
        // At nitro speed, turning all the while.
        track.add(t, Vec3(60.0f * same::sin(t * 0.25f), 0.3f, 60.0f * same::cos(t * 0.25f)),
                  std::fmod(t * 40.0f, 360.0f));
    }
    const std::size_t bytes = writer.bytes().size() + track.bytes().size();
    EXPECT_LT(bytes, 190u * 1024u)
        << writer.bytes().size() << " bytes of frames and " << track.bytes().size() << " of track";
}

TEST(RunFrames, DamagedBytesAreRefused) {
    RunStart start;
    Input input;
    RunFrameWriter writer(start);
    input.pushTouch({1, TouchPhase::Down, {10.0f, 10.0f}});
    writer.add(1.0f / 60.0f, input);
    input.beginFrame();
    input.setKey("Escape", true);
    writer.add(1.0f / 60.0f, input);
    writer.flush();
    const std::vector<std::uint8_t> whole = writer.bytes();
    const std::vector<std::string> keys = writer.keys();

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&, std::vector<std::string>&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](auto& b, auto&) { b.resize(b.size() - 2); }},
        {"a repeat before any step",
         [](auto& b, auto&) {
             b.insert(b.begin(), {0xFF, 0x01});
         }},
        {"a header with unknown bits", [](auto& b, auto&) { b[0] |= 0x80; }},
        {"a key the run does not list", [](auto&, auto& k) { k.clear(); }},
        {"a step of not a number",
         [](auto& b, auto&) { b[2] = 0x00, b[3] = 0x00, b[4] = 0xC0, b[5] = 0x7F; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = whole;
        std::vector<std::string> names = keys;
        c.damage(bytes, names);
        RunFrameReader reader(bytes, names, start);
        RunFrame frame;
        EXPECT_THROW(
            {
                while (reader.next(frame)) {
                }
            },
            DamagedRun)
            << c.what;
    }
}

}  // namespace
}  // namespace rb
