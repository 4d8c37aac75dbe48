/*
 * Turns a run into JSON or file bytes and back, refusing data that does not hold together. Both
 * forms share headJson() and readHead(); they differ in carrying the packed frames and track as
 * base64 members or as raw bytes after the head line. On reading, the head comes first, then the
 * packed parts, then checkPacked(), which needs the head's frame count, keys and start. The
 * helpers' errors do not name the file; readRun() puts the path in front. whyNotPlayable() is a
 * separate question, asked of a run already in memory.
 */
#include "replay/RunFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/StateDigest.h"
#include "hub/Engine.h"
#include "replay/Bytes.h"
#include "replay/RunFrames.h"
#include "replay/RunTrack.h"

namespace rb {
namespace {

using Json = nlohmann::json;

// The first bytes of the binary form. They begin with a letter, which is how readRun() tells this
// form from JSON, whose first byte is a brace.
constexpr const char* kFileHead = "riverbite run\n";
// Upper limits on what a head may claim, so a damaged or absurd one is refused early.
constexpr std::uint32_t kMaxFrames = 10000000;
constexpr std::size_t kMaxKeys = 256;
constexpr std::size_t kMaxCheckpoints = 100000;

// A character's place here is its six-bit value: A is 0, a is 26, 0 is 52, + is 62 and / is 63.
// The ranges in fromBase64() repeat this order by hand, so the two change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // Bytes missing from the last group count as zero, so the group is always 24 bits wide.
        for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
        // n bytes need n + 1 characters and the rest is padding. The single byte 0xFF makes the
        // group 0xFF0000, whose first two values are 63 and 48, so the text is "/w==".
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
    }
    return out;
}

std::vector<std::uint8_t> fromBase64(const std::string& text, const char* what) {
    // Whole groups only, so text[i + k] below stays inside the text. An empty text passes and
    // gives no bytes.
    if (text.size() % 4 != 0) throw RunError(std::string(what) + " is not base64");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            // Padding is taken only in the last two places of the last group. Once one has been
            // seen, the other branches ask for padding == 0, so a letter after it is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else if (padding == 0 && c >= 'A' && c <= 'Z') {
                value = c - 'A';
            } else if (padding == 0 && c >= 'a' && c <= 'z') {
                value = c - 'a' + 26;
            } else if (padding == 0 && c >= '0' && c <= '9') {
                value = c - '0' + 52;
            } else if (padding == 0 && (c == '+' || c == '/')) {
                value = c == '+' ? 62 : 63;
            } else {
                throw RunError(std::string(what) + " is not base64");
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Each padding character takes one byte off the group: "/w==" comes to 0xFF0000 with two
        // of them, and only 0xFF is put out.
        for (int k = 0; k < 3 - padding; ++k) out.push_back((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

// ---- Reading JSON, every field checked

const Json& member(const Json& object, const char* key) {
    // The key must be known to exist before the lookup, because operator[] on a const Json has no
    // defined result for a missing key.
    if (!object.is_object() || !object.contains(key))
        throw RunError(std::string("it has no \"") + key + "\"");
    return object[key];
}

double finite(const Json& value, const char* key, double min, double max) {
    // The type is asked first, since get<double>() on a text would throw the JSON library's own
    // exception instead of RunError. The range is written as a negation so that a NaN, which fails
    // every comparison, is refused too.
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max))
        throw RunError(std::string("its \"") + key + "\" is not a number in range");
    return value.get<double>();
}

std::int64_t whole(const Json& value, const char* key, std::int64_t min, std::int64_t max) {
    // The parser holds a number without a minus sign as unsigned, while an int that headJson() put
    // in is signed, so both kinds arrive here. The unsigned one is compared as unsigned: 2^63
    // taken as signed would turn negative and slip under max.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                          : value.is_number_integer() && value.get<std::int64_t>() >= min &&
                                value.get<std::int64_t>() <= max;
    if (!fits) throw RunError(std::string("its \"") + key + "\" is not a whole number in range");
    return value.get<std::int64_t>();
}

std::string text(const Json& value, const char* key) {
    if (!value.is_string()) throw RunError(std::string("its \"") + key + "\" is not a text");
    return value.get<std::string>();
}

Json vec2Json(Vec2 v) { return Json::array({v.x, v.y}); }

Vec2 vec2From(const Json& value, const char* key) {
    if (!value.is_array() || value.size() != 2)
        throw RunError(std::string("its \"") + key + "\" is not [x, y]");
    return {static_cast<float>(finite(value[0], key, -1e6, 1e6)),
            static_cast<float>(finite(value[1], key, -1e6, 1e6))};
}

std::uint64_t hashFrom(const std::string& hex) {
    // Capital letters are refused as well. Sixteen digits are exactly 64 bits, so stoull can
    // neither overflow nor stop early.
    if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw RunError("a checkpoint's hash is not sixteen hexadecimal digits");
    return std::stoull(hex, nullptr, 16);
}

// Everything but the packed frames and track.
Json headJson(const Run& run) {
    Json flags = Json::object();
    const std::vector<GameFlag>& table = gameFlags();
    // Stored by name, so the order of flags in a file does not matter. A run holding fewer flags
    // than the table is written with those it has, and readHead() then refuses it for the first
    // one missing.
    for (std::size_t i = 0; i < table.size() && i < run.start.flags.size(); ++i) {
        // The flag keeps its own type in JSON, which readHead() insists on for true-or-false and
        // whole-number flags.
        flags[table[i].name] =
            std::visit([](auto value) { return Json(value); }, run.start.flags[i]);
    }
    Json checkpoints = Json::array();
    // The hash travels as text because many JSON readers hold numbers as doubles, which are exact
    // only up to 2^53.
    for (const RunCheckpoint& c : run.checkpoints)
        checkpoints.push_back(Json::array({c.frame, digestText(c.hash)}));
    const RunStart& s = run.start;
    // readHead() asks for each of these members by name, so a name changed here must change there
    // too. The packed parts and their check are added by the callers, each in its own form.
    return Json{
        {"format", Run::kFormat},
        {"game", run.game},
        {"scene", s.scene},
        {"seed", s.seed},
        {"time", s.time},
        {"timeScale", s.timeScale},
        {"flags", flags},
        {"store", s.store},
        {"screen",
         {{"w", s.screenWidth},
          {"h", s.screenHeight},
          {"dpr", s.density},
          {"insets",
           {{"left", s.insets.left},
            {"top", s.insets.top},
            {"right", s.insets.right},
            {"bottom", s.insets.bottom}}}}},
        {"held", s.heldKeys},
        {"padStick", vec2Json(s.padStick)},
        {"frameCount", run.frameCount},
        {"keys", run.keys},
        {"checkpoints", checkpoints},
        {"result",
         {{"won", run.result.won},
          {"levelMs", run.result.levelMs},
          {"healthLeft", run.result.healthLeft}}},
    };
}

// Fills `run` as it goes, so after a throw it is half read; both callers let it go with the
// exception.
void readHead(const Json& json, Run& run) {
    if (!json.is_object()) throw RunError("it is not a JSON object");
    // The format is settled before any other field, so a run of another format is reported by its
    // number and not by some field it happens to lack.
    const std::int64_t format = whole(member(json, "format"), "format", 0, INT32_MAX);
    if (format != Run::kFormat) {
        throw RunError("it is a run of format " + std::to_string(format) +
                       "; this game reads format " + std::to_string(Run::kFormat));
    }
    run.game = text(member(json, "game"), "game");
    RunStart& s = run.start;
    s.scene = static_cast<int>(whole(member(json, "scene"), "scene", -1, 1000));
    s.seed = static_cast<std::uint32_t>(whole(member(json, "seed"), "seed", 0, UINT32_MAX));
    s.time = finite(member(json, "time"), "time", 0.0, 1e12);
    s.timeScale = static_cast<float>(finite(member(json, "timeScale"), "timeScale", 0.0, 1e6));

    const Json& flags = member(json, "flags");
    if (!flags.is_object()) throw RunError("its \"flags\" is not an object");
    s.flags.clear();
    for (const GameFlag& flag : gameFlags()) {
        const Json& value = member(flags, flag.name);
        // The flag's pointer only tells which type to expect; nothing is written through it, so
        // reading a run leaves the game's live flags alone. A float flag also takes a whole number
        // such as 3, but an int flag refuses 3.0.
        s.flags.push_back(std::visit(
            [&](auto* target) -> GameFlagValue {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (!value.is_boolean())
                        throw RunError(std::string("its flag ") + flag.name +
                                       " is not true or false");
                    return value.get<bool>();
                } else if constexpr (std::is_same_v<T, int>) {
                    return static_cast<int>(whole(value, flag.name, INT32_MIN, INT32_MAX));
                } else {
                    return static_cast<float>(finite(value, flag.name, -1e6, 1e6));
                }
            },
            flag.value));
    }

    const Json& store = member(json, "store");
    if (!store.is_object()) throw RunError("its \"store\" is not an object");
    s.store.clear();
    // Any key is taken, since the store's names are not checked here; only the values must fit an
    // int.
    for (const auto& [key, value] : store.items())
        s.store[key] = static_cast<int>(whole(value, "store", INT32_MIN, INT32_MAX));

    const Json& screen = member(json, "screen");
    s.screenWidth = static_cast<int>(whole(member(screen, "w"), "w", 1, 16384));
    s.screenHeight = static_cast<int>(whole(member(screen, "h"), "h", 1, 16384));
    s.density = static_cast<float>(finite(member(screen, "dpr"), "dpr", 0.25, 8.0));
    const Json& insets = member(screen, "insets");
    for (auto [name, edge] :
         {std::pair{"left", &s.insets.left}, std::pair{"top", &s.insets.top},
          std::pair{"right", &s.insets.right}, std::pair{"bottom", &s.insets.bottom}}) {
        *edge = static_cast<float>(finite(member(insets, name), name, 0.0, 16384.0));
    }
    const Json& held = member(json, "held");
    if (!held.is_array() || held.size() > kMaxKeys)
        throw RunError("its \"held\" is not a list of keys");
    s.heldKeys.clear();
    // A set, so a key listed twice is held once.
    for (const Json& key : held) s.heldKeys.insert(text(key, "held"));
    s.padStick = vec2From(member(json, "padStick"), "padStick");

    // Read before the checkpoints, whose frame numbers may not go above it. Until checkPacked()
    // has counted the frames it is only a claim.
    run.frameCount =
        static_cast<std::uint32_t>(whole(member(json, "frameCount"), "frameCount", 0, kMaxFrames));
    const Json& keys = member(json, "keys");
    if (!keys.is_array() || keys.size() > kMaxKeys)
        throw RunError("its \"keys\" is not a list of keys");
    run.keys.clear();
    // The order is kept and repeats stay, because the packed frames name a key by its place in
    // this list.
    for (const Json& key : keys) run.keys.push_back(text(key, "keys"));

    const Json& checkpoints = member(json, "checkpoints");
    if (!checkpoints.is_array() || checkpoints.size() > kMaxCheckpoints)
        throw RunError("its \"checkpoints\" is not a list");
    run.checkpoints.clear();
    for (const Json& c : checkpoints) {
        if (!c.is_array() || c.size() != 2) throw RunError("a checkpoint is not [frame, hash]");
        const auto frame =
            static_cast<std::uint32_t>(whole(c[0], "checkpoints", 1, run.frameCount));
        // Strictly rising: after a checkpoint at frame 600 the next may be 601, but a second 600
        // is refused.
        if (!run.checkpoints.empty() && frame <= run.checkpoints.back().frame)
            throw RunError("its checkpoints are not in the order of their frames");
        run.checkpoints.push_back(RunCheckpoint{frame, hashFrom(text(c[1], "checkpoints"))});
    }

    const Json& result = member(json, "result");
    // member() has shown here that "won" exists, which the plain lookup on the next statement
    // relies on.
    if (!member(result, "won").is_boolean())
        throw RunError("its result's \"won\" is not true or false");
    run.result.won = result["won"].get<bool>();
    // The -1 that RunResult starts with passes, so a run that was not won can be read back.
    run.result.levelMs =
        static_cast<int>(whole(member(result, "levelMs"), "levelMs", -1, INT32_MAX));
    run.result.healthLeft =
        static_cast<int>(whole(member(result, "healthLeft"), "healthLeft", -1, 100));
}

// A digest of the packed parts, kept beside them: a byte changed on the disk that would still
// unpack is caught here.
std::string packedCheck(const Run& run) {
    StateDigest digest;
    // Frames first, then track: the order is part of the check, and changing it would make every
    // run already stored look damaged. The head is not covered; readHead() examines it field by
    // field.
    digest.add(
        std::string_view(reinterpret_cast<const char*>(run.frames.data()), run.frames.size()));
    digest.add(std::string_view(reinterpret_cast<const char*>(run.track.data()), run.track.size()));
    return digestText(digest.value());
}

// The packed parts must match their check and unpack whole.
void checkPacked(const Run& run, const Json& json) {
    // Compared before unpacking, so changed bytes are normally reported as damage even where they
    // would still unpack.
    if (text(member(json, "check"), "check") != packedCheck(run))
        throw RunError("it is damaged: its frames do not match their check");
    try {
        RunFrameReader frames(run.frames, run.keys, run.start);
        RunFrame frame;
        std::uint32_t count = 0;
        while (frames.next(frame)) {
            // One frame too many is enough to know the claim is false. With 100 claimed and 150
            // packed, counting stops at 101, and so the message can only say "more".
            if (++count > run.frameCount) break;
        }
        if (count != run.frameCount) {
            throw RunError("it says it has " + std::to_string(run.frameCount) +
                           " frames but holds " +
                           (count > run.frameCount ? "more" : std::to_string(count)));
        }
        // The points are thrown away; the call is made for the DamagedRun it throws when the track
        // does not unpack.
        readTrack(run.track);
    } catch (const DamagedRun& e) {
        // Turned into RunError so that readRun() and its callers, such as KeptRuns, have one type
        // to catch.
        throw RunError(std::string("it is damaged: ") + e.what());
    }
}

}  // namespace

Json runToJson(const Run& run) {
    // Unlike the file form this needs no byte counts, as each base64 text carries its own length.
    Json json = headJson(run);
    json["frames"] = base64(run.frames);
    json["track"] = base64(run.track);
    json["check"] = packedCheck(run);
    return json;
}

Run runFromJson(const Json& json) {
    Run run;
    readHead(json, run);
    run.frames = fromBase64(text(member(json, "frames"), "frames"), "its \"frames\"");
    run.track = fromBase64(text(member(json, "track"), "track"), "its \"track\"");
    // Last, because unpacking the frames needs the keys and start that readHead() filled in.
    checkPacked(run, json);
    return run;
}

std::vector<std::uint8_t> runFileBytes(const Run& run) {
    Json head = headJson(run);
    head["framesBytes"] = run.frames.size();
    head["trackBytes"] = run.track.size();
    head["check"] = packedCheck(run);
    // dump() without an indent writes a single line and escapes line breaks inside texts, so the
    // newline added here is the first one after the file head. runFromFileBytes() finds the end of
    // the JSON by it.
    const std::string text = kFileHead + head.dump() + "\n";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), run.frames.begin(), run.frames.end());
    bytes.insert(bytes.end(), run.track.begin(), run.track.end());
    return bytes;
}

Run runFromFileBytes(const std::vector<std::uint8_t>& bytes) {
    const std::string head(kFileHead);
    // The length is compared first so that std::equal cannot run past a short or empty file.
    if (bytes.size() < head.size() || !std::equal(head.begin(), head.end(), bytes.begin()))
        throw RunError("it is not a run file");
    // The search begins after the file head, which ends in a newline of its own.
    const auto lineEnd =
        std::find(bytes.begin() + static_cast<long>(head.size()), bytes.end(), std::uint8_t{'\n'});
    if (lineEnd == bytes.end()) throw RunError("it is damaged: its head never ends");
    Json json;
    try {
        json = Json::parse(bytes.begin() + static_cast<long>(head.size()), lineEnd);
    } catch (const Json::exception&) {
        throw RunError("it is damaged: its head is not JSON");
    }
    Run run;
    readHead(json, run);
    const auto framesBytes = static_cast<std::size_t>(
        whole(member(json, "framesBytes"), "framesBytes", 0, kMaxRunFileBytes));
    const auto trackBytes = static_cast<std::size_t>(
        whole(member(json, "trackBytes"), "trackBytes", 0, kMaxRunFileBytes));
    // One past the newline, where the packed frames begin.
    const std::size_t bodyAt = static_cast<std::size_t>(lineEnd - bytes.begin()) + 1;
    // The length must match exactly, so a cut file and one with bytes left over are both refused,
    // and the ranges below stay inside `bytes`. With the body at 500, 300 bytes of frames and 40
    // of track, the file must be 840 long; the frames end before 800 and the track takes the rest.
    if (bytes.size() - bodyAt != framesBytes + trackBytes)
        throw RunError("it is damaged: it is not as long as its head says");
    run.frames.assign(bytes.begin() + static_cast<long>(bodyAt),
                      bytes.begin() + static_cast<long>(bodyAt + framesBytes));
    run.track.assign(bytes.begin() + static_cast<long>(bodyAt + framesBytes), bytes.end());
    checkPacked(run, json);
    return run;
}

Run readRun(const std::string& path) {
    // Binary, because a text stream on Windows would translate line ends and alter the packed
    // bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunError(path + ": cannot be read");
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // A short last read sets the stream's fail state but still delivers bytes, which gcount()
    // tells. A file of 70000 bytes comes as 65536 and then 4464; without the second test that tail
    // would be lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Checked after each piece, so an oversized file is given up at most one buffer past the
        // limit and not read to its end.
        if (bytes.size() > kMaxRunFileBytes) throw RunError(path + ": too large for a run");
    }
    try {
        // An empty file goes to runFromFileBytes(), which refuses it as no run file.
        if (!bytes.empty() && bytes.front() == '{') {
            Json json;
            try {
                json = Json::parse(bytes.begin(), bytes.end());
            } catch (const Json::exception&) {
                throw RunError("it is damaged: it is not JSON");
            }
            return runFromJson(json);
        }
        return runFromFileBytes(bytes);
    } catch (const RunError& e) {
        // The inner messages begin with "it" or "its" and read on from this path. The errors
        // thrown above the try already name the path and do not pass through here.
        throw RunError(path + " is not a run this game can read: " + e.what());
    }
}

std::string whyNotPlayable(const Run& run, const Engine& engine) {
    // An empty answer means the run can be played. Versions must be equal as text; there is no
    // notion of a near enough one.
    if (run.game != gameVersion()) {
        return "it was recorded by version " + run.game + " of the game, and this is version " +
               gameVersion();
    }
    if (!engine.hasScene(run.start.scene))
        return "it is a run of scene " + std::to_string(run.start.scene) +
               ", which this game does not have";
    // Flags are matched to gameFlags() by position, so the counts must agree. A run that came
    // through readHead() has one value for each; this concerns runs made in memory.
    if (run.start.flags.size() != gameFlags().size()) return "it does not hold every game flag";
    return "";
}

}  // namespace rb
