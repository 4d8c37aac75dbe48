/*
 * Packs frames into bytes and unpacks them again by having the writer and the reader carry the
 * same running state: the last step, the held keys, the stick, the screen and the last place of
 * each touch id. Both begin from the same RunStart, and each frame's bytes hold only what differs
 * from that state, so a change to how one side updates it needs the same change on the other. A
 * recording calls add once per frame and flush at the end, before bytes() is taken, because a
 * trailing stretch of repeats is only counted until then. Playback calls next until it returns
 * false, with the key list the writer built.
 */
#include "replay/RunFrames.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "replay/Bytes.h"
#include "replay/Run.h"

namespace rb {
namespace {

// Cannot be mistaken for an ordinary header, which leaves bits 6 and 7 clear.
constexpr std::uint8_t kRepeat = 0xFF;
constexpr int kStepSame = 0;
constexpr int kStepWritten = 7;
constexpr std::uint8_t kTouchesShift = 3;
constexpr std::uint8_t kOtherInput = 1u << 5;

// These values go into the bytes, so renumbering one changes the meaning of runs already recorded.
enum Tag : std::uint8_t {
    kEnd = 0,
    kKeyHeld = 1,
    kKeyLetGo = 2,
    kKeyPressed = 3,
    kMotionFloats = 4,
    kMotionQuarters = 5,
    kPadStick = 6,
    kScreen = 7,
    kSteppedAway = 8,
    kPadStickSteps = 9,
};

enum Where : std::uint8_t { kFloats = 0, kQuarters = 1, kNibbles = 2 };

// A stick's place in 256ths of its reach, when it is a whole number of them.
bool asStickSteps(Vec2 stick, std::int64_t& x, std::int64_t& y) {
    // The scaling is done in double, so it is exact: 0.5 gives 128, while 0.3 leaves a fraction
    // and is refused. NaN fails the floor test and infinity the range test. The sign tests refuse
    // -0, which would come back from a whole number as +0.
    const double sx = static_cast<double>(stick.x) * 256.0;
    const double sy = static_cast<double>(stick.y) * 256.0;
    if (std::floor(sx) != sx || std::floor(sy) != sy || std::fabs(sx) > 256.0 ||
        std::fabs(sy) > 256.0 || std::signbit(stick.x) != (sx < 0) ||
        std::signbit(stick.y) != (sy < 0))
        return false;
    x = static_cast<std::int64_t>(sx);
    y = static_cast<std::int64_t>(sy);
    return true;
}

// Beyond any screen; a quarter-pixel count past it is written as floats.
constexpr std::int64_t kMaxQuarters = std::int64_t{1} << 24;
constexpr int kMaxTicks = 600000;  // 60 s, the runner's longest step

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares bits rather than values, so 0 and -0 count as different and a NaN equals itself.
// Playback has to return the very float that was recorded.
bool sameBits(float a, float b) { return bitsOf(a) == bitsOf(b); }
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

}  // namespace

// 10.25 gives 41; 10.3 is refused. Counts stay under 2^24, where a float still holds every whole
// number, so dividing by 4 gives back the same float.
bool asQuarterPixels(float value, std::int64_t& quarters) {
    if (!std::isfinite(value)) return false;
    const double scaled = static_cast<double>(value) * 4.0;
    if (std::floor(scaled) != scaled || std::fabs(scaled) >= static_cast<double>(kMaxQuarters))
        return false;
    quarters = static_cast<std::int64_t>(scaled);
    return !std::signbit(value) || quarters != 0;  // -0 is written out, to keep its sign
}

// The writer tests a step with this same division before choosing ticks, so the reader arrives at
// identical bits.
float secondsFromTicks(int ticks) { return static_cast<float>(ticks) / 10000.0f; }

bool asTicks(float seconds, int& ticks) {
    if (!(seconds > 0.0f && seconds <= 60.0f)) return false;
    ticks = static_cast<int>(std::lround(static_cast<double>(seconds) * 10000.0));
    return ticks <= kMaxTicks && sameBits(secondsFromTicks(ticks), seconds);
}

// ---- Writing

RunFrameWriter::RunFrameWriter(const RunStart& start)
    : held_(start.heldKeys),
      padStick_(start.padStick),
      screenWidth_(start.screenWidth),
      screenHeight_(start.screenHeight),
      density_(start.density),
      insets_(start.insets) {}

// Keys are numbered from 0 in the order they are first written, and the number is the key's index
// in keys_.
int RunFrameWriter::keyNumber(const std::string& key) {
    const auto [it, added] = keyNumbers_.try_emplace(key, static_cast<int>(keys_.size()));
    if (added) keys_.push_back(key);
    return it->second;
}

// Has to run before any other header is written, or the repeats would be played after a frame they
// came before.
void RunFrameWriter::flush() {
    if (repeats_ == 0) return;
    bytes_.push_back(kRepeat);
    ByteWriter{bytes_}.varint(repeats_);
    repeats_ = 0;
}

void RunFrameWriter::touch(const TouchEvent& event) {
    // An id not seen before gets a fresh entry here, just as in the reader, so both measure its
    // first move from the same place.
    Vec2& last = lastTouch_[event.id];
    std::uint8_t head = static_cast<std::uint8_t>(static_cast<int>(event.phase) & 3);
    const bool smallId = event.id >= 0 && event.id < 7;
    // Ids 0 to 6 fit in the three bits; 7 marks that the id follows, so an id of 7 itself is
    // written out too.
    head |= static_cast<std::uint8_t>((smallId ? event.id : 7) << 2);
    std::int64_t qx = 0;
    std::int64_t qy = 0;
    std::int64_t lx = 0;
    std::int64_t ly = 0;
    // The last place must be whole quarters as well, since the reader adds the difference to it.
    // From (10, 20) to (10.5, 19.75) is 40 to 42 and 80 to 79, so dx is 2 and dy is -1, and both
    // fit the single byte 0xF2.
    const bool quarters = asQuarterPixels(event.position.x, qx) &&
                          asQuarterPixels(event.position.y, qy) && asQuarterPixels(last.x, lx) &&
                          asQuarterPixels(last.y, ly);
    const std::int64_t dx = qx - lx;
    const std::int64_t dy = qy - ly;
    const bool nibbles = quarters && dx >= -8 && dx <= 7 && dy >= -8 && dy <= 7;
    head |= static_cast<std::uint8_t>((nibbles ? kNibbles : quarters ? kQuarters : kFloats) << 5);
    bytes_.push_back(head);
    if (!smallId) ByteWriter{bytes_}.zigzag(event.id);
    if (nibbles) {
        bytes_.push_back(static_cast<std::uint8_t>((dx & 0xF) | ((dy & 0xF) << 4)));
    } else if (quarters) {
        ByteWriter{bytes_}.zigzag(dx);
        ByteWriter{bytes_}.zigzag(dy);
    } else {
        ByteWriter{bytes_}.number(event.position.x);
        ByteWriter{bytes_}.number(event.position.y);
    }
    // Updated whichever form was written, because the next difference starts here.
    last = event.position;
}

void RunFrameWriter::add(float seconds, const Input& input) {
    ++frames_;
    // The step: the same as the last, a few ticks off it, or written out.
    int ticks = -1;
    int stepCode = kStepWritten;
    // lastSeconds_ starts at -1, so a first frame with a real step has its step written out.
    if (sameBits(seconds, lastSeconds_)) {
        stepCode = kStepSame;
        ticks = lastTicks_;
    } else if (asTicks(seconds, ticks) && lastTicks_ >= 0 && std::abs(ticks - lastTicks_) <= 3) {
        const int d = ticks - lastTicks_;
        // Two ticks longer is code 2, two shorter is code 5. d is not 0 here: equal ticks mean
        // equal bits, which the branch above takes.
        stepCode = d > 0 ? d : 3 - d;
    }

    // What the input changed since the last frame.
    std::vector<std::uint8_t> other;
    const std::set<std::string>& held = input.heldKeys();
    if (held != held_) {
        for (const std::string& key : held) {
            if (!held_.contains(key)) {
                other.push_back(kKeyHeld);
                ByteWriter{other}.varint(static_cast<std::uint64_t>(keyNumber(key)));
            }
        }
        for (const std::string& key : held_) {
            if (!held.contains(key)) {
                other.push_back(kKeyLetGo);
                ByteWriter{other}.varint(static_cast<std::uint64_t>(keyNumber(key)));
            }
        }
    }
    // The reader adds a key to the pressed set when it reads kKeyHeld, so writing that press again
    // would only cost bytes. A key let go and pressed again between frames is held on both sides
    // of the comparison, and shows up only here.
    for (const std::string& key : input.pressedSinceFrame()) {
        // A key newly held was pressed; any other press is written on its own.
        if (held.contains(key) && !held_.contains(key)) continue;
        other.push_back(kKeyPressed);
        ByteWriter{other}.varint(static_cast<std::uint64_t>(keyNumber(key)));
    }
    // Waits until the presses are written, since the loop above still needs the previous frame's
    // keys to tell which are newly held.
    if (held != held_) held_ = held;
    const Vec2 motion = input.queuedMotion();
    if (motion != Vec2(0.0f)) {
        std::int64_t qx = 0;
        std::int64_t qy = 0;
        if (asQuarterPixels(motion.x, qx) && asQuarterPixels(motion.y, qy)) {
            other.push_back(kMotionQuarters);
            ByteWriter{other}.zigzag(qx);
            ByteWriter{other}.zigzag(qy);
        } else {
            other.push_back(kMotionFloats);
            ByteWriter{other}.number(motion.x);
            ByteWriter{other}.number(motion.y);
        }
    }
    if (!sameBits(input.padStick(), padStick_)) {
        std::int64_t fromX = 0, fromY = 0, toX = 0, toY = 0;
        // Both ends must be whole steps for the difference to be exact: 0.5 to 0.75 is 128 to 192,
        // written as 64.
        if (asStickSteps(padStick_, fromX, fromY) && asStickSteps(input.padStick(), toX, toY)) {
            other.push_back(kPadStickSteps);
            ByteWriter{other}.zigzag(toX - fromX);
            ByteWriter{other}.zigzag(toY - fromY);
        } else {
            other.push_back(kPadStick);
            ByteWriter{other}.number(input.padStick().x);
            ByteWriter{other}.number(input.padStick().y);
        }
        padStick_ = input.padStick();
    }
    // A change in any one of these writes the whole set, so the reader can replace its values
    // without knowing which one moved.
    if (input.screenWidth() != screenWidth_ || input.screenHeight() != screenHeight_ ||
        !sameBits(input.density(), density_) || !(input.safeInsets() == insets_)) {
        screenWidth_ = input.screenWidth();
        screenHeight_ = input.screenHeight();
        density_ = input.density();
        insets_ = input.safeInsets();
        other.push_back(kScreen);
        ByteWriter{other}.varint(static_cast<std::uint64_t>(screenWidth_));
        ByteWriter{other}.varint(static_cast<std::uint64_t>(screenHeight_));
        ByteWriter{other}.number(density_);
        for (const float edge : {insets_.left, insets_.top, insets_.right, insets_.bottom})
            ByteWriter{other}.number(edge);
    }
    if (input.steppedAway()) other.push_back(kSteppedAway);

    const std::vector<TouchEvent>& touches = input.queuedTouches();
    // Nothing is written for such a frame, and the carried state needs no update because nothing
    // in it changed.
    if (stepCode == kStepSame && touches.empty() && other.empty()) {
        ++repeats_;
        return;
    }
    flush();

    const std::size_t count = touches.size();
    std::uint8_t head = static_cast<std::uint8_t>(stepCode);
    head |= static_cast<std::uint8_t>((count < 3 ? count : 3) << kTouchesShift);
    if (!other.empty()) head |= kOtherInput;
    bytes_.push_back(head);
    if (stepCode == kStepWritten) {
        // Asked again because ticks can hold a rounded count from a failed asTicks above. A step
        // written as a float sets ticks to -1, so the next frame does not count its step from a
        // number the reader lacks.
        if (ticks >= 0 && asTicks(seconds, ticks)) {
            bytes_.push_back(1);
            ByteWriter{bytes_}.varint(static_cast<std::uint64_t>(ticks));
        } else {
            bytes_.push_back(0);
            ByteWriter{bytes_}.number(seconds);
            ticks = -1;
        }
    }
    lastSeconds_ = seconds;
    lastTicks_ = ticks;
    if (count >= 3) ByteWriter{bytes_}.varint(count);
    for (const TouchEvent& event : touches) touch(event);
    if (!other.empty()) {
        bytes_.insert(bytes_.end(), other.begin(), other.end());
        bytes_.push_back(kEnd);
    }
}

// ---- Reading

RunFrameReader::RunFrameReader(const std::vector<std::uint8_t>& bytes,
                               const std::vector<std::string>& keys, const RunStart& start)
    : in_(bytes, "the run's frames are damaged"), keys_(keys) {
    // Marks that no step has been read yet; a run that opens with a repeat or with the "same step"
    // code is refused by it. keys_ is a reference, so the key list must outlive the reader.
    state_.seconds = -1.0f;
    state_.held = start.heldKeys;
    state_.padStick = start.padStick;
    state_.screenWidth = start.screenWidth;
    state_.screenHeight = start.screenHeight;
    state_.density = start.density;
    state_.insets = start.insets;
}

const std::string& RunFrameReader::key() {
    const std::uint64_t n = in_.varint();
    if (n >= keys_.size()) in_.damaged();
    return keys_[n];
}

// Reads x and then y, in the order the writer puts them. Pointer motion passes a zero start, which
// makes its differences plain amounts.
Vec2 RunFrameReader::quarterPixels(Vec2 from) {
    std::int64_t lx = 0;
    std::int64_t ly = 0;
    if (!asQuarterPixels(from.x, lx) || !asQuarterPixels(from.y, ly)) in_.damaged();
    const std::int64_t qx = lx + in_.zigzag();
    const std::int64_t qy = ly + in_.zigzag();
    if (std::abs(qx) >= kMaxQuarters || std::abs(qy) >= kMaxQuarters) in_.damaged();
    return {static_cast<float>(qx) / 4.0f, static_cast<float>(qy) / 4.0f};
}

bool RunFrameReader::next(RunFrame& frame) {
    // Touches, presses, motion and stepping away belong to one frame and are cleared, so a
    // repeated frame has none of them. Held keys, stick and screen stay as they were.
    state_.touches.clear();
    state_.pressed.clear();
    state_.motion = Vec2(0.0f);
    state_.steppedAway = false;
    if (repeats_ > 0) {
        --repeats_;
        frame = state_;
        return true;
    }
    if (in_.atEnd()) return false;
    std::uint8_t head = in_.byte();
    if (head == kRepeat) {
        const std::uint64_t n = in_.varint();
        // A repeat of nothing is not something flush writes, and before the first step there is no
        // frame to repeat.
        if (n == 0 || n > 0xFFFFFFFFu || state_.seconds < 0.0f) in_.damaged();
        // This call returns the first of them: with n of 5, four are left for the calls that
        // follow.
        repeats_ = static_cast<std::uint32_t>(n - 1);
        frame = state_;
        return true;
    }
    if ((head & 0xC0) != 0) in_.damaged();

    const int stepCode = head & 7;
    if (stepCode == kStepWritten) {
        const std::uint8_t form = in_.byte();
        if (form == 1) {
            const std::uint64_t ticks = in_.varint();
            if (ticks == 0 || ticks > kMaxTicks) in_.damaged();
            lastTicks_ = static_cast<int>(ticks);
            state_.seconds = secondsFromTicks(lastTicks_);
        } else if (form == 0) {
            state_.seconds = in_.number();
            // With no tick count to start from, a following step code of 1 to 6 is refused.
            lastTicks_ = -1;
        } else {
            in_.damaged();
        }
    } else if (stepCode != kStepSame) {
        if (lastTicks_ < 0) in_.damaged();
        // Undoes the writer's code: 2 adds two ticks, 5 takes two away.
        lastTicks_ += stepCode <= 3 ? stepCode : 3 - stepCode;
        if (lastTicks_ <= 0 || lastTicks_ > kMaxTicks) in_.damaged();
        state_.seconds = secondsFromTicks(lastTicks_);
    }
    if (state_.seconds < 0.0f) in_.damaged();

    std::uint64_t count = (head >> kTouchesShift) & 3;
    if (count == 3) count = in_.varint();
    // Each touch takes at least one byte, so a count larger than the bytes left is refused before
    // the loop starts.
    if (count > in_.left()) in_.damaged();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t t = in_.byte();
        TouchEvent event;
        const int phase = t & 3;
        // There are three phases, 0 to 2, and the writer leaves bit 7 clear.
        if (phase > 2 || (t & 0x80) != 0) in_.damaged();
        event.phase = static_cast<TouchPhase>(phase);
        event.id = (t >> 2) & 7;
        if (event.id == 7) {
            const std::int64_t id = in_.zigzag();
            if (id < INT32_MIN || id > INT32_MAX) in_.damaged();
            event.id = static_cast<int>(id);
        }
        Vec2& last = lastTouch_[event.id];
        const int where = (t >> 5) & 3;
        if (where == kNibbles) {
            const std::uint8_t d = in_.byte();
            std::int64_t lx = 0;
            std::int64_t ly = 0;
            if (!asQuarterPixels(last.x, lx) || !asQuarterPixels(last.y, ly)) in_.damaged();
            // Turns four bits back into a signed number: 7 stays 7, 8 becomes -8 and 15 becomes
            // -1.
            const auto nibble = [](int n) { return n >= 8 ? n - 16 : n; };
            event.position = {static_cast<float>(lx + nibble(d & 0xF)) / 4.0f,
                              static_cast<float>(ly + nibble(d >> 4)) / 4.0f};
        } else if (where == kQuarters) {
            event.position = quarterPixels(last);
        } else if (where == kFloats) {
            event.position.x = in_.number();
            event.position.y = in_.number();
        } else {
            in_.damaged();
        }
        last = event.position;
        state_.touches.push_back(event);
    }

    if ((head & kOtherInput) != 0) {
        // Entries are applied in the order they were written, up to the closing kEnd.
        for (std::uint8_t tag = in_.byte(); tag != kEnd; tag = in_.byte()) {
            switch (tag) {
                case kKeyHeld: {
                    const std::string& k = key();
                    state_.held.insert(k);
                    state_.pressed.insert(k);
                    break;
                }
                case kKeyLetGo:
                    state_.held.erase(key());
                    break;
                case kKeyPressed:
                    state_.pressed.insert(key());
                    break;
                case kMotionFloats:
                    state_.motion.x = in_.number();
                    state_.motion.y = in_.number();
                    break;
                case kMotionQuarters:
                    state_.motion = quarterPixels(Vec2(0.0f));
                    break;
                case kPadStick:
                    state_.padStick.x = in_.number();
                    state_.padStick.y = in_.number();
                    break;
                case kPadStickSteps: {
                    std::int64_t x = 0;
                    std::int64_t y = 0;
                    // The change is relative to the stick carried so far, which must itself be
                    // whole steps, as the writer made sure before choosing this form.
                    if (!asStickSteps(state_.padStick, x, y)) in_.damaged();
                    x += in_.zigzag();
                    y += in_.zigzag();
                    if (std::abs(x) > 256 || std::abs(y) > 256) in_.damaged();
                    // Dividing by a power of two is exact here, so the stick gets the recorded
                    // bits back and the next comparison starts level with the writer's.
                    state_.padStick = Vec2(static_cast<float>(x), static_cast<float>(y)) / 256.0f;
                    break;
                }
                case kScreen: {
                    const std::uint64_t w = in_.varint();
                    const std::uint64_t h = in_.varint();
                    if (w == 0 || h == 0 || w > 16384 || h > 16384) in_.damaged();
                    state_.screenWidth = static_cast<int>(w);
                    state_.screenHeight = static_cast<int>(h);
                    state_.density = in_.number();
                    state_.insets.left = in_.number();
                    state_.insets.top = in_.number();
                    state_.insets.right = in_.number();
                    state_.insets.bottom = in_.number();
                    break;
                }
                case kSteppedAway:
                    state_.steppedAway = true;
                    break;
                default:
                    in_.damaged();
            }
        }
    }
    // The caller gets a copy; state_ stays behind as the base for the next frame.
    frame = state_;
    return true;
}

}  // namespace rb
