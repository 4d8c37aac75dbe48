/*
 * Packs a path into bytes as rounded whole-number changes, unpacks it into points, and finds a
 * place between two of them. The writer and readTrack() both start from zero and carry the same
 * running totals, so a change to the order or units of one must be made in the other. trackAt()
 * works on the unpacked points and relies on their times never going down.
 */
#include "replay/RunTrack.h"

#include <algorithm>
#include <cmath>

#include "replay/Bytes.h"

namespace rb {
namespace {

// A place no level reaches, beyond which a point is damage.
constexpr std::int64_t kFarCentimetres = 100000000;

// Brings a heading into 0 to 3599: -0.5 degrees gives -5, then 3595, as % keeps the sign of a
// negative number.
std::int64_t tenthsOfDegree(float headingDeg) {
    std::int64_t tenths = std::llround(static_cast<double>(headingDeg) * 10.0) % 3600;
    return tenths < 0 ? tenths + 3600 : tenths;
}

}  // namespace

void RunTrackWriter::add(float seconds, const Vec3& position, float headingDeg) {
    ByteWriter out{bytes_};
    const std::int64_t ms = std::llround(static_cast<double>(seconds) * 1000.0);
    // A time earlier than the last point's is stored as a step of 0, and ms_ keeps the later time,
    // so the unsigned varint never gets a negative number.
    out.varint(static_cast<std::uint64_t>(std::max<std::int64_t>(ms - ms_, 0)));
    ms_ = std::max(ms, ms_);
    const auto centimetres = [](float metres) {
        return std::clamp<std::int64_t>(std::llround(static_cast<double>(metres) * 100.0),
                                        -kFarCentimetres, kFarCentimetres);
    };
    for (auto [value, last] :
         {std::pair{centimetres(position.x), &x_}, std::pair{centimetres(position.y), &y_},
          std::pair{centimetres(position.z), &z_}}) {
        // The change is taken between rounded values, so rounding errors do not add up along the
        // track.
        out.zigzag(value - *last);
        *last = value;
    }
    // The turn the short way round, so a heading crossing north stays one small number.
    const std::int64_t heading = tenthsOfDegree(headingDeg);
    // From 359 to 1 degree is 10 - 3590 = -3580, which becomes a turn of 20 tenths.
    std::int64_t turn = heading - heading_;
    if (turn > 1800) turn -= 3600;
    if (turn < -1800) turn += 3600;
    out.zigzag(turn);
    heading_ = heading;
}

std::vector<TrackPoint> readTrack(const std::vector<std::uint8_t>& bytes) {
    ByteReader in(bytes, "the run's track is damaged");
    std::vector<TrackPoint> track;
    std::int64_t ms = 0;
    std::int64_t at[3] = {0, 0, 0};
    std::int64_t heading = 0;
    while (!in.atEnd()) {
        const std::uint64_t step = in.varint();
        // A gap of more than a day between two points counts as damage.
        if (step > 24ull * 3600 * 1000) in.damaged();
        ms += static_cast<std::int64_t>(step);
        for (std::int64_t& coordinate : at) {
            const std::int64_t change = in.zigzag();
            // One change may span the whole allowed range, from one limit to the other, hence
            // twice the limit; the sum is then held to the limit itself.
            if (std::abs(change) > 2 * kFarCentimetres) in.damaged();
            coordinate += change;
            if (std::abs(coordinate) > kFarCentimetres) in.damaged();
        }
        const std::int64_t turn = in.zigzag();
        if (std::abs(turn) > 1800) in.damaged();
        // Wraps both ways: 3590 + 20 gives 10, and 10 - 20 gives 3590.
        heading = ((heading + turn) % 3600 + 3600) % 3600;
        track.push_back(
            TrackPoint{static_cast<float>(ms) / 1000.0f,
                       Vec3(static_cast<float>(at[0]) / 100.0f, static_cast<float>(at[1]) / 100.0f,
                            static_cast<float>(at[2]) / 100.0f),
                       static_cast<float>(heading) / 10.0f});
    }
    return track;
}

TrackPoint trackAt(const std::vector<TrackPoint>& track, float seconds) {
    if (track.empty()) return {};
    if (seconds <= track.front().seconds) return track.front();
    if (seconds >= track.back().seconds) return track.back();
    // The checks above leave a time strictly between the first and last points, so there is a
    // point after it and one before.
    const auto after =
        std::upper_bound(track.begin(), track.end(), seconds,
                         [](float s, const TrackPoint& point) { return s < point.seconds; });
    const TrackPoint& b = *after;
    const TrackPoint& a = *(after - 1);
    const float span = b.seconds - a.seconds;
    const float t = span > 0.0f ? (seconds - a.seconds) / span : 1.0f;
    float turn = b.headingDeg - a.headingDeg;
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    // Halfway from 350 to 10 degrees the turn is 20, giving 360, which wraps to 0.
    float heading = a.headingDeg + turn * t;
    if (heading < 0.0f) heading += 360.0f;
    if (heading >= 360.0f) heading -= 360.0f;
    return TrackPoint{seconds, a.position + (b.position - a.position) * t, heading};
}

}  // namespace rb
