// A player in front of the game: a screen of a given size, eyes that read where the interface
// draws its buttons and the stick, and fingers on the glass. Everything goes through the
// scenario runner's commands, as a script would: the screen size, taps and touches in pixels,
// the layout's rectangles, and the positions of things in the world that a player sees on the
// screen. Nothing here calls a handler or writes a field.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Math.h"
#include "support/RunnerFixture.h"

namespace rb::test {

struct ScreenSize {
    const char* name;
    int w;
    int h;
};

// Where a finger goes on the screen, in pixels from the top left.
struct Pixel {
    double x = 0.0;
    double y = 0.0;
};

// The stick's forward speed in units a second, chosen when the stick is pressed: nitro's while
// nitro is on. It turns the crocodile at up to 120 degrees a second.
inline constexpr double kWalkSpeed = 5.0;
inline constexpr double kNitroSpeed = 15.0;
inline constexpr double kStickTurnDegPerSec = 120.0;

struct StickPush {
    double x = 0.0;
    double y = 0.0;
};

// How the stick answers a push (ui/Joystick.h): a player who has played a while knows it by
// feel, and pushes further for the same turn than the turn alone would say.
struct StickFeel {
    double deadZone = 0.0;
    double turnCurve = 0.0;

    // The turn, as a share of the full rate, that a push to `reach` (past the dead zone, 0 to
    // 1) sideways gives.
    double turnShare(double reach) const {
        const double t = std::min(std::abs(reach), 1.0);
        return std::copysign((1.0 - turnCurve) * t + turnCurve * t * t * t, reach);
    }
    // The sideways reach that gives a turn share: the curve turned round, by halving.
    double reachFor(double share) const {
        double low = 0.0;
        double high = 1.0;
        for (int i = 0; i < 40; ++i) {
            const double mid = (low + high) * 0.5;
            (turnShare(mid) < std::abs(share) ? low : high) = mid;
        }
        return std::copysign(high, share);
    }
    // The push on the glass (a deflection) that the stick counts as `reach`, the same way.
    StickPush onTheGlass(double x, double y) const {
        const double reach = std::hypot(x, y);
        if (reach < 1e-9) return StickPush{};
        const double length = deadZone + (1.0 - deadZone) * std::min(reach, 1.0);
        return StickPush{x / reach * length, y / reach * length};
    }
};

// How a player pushes the stick to reach something `turnDeg` to the side and `distance` away:
// sideways to turn, and forward the more it lies ahead. Close and far to the side, the push
// forward is held back, or a fast crocodile would circle round its prey: the crocodile must
// turn within the circle through the prey. The turn asked for grows with the angle to turn,
// up to the full rate from `fullTurnDeg` on (a quick hand: 35 degrees; a slow thumb that cannot
// take a push back in time asks for less); the push that gives it comes from the stick's feel.
inline StickPush stickPushTowards(double turnDeg, double distance, double speed,
                                  const StickFeel& feel, double fullTurnDeg = 35.0) {
    constexpr double kPi = 3.14159265358979;
    const double x = std::clamp(turnDeg / fullTurnDeg, -1.0, 1.0);
    double y = 1.0;
    const double side = std::sin(std::min(std::abs(turnDeg), 90.0) * kPi / 180.0);
    if (side > 0.05) {
        const double radius = distance / (2.0 * side);
        y = std::min(1.0, 0.7 * radius * (kStickTurnDegPerSec * kPi / 180.0) * std::abs(x) / speed);
    }
    if (std::abs(turnDeg) > 100.0) y = std::min(y, 0.15);
    const double length = std::hypot(x, y);
    // The turn share and the drive wanted, and the reach past the dead zone that gives them;
    // past the rim the turn keeps its share and the drive gives way.
    const double across = feel.reachFor(x / length);
    const double ahead = std::min(y / length, std::sqrt(std::max(0.0, 1.0 - across * across)));
    return feel.onTheGlass(across, ahead);
}

class Player {
public:
    Player(RunnerFixture& run, ScreenSize screen) : run_(run), screen_(screen) {
        run_(R"({"do":"screen","w":)" + std::to_string(screen.w) + R"(,"h":)" +
             std::to_string(screen.h) + "}");
    }

    RunnerFixture& run() { return run_; }
    const ScreenSize& screen() const { return screen_; }

    // --- What the player sees -------------------------------------------------------------

    int scene() { return state()["scene"].get<int>(); }
    double gameTime() { return state()["time"].get<double>(); }
    // The runner's state. Its game log lines are kept, since each state hands over only the
    // lines written since the last one.
    nlohmann::json state() {
        nlohmann::json now = run_(R"({"do":"state"})");
        for (const auto& line : now["log"]) log_.push_back(line.get<std::string>());
        return now;
    }
    // Every game log line so far.
    const std::vector<std::string>& log() {
        state();
        return log_;
    }
    bool shown(const std::string& panel) { return run_.alpha(panel) == 1.0; }
    std::string text(const std::string& label) {
        return run_(R"({"do":"text","object":")" + label + "\"}").get<std::string>();
    }
    // What the counter in the corner reads: the catches still to make.
    int catchesLeft() { return std::stoi(text("EnemyesLabel")); }
    // The ring on the stick is filling: the crocodile is eating and will not move.
    bool stickResting() {
        const nlohmann::json stick = inspect("Joystick");
        for (const auto& component : stick["components"]) {
            if (component["type"] == "Joystick")
                return component["fields"]["restProgress"].get<double>() >= 0.0;
        }
        return false;
    }
    // The panel after the last level (absent from the other levels' scenes).
    bool endOfGameShown() {
        return run_.answer(R"({"do":"alpha","object":"EndOfGamePanel"})").value("value", 0.0) ==
               1.0;
    }
    bool activeInHierarchy(const std::string& object) {
        return inspect(object)["activeInHierarchy"].get<bool>();
    }
    nlohmann::json inspect(const std::string& object) {
        return run_(R"({"do":"inspect","object":")" + object + "\"}");
    }
    Vec3 position(const std::string& object) {
        const nlohmann::json p = run_(R"({"do":"position","object":")" + object + "\"}");
        return Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    // Which way the thing faces, seen from above: degrees clockwise from +Z.
    double headingDeg(const std::string& object) {
        return inspect(object)["eulerAngles"][1].get<double>();
    }

    // Where a button of the layout is on this screen. It must lie wholly on the screen, or
    // the player could not reach it.
    Pixel centreOf(const std::string& object) {
        const nlohmann::json rect = run_(R"({"do":"rect","object":")" + object + "\"}");
        EXPECT_GE(rect["min"][0].get<double>(), 0.0) << object << " runs off the left edge";
        EXPECT_GE(rect["min"][1].get<double>(), 0.0) << object << " runs off the top edge";
        EXPECT_LE(rect["max"][0].get<double>(), screen_.w) << object << " runs off the right";
        EXPECT_LE(rect["max"][1].get<double>(), screen_.h) << object << " runs off the bottom";
        return Pixel{rect["centre"][0].get<double>(), rect["centre"][1].get<double>()};
    }

    // --- Fingers --------------------------------------------------------------------------

    // Taps the middle of a button and lets a frame handle it. `caption` is what the player
    // reads on it before tapping.
    void tap(const std::string& button, const std::string& caption, int finger = 0) {
        EXPECT_EQ(text(button + "Caption"), caption) << "the button a player looks for";
        const Pixel at = centreOf(button);
        run_(R"({"do":"tap","id":)" + std::to_string(finger) + R"(,"x":)" + std::to_string(at.x) +
             R"(,"y":)" + std::to_string(at.y) + "}");
        run_.frames(1);
    }
    void touch(int finger, const char* phase, Pixel at) {
        run_(R"({"do":"touch","id":)" + std::to_string(finger) + R"(,"phase":")" + phase +
             R"(","x":)" + std::to_string(at.x) + R"(,"y":)" + std::to_string(at.y) + "}");
    }

    // The stick is drawn as a ring; the layout tells where and how big on this screen.
    Pixel stickCentre() {
        const nlohmann::json rect = run_(R"({"do":"rect","object":"Joystick"})");
        return Pixel{rect["centre"][0].get<double>(), rect["centre"][1].get<double>()};
    }
    double stickRadius() {
        return run_(R"({"do":"rect","object":"Joystick"})")["radius"].get<double>();
    }

    // How the stick answers a push, from the stick itself.
    StickFeel stickFeel() {
        const auto field = [this](const char* name) {
            return run_(R"({"do":"get","object":"Joystick","component":"Joystick","field":")" +
                        std::string(name) + "\"}")
                .get<double>();
        };
        return StickFeel{field("deadZone"), field("turnCurve")};
    }

    // Puts the thumb on the stick's centre. Deflections are then pushes from there: x to the
    // right, y up (forward), each -1 to 1.
    void grabStick(int finger = 0) {
        stick_ = stickCentre();
        stickRadiusPx_ = stickRadius();
        touch(finger, "down", stick_);
        stickFinger_ = finger;
        holding_ = true;
    }
    void pushStick(double x, double y) {
        touch(stickFinger_, "move",
              Pixel{stick_.x + x * stickRadiusPx_, stick_.y - y * stickRadiusPx_});
    }
    void letGoOfStick() {
        touch(stickFinger_, "up", stick_);
        holding_ = false;
    }
    bool holdingStick() const { return holding_; }

    // Nitro with a second finger, as a player does mid-hunt; the stick is let go for that frame
    // and taken again from its centre, so a push after it starts afresh.
    void tapNitro() {
        tap("NitroButton", "Nitro", 1);
        letGoOfStick();
        run_.frames(1);
        grabStick(0);
    }

    // One drag of the thumb: down on the stick, out to a push, held there, and up again.
    void dragStick(StickPush push, double holdSeconds) {
        grabStick(0);
        pushStick(push.x, push.y);
        run_.seconds(holdSeconds);
        letGoOfStick();
        run_.frames(1);
    }

private:
    RunnerFixture& run_;
    ScreenSize screen_;
    Pixel stick_;
    double stickRadiusPx_ = 0.0;
    int stickFinger_ = 0;
    bool holding_ = false;
    std::vector<std::string> log_;
};

// The signed turn from a heading to the direction of `to` seen from `from`, in degrees,
// positive to the right (clockwise seen from above), within -180 to 180.
inline double turnTowardsDeg(double headingDeg, const Vec3& from, const Vec3& to) {
    const double wanted = std::atan2(to.x - from.x, to.z - from.z) * 180.0 / 3.14159265358979;
    double turn = std::fmod(wanted - headingDeg, 360.0);
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    return turn;
}

inline double flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A hunter's thumb on the nitro button: it taps whenever the last boost has had its ten
// seconds and the prey is more than a body length away. From its first tap on, the hunter
// pushes the stick for nitro's speed.
class NitroThumb {
public:
    explicit NitroThumb(bool allowed) : allowed_(allowed) {}

    // Taps nitro when it is due; true when it did, and the stick is then held afresh at its
    // centre, for the hunter to push again.
    bool tapWhenDue(Player& player, double nowSeconds, double distanceToPrey) {
        if (!allowed_ || nowSeconds - lastTapSeconds_ < kBoostSeconds || distanceToPrey <= 3.0) {
            return false;
        }
        player.tapNitro();
        lastTapSeconds_ = nowSeconds;
        stickSpeed_ = kNitroSpeed;
        return true;
    }
    // The speed the hunter steers for.
    double stickSpeed() const { return stickSpeed_; }

private:
    static constexpr double kBoostSeconds = 10.0;
    bool allowed_;
    double lastTapSeconds_ = -1e9;
    double stickSpeed_ = kWalkSpeed;
};

}  // namespace rb::test
