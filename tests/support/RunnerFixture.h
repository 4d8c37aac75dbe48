// Plays the real game through the scenario runner, in-process, the way scripts do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "base/Log.h"
#include "riverbite/Game.h"
#include "riverbite/GameFlags.h"
#include "runner/Runner.h"
#include "support/Doubles.h"

namespace rb::test {

class RunnerFixture {
public:
    // An empty data folder keeps settings in memory.
    explicit RunnerFixture(std::filesystem::path dataDirectory = {}) {
        // A new game is a new program: its flags start from their program-start values.
        for (const GameFlag& flag : gameFlags()) {
            std::visit([](auto* value) { *value = {}; }, flag.value);
        }
        engineLog().setEcho(false, false);
        engineLog().takeGameLines();
        engineLog().takeWarnings();
        game = std::make_unique<Game>(
            GameSetup{.dataDirectory = std::move(dataDirectory), .ads = &ads, .links = &links});
        game->start();
        runner = std::make_unique<Runner>(*game);
    }

    // Runs a command that must succeed and returns its value.
    nlohmann::json operator()(const std::string& command) {
        const nlohmann::json answer = runner->execute(nlohmann::json::parse(command));
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << " -> " << answer.dump();
        return answer.contains("value") ? answer["value"] : nlohmann::json();
    }
    // Runs a command and returns the whole answer, failed or not.
    nlohmann::json answer(const std::string& command) {
        return runner->execute(nlohmann::json::parse(command));
    }

    nlohmann::json flag(const std::string& name) {
        return (*this)(R"({"do":"flag","name":")" + name + "\"}");
    }
    nlohmann::json gamePlay(const std::string& field) {
        return (*this)(
            R"({"do":"get","object":"InterfaceCamera","component":"GamePlay","field":")" + field +
            "\"}");
    }
    void callGamePlay(const std::string& method) {
        (*this)(R"({"do":"call","object":"InterfaceCamera","component":"GamePlay","method":")" +
                method + "\"}");
    }
    void seconds(double t, double dt = 1.0 / 60.0) {
        (*this)(R"({"do":"seconds","t":)" + std::to_string(t) + R"(,"dt":)" + std::to_string(dt) +
                "}");
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        (*this)(R"({"do":"frames","n":)" + std::to_string(n) + R"(,"dt":)" + std::to_string(dt) +
                "}");
    }
    double alpha(const std::string& panel) {
        return (*this)(R"({"do":"alpha","object":")" + panel + "\"}").get<double>();
    }

    RecordingAds ads;
    RecordingLinks links;
    std::unique_ptr<Game> game;
    std::unique_ptr<Runner> runner;
};

}  // namespace rb::test
