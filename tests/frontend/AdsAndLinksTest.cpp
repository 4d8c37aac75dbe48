// The game's two ways out: the advertising layer, which a bad ad unit identifier switches off
// with one clear error, and the link opener, which opens only web and store addresses.
#include <gtest/gtest.h>

#include <fstream>

#include "base/Log.h"
#include "riverbite/Game.h"
#include "services/SystemLinks.h"
#include "support/Doubles.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// A copy of the game's assets whose configuration has another ad unit identifier.
std::filesystem::path assetsWithAdUnit(const std::string& adUnitId) {
    const std::filesystem::path root = test::makeTempDirectory("riverbite-assets");
    std::filesystem::copy(Assets::defaultRoot(), root, std::filesystem::copy_options::recursive);
    std::ifstream in(root / "config.json");
    nlohmann::json config = nlohmann::json::parse(in);
    in.close();
    config["adUnitId"] = adUnitId;
    std::ofstream(root / "config.json") << config.dump(2);
    return root;
}

TEST(Adverts, ABadAdUnitIdentifierGivesOneClearErrorAndNoRequest) {
    const char* bad[] = {"",
                         "5f2c9a0e7b1d4c6a8e3f0b2d9c7a1e4",      // 31 characters
                         "5f2c9a0e7b1d4c6a8e3f0b2d9c7a1e4f0",    // 33
                         "5F2C9A0E7B1D4C6A8E3F0B2D9C7A1E4F",     // upper case
                         "5f2c9a0e7b1d4c6a8e3f0b2d9c7a1e4g",     // not hexadecimal
                         "5f2c9a0e-7b1d-4c6a-8e3f-0b2d9c7a1e"};  // punctuation
    for (const char* id : bad) {
        engineLog().setEcho(false, false);
        engineLog().takeWarnings();
        test::RecordingAds ads;
        test::RecordingLinks links;
        const std::filesystem::path assets = assetsWithAdUnit(id);
        {
            Game game(
                GameSetup{.assets = assets, .dataDirectory = {}, .ads = &ads, .links = &links});
            game.start();
            game.engine().runFrame(1.0f / 60.0f);
            game.engine().loadSceneNow(1);  // the level asks for an advert as well
            game.engine().runFrame(1.0f / 60.0f);
        }
        std::filesystem::remove_all(assets);
        EXPECT_TRUE(ads.calls.empty()) << "\"" << id << "\"";

        std::vector<std::string> errors;
        for (const std::string& line : engineLog().takeWarnings()) {
            if (line.find("ad unit") != std::string::npos) errors.push_back(line);
        }
        ASSERT_EQ(errors.size(), 1u) << "\"" << id << "\"";
        EXPECT_NE(errors[0].find(std::string("\"") + id + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("32 lowercase hexadecimal"), std::string::npos) << errors[0];
    }
}

TEST(Adverts, AGoodAdUnitIdentifierIsPassedOnWithEmptyKeywords) {
    engineLog().setEcho(false, false);
    test::RecordingAds ads;
    test::RecordingLinks links;
    Game game(GameSetup{.dataDirectory = {}, .ads = &ads, .links = &links});
    game.start();
    game.engine().runFrame(1.0f / 60.0f);
    ASSERT_EQ(ads.preloads.size(), 1u);
    EXPECT_EQ(ads.preloads[0].adUnitId, game.engine().config().adUnitId);
    EXPECT_EQ(ads.preloads[0].keywords, "");
    EXPECT_EQ(ads.preloads[0].userDataKeywords, "");
}

// The store's own scheme is fixed: a configured store address of another scheme is refused like
// any other address, so configuration can never widen what is handed to the opener.
TEST(Links, OnlyWebAndStoreAddressesAreOpened) {
    const SystemLinks links;
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://riverbite.invalid/privacy", true},
        {"http://riverbite.invalid/", true},
        {"HTTPS://riverbite.invalid/", true},
        {"riverbite-store://details?id=studio.riverbite.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://riverbite.invalid/", false},
        {"other-store://details?id=x", false},
        {"riverbite.invalid/privacy", false},
        {"https://riverbite.invalid/a b", false},  // a space would split an argument
        {"https://riverbite.invalid/\n--flag", false},
        {"https://riverbite.invalid/\xc3\xa9", false},  // raw bytes beyond ASCII
        {"riverbite-store:details", true},
        {"Riverbite-Store://details", true},
        {"riverbite-store-x://details", false},
        {"javascript://riverbite-store/%0aalert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(links.allowed(c.address), c.opened) << c.address;
}

// The host's opener sees the addresses the rule lets through, in order, and nothing else.
TEST(Links, OnlyAllowedAddressesReachThePlatformsOpener) {
    engineLog().setEcho(false, false);
    test::RecordingLinks platform;
    SystemLinks links(&platform);
    for (const char* address : {"https://riverbite.invalid/privacy", "javascript:alert(1)",
                                "riverbite-store://details?id=studio.riverbite.game",
                                "file:///etc/passwd", "http://riverbite.invalid/"}) {
        links.open(address);
    }
    EXPECT_EQ(platform.opened,
              (std::vector<std::string>{"https://riverbite.invalid/privacy",
                                        "riverbite-store://details?id=studio.riverbite.game",
                                        "http://riverbite.invalid/"}));
}

TEST(Links, ARefusedAddressIsNotOpenedAndSaysWhy) {
    engineLog().setEcho(false, false);
    engineLog().takeWarnings();
    test::RecordingLinks platform;
    SystemLinks links(&platform);
    struct Case {
        std::string address;
        std::string logged;
    };
    const Case cases[] = {
        {"javascript:alert(1)", "\"javascript:alert(1)\""},
        // A newline must not let the address write a log line of its own.
        {"file:///x\nwarning: forged", "\"file:///x\\nwarning: forged\""},
        {"https://a.invalid/\"quote\"\x01", "\"https://a.invalid/\\\"quote\\\"\\u0001\""},
        {"https://a.invalid/\xff", "\"https://a.invalid/\\ufffd\""},
    };
    for (const Case& c : cases) {
        links.open(c.address);
        const auto warnings = engineLog().takeWarnings();
        ASSERT_EQ(warnings.size(), 1u) << c.address;
        EXPECT_NE(warnings[0].find("not opening " + c.logged), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    }
    EXPECT_TRUE(platform.opened.empty());
}

}  // namespace
}  // namespace rb
