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
        // The game's own pages, by their file's name alone.
        {"privacy.html", true},
        {"privacy.html#consent", true},
        {"privacy-2.html#dialog", true},
        {"../privacy.html", false},
        {"pages/privacy.html", false},
        {"/privacy.html", false},
        {"privacy.html#", false},
        {"privacy.html#a b", false},
        {"privacy.html#a/b", false},
        {"privacy.htm", false},
        {".html", false},
        {"-privacy.html", false},
    };
    for (const Case& c : cases) EXPECT_EQ(links.allowed(c.address), c.opened) << c.address;
}

// What a button's address reaches the host's opener as, and when it opens nothing and the game
// is told: store links become the store's web pages, an address that could only end on an error
// page opens nothing.
TEST(Links, EachAddressReachesTheOpenerAsItsPageOrOpensNothingAndIsSaid) {
    engineLog().setEcho(false, false);
    struct Case {
        const char* address;
        const char* opened;  // null: nothing reaches the opener, and the game is told
    };
    const Case cases[] = {
        {"https://riverbite.game/privacy", "https://riverbite.game/privacy"},
        {"http://riverbite.game/", "http://riverbite.game/"},
        {"privacy.html#consent", "privacy.html#consent"},
        {"riverbite-store://details?id=studio.riverbite.reef",
         "https://store.riverbite.game/app?id=studio.riverbite.reef"},
        {"riverbite-store://search?publisher=Riverbite%20Studio",
         "https://store.riverbite.game/publisher?name=Riverbite%20Studio"},
        {"riverbite-store://review?id=x", nullptr},  // a store link with no web page
        {"riverbite-store://bad?x", nullptr},        // its web page would not be a web address
        {"", nullptr},                               // a link the configuration leaves unset
        {"https://social.riverbite.invalid/riverbite-studio", nullptr},
        {"https://riverbite.invalid./", nullptr},
        {"https://EXAMPLE.com:8080/x", nullptr},
        {"http://shop.example.org", nullptr},
        {"https://user@test/x", nullptr},
        {"https://localhost:8000/", nullptr},
        {"https://riverbite.example/", nullptr},
        {"https://example.community/", "https://example.community/"},
        {"https://invalid.riverbite.game/", "https://invalid.riverbite.game/"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        test::RecordingLinks platform;
        SystemLinks links(&platform);
        links.addStoreWebPage("riverbite-store://details?id=",
                              "https://store.riverbite.game/app?id=");
        links.addStoreWebPage("riverbite-store://search?publisher=",
                              "https://store.riverbite.game/publisher?name=");
        links.addStoreWebPage("riverbite-store://bad?", "javascript:alert(");
        int told = 0;
        links.onNotOpened([&] { ++told; });
        links.open(c.address);
        if (c.opened != nullptr) {
            EXPECT_EQ(platform.opened, std::vector<std::string>{c.opened}) << c.address;
            EXPECT_EQ(told, 0) << c.address;
        } else {
            EXPECT_TRUE(platform.opened.empty()) << c.address << " reached " << platform.opened[0];
            EXPECT_EQ(told, 1) << c.address;
        }
    }
    engineLog().takeWarnings();
}

// The desktop opens the game's own pages from the pages folder beside its assets, by their file
// address, whatever the folder's name holds.
TEST(Links, TheGamesOwnPagesAreOpenedFromTheirFolder) {
    const std::filesystem::path folder = test::makeTempDirectory("riverbite pages#1");
    std::ofstream(folder / "privacy.html") << "<!doctype html>";
    std::string escaped;
    for (const char c : std::filesystem::absolute(folder).generic_string()) {
        escaped += c == ' ' ? "%20" : c == '#' ? "%23" : std::string(1, c);
    }
    EXPECT_EQ(shippedPageFileAddress(folder, "privacy.html#consent"),
              "file://" + escaped + "/privacy.html#consent");
    EXPECT_EQ(shippedPageFileAddress(folder, "privacy.html"),
              "file://" + escaped + "/privacy.html");
    EXPECT_EQ(shippedPageFileAddress(folder, "terms.html"), "") << "not there";
    EXPECT_EQ(shippedPageFileAddress(folder, "../privacy.html"), "") << "not a page of ours";
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(std::filesystem::is_regular_file(Assets::defaultRoot() / "pages" / "privacy.html"))
        << "the privacy policy ships with the game";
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
