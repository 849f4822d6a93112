/*
 * Builds a complete shop environment for each test and offers helpers to change it and read its
 * state. The constructor starts a local server, fits the settings to it, creates a player with a
 * chain key and then starts the game. The helpers share the settings, the server and the loaded
 * config, and they reach the boosts and shop controllers through their global instances.
 * StartGame() needs both a runtime and a config, so it comes after those steps.
 */
#include "online/ShopTestBench.h"

#include "content/ConfigReader.h"
#include "core/DataStorage.h"
#include "economy/BoostsController.h"
#include "engine/assets/Assets.h"
#include "engine/device/TempDir.h"
#include "localnet/LocalnetAdmin.h"
#include "online/AccountWallet.h"
#include "online/OnlinePrefs.h"
#include "zorveksdk/core/Wallet.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Brisko::Testing {

using Game::Logic::Online::OnlinePrefs;

namespace {

// 32 random bytes become 64 hex digits; the 65th char holds the terminating zero that the
// conversion to std::string relies on.
std::string RandomKeyHex() {
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, key, sizeof key);
    return hex;
}

}  // namespace

ShopTestBench::ShopTestBench(Receiver receiver, ShareBy share) {
    // Payments count when they reach the one receiving address the server knows.
    StopServer();
    Localnet::LocalnetOptions options;
    options.gamePort = 0;
    options.apiPort = 0;
    options.nodePort = 0;
    options.dataDir = dir.Path() / "localnet";
    // Read from the settings as they were before the server started; they are replaced further
    // down.
    options.shopAddress =
        receiver == Receiver::Buyer ? settings.Buyer().toAddress : settings.Shop().toAddress;
    if (share == ShareBy::Server) {
        options.shopOwnerAddress = settings.Shop().toAddressOwner;
        options.shopKeyHex = ShopKey;
    }
    server = std::make_unique<Localnet::LocalnetServer>(options);
    EXPECT_TRUE(server->Start());
    settings = SettingsForServer();
    // Done after SettingsForServer(), whose result would overwrite the two parts. They are cut at
    // ShopKeyPart1Length, so joining pkw1 and pkw2 gives the whole key again.
    if (share == ShareBy::Game) {
        Game::Logic::Online::ShopSettings shop = settings.Shop();
        const std::string key = ShopKey;
        shop.pkw1 = key.substr(0, Game::Logic::Online::OnlineSettings::ShopKeyPart1Length);
        shop.pkw2 = key.substr(Game::Logic::Online::OnlineSettings::ShopKeyPart1Length);
        settings.SetShop(shop);
    }
    Restart();

    config = Content::ConfigReader::LoadGameConfig();
    CreateAccount("player@brisko.test", "correct horse", "device-1");
    const std::string key = RandomKeyHex();
    playerAddress = zorveksdk::core::Wallet(key).GetAccount().Address().ToString();
    // The account must already exist, as the request names it by user and password; the reply "1"
    // is the expected success.
    EXPECT_EQ(PostGame("conAH.php", {{"get", "201"},
                                     {"username", "player@brisko.test"},
                                     {"password", "correct horse"},
                                     {"zrvwA", playerAddress}}),
              "1");
    OnlinePrefs::SetText(OnlinePrefs::Email, "player@brisko.test");
    OnlinePrefs::SetText(OnlinePrefs::Password, "correct horse");
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, playerAddress);
    // The wallet keeps the same key the bound address was derived from, so payments are sent from
    // playerAddress.
    Game::Logic::Online::AccountWallet("player@brisko.test")
        .Keep(zorveksdk::core::SecretBytes::FromHex(key), playerAddress, true);
    shopAccountAddress = zorveksdk::core::Wallet(std::string_view(ShopKey)).GetAccount().Address().ToString();
    StartGame();
}

ShopTestBench::~ShopTestBench() {
    // The controller is a global instance that outlives this object, so it is disposed here,
    // before the base class members are destroyed.
    if (runtime) {
        Shop().Dispose();
    }
}

void ShopTestBench::UseConfirmation(Game::Logic::Online::ConfirmationPolicy policy) {
    Game::Logic::Online::ShopSettings shop = settings.Shop();
    shop.confirmation = policy;
    settings.SetShop(shop);
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);
}

// Only the temporary copy is edited, so the shipped file stays as it is. The config is replaced,
// so a reference obtained from Item() earlier should be fetched again.
void ShopTestBench::UseShop(const std::function<std::string(std::string)>& edit) {
    Engine::Testing::TempDir data;
    std::filesystem::copy(std::string(BRISKO_SOURCE_DIR) + "/data/config", data.Path() / "config");
    std::string shop;
    {
        // The inner scope closes the reader before the same file is opened for writing, which
        // empties it.
        std::ifstream in(data.Path() / "config/shop.json");
        shop.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(data.Path() / "config/shop.json") << edit(std::move(shop));
    Engine::Assets::SetRoot(data.Path().string());
    config = Content::ConfigReader::LoadGameConfig();
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    StartGame();
}

void ShopTestBench::StartGame() {
    // Boosts come first, because initialising the shop can resume a purchase that grants one.
    Game::Logic::Boosts::BoostsController::Instance().Initialize(config->PetLevelBonusPercent());
    Shop().Initialize(config->ShopConfig());
    runtime->Step(0.0);
}

void ShopTestBench::RestartGame() {
    // The config is not reloaded, so a shop edited through UseShop() stays in use.
    Restart();
    StartGame();
}

const Game::Logic::Shop::ShopItemData& ShopTestBench::Item(const std::string& key) const {
    for (const auto& item : config->ShopConfig().ItemsData()) {
        if (item->Key() == key) {
            return *item;
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so the test is marked
    // failed and goes on with the first item.
    ADD_FAILURE() << "no shop item " << key;
    return *config->ShopConfig().ItemsData().front();
}

size_t ShopTestBench::ActiveBoosts(const std::string& itemKey) const {
    const Game::Logic::Boosts::BoostItemConfig* boost = Item(itemKey).Boost();
    size_t count = 0;
    for (const auto& info :
         Game::Logic::Storage::DataStorage::Get<Game::Logic::Boosts::BoostsData>()->Boosts()) {
        // Matches by boost type, not item key, so items sharing a type are counted together; an
        // item without a boost gives 0.
        if (boost && info && info->BoostType() == boost->BoostType()) {
            ++count;
        }
    }
    return count;
}

void ShopTestBench::Mint(const std::string& address, const std::string& token, const std::string& amount) {
    Localnet::AdminResult result = server->Admin().Mint(address, token, amount);
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(result.ok) << result.message;
}

size_t ShopTestBench::AppliedFrom(const std::string& address) {
    size_t count = 0;
    for (const auto& record : server->Admin().Transactions()) {
        if (record.tx.sender == address && record.status == "applied") {
            ++count;
        }
    }
    return count;
}

}  // namespace Brisko::Testing
