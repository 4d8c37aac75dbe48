// A hunter with a newcomer's limits: it knows only what the screen shows, it makes up its mind
// only every 0.4 s, and its thumb is slow.
//
// What it sees: the prey pointer as drawn (whether the marker is up, where its badge and its
// arrowhead are, the distance written on it), the prey it can see and how far off they look
// (`project` answers of prey in view), where its own crocodile is drawn, the ring of the
// resting stick, the counter and the panels. It never asks where anything is in the world.
//
// What it does, once every 0.4 s of game time and never in between:
//   - on a phone (upright or turned), its thumb on the stick moves at most 20 CSS px from
//     where it was; a second finger taps Nitro when the last boost is over, and the thumb is
//     lifted and put down again where it was, so the new press takes the boost;
//   - in a desktop window, it only presses and lets go of keys: Up to go on, Left or Right to
//     turn, Down with one of them to back off, Space for nitro (the steering keys let go for a
//     frame and taken again, so the new press takes the boost).
// It steers for the prey the marker stands over (judging the turn from where the prey is drawn
// beside the crocodile), or along the arrow at the edge, or for the nearest prey in view when
// no marker is up. Its thumb is slow to come back, so it asks for gentle turns at what lies
// nearly ahead and sets the thumb for where the bearing is going, from how it moved since the
// last look. It waits while the stick rests after a catch, and backs off to one side when the
// distance shown to something straight ahead has not come down for four seconds.
#pragma once

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Player.h"

namespace rb::test {

// A screen the hunter plays on, as the host reports it, and whether it plays by keys.
struct HuntScreen {
    const char* name;
    int w, h;                                            // device pixels
    float dpr;                                           // device pixels per CSS pixel
    float insetLeft, insetTop, insetRight, insetBottom;  // device pixels
    bool keys;  // a desktop window, played by keys; otherwise a phone, played by touch
};

// Test names and failures name the screen.
inline void PrintTo(const HuntScreen& screen, std::ostream* out) { *out << screen.name; }

// The phone of the playtests (390 x 844 CSS px at ratio 3, with its notch and home indicator)
// held upright and turned, and a desktop window.
inline constexpr HuntScreen kPhoneUpright{"PhoneUpright", 1170, 2532, 3.0f, 0, 141, 0, 102, false};
inline constexpr HuntScreen kPhoneTurned{"PhoneTurned", 2532, 1170, 3.0f, 141, 0, 141, 63, false};
inline constexpr HuntScreen kDesktopWindow{"DesktopWindow", 1280, 720, 1.0f, 0, 0, 0, 0, true};

struct ThumbHuntReport {
    int level = 0;
    std::string screen;
    bool won = false;
    double winSeconds = -1.0;
    bool successPanel = false;
    bool failed = false;
    double seconds = 0.0;
    int caught = 0;
    int decisions = 0;
    int nitros = 0;
    int escapes = 0;
    double longestThumbMoveCss = 0.0;  // the most the thumb moved at one decision

    std::string summary() const {
        std::ostringstream out;
        out << "level " << level << " (thumb-limited, " << screen
            << "): " << (won ? "won" : "NOT won");
        if (won) out << " in " << static_cast<int>(std::lround(winSeconds)) << " s";
        out << "; caught " << caught << ", " << decisions << " decisions, nitro " << nitros
            << ", escapes " << escapes;
        if (longestThumbMoveCss > 0.0) {
            out << ", thumb moved at most " << std::lround(longestThumbMoveCss) << " CSS px";
        }
        if (failed) out << ", FAILED panel";
        return out.str();
    }
};

class ThumbHunter {
public:
    static constexpr double kDecisionSeconds = 0.4;
    static constexpr double kThumbReachCss = 20.0;

    ThumbHunter(Player& player, const HuntScreen& screen) : p_(player), screen_(screen) {
        const auto num = [](float v) { return std::to_string(v); };
        p_.run()(R"({"do":"screen","w":)" + std::to_string(screen.w) + R"(,"h":)" +
                 std::to_string(screen.h) + R"(,"dpr":)" + num(screen.dpr) +
                 R"(,"insets":{"left":)" + num(screen.insetLeft) + R"(,"top":)" +
                 num(screen.insetTop) + R"(,"right":)" + num(screen.insetRight) + R"(,"bottom":)" +
                 num(screen.insetBottom) + "}}");
    }

    ThumbHuntReport hunt(int level, double timeLimitSeconds) {
        ThumbHuntReport report;
        report.level = level;
        report.screen = screen_.name;
        const nlohmann::json people = p_.run()(R"({"do":"find","tag":"Enemy"})");
        const nlohmann::json boats = p_.run()(R"({"do":"find","component":"BoatControl"})");
        for (const auto& list : {people, boats}) {
            for (const auto& name : list) names_.push_back(name.get<std::string>());
        }
        feel_ = p_.stickFeel();
        const int frames = static_cast<int>(std::lround(kDecisionSeconds * 60.0));
        const double start = p_.gameTime();
        int shownCounter = p_.catchesLeft();
        double lastNitro = -1e9;
        double escapeUntil = -1.0;
        double escapeTurn = 1.0;
        double watched = 1e9;
        double watchedSince = start;
        if (!screen_.keys) putThumbDown();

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
            report.decisions += 1;

            const int nowCounter = p_.catchesLeft();
            if (nowCounter < shownCounter) report.caught += shownCounter - nowCounter;
            shownCounter = nowCounter;
            if (!report.won && nowCounter <= 0) {
                report.won = true;
                report.winSeconds = report.seconds;
            }

            const Sight goal = lookAround();
            Move move;
            if (p_.stickResting()) {
                // Eating: nothing steers; the way made is measured afresh afterwards.
                watched = 1e9;
                watchedSince = now;
                lastSeen_ = false;
            } else {
                // Pushing on at something straight ahead and getting no nearer: stuck.
                const bool ahead = goal.seen && std::abs(goal.turnDeg) < 30.0;
                if (!ahead || goal.distance < watched - 1.0) {
                    watched = ahead ? goal.distance : 1e9;
                    watchedSince = now;
                } else if (now - watchedSince > 4.0 && now >= escapeUntil) {
                    escapeUntil = now + kEscapeSeconds;
                    escapeTurn = -escapeTurn;
                    report.escapes += 1;
                    watched = 1e9;
                    watchedSince = now + kEscapeSeconds;
                }
                // How the bearing moved since the last look says how it will go on moving while
                // the thumb is on its way: the thumb is set for where it will be.
                const bool followed = goal.seen && lastSeen_ &&
                                      std::abs(goal.distance - lastDistance_) < 3.0 &&
                                      std::abs(goal.turnDeg - lastTurn_) < 120.0;
                const double coming = followed
                                          ? goal.turnDeg + kLookAhead * (goal.turnDeg - lastTurn_)
                                          : goal.turnDeg;
                lastSeen_ = goal.seen;
                lastTurn_ = goal.turnDeg;
                lastDistance_ = goal.distance;
                if (now < escapeUntil) {
                    move = Move{escapeTurn * 120.0, 0.0, true};
                } else if (goal.seen) {
                    move = Move{std::clamp(coming, -180.0, 180.0), goal.distance, false};
                } else {
                    move = Move{60.0, 20.0, false};  // nothing in sight: look round
                }
            }
            const bool boost = goal.seen && !move.backOff && now - lastNitro >= 10.0 &&
                               goal.distance > 6.0 && !p_.stickResting();
            if (screen_.keys) {
                pressKeysFor(move, boost);
            } else {
                moveThumbFor(move, report);
                if (boost) tapNitro();
            }
            if (boost) {
                lastNitro = now;
                report.nitros += 1;
                speed_ = kNitroSpeed;
            }
            p_.run().frames(frames);
        }
        if (screen_.keys) {
            for (const std::string& key : std::set<std::string>(held_)) setKey(key, false);
        } else {
            p_.touch(0, "up", thumbAt());
        }
        p_.run().frames(1);
        return report;
    }

private:
    struct Sight {
        bool seen = false;
        double turnDeg = 0.0;
        double distance = 0.0;
    };
    // What to do until the next decision: turn towards something `turnDeg` to the side and
    // `distance` away, or back off turning that way. A move with no turn and no distance,
    // while the stick rests, keeps the thumb where it is and lets go of the keys.
    struct Move {
        double turnDeg = 0.0;
        double distance = 0.0;
        bool backOff = false;
        bool still() const { return turnDeg == 0.0 && distance == 0.0 && !backOff; }
    };

    static constexpr double kPi = 3.14159265358979;
    // How far behind the crocodile the picture is taken from, as the eye judges it.
    static constexpr double kCameraBehind = 8.0;
    // The thumb takes a decision or more to come back, so it asks for the full turn only for
    // what lies well to the side, and turns gently at what lies nearly ahead.
    static constexpr double kFullTurnDeg = 60.0;
    // The speed it closes in on a near prey at, units a second.
    static constexpr double kApproachSpeed = 10.0;
    // How many decisions ahead the bearing is read, from how it moved since the last one.
    static constexpr double kLookAhead = 1.5;
    static constexpr double kEscapeSeconds = 2.0;

    static Vec2 centreOf(const nlohmann::json& rect) {
        return Vec2(rect["centre"][0].get<float>(), rect["centre"][1].get<float>());
    }

    Sight lookAround() {
        Sight best;
        const nlohmann::json croc = p_.run()(R"({"do":"project","object":"Crocodile"})");
        const Vec2 crocAt(croc["screen"][0].get<float>(), croc["screen"][1].get<float>());
        const double halfWidth = screen_.w * 0.5;
        // How far to turn for something drawn at `at`, `distance` away: how far to the side of
        // the crocodile it is drawn, read the way the eye reads a picture taken from a little
        // behind the crocodile, so that what is near looks farther round than it is drawn.
        const double aspect = static_cast<double>(screen_.w) / screen_.h;
        const double tanHalfHigh = aspect >= 4.0 / 3.0
                                       ? std::tan(kPi / 6.0)
                                       : std::min(std::tan(kPi / 6.0) * (4.0 / 3.0) / aspect,
                                                  std::tan(50.0 * kPi / 180.0));
        const double tanHalfWide = tanHalfHigh * aspect;
        const auto turnTo = [&](Vec2 at, double distance) {
            const double side = (at.x - crocAt.x) / halfWidth * tanHalfWide;  // across per depth
            // The depth from the camera at which a thing that far to the side is `distance`
            // from the crocodile, kCameraBehind in front of the camera.
            const double a = side * side + 1.0;
            const double b = -2.0 * kCameraBehind;
            const double c = kCameraBehind * kCameraBehind - distance * distance;
            const double depth = (-b + std::sqrt(std::max(b * b - 4.0 * a * c, 0.0))) / (2.0 * a);
            return std::atan2(side * depth, depth - kCameraBehind) * 180.0 / kPi;
        };

        // The prey in view, as drawn.
        struct Seen {
            Vec2 at;
            double distance;
        };
        std::vector<Seen> inView;
        for (const std::string& name : names_) {
            const nlohmann::json seen =
                p_.run().answer(R"({"do":"project","object":")" + name + "\"}");
            if (!seen["ok"].get<bool>() || !seen["value"]["inView"].get<bool>()) continue;
            inView.push_back(Seen{Vec2(seen["value"]["screen"][0].get<float>(),
                                       seen["value"]["screen"][1].get<float>()),
                                  seen["value"]["distance"].get<double>()});
        }

        if (p_.activeInHierarchy("PreyMarker")) {
            const nlohmann::json badgeRect =
                p_.run()(R"({"do":"rect","object":"PreyMarkerBadge"})");
            const Vec2 badge = centreOf(badgeRect);
            const Vec2 tip = centreOf(p_.run()(R"({"do":"rect","object":"PreyMarkerTip"})"));
            const Vec2 arrow = glm::normalize(tip - badge);
            const double shownDistance = std::stod(p_.text("PreyMarkerDistance"));
            best.seen = true;
            best.distance = shownDistance;
            // Against the screen's edge the marker shows the way; anywhere else it stands by
            // the prey it points at.
            const float edgeGap = 40.0f * screen_.dpr;
            const bool atEdge =
                badgeRect["min"][0].get<float>() < screen_.insetLeft + edgeGap ||
                badgeRect["min"][1].get<float>() < screen_.insetTop + edgeGap ||
                badgeRect["max"][0].get<float>() > screen_.w - screen_.insetRight - edgeGap ||
                badgeRect["max"][1].get<float>() > screen_.h - screen_.insetBottom - edgeGap;
            const Seen* marked = nullptr;
            float straightest = 0.9f;
            for (const Seen& seen : inView) {
                const Vec2 beyond = seen.at - tip;
                const float along =
                    glm::length(beyond) > 1.0f ? glm::dot(glm::normalize(beyond), arrow) : 1.0f;
                if (along > straightest) {
                    straightest = along;
                    marked = &seen;
                }
            }
            if (marked != nullptr && (!atEdge || marked->distance < shownDistance + 1.0)) {
                best.turnDeg = turnTo(marked->at, shownDistance);
            } else {
                // At the edge: along the arrow, right round when it points down.
                best.turnDeg = std::atan2(arrow.x, -arrow.y) * 180.0 / kPi;
                if (arrow.y > 0.3f) best.turnDeg = arrow.x < 0.0f ? -150.0 : 150.0;
            }
            return best;
        }
        for (const Seen& seen : inView) {
            if (best.seen && seen.distance >= best.distance) continue;
            best.seen = true;
            best.distance = seen.distance;
            best.turnDeg = turnTo(seen.at, seen.distance);
        }
        return best;
    }

    // --- The thumb -------------------------------------------------------------------------

    Pixel thumbAt() const {
        return Pixel{stick_.x + thumb_.x * radiusPx_, stick_.y - thumb_.y * radiusPx_};
    }

    void putThumbDown() {
        const nlohmann::json rect = p_.run()(R"({"do":"rect","object":"Joystick"})");
        stick_ = Pixel{rect["centre"][0].get<double>(), rect["centre"][1].get<double>()};
        radiusPx_ = rect["radius"].get<double>();
        p_.touch(0, "down", thumbAt());
    }

    // Slides the thumb towards the push the move asks for, by no more than its reach.
    void moveThumbFor(const Move& move, ThumbHuntReport& report) {
        if (move.still()) return;
        StickPush want;
        if (move.backOff) {
            want = StickPush{move.turnDeg > 0.0 ? 0.8 : -0.8, -0.6};
        } else {
            want = pushTowards(move.turnDeg, move.distance);
        }
        Vec2 step(static_cast<float>(want.x) - thumb_.x, static_cast<float>(want.y) - thumb_.y);
        const float reach = static_cast<float>(kThumbReachCss * screen_.dpr / radiusPx_);
        if (glm::length(step) > reach) step *= reach / glm::length(step);
        if (glm::length(step) < 1e-4f) return;
        thumb_ += step;
        report.longestThumbMoveCss =
            std::max(report.longestThumbMoveCss, glm::length(step) * radiusPx_ / screen_.dpr);
        p_.touch(0, "move", thumbAt());
    }

    // The push for something `turnDeg` to the side and `distance` away: a turn that grows with
    // the angle, and forward the more it lies ahead, held back near the prey and so that the
    // crocodile turns within the circle through it.
    StickPush pushTowards(double turnDeg, double distance) const {
        const double share = std::clamp(turnDeg / kFullTurnDeg, -1.0, 1.0);
        const double angle = std::min(std::abs(turnDeg), 90.0) * kPi / 180.0;
        // Near it, no faster than a metre a second for each metre, down to kApproachSpeed: at
        // nitro's speed two looks 0.4 s apart are six metres apart.
        double forward =
            std::clamp(distance, kApproachSpeed, std::max(kApproachSpeed, speed_)) / speed_;
        if (std::sin(angle) > 0.05) {
            // No faster than the full turn can keep within the circle through the prey.
            const double radius = distance / (2.0 * std::sin(angle));
            const double turnRate = kStickTurnDegPerSec * kPi / 180.0;
            forward = std::min(forward, 0.7 * radius * turnRate / speed_);
        }
        if (std::abs(turnDeg) > 100.0) forward = std::min(forward, 0.15);
        const double across = feel_.reachFor(share);
        return feel_.onTheGlass(across, std::min(forward, std::sqrt(1.0 - across * across)));
    }

    // A second finger taps Nitro; the thumb lifts and comes down where it was.
    void tapNitro() {
        const nlohmann::json rect = p_.run()(R"({"do":"rect","object":"NitroButton"})");
        const Pixel at{rect["centre"][0].get<double>(), rect["centre"][1].get<double>()};
        p_.touch(1, "down", at);
        p_.touch(1, "up", at);
        p_.run().frames(1);
        p_.touch(0, "up", thumbAt());
        p_.run().frames(1);
        p_.touch(0, "down", thumbAt());
    }

    // --- The keys --------------------------------------------------------------------------

    void setKey(const std::string& key, bool held) {
        p_.run()(R"({"do":"key","key":")" + key + R"(","held":)" + (held ? "true" : "false") + "}");
        if (held) {
            held_.insert(key);
        } else {
            held_.erase(key);
        }
    }

    void pressKeysFor(const Move& move, bool boost) {
        std::set<std::string> want;
        if (!move.still()) {
            const std::string turn = move.turnDeg > 0.0 ? "Right" : "Left";
            const double angle = std::abs(move.turnDeg);
            if (move.backOff) {
                want = {"Down", turn};
            } else if (angle < 10.0) {
                want = {"Up"};
            } else if (angle < 55.0) {
                want = {"Up", turn};
            } else {
                want = {turn};  // round on the spot
            }
        }
        if (held_.count("Space") != 0) setKey("Space", false);
        for (const std::string& key : std::set<std::string>(held_)) {
            if (want.count(key) == 0) setKey(key, false);
        }
        for (const std::string& key : want) {
            if (held_.count(key) == 0) setKey(key, true);
        }
        if (boost) {
            setKey("Space", true);
            p_.run().frames(1);
            // The steering keys let go and taken again: the new press takes the boost.
            const std::set<std::string> steering = want;
            for (const std::string& key : steering) setKey(key, false);
            p_.run().frames(1);
            for (const std::string& key : steering) setKey(key, true);
        }
    }

    Player& p_;
    HuntScreen screen_;
    std::vector<std::string> names_;
    StickFeel feel_;
    double speed_ = kWalkSpeed;
    Pixel stick_;
    double radiusPx_ = 1.0;
    Vec2 thumb_{0.0f};  // where the thumb is on the stick, in radii from its centre
    std::set<std::string> held_;
    bool lastSeen_ = false;
    double lastTurn_ = 0.0;
    double lastDistance_ = 0.0;
};

}  // namespace rb::test
