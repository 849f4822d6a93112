/*
 * Checks how network settings are parsed, validated and turned into the configuration of one
 * network. Text or a file becomes a NetworkSettings table, and a NetworkConfig picks one network's
 * addresses out of it together with the HTTP limits. The tests tell two refusals apart: a network
 * missing from the table is an invalid argument, and a value that can never be configured is out
 * of range. One test changes the process-wide default table and has to put it back.
 */
#include "zorveksdk/provider/NetworkConfig.h"
#include "zorveksdk/provider/NetworkSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace zorveksdk::provider;

const char* SettingsText = R"({
  "gameServer": { "baseUrl": "http://127.0.0.1:18780/" },
  "chain": {
    "networks": {
      "MainNet": { "api": "https://api.example.com", "node": "https://node.example.com", "explorer": "https://explorer.example.com/" },
      "TestNet": { "api": "http://127.0.0.1:18781", "node": "http://127.0.0.1:18782", "explorer": "http://127.0.0.1:18781/explorer/" }
    }
  },
  "http": { "connectTimeoutSeconds": 2.5, "totalTimeoutSeconds": 9, "maxReplyBytes": 1000 }
})";

TEST(NetworkConfig, TakesTheBaseAddressesFromTheSettings) {
    auto settings = NetworkSettings::FromJson(SettingsText);
    NetworkConfig main(Network::MainNet, settings);
    EXPECT_EQ(main.Network(), Network::MainNet);
    EXPECT_EQ(main.APIUri(), "https://api.example.com");
    EXPECT_EQ(main.NodeUri(), "https://node.example.com");
    EXPECT_EQ(main.ExplorerUri(), "https://explorer.example.com/");
    EXPECT_EQ(main.Http().ConnectTimeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(main.Http().TotalTimeout, std::chrono::milliseconds(9000));
    EXPECT_EQ(main.Http().MaxReplyBytes, 1000u);
    EXPECT_EQ(NetworkConfig(Network::TestNet, settings).APIUri(), "http://127.0.0.1:18781");
    // DevNet is not listed.
    EXPECT_THROW(NetworkConfig(Network::DevNet, settings), std::invalid_argument);
}

TEST(NetworkConfig, RefusesLocalNetAndValuesOutsideTheEnumeration) {
    auto settings = NetworkSettings::FromJson(SettingsText);
    // Both casts give numbers that name no usable network, one past the top and one below zero.
    // LocalNet is a named value but gets the same refusal, even though a table is supplied.
    for (auto network : {Network::LocalNet, static_cast<Network>(4), static_cast<Network>(-1)}) {
        try {
            NetworkConfig config(network, settings);
            ADD_FAILURE() << static_cast<int>(network);
        } catch (const std::out_of_range& error) {
            // The message has to name the offending parameter in quotes, so the type alone is not
            // enough.
            EXPECT_NE(std::string(error.what()).find("'network'"), std::string::npos);
        }
    }
}

TEST(NetworkConfig, DefaultTableIsProcessWide) {
    // Starts from an empty table because the default is shared by the whole process and another
    // test could have filled it. The last line empties it again for the same reason.
    NetworkSettings::SetDefault(NetworkSettings());
    EXPECT_THROW(NetworkConfig{Network::MainNet}, std::invalid_argument);
    NetworkSettings::SetDefault(NetworkSettings::FromJson(SettingsText));
    EXPECT_EQ(NetworkConfig(Network::MainNet).NodeUri(), "https://node.example.com");
    NetworkSettings::SetDefault(NetworkSettings());
}

TEST(NetworkSettings, ReadsTheSharedSettingsFile) {
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    auto settings = NetworkSettings::FromFile(BRISKO_SOURCE_DIR "/data/settings/localnet.json");
    for (auto network : {Network::MainNet, Network::TestNet, Network::DevNet}) {
        NetworkConfig config(network, settings);
        EXPECT_EQ(config.APIUri(), "http://127.0.0.1:18781");
        EXPECT_EQ(config.NodeUri(), "http://127.0.0.1:18782");
    }
    EXPECT_EQ(settings.Http().TotalTimeout, std::chrono::seconds(20));
    // 4194304 is 4 * 1024 * 1024, so the file's cap is 4 MiB.
    EXPECT_EQ(settings.Http().MaxReplyBytes, 4194304u);
    EXPECT_THROW(NetworkSettings::FromFile("/nonexistent/settings.json"), std::invalid_argument);
}

TEST(NetworkSettings, NamesWhatIsWrong) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Holds just the members, without braces, so rows can wrap it in a network entry of their own
    // and append a faulty part after it.
    const std::string api = R"("api":"https://a","node":"https://n","explorer":"https://e/")";
    const Case cases[] = {
        {"not json", "Settings are not JSON: "},
        {"[]", "Settings must be a JSON object"},
        {"{}", "Settings have no \"chain\" object"},
        {R"({"chain":{}})", "Settings have no \"chain.networks\" object"},
        {R"({"chain":{"networks":{"MoonNet":{)" + api + "}}}}",
         "Settings name an unknown network: chain.networks.MoonNet"},
        {R"({"chain":{"networks":{"MainNet":{"api":"https://a","node":"https://n"}}}})",
         "Settings member chain.networks.MainNet.explorer must be a URL text"},
        {R"({"chain":{"networks":{"MainNet":{"api":"http://api.example.com","node":"https://n","explorer":"https://e/"}}}})",
         "Settings member chain.networks.MainNet.api is \"http://api.example.com\": it must be an https URL, "
         "or http to "
         "a loopback host"},
        {R"({"chain":{"networks":{"MainNet":{)" + api + R"(}}},"http":{"totalTimeoutSeconds":-1}})",
         "Settings member http.totalTimeoutSeconds must be a positive number"},
        {R"({"chain":{"networks":{"MainNet":{)" + api + R"(}}},"http":{"maxReplyBytes":"big"}})",
         "Settings member http.maxReplyBytes must be a positive number"},
    };
    for (const auto& c : cases) {
        try {
            NetworkSettings::FromJson(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& error) {
            // Compares only the beginning, as long as the expected message, because the first
            // row's text ends where the parser's own explanation follows.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message) << c.text;
        }
    }
    // Addresses set from code go through the same check as parsed ones: plain http to a private
    // network address is refused, since it is not loopback.
    NetworkSettings settings;
    EXPECT_THROW(settings.Set(Network::MainNet, {"http://10.1.1.1", "https://n", "https://e/"}),
                 std::invalid_argument);
}

}  // namespace
