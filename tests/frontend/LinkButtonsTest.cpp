// No button is dead and none ends on an error page: with the shipped link rule in front of a
// recording opener, every link button tapped in the menu and in a level either hands the
// opener a page that is there (the privacy policy that ships with the game, a store's web page
// from the configuration) or opens nothing and says so on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "base/Log.h"
#include "riverbite/Game.h"
#include "riverbite/GameFlags.h"
#include "runner/Runner.h"
#include "support/Doubles.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

using nlohmann::json;

constexpr const char* kNotThere = "That page isn't available yet";

// The game with its own link rule, the host's opener replaced by one that records.
class ShippedLinks {
public:
    explicit ShippedLinks(const std::filesystem::path& assets = Assets::defaultRoot()) {
        engineLog().setEcho(false, false);
        for (const GameFlag& flag : gameFlags()) {
            std::visit([](auto* value) { *value = {}; }, flag.value);
        }
        game = std::make_unique<Game>(GameSetup{
            .assets = assets, .dataDirectory = {}, .ads = &ads, .platformLinks = &opener});
        game->start();
        runner = std::make_unique<Runner>(*game);
    }

    json operator()(const std::string& command) {
        const json answer = runner->execute(json::parse(command));
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << " -> " << answer.dump();
        return answer.value("value", json());
    }
    void frames(int n) { (*this)(R"({"do":"frames","n":)" + std::to_string(n) + "}"); }
    void tap(const std::string& button) {
        const json at = (*this)(R"({"do":"rect","object":")" + button + "\"}")["centre"];
        (*this)(R"({"do":"tap","x":)" + at[0].dump() + R"(,"y":)" + at[1].dump() + "}");
        frames(1);
    }
    std::string notice() { return (*this)(R"({"do":"state"})")["notice"].get<std::string>(); }

    test::RecordingAds ads;
    test::RecordingLinks opener;
    std::unique_ptr<Game> game;
    std::unique_ptr<Runner> runner;
};

void intoMenu(ShippedLinks& run) {
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    run.frames(1);
}

TEST(LinkButtons, EveryLinkButtonOpensAPageThatIsThereOrSaysItIsNot) {
    struct Case {
        const char* button;
        std::function<void(ShippedLinks&)> show;
        const char* page;  // handed to the opener; null: nothing, and the notice says so
    };
    const auto consent = [](ShippedLinks& run) { run.frames(1); };
    const auto dialog = [](ShippedLinks& run) {
        intoMenu(run);
        run.tap("PrivacyButton");
    };
    const auto won = [](ShippedLinks& run) {
        run(R"({"do":"load","scene":1})");
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run(R"({"do":"seconds","t":3.6})");
    };
    const Case cases[] = {
        {"ConsentPolicyButton", consent, "privacy.html#consent"},
        {"PrivacyDialogPolicyButton", dialog, "privacy.html#dialog"},
        {"RateButton", intoMenu, nullptr},
        {"MoreButton", intoMenu, nullptr},
        {"FollowButton", intoMenu, nullptr},
        {"PromotedMarshButton", intoMenu, nullptr},
        {"PromotedDeltaButton", intoMenu, nullptr},
        {"PromotedReefButton", intoMenu, nullptr},
        {"PromotedDuneButton", intoMenu, nullptr},
        {"PromotedLagoonButton", intoMenu, nullptr},
        {"SuccessRateButton", won, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ShippedLinks run;
        c.show(run);
        run.tap(c.button);
        if (c.page != nullptr) {
            ASSERT_EQ(run.opener.opened, std::vector<std::string>{c.page});
            const std::string file = std::string(c.page).substr(0, std::string(c.page).find('#'));
            EXPECT_TRUE(std::filesystem::is_regular_file(Assets::defaultRoot() / "pages" / file));
            EXPECT_EQ(run.notice(), "");
        } else {
            // The shipped store and social addresses are placeholders of our own.
            EXPECT_TRUE(run.opener.opened.empty()) << run.opener.opened[0];
            EXPECT_EQ(run.notice(), kNotThere);
        }
    }
}

// A copy of the game's assets whose link settings are changed by `edit`.
std::filesystem::path assetsWithLinks(const std::function<void(json&)>& edit) {
    const std::filesystem::path root = test::makeTempDirectory("riverbite-links");
    std::filesystem::copy(Assets::defaultRoot(), root, std::filesystem::copy_options::recursive);
    std::ifstream in(root / "config.json");
    json config = json::parse(in);
    in.close();
    edit(config["links"]);
    std::ofstream(root / "config.json") << config.dump(2);
    return root;
}

TEST(LinkButtons, StoreLinksOpenTheStoresWebPageAndAnUnsetLinkIsSaidEachTime) {
    const std::filesystem::path assets = assetsWithLinks([](json& links) {
        links["storeWebDetailsPage"] = "https://store.riverbite.game/app?id=";
        links.erase("socialPage");
        links["publisherName"] = "";
    });
    {
        ShippedLinks run(assets);
        intoMenu(run);
        run.tap("RateButton");
        run.tap("PromotedReefButton");
        EXPECT_EQ(run.opener.opened,
                  (std::vector<std::string>{
                      "https://store.riverbite.game/app?id=studio.riverbite.game",
                      "https://store.riverbite.game/app?id=studio.riverbite.reef"}));
        EXPECT_EQ(run.notice(), "");

        run.tap("MoreButton");  // the publisher's name left empty
        EXPECT_EQ(run.notice(), kNotThere);
        run(R"({"do":"seconds","t":3.5})");
        EXPECT_EQ(run.notice(), "") << "a short word";
        run.tap("FollowButton");  // no social page at all
        EXPECT_EQ(run.notice(), kNotThere) << "said again for the next button";
        EXPECT_EQ(run.opener.opened.size(), 2u);
        EXPECT_EQ(run(R"({"do":"alpha","object":"MainMenuPanel"})"), 1.0);
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace rb
