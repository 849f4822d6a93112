#pragma once
// The build's settings for everything online: the game server's base URL, the HTTP limits, the chain's
// service addresses, the shop's and Buyer's receiving and owner addresses, the test account, and, only where
// a deployment sends the owner's share from the game itself, the two parts of the shop account's key. They
// come from data/settings/localnet.json (all programs read that file); none of them is a constant of the
// game. A value that does not pass its check is logged and left
// empty, so only the feature that needs it stops working.

#include "engine/net/HttpSettings.h"
#include "zorveksdk/core/SecretBytes.h"
#include "zorveksdk/provider/NetworkSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Game::Logic::Online {

// How the shop asks the game server whether a payment succeeded: again after firstRetrySeconds, each later
// wait backOff times longer up to maxRetrySeconds; after giveUpSeconds (0: never) the purchase waits for the
// player to check again.
struct ConfirmationPolicy {
    double firstRetrySeconds = 2;
    double backOff = 1;
    double maxRetrySeconds = 2;
    double giveUpSeconds = 0;
};

struct ShopSettings {
    // Bech32 texts with the prefix "zrv".
    std::string toAddress;
    std::string toAddressOwner;
    // The shop account's private key in two parts (35 and 29 lower-case hexadecimal characters); joined, in
    // this order, only where the key is used. Empty unless the deployment configures them: the shipped game
    // leaves the owner's share to the game server and carries no shop key.
    std::string pkw1;
    std::string pkw2;

    ConfirmationPolicy confirmation;

    // Whether the game sends the owner's share itself (both key parts are configured).
    bool SendsOwnerShare() const { return !pkw1.empty() && !pkw2.empty(); }
    // The shop account's key, joined from its parts in wiped memory; empty when they are not configured.
    zorveksdk::core::SecretBytes AccountKey() const;
};

struct BuyerSettings {
    std::string toAddress;
    std::string toAddressOwner;
};

struct TestAccountSettings {
    // Compared with the lower-cased e-mail of a login.
    std::string email;
    std::string address;
    // 64 hexadecimal characters.
    std::string privateKey;
};

class OnlineSettings {
public:
    static constexpr std::string_view DefaultFile = "settings/localnet.json";
    static constexpr size_t ShopKeyPart1Length = 35;
    static constexpr size_t ShopKeyPart2Length = 29;
    static constexpr size_t PrivateKeyLength = 64;

    // Parses the settings text. Every problem is logged and listed in `problems`; the values that pass their
    // checks are kept.
    static OnlineSettings FromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads DefaultFile through Engine::Assets; a missing or broken file gives empty settings (logged).
    static OnlineSettings Load();

    // This runtime's settings: loaded from DefaultFile on first use unless set before. Setting them also
    // makes their chain addresses the chain library's defaults.
    static const OnlineSettings& Current();
    static void SetCurrent(OnlineSettings settings);

    // Ends in "/"; empty when not set or refused.
    const std::string& GameServerBaseUrl() const { return _gameServerBaseUrl; }
    // The URL of one of the game server's scripts ("versions.php", "conAH.php", "pms_AH.php"), below the
    // base URL's "connect/" folder. Empty without a base URL.
    std::string ScriptUrl(std::string_view script) const;
    // Always with a total timeout: a request never waits for ever.
    const Engine::HttpSettings& Http() const { return _http; }
    const zorveksdk::provider::NetworkSettings& Chain() const { return _chain; }
    const ShopSettings& Shop() const { return _shop; }
    const BuyerSettings& Buyer() const { return _buyer; }
    const TestAccountSettings& TestAccount() const { return _testAccount; }

    void SetGameServerBaseUrl(std::string url);
    void SetHttp(Engine::HttpSettings http);
    void SetChain(zorveksdk::provider::NetworkSettings chain) { _chain = std::move(chain); }
    void SetShop(ShopSettings shop) { _shop = std::move(shop); }
    void SetBuyer(BuyerSettings buyer) { _buyer = std::move(buyer); }
    void SetTestAccount(TestAccountSettings account) { _testAccount = std::move(account); }

    static bool IsZrvAddress(std::string_view text);

private:
    std::string _gameServerBaseUrl;
    Engine::HttpSettings _http;
    zorveksdk::provider::NetworkSettings _chain;
    ShopSettings _shop;
    BuyerSettings _buyer;
    TestAccountSettings _testAccount;
};

}  // namespace Brisko::Game::Logic::Online
