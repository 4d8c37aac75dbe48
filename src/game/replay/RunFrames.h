// A run's frames, packed: each frame's real time step and the player's input it took in, as
// few bytes as a frame of play allows. Most frames differ from the one before only by a touch
// moving a little, or not at all, so:
//
//   header byte   0xFF: repeat, a varint n of frames with the last step and no input follows;
//                 otherwise bits 0-2 the step (0 the last one; 1-3 and 4-6 that many tenths of
//                 a millisecond longer or shorter than the last; 7 written out after it), bits
//                 3-4 the number of touches (3: a varint count follows), bit 5 other input.
//   step          0, then a float; or 1, then a varint of tenths of a millisecond.
//   touch         bits 0-1 phase (down, move, up), bits 2-4 id (7: a varint follows), bits 5-6
//                 where: 0 two floats, 1 two zigzag varints of quarter pixels from the touch's
//                 last place, 2 one byte of two such nibbles (-8 to 7 each).
//   other input   tagged entries ending in 0: 1 key held (it went down), 2 key let go, 3 key
//                 pressed again or pressed and let go before the frame (by its number in the
//                 run's key list), 4 pointer motion as floats, 5 as zigzag quarter pixels, 6 the
//                 pad's stick as floats, 9 as zigzag changes in 256ths of its reach, 7 the
//                 screen (width, height, density, insets), 8 the player stepped away.
//
// The hosts hand the game whole tenths of a millisecond, quarter pixels and 256ths of the stick
// (hosts/input), so their frames take the short forms; anything else (a script's 1/60 s) is written
// out whole and is as exact.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "replay/Bytes.h"
#include "ui/Input.h"

namespace rb {

struct RunStart;

// One frame as it is played back: its step and the whole of the player's side as it began.
struct RunFrame {
    float seconds = 0.0f;
    std::vector<TouchEvent> touches;
    std::set<std::string> pressed;  // keys that went down since the frame before
    std::set<std::string> held;
    Vec2 motion{0.0f};
    Vec2 padStick{0.0f};
    int screenWidth = 0;
    int screenHeight = 0;
    float density = 1.0f;
    SafeInsets insets;
    bool steppedAway = false;  // the player stepped away just before it (the level paused)
};

// Packs frames as the engine is about to run them, reading what the input has waiting.
class RunFrameWriter {
public:
    explicit RunFrameWriter(const RunStart& start);

    void add(float seconds, const Input& input);
    // Ends a pending stretch of repeats; the bytes are whole after it.
    void flush();

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const std::vector<std::string>& keys() const { return keys_; }
    std::uint32_t frameCount() const { return frames_; }

private:
    int keyNumber(const std::string& key);
    void touch(const TouchEvent& event);

    std::vector<std::uint8_t> bytes_;
    std::vector<std::string> keys_;
    std::map<std::string, int> keyNumbers_;
    std::uint32_t frames_ = 0;
    std::uint32_t repeats_ = 0;
    float lastSeconds_ = -1.0f;
    int lastTicks_ = -1;
    std::map<int, Vec2> lastTouch_;
    std::set<std::string> held_;
    Vec2 padStick_{0.0f};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    float density_ = 1.0f;
    SafeInsets insets_;
};

// Unpacks them again. Every read is checked: damaged bytes end in an error, never past the end.
class RunFrameReader {
public:
    RunFrameReader(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& keys,
                   const RunStart& start);

    // The next frame; false at the end. Throws DamagedRun (replay/Bytes.h) on damaged bytes.
    bool next(RunFrame& frame);
    bool atEnd() const { return in_.atEnd() && repeats_ == 0; }

private:
    const std::string& key();
    Vec2 quarterPixels(Vec2 from);

    ByteReader in_;
    const std::vector<std::string>& keys_;
    std::uint32_t repeats_ = 0;
    RunFrame state_;  // what carries over: the step, keys held, stick, screen
    int lastTicks_ = -1;
    std::map<int, Vec2> lastTouch_;
};

// A float that is an exact number of quarter pixels, as that number.
bool asQuarterPixels(float value, std::int64_t& quarters);
// A step that is an exact number of tenths of a millisecond, as that number.
bool asTicks(float seconds, int& ticks);
float secondsFromTicks(int ticks);

}  // namespace rb
