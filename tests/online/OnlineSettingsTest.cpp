/*
 * Checks how OnlineSettings turns JSON text into usable settings: the shipped file raises no
 * problem, a bad value is reported and dropped, and secrets stay out of the log. Tests that need a
 * fault or a key change a fresh parse of the shipped file and pass its text to FromJson, so the
 * rest of the input stays good. Findings come back through the optional problems list and the
 * captured log. The last test sets the base URL directly to check how script URLs are built.
 */
#include "online/OnlineSettings.h"

#include "engine/assets/Assets.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "zorveksdk/core/Wallet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Brisko::Game::Logic::Online {
namespace {

using Json = nlohmann::ordered_json;

// Reads and parses the file again on each call, so a test may change the returned document without
// affecting another. The asset root has to be set first, because DefaultFile is read through
// Assets.
Json Shipped() {
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    return Json::parse(Engine::Assets::ReadText(OnlineSettings::DefaultFile).value());
}

TEST(OnlineSettingsTest, TheShippedSettingsPointAtTheLocalServersAndHoldTogether) {
    Engine::LogCapture log;
    std::vector<std::string> problems;
    OnlineSettings settings = OnlineSettings::FromJson(Shipped().dump(), &problems);
    // The message with problems.front() is evaluated only when the check fails, and the list then
    // has an entry, so it is not read while empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(settings.GameServerBaseUrl(), "http://127.0.0.1:18780/");
    EXPECT_EQ(settings.ScriptUrl("conAH.php"), "http://127.0.0.1:18780/connect/conAH.php");
    auto mainNet = settings.Chain().Find(zorveksdk::provider::Network::MainNet);
    ASSERT_TRUE(mainNet);
    EXPECT_EQ(mainNet->Api, "http://127.0.0.1:18781");
    EXPECT_EQ(mainNet->Node, "http://127.0.0.1:18782");
    EXPECT_GT(settings.Http().totalTimeoutSeconds, 0);

    // No shop key ships: the game server pays the owner's share. Confirmations are bounded.
    EXPECT_FALSE(settings.Shop().SendsOwnerShare());
    EXPECT_TRUE(settings.Shop().AccountKey().Empty());
    // Looks at the raw document as well, since an empty key in the settings could also come from a
    // part that was present but rejected.
    EXPECT_FALSE(Shipped()["shop"].contains("pkw1"));
    EXPECT_FALSE(Shipped()["shop"].contains("pkw2"));
    EXPECT_GT(settings.Shop().confirmation.giveUpSeconds, 0);
    // Stricter than the reader, which accepts a back-off of exactly 1: the shipped waits must
    // really grow.
    EXPECT_GT(settings.Shop().confirmation.backOff, 1);
    // The test account's key is the key of its address.
    EXPECT_EQ(zorveksdk::core::Wallet(settings.TestAccount().privateKey).GetAccount().Address().Bech32(),
              settings.TestAccount().address);
    for (const std::string& address : {settings.Shop().toAddress, settings.Shop().toAddressOwner,
                                       settings.Buyer().toAddress, settings.Buyer().toAddressOwner}) {
        EXPECT_TRUE(OnlineSettings::IsZrvAddress(address)) << address;
    }
}

TEST(OnlineSettingsTest, EachFaultyValueIsReportedAndLeftEmpty) {
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        std::string problem;
        // True when the bad value is gone. A text must be empty, while a number must still be
        // usable, such as a timeout above 0 after -1 was given.
        std::function<bool(const OnlineSettings&)> emptied;
    };
    // Problem texts are compared whole, so rewording a message in the reader means changing it
    // here too. One key part alone is well formed, yet it is emptied as well, because the owner's
    // share needs the pair.
    const std::vector<Case> cases = {
        {"plain http to another host", [](Json& j) { j["gameServer"]["baseUrl"] = "http://example.com/"; },
         "gameServer.baseUrl must be an https URL, or http to this machine",
         [](const OnlineSettings& s) {
             return s.GameServerBaseUrl().empty() && s.ScriptUrl("conAH.php").empty();
         }},
        {"no game server", [](Json& j) { j.erase("gameServer"); }, "\"gameServer\" is missing",
         [](const OnlineSettings& s) { return s.GameServerBaseUrl().empty(); }},
        {"address that is not bech32", [](Json& j) { j["shop"]["toAddress"] = "zrv1notanaddress"; },
         "shop.toAddress is not a zrv address",
         [](const OnlineSettings& s) { return s.Shop().toAddress.empty(); }},
        {"key part of the wrong length", [](Json& j) { j["shop"]["pkw1"] = "abc"; },
         "shop.pkw1 must be 35 lower-case hexadecimal characters",
         [](const OnlineSettings& s) { return s.Shop().pkw1.empty(); }},
        {"key part in capitals",
         [](Json& j) {
             // The first part is valid and the second has the right 29 characters, so the capitals
             // alone cause the rejection.
             j["shop"]["pkw1"] = std::string(35, 'a');
             j["shop"]["pkw2"] = "B0607412E868726096B4BBDA9EDE2";
         },
         "shop.pkw2 must be 29 lower-case hexadecimal characters",
         [](const OnlineSettings& s) { return s.Shop().pkw2.empty() && !s.Shop().SendsOwnerShare(); }},
        {"one key part alone", [](Json& j) { j["shop"]["pkw1"] = std::string(35, 'a'); },
         "shop.pkw1 and shop.pkw2 must both be valid to send the owner's share",
         [](const OnlineSettings& s) { return s.Shop().pkw1.empty() && !s.Shop().SendsOwnerShare(); }},
        {"a back-off that shortens the waits", [](Json& j) { j["shop"]["confirmation"]["backOff"] = 0.5; },
         "shop.confirmation.backOff must be a number of at least 1",
         [](const OnlineSettings& s) { return s.Shop().confirmation.backOff >= 1; }},
        {"a retry that does not wait", [](Json& j) { j["shop"]["confirmation"]["firstRetrySeconds"] = 0; },
         "shop.confirmation.firstRetrySeconds must be a positive number of seconds",
         [](const OnlineSettings& s) { return s.Shop().confirmation.firstRetrySeconds > 0; }},
        {"test key that is not hexadecimal",
         [](Json& j) { j["testAccount"]["privateKey"] = std::string(64, 'x'); },
         "testAccount.privateKey must be 64 hexadecimal characters",
         [](const OnlineSettings& s) { return s.TestAccount().privateKey.empty(); }},
        {"a text of the wrong type", [](Json& j) { j["testAccount"]["email"] = 5; },
         "testAccount.email must be a text",
         [](const OnlineSettings& s) { return s.TestAccount().email.empty(); }},
        {"negative timeout", [](Json& j) { j["http"]["totalTimeoutSeconds"] = -1; },
         "http.totalTimeoutSeconds must be a positive number of seconds",
         [](const OnlineSettings& s) { return s.Http().totalTimeoutSeconds > 0; }},
        {"reply cap of zero", [](Json& j) { j["http"]["maxReplyBytes"] = 0; },
         "http.maxReplyBytes must be a positive whole number",
         [](const OnlineSettings& s) { return s.Http().maxReplyBytes > 0; }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier one from satisfying the
        // check below.
        Engine::LogCapture log;
        Json json = Shipped();
        c.change(json);
        std::vector<std::string> problems;
        OnlineSettings settings = OnlineSettings::FromJson(json.dump(), &problems);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "settings/localnet.json: " + c.problem)) << c.name;
        EXPECT_TRUE(c.emptied(settings)) << c.name;
        // Everything else is kept.
        EXPECT_FALSE(settings.Buyer().toAddress.empty()) << c.name;
    }
}

TEST(OnlineSettingsTest, SecretsNeverReachTheLog) {
    Engine::LogCapture log;
    Json json = Shipped();
    // Has the required 64 characters, but g is not a hexadecimal digit, so it fails on content.
    // The shop part below fails on length, with 20 characters instead of 35. Both take the error
    // path, where a message could quote the value.
    json["testAccount"]["privateKey"] = "g" + std::string(63, 'a');
    json["shop"]["pkw1"] = "secretpartsecretpart";
    OnlineSettings::FromJson(json.dump());
    EXPECT_FALSE(log.ContainsText("secretpart"));
    EXPECT_FALSE(log.ContainsText(std::string(63, 'a')));
}

// A deployment that configures the shop key has the game send the owner's share: the parts join into the key.
TEST(OnlineSettingsTest, ConfiguredKeyPartsJoinIntoTheShopKey) {
    // These 64 hexadecimal digits are cut into 35 and 29. The cut falls inside the 18th byte, so
    // neither part is whole bytes by itself and the two have to be joined as text before decoding.
    const std::string key = "fd17c7fa6ab31ecbdedb3e8f370cc7a4b8db0607412e868726096b4bbda9ede2";
    Json json = Shipped();
    json["shop"]["pkw1"] = key.substr(0, 35);
    json["shop"]["pkw2"] = key.substr(35);
    std::vector<std::string> problems;
    OnlineSettings settings = OnlineSettings::FromJson(json.dump(), &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_TRUE(settings.Shop().SendsOwnerShare());
    EXPECT_EQ(Engine::Hex::Encode(settings.Shop().AccountKey().View()), key);
}

TEST(OnlineSettingsTest, TextThatIsNotJsonGivesEmptySettings) {
    Engine::LogCapture log;
    std::vector<std::string> problems;
    OnlineSettings settings = OnlineSettings::FromJson("{not json", &problems);
    // Compares the whole list: unreadable text gives this one problem and no further one for each
    // absent section.
    EXPECT_EQ(problems, std::vector<std::string>{"the settings are not a JSON object"});
    EXPECT_TRUE(settings.GameServerBaseUrl().empty());
    EXPECT_GT(settings.Http().totalTimeoutSeconds, 0) << "a request never waits for ever";
}

TEST(OnlineSettingsTest, ScriptUrls) {
    struct Case {
        std::string baseUrl;
        std::string url;
    };
    // The connect folder appears once in the result whether or not the base names it, with or
    // without a closing slash. An empty base gives an empty URL rather than a bare path such as
    // /connect/pms_AH.php.
    const std::vector<Case> cases = {
        {"https://game.example.com/", "https://game.example.com/connect/pms_AH.php"},
        {"https://game.example.com", "https://game.example.com/connect/pms_AH.php"},
        {"https://game.example.com/connect/", "https://game.example.com/connect/pms_AH.php"},
        {"https://game.example.com/connect", "https://game.example.com/connect/pms_AH.php"},
        {"", ""},
    };
    for (const Case& c : cases) {
        OnlineSettings settings;
        settings.SetGameServerBaseUrl(c.baseUrl);
        EXPECT_EQ(settings.ScriptUrl("pms_AH.php"), c.url) << c.baseUrl;
    }
}

}  // namespace
}  // namespace Brisko::Game::Logic::Online
