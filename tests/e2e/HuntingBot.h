// A simple hunter that plays a level the way a player with a thumb on the stick would: it
// looks at where the crocodile and the prey are, picks the nearest prey (or an intact boat to
// ram), turns the stick towards it and pushes forward. When the crocodile makes no way for a
// while it backs off to one side, as a player would steer round a tree. With nitro allowed it
// taps the nitro button with a second finger whenever the last boost has run out, and lifts and
// presses the stick again so that the new press picks up the nitro speed.
//
// It reads only what the screen shows: the positions of things in the world, the counter of
// prey still to catch, and which panel is up.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Player.h"

namespace rb::test {

struct HuntStyle {
    bool nitro = true;
    double timeLimitSeconds = 240.0;
    // The real time of each frame, in turn, as a phone's frames come; empty: 1/60 s each.
    std::vector<double> frameSeconds = {};
};

struct HuntReport {
    int level = 0;
    int target = 0;      // the counter shown at the start
    int landPrey = 0;    // humans, sheep and zebras
    int passengers = 0;  // people in boats
    int boats = 0;
    bool won = false;             // the counter reached 0
    double winSeconds = -1.0;     // game seconds from the level's first frame to that catch
    bool successPanel = false;    // the success panel (or the end-of-game panel) came up
    bool endOfGamePanel = false;  // it was the end-of-game panel, shown after the last level
    bool failed = false;          // the failed panel came up
    double seconds = 0.0;         // game seconds played in all
    int caught = 0;
    int boatsRammed = 0;
    int nitroTaps = 0;
    int escapes = 0;  // times it was stuck and backed off
    // Prey seen where they should never be: land prey in the water, anything off the world.
    std::vector<std::string> misplaced;
    std::vector<std::string> notes;

    std::string summary() const {
        std::ostringstream out;
        out << "level " << level << ": " << (won ? "won" : "NOT won");
        if (won) out << " in " << static_cast<int>(std::lround(winSeconds)) << " s";
        out << ", target " << target << " of " << landPrey << " land prey + " << passengers
            << " passengers in " << boats << " boats; caught " << caught << ", rammed "
            << boatsRammed << ", nitro taps " << nitroTaps << ", escapes " << escapes;
        if (failed) out << ", FAILED panel";
        for (const std::string& note : misplaced) out << "; " << note;
        for (const std::string& note : notes) out << "; " << note;
        return out.str();
    }
};

class HuntingBot {
public:
    HuntingBot(Player& player, HuntStyle style) : p_(player), style_(style), nitro_(style.nitro) {}

    // Plays the level that is loaded until an outcome panel is up or the time runs out.
    HuntReport hunt(int level) {
        HuntReport report;
        report.level = level;
        report.target = p_.catchesLeft();
        const double start = p_.gameTime();
        const nlohmann::json prey = p_.run()(R"({"do":"find","tag":"Enemy"})");
        const nlohmann::json boats = p_.run()(R"({"do":"find","component":"BoatControl"})");
        report.boats = static_cast<int>(boats.size());
        for (const auto& name : boats) boats_.insert(name.get<std::string>());
        for (const auto& name : prey) {
            if (isPassenger(name.get<std::string>())) {
                passengers_.insert(name.get<std::string>());
                report.passengers += 1;
            } else {
                report.landPrey += 1;
            }
        }
        readGround();
        double nextWatch = start;
        int shownCounter = report.target;
        double lastCatch = -1e9;
        const int allPrey = report.landPrey + report.passengers;

        feel_ = p_.stickFeel();
        p_.grabStick(0);
        Vec3 lastPlace = p_.position("Crocodile");
        double lastPlaceTime = start;
        double escapeUntil = -1.0;
        double escapeTurn = 1.0;
        std::vector<std::string> targets;

        while (true) {
            const double now = p_.gameTime();
            report.seconds = now - start;
            if (outcomeShown(report)) break;
            if (report.seconds > style_.timeLimitSeconds) break;

            // The counter drops at a catch; the crocodile then eats and cannot be steered for
            // a few seconds, which is no reason to back off.
            const int nowCounter = p_.catchesLeft();
            if (nowCounter < shownCounter) lastCatch = now;
            shownCounter = nowCounter;
            if (!report.won && nowCounter <= 0) {
                report.won = true;
                report.winSeconds = report.seconds;
            }
            targets = liveTargets(prey, boats);
            if (now >= nextWatch) {
                watchPrey(targets, report);
                nextWatch = now + 1.0;
            }

            const Vec3 croc = p_.position("Crocodile");
            // Stuck: less than a body length of way in two seconds of pushing on. The way is
            // measured afresh after each back-off and each meal.
            if (now < escapeUntil || now - lastCatch < kEatingSeconds) {
                lastPlace = croc;
                lastPlaceTime = now;
            } else if (now - lastPlaceTime >= 2.0) {
                if (flatDistance(croc, lastPlace) < 1.5 && !targets.empty()) {
                    escapeUntil = now + 1.2;
                    escapeTurn = -escapeTurn;
                    report.escapes += 1;
                }
                lastPlace = croc;
                lastPlaceTime = now;
            }

            if (now < escapeUntil) {
                p_.pushStick(escapeTurn, -0.6);
            } else if (!targets.empty()) {
                const std::string& goal = nearest(targets, croc);
                const Vec3 at = p_.position(goal);
                const double turn = turnTowardsDeg(p_.headingDeg("Crocodile"), croc, at);
                steer(turn, flatDistance(croc, at));
                if (nitro_.tapWhenDue(p_, now, flatDistance(croc, at))) {
                    steer(turn, flatDistance(croc, at));
                    report.nitroTaps += 1;
                }
            } else {
                p_.pushStick(0.0, 0.0);
            }
            for (int i = 0; i < 5 && !style_.frameSeconds.empty(); ++i) {
                p_.run().frames(1, style_.frameSeconds[step_++ % style_.frameSeconds.size()]);
            }
            if (style_.frameSeconds.empty()) p_.run().frames(5);
        }
        if (p_.holdingStick()) p_.letGoOfStick();

        const std::vector<std::string> left = liveTargets(prey, boats);
        int boatsLeft = 0;
        for (const auto& name : left) boatsLeft += isBoat(name) ? 1 : 0;
        report.boatsRammed = report.boats - boatsLeft;
        int preyLeft = 0;
        for (const auto& name : prey) preyLeft += exists(name.get<std::string>()) ? 1 : 0;
        report.caught = allPrey - preyLeft;
        if (!report.won) {
            for (const auto& name : left) {
                const Vec3 at = p_.position(name);
                std::ostringstream note;
                note << name << " left at (" << std::lround(at.x) << ", " << std::lround(at.z)
                     << ")";
                report.notes.push_back(note.str());
            }
        }
        return report;
    }

private:
    bool isPassenger(const std::string& name) {
        const nlohmann::json seen = p_.inspect(name);
        for (const auto& component : seen["components"]) {
            const std::string type = component["type"].get<std::string>();
            if (type == "BoatmanAI" || type == "BoatWomenBlackClothes" ||
                type == "BoatwomenPinkClothes") {
                return true;
            }
        }
        return false;
    }
    bool isBoat(const std::string& name) const { return boats_.count(name) != 0; }

    // The land and the water as the level's ground lays them out.
    void readGround() {
        halfSize_ =
            p_.run()(R"({"do":"get","object":"Ground","component":"Terrain","field":"halfSize"})")
                .get<double>();
        water_.clear();
        for (const auto& area : p_.run()(
                 R"({"do":"get","object":"Ground","component":"Terrain","field":"waterAreas"})")) {
            water_.push_back({area[0].get<double>(), area[1].get<double>(), area[2].get<double>(),
                              area[3].get<double>()});
        }
    }
    bool inWater(const Vec3& at) const {
        for (const auto& area : water_) {
            if (at.x > area[0] && at.x < area[2] && at.z > area[1] && at.z < area[3]) return true;
        }
        return false;
    }

    void watchPrey(const std::vector<std::string>& live, HuntReport& report) {
        for (const std::string& name : live) {
            if (isBoat(name) || misplacedNames_.count(name) != 0) continue;
            const Vec3 at = p_.position(name);
            const bool offWorld = std::abs(at.x) > halfSize_ || std::abs(at.z) > halfSize_;
            const bool landPreyInWater = passengers_.count(name) == 0 && inWater(at);
            if (!offWorld && !landPreyInWater) continue;
            misplacedNames_.insert(name);
            std::ostringstream note;
            note << name << (offWorld ? " off the world" : " in the water") << " at ("
                 << std::lround(at.x) << ", " << std::lround(at.z) << ")";
            report.misplaced.push_back(note.str());
        }
    }

    bool outcomeShown(HuntReport& report) {
        if (p_.shown("LaveledFailed")) {
            report.failed = true;
            return true;
        }
        if (p_.shown("LaveledSuccess")) {
            report.successPanel = true;
            return true;
        }
        if (p_.run().answer(R"({"do":"alpha","object":"EndOfGamePanel"})").value("value", 0.0) ==
            1.0) {
            report.successPanel = true;
            report.endOfGamePanel = true;
            return true;
        }
        return false;
    }

    bool exists(const std::string& name) {
        return p_.run().answer(R"({"do":"active","object":")" + name + "\"}")["ok"].get<bool>();
    }

    // The prey in sight (passengers once their boat is broken) and the boats still afloat.
    std::vector<std::string> liveTargets(const nlohmann::json& prey, const nlohmann::json& boats) {
        std::vector<std::string> live;
        for (const auto& list : {prey, boats}) {
            for (const auto& entry : list) {
                const std::string name = entry.get<std::string>();
                const nlohmann::json seen =
                    p_.run().answer(R"({"do":"inspect","object":")" + name + "\"}");
                if (seen["ok"].get<bool>() && seen["value"]["activeInHierarchy"].get<bool>()) {
                    live.push_back(name);
                }
            }
        }
        return live;
    }

    const std::string& nearest(const std::vector<std::string>& names, const Vec3& from) {
        double best = std::numeric_limits<double>::max();
        const std::string* chosen = &names.front();
        for (const std::string& name : names) {
            const double d = flatDistance(from, p_.position(name));
            if (d < best) {
                best = d;
                chosen = &name;
            }
        }
        return *chosen;
    }

    void steer(double turnDeg, double distance) {
        const StickPush push = stickPushTowards(turnDeg, distance, nitro_.stickSpeed(), feel_);
        p_.pushStick(push.x, push.y);
    }

    // From a catch until the stick works again.
    static constexpr double kEatingSeconds = 6.5;

    Player& p_;
    HuntStyle style_;
    std::set<std::string> passengers_;
    std::set<std::string> boats_;
    std::set<std::string> misplacedNames_;
    double halfSize_ = 0.0;
    std::vector<std::array<double, 4>> water_;
    NitroThumb nitro_;
    StickFeel feel_;
    std::size_t step_ = 0;
};

}  // namespace rb::test
