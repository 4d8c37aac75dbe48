// The way the crocodile went in a run, for the ghost that races it: where it was and which way
// it faced, every kTrackStepSeconds of game time from the scene's first frame. The ghost follows
// the points and not a second game, so it costs a frame next to nothing and still knows its way
// when a later version of the game plays the run differently.
//
// Packed as one entry a point: a varint of milliseconds since the point before, then the place
// in centimetres and the heading in tenths of a degree, each a zigzag varint of the change from
// the point before.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Math.h"

namespace rb {

inline constexpr float kTrackStepSeconds = 0.2f;

struct TrackPoint {
    float seconds = 0.0f;  // game time since the scene's first frame
    Vec3 position{0.0f};
    float headingDeg = 0.0f;  // about the vertical, as eulerAngles().y
};

class RunTrackWriter {
public:
    void add(float seconds, const Vec3& position, float headingDeg);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t ms_ = 0;
    std::int64_t x_ = 0, y_ = 0, z_ = 0;
    std::int64_t heading_ = 0;
};

// Throws DamagedRun (replay/Bytes.h) on damaged bytes.
std::vector<TrackPoint> readTrack(const std::vector<std::uint8_t>& bytes);

// Where the track is at `seconds`: between the points on either side, turning the short way;
// before the first point at the first, after the last at the last.
TrackPoint trackAt(const std::vector<TrackPoint>& track, float seconds);

}  // namespace rb
