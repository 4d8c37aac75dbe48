// A hunter that knows only what a player sees on the screen. It never asks where anything is
// in the world: it reads the prey pointer's marker (shown or not, where, which way its tip
// points, the distance written on it), and for the prey it can see, where they appear on the
// screen and how far off they are (`{"do":"project"}` answers of prey in view), plus where its
// own crocodile appears. It steers with its thumb on the stick, through the touch path:
//
//   - a prey in view that is nearer than what the pointer shows: turn by how far the prey lies
//     to the side of the crocodile on the screen, and push on;
//   - otherwise the pointer: turn the way its tip points, hard if it points down (the prey is
//     behind), gently if it points up (ahead but far);
//   - after a catch it waits while the stick rests (the ring on the stick fills), as a player
//     would see it do;
//   - when the distance shown has not come down for two seconds, it backs off to one side.
//
// With nitro allowed it taps "Nitro" with a second finger whenever the last boost has run out.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Player.h"

namespace rb::test {

struct ScreenHuntReport {
    int level = 0;
    bool won = false;
    double winSeconds = -1.0;
    bool successPanel = false;
    bool failed = false;
    double seconds = 0.0;
    int caught = 0;
    int nitroTaps = 0;
    int escapes = 0;
    int stepsOnPointer = 0;  // steering steps taken from the pointer
    int stepsOnSight = 0;    // steering steps taken from a prey in view

    std::string summary() const {
        std::ostringstream out;
        out << "level " << level << " (screen only): " << (won ? "won" : "NOT won");
        if (won) out << " in " << static_cast<int>(std::lround(winSeconds)) << " s";
        out << "; caught " << caught << ", nitro taps " << nitroTaps << ", escapes " << escapes
            << ", steered by the pointer " << stepsOnPointer << " and by sight " << stepsOnSight
            << " times";
        if (failed) out << ", FAILED panel";
        return out.str();
    }
};

class ScreenHunter {
public:
    ScreenHunter(Player& player, bool nitro) : p_(player), nitro_(nitro) {}

    ScreenHuntReport hunt(int level, double timeLimitSeconds) {
        ScreenHuntReport report;
        report.level = level;
        // The names of what can be hunted, as a player tells a person from a boat; never
        // where they are.
        const nlohmann::json people = p_.run()(R"({"do":"find","tag":"Enemy"})");
        const nlohmann::json boats = p_.run()(R"({"do":"find","component":"BoatControl"})");
        for (const auto& list : {people, boats}) {
            for (const auto& name : list) names_.push_back(name.get<std::string>());
        }

        const double start = p_.gameTime();
        const int target = p_.catchesLeft();
        int shownCounter = target;
        double escapeUntil = -1.0;
        double escapeTurn = 1.0;
        double watchedDistance = 1e9;
        double watchedSince = start;
        feel_ = p_.stickFeel();
        p_.grabStick(0);

        while (true) {
            const double now = p_.gameTime();
            report.seconds = now - start;
            if (p_.shown("LaveledFailed")) {
                report.failed = true;
                break;
            }
            if (p_.shown("LaveledSuccess") || p_.endOfGameShown()) {
                report.successPanel = true;
                break;
            }
            if (report.seconds > timeLimitSeconds) break;

            const int nowCounter = p_.catchesLeft();
            if (nowCounter < shownCounter) report.caught += shownCounter - nowCounter;
            shownCounter = nowCounter;
            if (!report.won && nowCounter <= 0) {
                report.won = true;
                report.winSeconds = report.seconds;
            }

            const Sight goal = lookAround();
            // While the stick rests after a catch there is nothing to steer; the way made is
            // measured afresh once it works again.
            if (p_.stickResting()) {
                watchedDistance = 1e9;
                watchedSince = now;
                p_.pushStick(0.0, 0.0);
                p_.run().frames(5);
                continue;
            }
            if (goal.seen) {
                if (goal.distance < watchedDistance - 1.5) {
                    watchedDistance = goal.distance;
                    watchedSince = now;
                } else if (now - watchedSince > 2.0 && now >= escapeUntil) {
                    escapeUntil = now + 1.2;
                    escapeTurn = -escapeTurn;
                    report.escapes += 1;
                    watchedDistance = 1e9;
                    watchedSince = now + 1.2;
                }
            }

            if (now < escapeUntil) {
                p_.pushStick(escapeTurn, -0.6);
            } else if (goal.seen) {
                (goal.byPointer ? report.stepsOnPointer : report.stepsOnSight) += 1;
                const StickPush push =
                    stickPushTowards(goal.turnDeg, goal.distance, nitro_.stickSpeed(), feel_);
                p_.pushStick(push.x, push.y);
                if (nitro_.tapWhenDue(p_, now, goal.distance)) {
                    p_.pushStick(push.x, push.y);
                    report.nitroTaps += 1;
                }
            } else {
                p_.pushStick(0.0, 0.0);
            }
            p_.run().frames(5);
        }
        if (p_.holdingStick()) p_.letGoOfStick();
        return report;
    }

private:
    struct Sight {
        bool seen = false;
        bool byPointer = false;
        double turnDeg = 0.0;
        double distance = 0.0;
    };

    // Half the width of the picture, as an angle: what a player judges from how far to the side
    // a thing is drawn.
    static constexpr double kHalfViewDeg = 45.0;
    static constexpr double kPi = 3.14159265358979;

    Sight lookAround() {
        Sight best;
        const nlohmann::json croc = p_.run()(R"({"do":"project","object":"Crocodile"})");
        const double crocX = croc["screen"][0].get<double>();
        const double halfWidth = p_.screen().w * 0.5;
        for (const std::string& name : names_) {
            const nlohmann::json seen =
                p_.run().answer(R"({"do":"project","object":")" + name + "\"}");
            if (!seen["ok"].get<bool>() || !seen["value"]["inView"].get<bool>()) continue;
            const double distance = seen["value"]["distance"].get<double>();
            if (best.seen && distance >= best.distance) continue;
            const double across = (seen["value"]["screen"][0].get<double>() - crocX) / halfWidth;
            best.seen = true;
            best.distance = distance;
            best.turnDeg = std::atan(across * std::tan(kHalfViewDeg * kPi / 180.0)) * 180.0 / kPi;
        }

        const nlohmann::json pointer = pointerFields();
        if (pointer["shown"].get<bool>()) {
            const double distance = pointer["distance"].get<double>();
            if (!best.seen || distance < best.distance - 0.5) {
                const double dx = pointer["direction"][0].get<double>();
                const double dy = pointer["direction"][1].get<double>();
                best.seen = true;
                best.byPointer = true;
                best.distance = distance;
                // The tip's angle from straight up; pointing down means turn right round.
                best.turnDeg = std::atan2(dx, -dy) * 180.0 / kPi;
                if (dy > 0.3) best.turnDeg = dx < 0.0 ? -150.0 : 150.0;
            }
        }
        return best;
    }

    nlohmann::json pointerFields() {
        const nlohmann::json seen = p_.inspect("PreyPointer");
        for (const auto& component : seen["components"]) {
            if (component["type"] == "PreyPointer") return component["fields"];
        }
        ADD_FAILURE() << "the level shows no prey pointer";
        return nlohmann::json{{"shown", false}};
    }

    Player& p_;
    NitroThumb nitro_;
    std::vector<std::string> names_;
    StickFeel feel_;
};

}  // namespace rb::test
