#include "online/LoginFlow.h"

#include "content/GameStore.h"
#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/InvestmentItemData.h"
#include "economy/LevelsOrderConfig.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"
#include "engine/device/DeviceId.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PreferenceStore.h"
#include "online/AccountWallet.h"
#include "online/LeaderboardFlow.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "online/OnlineTest.h"
#include "online/SecretText.h"
#include "online/StubGameServer.h"
#include "zorveksdk/core/Wallet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Online::AccountWallet;
using Game::Logic::Online::LoginButton;
using Game::Logic::Online::LoginField;
using Game::Logic::Online::LoginFlow;
using Game::Logic::Online::LoginHint;
using Game::Logic::Online::LoginPanel;
using Game::Logic::Online::OnlinePrefs;
using Game::Logic::Online::OnlineSession;

constexpr const char* Email = "player@example.com";
constexpr const char* Password = "secret word 1";
// A key and its address for players whose server already knows their address.
constexpr const char* KnownKey = "8f1c0b1e2d3a4c5b6a79808172635445362718091a2b3c4d5e6f708192a3b4c5";
constexpr const char* OtherKey = "0000000000000000000000000000000000000000000000000000000000000001";

std::string AddressOf(const std::string& key) {
    return zorveksdk::core::Wallet(key).GetAccount().Address().Bech32();
}

class LoginTest : public OnlineTest {
public:
    LoginTest() { Build(); }

    // The login screen's flow, started as the main menu's start shows it.
    void Build() {
        flow = std::make_unique<LoginFlow>();
        flow->SetClipboard(&clipboard);
        gameScreens = 0;
        flow->OnShowGameScreen.Add([this] { ++gameScreens; });
        flow->OnHintChanged.Add(
            [this](LoginHint hint, const std::string& text) { shown.emplace_back(hint, text); });
        flow->OnFieldChanged.Add([this](LoginField field, const std::string& text) {
            if (text.empty()) {
                emptied.push_back(field);
            }
        });
        flow->Start();
        runtime->Step(FrameSeconds);
    }
    void RestartGame() {
        flow.reset();
        Restart();
        Build();
    }
    void OnDevice(const std::string& name) {
        flow.reset();
        UseDevice(name);
        Build();
    }

    void Type(LoginField field, const std::string& text) { flow->SetField(field, text); }
    std::string Hint(LoginHint hint) const { return flow->Hint(hint); }
    bool Visible(LoginPanel panel) const { return flow->Panel() == panel; }
    bool Usable(LoginButton button) const { return flow->Interactable(button); }
    std::string FieldText(LoginField field) const { return flow->Field(field); }
    // Waits until the hint has been given this text (since the last ForgetHints) and still shows it.
    bool WaitFor(LoginHint hint, const std::string& expected) {
        const std::pair<LoginHint, std::string> wanted{hint, expected};
        bool seen = StepUntil([&] {
            return std::find(shown.begin(), shown.end(), wanted) != shown.end() && Hint(hint) == expected;
        });
        EXPECT_TRUE(seen) << "expected \"" << expected << "\", shows \"" << Hint(hint) << "\"";
        return seen;
    }
    void ForgetHints() {
        shown.clear();
        emptied.clear();
    }
    // Whether the flow has emptied the field on screen since the last ForgetHints (the key's field is
    // never read back).
    bool Emptied(LoginField field) const {
        return std::find(emptied.begin(), emptied.end(), field) != emptied.end();
    }

    // An account's own wallet key and address, as stored.
    std::string StoredKey(const std::string& email) {
        return Pref(std::string(AccountWallet::KeyPrefix) + AccountWallet::Slot(email));
    }
    std::string StoredAddress(const std::string& email) {
        return Pref(std::string(AccountWallet::AddressPrefix) + AccountWallet::Slot(email));
    }
    // Keeps a bound wallet for the account, as an earlier login would have.
    static void KeepWallet(const std::string& email, const std::string& keyHex) {
        AccountWallet(email).Keep(zorveksdk::core::SecretBytes::FromHex(keyHex), AddressOf(keyHex), true);
    }

    // The server stops and comes back on new ports over the same data; the game follows it.
    void StopTheServer() {
        runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
        StopServer();
    }
    void StartTheServer() {
        StartServer();
        settings = SettingsForServer();
        UseGameServer(settings.GameServerBaseUrl());
    }

    // A new account through the registration and verification panels, up to sending the code.
    void RegisterThroughTheForms() {
        flow->openRegistration();
        Type(LoginField::EmailReg, Email);
        Type(LoginField::PasswordReg, Password);
        Type(LoginField::PasswordRegConf, Password);
        flow->reg();
        ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Verify); }));
        Type(LoginField::Code, LastCode(Email));
        flow->verify();
    }
    void LogIn(const std::string& email, const std::string& password) {
        flow->openLogin();
        Type(LoginField::Email, email);
        Type(LoginField::Password, password);
        flow->TryLogin();
    }
    // An account whose server already has the address of KnownKey bound.
    void CreateBoundAccount() {
        CreateAccount(Email, Password, "other-device");
        ASSERT_EQ(PostGame("conAH.php", {{"get", "201"},
                                         {"username", Email},
                                         {"password", Password},
                                         {"zrvwA", AddressOf(KnownKey)}}),
                  "1");
    }

    // Progress that a new round takes back: a raised room level and a bought investment.
    void MakeProgress() {
        Game::Logic::Storage::DataStorage::Get<Game::Logic::Levels::ProgressionData>()->SetRoomsLevelRaised(
            4);
        auto investment = std::make_shared<Game::Logic::PassiveEarning::InvestmentItemData>();
        investment->currentLevel = 3;
        Game::Logic::Storage::DataStorage::Get<Game::Logic::PassiveEarning::PassiveEarningData>()
            ->Investments()
            .push_back(investment);
        _investment = investment;
    }
    // Reset in memory and committed to the file at once, as one action. Without the main scene there are no
    // levels: a fresh record is the one of an empty level list.
    bool ProgressWasReset() {
        auto data = Game::Logic::Storage::DataStorage::Get<Game::Logic::PassiveEarning::PassiveEarningData>();
        const Game::Logic::Levels::LevelsOrderConfig noLevels;
        return Game::Logic::Storage::DataStorage::Get<Game::Logic::Levels::ProgressionData>()
                       ->RoomsLevelRaised() ==
                   Game::Logic::Levels::ProgressionData::NewSave(noLevels)->RoomsLevelRaised() &&
               _investment->currentLevel == Game::Logic::PassiveEarning::InvestmentItemData::NoneLevel &&
               Committed("PassiveEarningData", Game::Logic::Storage::AppPrefs::ToJsonText(*data));
    }
    bool Committed(std::string_view key, const std::string& text) {
        return Content::OpenGameStore(dir.Path() / device)->GetString(key) == text;
    }
    std::shared_ptr<Game::Logic::PassiveEarning::InvestmentItemData> _investment;

    // The store's file and its write-ahead log, as they are on disk.
    std::string StoreBytes() {
        Store().Flush();
        std::string bytes;
        for (const char* name : {"prefs.db", "prefs.db-wal"}) {
            std::ifstream file(dir.Path() / device / name, std::ios::binary);
            bytes.append((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        }
        return bytes;
    }
    // A player whose login reached the game once: it is kept.
    void EnterTheGameOnce() {
        CreateBoundAccount();
        KeepWallet(Email, KnownKey);
        LogIn(Email, Password);
        ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
        ASSERT_TRUE(OnlineSession::HasKeptLogin());
    }

    std::unique_ptr<LoginFlow> flow;
    int gameScreens = 0;
    // Every hint change, in order.
    std::vector<std::pair<LoginHint, std::string>> shown;
    std::vector<LoginField> emptied;
};

TEST_F(LoginTest, StartHidesTheFormsKeepsTheShopKeyOnlyWhereConfiguredAndPrefillsTheEmail) {
    EXPECT_FALSE(Visible(LoginPanel::Login));
    EXPECT_FALSE(Visible(LoginPanel::Import));
    EXPECT_TRUE(Usable(LoginButton::Login));
    EXPECT_EQ(FieldText(LoginField::Email), "");

    // A deployment that sends the owner's share from the game keeps the shop key's parts; any other start
    // removes them, also those an older version stored.
    Game::Logic::Online::ShopSettings shop = settings.Shop();
    shop.pkw1 = std::string(35, 'a');
    shop.pkw2 = std::string(29, 'b');
    for (bool configured : {true, false}) {
        Game::Logic::Online::ShopSettings deployed = shop;
        if (!configured) {
            deployed.pkw1.clear();
            deployed.pkw2.clear();
        }
        settings.SetShop(deployed);
        RestartGame();
        EXPECT_EQ(Pref("pkw1"), configured ? shop.pkw1 : "<absent>");
        EXPECT_EQ(Pref("pkw2"), configured ? shop.pkw2 : "<absent>");
    }

    OnlinePrefs::SetText(OnlinePrefs::Email, Email);
    RestartGame();
    EXPECT_EQ(FieldText(LoginField::Email), Email);

    // While "cfg" reads "1" the e-mail is not prefilled, once.
    OnlinePrefs::SetText(OnlinePrefs::Cfg, "1");
    RestartGame();
    EXPECT_EQ(FieldText(LoginField::Email), "");
    EXPECT_EQ(Pref("cfg"), "0");
    RestartGame();
    EXPECT_EQ(FieldText(LoginField::Email), Email);
}

TEST_F(LoginTest, NewPlayerRegistersVerifiesLogsInGetsABoundWalletAndEntersTheGame) {
    flow->openRegistration();
    ASSERT_TRUE(Visible(LoginPanel::Register));
    Type(LoginField::EmailReg, Email);
    Type(LoginField::PasswordReg, Password);
    Type(LoginField::PasswordRegConf, Password);
    flow->reg();
    EXPECT_FALSE(Usable(LoginButton::Register));
    ASSERT_TRUE(
        WaitFor(LoginHint::Wallet,
                "You have received a verification code via mail (check also your spam folder)\nPlease enter "
                "it and confirm your input"));
    EXPECT_FALSE(Visible(LoginPanel::Register));
    EXPECT_TRUE(Visible(LoginPanel::Verify));

    // The device identifier went with the registration: it is logged.
    const std::string code = LastCode(Email);
    ASSERT_EQ(code.size(), 6u);
    Type(LoginField::Code, code == "000000" ? "111111" : "000000");
    flow->verify();
    ASSERT_TRUE(WaitFor(LoginHint::Wallet, "Wrong code\nTry it again!"));
    EXPECT_EQ(FieldText(LoginField::Code), "");
    EXPECT_TRUE(Usable(LoginButton::Verify));

    Type(LoginField::Code, code);
    flow->verify();
    ASSERT_TRUE(WaitFor(LoginHint::Wallet, "Your account has been created, you can log in now!"));
    EXPECT_EQ(Pref("Email"), Email);
    EXPECT_EQ(Pref("wallet"), Password);
    for (auto field :
         {LoginField::EmailReg, LoginField::PasswordReg, LoginField::PasswordRegConf, LoginField::Code}) {
        EXPECT_EQ(FieldText(field), "");
    }
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Login); }));
    EXPECT_FALSE(Visible(LoginPanel::Verify));

    LogIn(Email, Password);
    // The new key and its address are kept and shown before the server is asked to bind them.
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
    EXPECT_FALSE(Visible(LoginPanel::Login));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "0.0.1---0"));
    const std::string key = StoredKey(Email);
    const std::string address = StoredAddress(Email);
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("abcdef0123456789"), std::string::npos);
    EXPECT_EQ(address, AddressOf(key));
    EXPECT_EQ(Pref("zrvWallet"), address);
    EXPECT_EQ(Pref("zrvWalletC"), address);
    EXPECT_EQ(flow->AddressText(), "Address:\n" + address);
    ASSERT_TRUE(StepUntil([&] { return PrefInt("freeGames") == 5; }));
    EXPECT_TRUE(AccountWallet(Email).IsBound());
    // The key shows masked until the player reveals it.
    std::string masked = "Private Key:\n";
    for (int i = 0; i < 64; ++i) {
        masked += "\xE2\x80\xA2";
    }
    EXPECT_EQ(flow->KeyText(), masked);
    flow->revealPK();
    EXPECT_EQ(flow->KeyText(), "Private Key:\n" + key);
    flow->revealPK();
    EXPECT_EQ(flow->KeyText(), masked);
    EXPECT_EQ(Hint(LoginHint::Wallet),
              "Your wallet has been created.\nPlease secure your private key and import them "
              "into the Zorvek Wallet if you want!");
    EXPECT_EQ(PostGame("conAH.php", {{"get", "200"}, {"username", Email}, {"password", Password}}), address);
    EXPECT_EQ(gameScreens, 0) << "nothing but the address panel's controls opens the game after a creation";
    flow->closeAddressPanel();
    EXPECT_EQ(flow->Panel(), LoginPanel::None);

    // The secrets never reach the disk in the clear.
    const std::string bytes = StoreBytes();
    EXPECT_NE(bytes.find(address), std::string::npos) << "the address is not secret";
    EXPECT_EQ(bytes.find(key), std::string::npos);
    EXPECT_EQ(bytes.find(Password), std::string::npos);
    EXPECT_FALSE(log.ContainsText(key));
    EXPECT_FALSE(log.ContainsText(Password));

    ASSERT_TRUE(server->Admin().Mint(address, "ZVQ-2U7V", "120").ok);
    ASSERT_TRUE(server->Admin().Mint(address, "RUXO-3EX7", "5").ok);
    flow->checkWallet();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 120);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 5);
    EXPECT_EQ(Game::Logic::Currencies::Wallet::Gems(), Engine::Decimal(120));

    // The same player on a second device: the server knows the address, so only its key is accepted.
    OnDevice("tablet");
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Import); }));
    Type(LoginField::Key, std::string(OtherKey));
    flow->importPK();
    ASSERT_TRUE(
        WaitFor(LoginHint::Import,
                "Your imported address does not match your registered address!\nTry again or contact us!"));
    EXPECT_EQ(StoredKey(Email), "<absent>");
    Type(LoginField::Key, key);
    flow->importPK();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    EXPECT_EQ(StoredKey(Email), key);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 120);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 5);
}

TEST_F(LoginTest, ALaterLoginWithAStoredWalletReadsTheBalancesAfterTwoSeconds) {
    CreateBoundAccount();
    KeepWallet(Email, KnownKey);
    ASSERT_TRUE(server->Admin().Mint(AddressOf(KnownKey), "ZVQ-2U7V", "42").ok);
    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Just a moment..."));
    const double shownAt = Engine::Time::Now();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_GE(Engine::Time::Now() - shownAt, 2.0 - 1e-9);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 42);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
}

// Each account on a device keeps its own wallet: registering or logging in as another account never uses or
// overwrites it, and the test account has a slot of its own.
TEST_F(LoginTest, TwoAccountsOnOneDeviceEachKeepTheirOwnKey) {
    const std::string second = "second@example.com";
    CreateAccount(Email, Password, "d1");
    CreateAccount(second, Password, "d2");
    auto newWallet = [&](const std::string& email) {
        RestartGame();
        LogIn(email, Password);
        EXPECT_TRUE(
            StepUntil([&] { return Visible(LoginPanel::Address) && AccountWallet(email).IsBound(); }));
        return StoredKey(email);
    };
    const std::string first = newWallet(Email);
    const std::string other = newWallet(second);
    ASSERT_EQ(first.size(), 64u);
    ASSERT_EQ(other.size(), 64u);
    EXPECT_NE(first, other);
    EXPECT_EQ(StoredKey(Email), first);
    for (const auto& [email, key] : {std::pair{std::string(Email), first}, std::pair{second, other}}) {
        EXPECT_EQ(PostGame("conAH.php", {{"get", "200"}, {"username", email}, {"password", Password}}),
                  AddressOf(key))
            << email;
    }

    // Back to the first account: its own wallet, no new one; the requests name its address.
    RestartGame();
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(first));

    // The test account's configured wallet goes into its own slot.
    const std::string testEmail = settings.TestAccount().email;
    CreateAccount(testEmail, Password, "tester-device");
    RestartGame();
    LogIn(testEmail, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(StoredKey(testEmail), settings.TestAccount().privateKey);
    EXPECT_EQ(StoredKey(Email), first);
    EXPECT_EQ(StoredKey(second), other);
}

// The single wallet of an older version goes to the account whose bound address it is, and to no other.
TEST_F(LoginTest, TheDevicesOldWalletMovesToTheAccountItBelongsTo) {
    CreateBoundAccount();
    const std::string stranger = "stranger@example.com";
    CreateAccount(stranger, Password, "d2");
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);

    LogIn(stranger, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
    EXPECT_NE(StoredKey(stranger), KnownKey);
    EXPECT_EQ(Pref("zrvWalletPK"), KnownKey);

    RestartGame();
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(StoredKey(Email), KnownKey);
    EXPECT_TRUE(AccountWallet(Email).IsBound());
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(KnownKey));
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
}

// A bind that fails leaves the new key shown and kept, says so, and is tried again with the same key at the
// account's next login.
TEST_F(LoginTest, AFailedBindIsSaidAndRetriedAtTheNextLogin) {
    CreateAccount(Email, Password, "d1");
    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Your Zorvek Wallet will be created... Just a moment!"));
    StopTheServer();
    ASSERT_TRUE(
        WaitFor(LoginHint::Wallet,
                "Your wallet could not be linked to your account yet.\nKeep your private key safe: we "
                "try again at your next login."));
    EXPECT_EQ(Hint(LoginHint::Login), "Error...\nCode: 22S002");
    const std::string key = StoredKey(Email);
    ASSERT_EQ(key.size(), 64u);
    EXPECT_TRUE(Visible(LoginPanel::Address));
    EXPECT_EQ(flow->AddressText(), "Address:\n" + AddressOf(key));
    EXPECT_FALSE(AccountWallet(Email).IsBound());
    EXPECT_EQ(PrefInt("freeGames"), std::nullopt);

    StartTheServer();
    RestartGame();
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(StoredKey(Email), key);
    EXPECT_TRUE(AccountWallet(Email).IsBound());
    EXPECT_EQ(PrefInt("freeGames"), 5);
    EXPECT_EQ(PostGame("conAH.php", {{"get", "200"}, {"username", Email}, {"password", Password}}),
              AddressOf(key));
}

// Moving between panels never leaves a stale message, an old field or a button that does nothing.
TEST_F(LoginTest, PanelChangesClearMessagesAndFieldsAndLeaveTheButtonsUsable) {
    // A new account: the message of its creation goes when the login panel shows.
    ASSERT_NO_FATAL_FAILURE(RegisterThroughTheForms());
    ASSERT_TRUE(WaitFor(LoginHint::Wallet, "Your account has been created, you can log in now!"));
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Login); }));
    EXPECT_EQ(Hint(LoginHint::Wallet), "");
    EXPECT_EQ(FieldText(LoginField::Email), Email);
    Type(LoginField::Password, "wrong");
    flow->TryLogin();
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Wrong Password or Email address!"));
    EXPECT_EQ(Hint(LoginHint::Wallet), "");

    // The wallet's creation: its waiting message goes with the login panel.
    Type(LoginField::Password, Password);
    flow->TryLogin();
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
    EXPECT_EQ(Hint(LoginHint::Login), "");
    EXPECT_EQ(FieldText(LoginField::Password), "");

    // Close, then log in again: the button is usable, the old password is gone, and it logs in.
    ASSERT_TRUE(StepUntil([&] { return AccountWallet(Email).IsBound() && Usable(LoginButton::Login); }));
    flow->closeAddressPanel();
    flow->openLogin();
    EXPECT_TRUE(Usable(LoginButton::Login));
    EXPECT_EQ(FieldText(LoginField::Password), "");
    EXPECT_EQ(FieldText(LoginField::Email), Email);
    Type(LoginField::Password, Password);
    flow->TryLogin();
    EXPECT_FALSE(Usable(LoginButton::Login));
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_TRUE(Usable(LoginButton::Login));
}

// At the level a release build logs by default, nothing personal reaches the log: not the e-mail, the
// password, the device identifier, the key, nor a raw reply of the server (a leaderboard's rows hold
// e-mails).
TEST_F(LoginTest, TheReleaseLogLevelKeepsPersonalDataOut) {
    struct Level {
        Level() { Engine::Log::SetMinimumLevel(LogLevel::Warning); }
        ~Level() { Engine::Log::SetMinimumLevel(LogLevel::Debug); }
    } level;
    log.Clear();
    ASSERT_NO_FATAL_FAILURE(RegisterThroughTheForms());
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Login); }));
    Type(LoginField::Password, Password);
    flow->TryLogin();
    ASSERT_TRUE(StepUntil([&] { return AccountWallet(Email).IsBound(); }));

    // Replies the game cannot read are warned about without their text.
    StubGameServer stub;
    stub.On("297", "x;" + std::string(Email));
    stub.On("299", "P;0," + std::string(Email) + ",1,2;");
    UseGameServer(stub.BaseUrl());
    flow->checkWallet();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    Game::Logic::Online::LeaderboardFlow board;
    board.Show();
    ASSERT_TRUE(StepUntil([&] { return !board.PrizePool().empty(); }));

    const std::string ident = Engine::DeviceId::Get(dir.Path() / device);
    EXPECT_EQ(log.CountLevel(LogLevel::Debug), 0u);
    EXPECT_GE(log.CountLevel(LogLevel::Warning), 2u);
    for (const auto& entry : log.Entries()) {
        for (const std::string& personal :
             {std::string(Email), std::string(Password), ident, StoredKey(Email), std::string("0.0.1;0")}) {
            EXPECT_EQ(entry.message.find(personal), std::string::npos) << entry.message;
        }
    }
}

TEST_F(LoginTest, LoginRepliesAndInputChecks) {
    CreateAccount(Email, Password, "d1");
    struct Case {
        std::string email;
        std::string password;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {"", "", "Check your Inputs!"},
        {Email, "", "Wrong Password or Email address!"},
        {Email, "wrong", "Wrong Password or Email address!"},
        {"nobody@example.com", Password, "Wrong Password or Email address!"},
    };
    for (const Case& c : cases) {
        ForgetHints();
        LogIn(c.email, c.password);
        ASSERT_TRUE(WaitFor(LoginHint::Login, c.hint)) << c.email << "/" << c.password;
        EXPECT_TRUE(Usable(LoginButton::Login));
    }
}

TEST_F(LoginTest, ASecondDeviceImportsTheKeyOfTheBoundAddress) {
    CreateBoundAccount();
    MakeProgress();
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(77);
    Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(500));

    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Import,
                        "You have already used a Zorvek address!\nPlease import this wallet address!"));
    EXPECT_TRUE(Visible(LoginPanel::Import));
    EXPECT_FALSE(Visible(LoginPanel::Login));

    struct Refused {
        std::string name;
        std::string key;
        std::string hint;
    };
    const std::vector<Refused> refused = {
        {"the key of another address", OtherKey,
         "Your imported address does not match your registered address!\nTry again or contact us!"},
        {"a key of the wrong length", std::string(KnownKey).substr(0, 63),
         "Your imported address does not match your registered address!\nTry again or contact us!"},
        {"64 characters that are not hexadecimal", "zz" + std::string(KnownKey).substr(2),
         "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f)."},
    };
    for (const Refused& r : refused) {
        ForgetHints();
        Type(LoginField::Key, r.key);
        flow->importPK();
        ASSERT_TRUE(WaitFor(LoginHint::Import, r.hint)) << r.name;
        EXPECT_TRUE(Emptied(LoginField::Key)) << r.name;
        EXPECT_EQ(StoredKey(Email), "<absent>") << r.name;
        EXPECT_EQ(Pref("zrvWallet"), "") << r.name;
    }
    EXPECT_FALSE(ProgressWasReset());

    // Letter case does not matter to the key.
    std::string upper = KnownKey;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    Type(LoginField::Key, upper);
    flow->importPK();
    ASSERT_TRUE(WaitFor(LoginHint::Import, "Your Zorvek Wallet was imported... Just a moment!"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Wallet:  " + AddressOf(KnownKey)));
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(KnownKey));
    // The key is kept in one form, whatever its letter case when typed.
    EXPECT_EQ(StoredKey(Email), KnownKey);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(statistics->TotalTaps(), 0u);
    EXPECT_EQ(Game::Logic::Currencies::Wallet::TapCoins(), Engine::Decimal());
    EXPECT_EQ(PrefInt("RoundVersion"), std::nullopt) << "the import leaves the stored round alone";
}

TEST_F(LoginTest, APlayerCanImportTheRecoveryPhraseOfTheBoundAddress) {
    // BIP-39's first English test mnemonic.
    const std::string phrase =
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    const zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(phrase, 0);
    const std::string address = wallet.GetAccount().Address().Bech32();
    CreateAccount(Email, Password, "other-device");
    ASSERT_EQ(PostGame("conAH.php",
                       {{"get", "201"}, {"username", Email}, {"password", Password}, {"zrvwA", address}}),
              "1");
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Import); }));

    // Twelve words whose checksum is wrong.
    Type(LoginField::Key,
         "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon");
    flow->importPK();
    EXPECT_EQ(Hint(LoginHint::Import), "This recovery phrase is not valid!\nPlease check its words.");
    EXPECT_TRUE(Emptied(LoginField::Key));
    EXPECT_EQ(StoredKey(Email), "<absent>");
    EXPECT_FALSE(log.ContainsText("abandon"));

    Type(LoginField::Key, phrase);
    flow->importPK();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    const std::string key = StoredKey(Email);
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(AddressOf(key), address);
}

TEST_F(LoginTest, ANewRoundResetsTheGameAndEndsTheLoginUntilTheAppRestarts) {
    CreateAccount(Email, Password, "d1");
    ASSERT_TRUE(server->Admin().SetRound(3).ok);
    OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, 2);
    MakeProgress();
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(12);
    statistics->SetCurrentSessionTaps(4);
    Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(99));

    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Login, "A new round is starting, please restart the app"));
    EXPECT_EQ(PrefInt("RoundVersion"), 3);
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(statistics->TotalTaps(), 0u);
    EXPECT_EQ(statistics->CurrentSessionTaps(), 0);
    EXPECT_TRUE(Committed("StatisticData", Game::Logic::Storage::AppPrefs::ToJsonText(*statistics)));
    EXPECT_EQ(Game::Logic::Currencies::Wallet::TapCoins(), Engine::Decimal());
    StepFor(3);
    EXPECT_FALSE(Usable(LoginButton::Login));
    EXPECT_FALSE(Visible(LoginPanel::Address));

    // The next start with the same round logs in.
    RestartGame();
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
}

TEST_F(LoginTest, VersionCheckReplies) {
    StubGameServer stub;
    UseGameServer(stub.BaseUrl());
    struct Case {
        std::string reply;
        std::string hint;
        bool interactableAfter;
    };
    const std::vector<Case> cases = {
        {"maintenance", "Maintenance work!", false},
        {"0.0.2;0", "New Update available!\nCheck the Play Store and our social Media channels!", false},
        {"0.0.1;x", "Ups, something went wrong! Contact us via mail or Telegram!", true},
        {"0.0.1;0", "Ups, something went wrong! Contact us via mail or Telegram!", true},
    };
    stub.On("500", "7");
    for (const Case& c : cases) {
        stub.On("35", c.reply);
        // Maintenance and an outdated client stop the login until the app restarts.
        RestartGame();
        ForgetHints();
        LogIn(Email, Password);
        ASSERT_TRUE(WaitFor(LoginHint::Login, c.hint)) << c.reply;
        StepFor(0.5);
        EXPECT_EQ(Usable(LoginButton::Login), c.interactableAfter) << c.reply;
        EXPECT_TRUE(log.Contains(LogLevel::Debug, c.reply)) << c.reply;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "0.0.2---0"));
}

TEST_F(LoginTest, BalanceReplies) {
    StubGameServer stub;
    UseGameServer(stub.BaseUrl());
    struct Case {
        std::string reply;
        int32_t zvq;
        int32_t ruxo;
    };
    // Replies without balances keep the last known ones (here 7 and 3), never 0 as if the wallet were empty.
    const std::vector<Case> cases = {
        {"42;1999", 42, 1}, {"42;", 42, 0},    {";7000", 0, 7},   {"150;0", 150, 0},
        {"99", 7, 3},       {"nothing", 7, 3}, {"4x;1000", 7, 3},
    };
    for (const Case& c : cases) {
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 7);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 3);
        stub.On("297", c.reply);
        const int before = gameScreens;
        flow->getPlayerCoins();
        ASSERT_TRUE(StepUntil([&] { return gameScreens == before + 1; })) << c.reply;
        EXPECT_EQ(PrefInt("zorvekZVQ"), c.zvq) << c.reply;
        EXPECT_EQ(PrefInt("zorvekRUXO"), c.ruxo) << c.reply;
    }
    EXPECT_EQ(stub.Last().body, "get=297&username=&password=&zrvwA=");
}

TEST_F(LoginTest, TheTestAccountSkipsTheVersionCheckAndUsesTheConfiguredWallet) {
    const std::string testEmail = settings.TestAccount().email;
    CreateAccount(testEmail, Password, "tester-device");
    // The version check would stop any other login here.
    ASSERT_TRUE(server->Admin().SetMaintenance(true).ok);
    std::string mixedCase = testEmail;
    mixedCase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixedCase[0])));
    LogIn(mixedCase, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    // The configured wallet, in the test account's own slot.
    EXPECT_EQ(Pref("zrvWallet"), settings.TestAccount().address);
    EXPECT_EQ(StoredKey(testEmail), settings.TestAccount().privateKey);
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
    EXPECT_EQ(AddressOf(settings.TestAccount().privateKey), settings.TestAccount().address);
    EXPECT_FALSE(log.ContainsText("---"));
}

TEST_F(LoginTest, RegistrationChecks) {
    struct Case {
        std::string name;
        std::string email;
        std::string password;
        std::string confirmation;
        std::string hint;
        // The fields after the check: e-mail, password, confirmation.
        std::string emailAfter;
        std::string passwordAfter;
        std::string confirmationAfter;
    };
    const std::vector<Case> cases = {
        {"special character", Email, "pass@word", "pass@word",
         "Your password contains special characters which are not allowed!", Email, "", ""},
        {"euro sign", Email, "pass\xE2\x82\xAC", "pass\xE2\x82\xAC",
         "Your password contains special characters which are not allowed!", Email, "", ""},
        {"no @", "player.example.com", "pw", "pw", "Please check your Email address!", "", "pw", "pw"},
        {"passwords differ", Email, "pw1", "pw2", "The password does not match!", Email, "", ""},
        {"empty password", Email, "", "", "Check your inputs!", Email, "", ""},
    };
    // Wallets already on the device: an account's own, and the single one of an older version.
    KeepWallet(Email, KnownKey);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, OtherKey);
    for (const Case& c : cases) {
        flow->openRegistration();
        Type(LoginField::EmailReg, c.email);
        Type(LoginField::PasswordReg, c.password);
        Type(LoginField::PasswordRegConf, c.confirmation);
        flow->reg();
        EXPECT_EQ(Hint(LoginHint::Wallet), c.hint) << c.name;
        EXPECT_EQ(FieldText(LoginField::EmailReg), c.emailAfter) << c.name;
        EXPECT_EQ(FieldText(LoginField::PasswordReg), c.passwordAfter) << c.name;
        EXPECT_EQ(FieldText(LoginField::PasswordRegConf), c.confirmationAfter) << c.name;
        // Usable again after every refusal, the special characters included.
        EXPECT_TRUE(Usable(LoginButton::Register)) << c.name;
        // Registering never destroys a key.
        EXPECT_EQ(StoredKey(Email), KnownKey) << c.name;
        EXPECT_EQ(Pref("zrvWalletPK"), OtherKey) << c.name;
    }

    // An address or device used before.
    CreateAccount(Email, Password, "d1");
    Type(LoginField::EmailReg, Email);
    Type(LoginField::PasswordReg, "pw");
    Type(LoginField::PasswordRegConf, "pw");
    flow->reg();
    ASSERT_TRUE(
        WaitFor(LoginHint::Wallet, "This email address or device has already been used for registration!"));
    EXPECT_EQ(FieldText(LoginField::EmailReg), "");
    EXPECT_EQ(FieldText(LoginField::PasswordReg), "");
    EXPECT_EQ(FieldText(LoginField::PasswordRegConf), "");
    EXPECT_TRUE(Usable(LoginButton::Register));
    EXPECT_TRUE(Visible(LoginPanel::Register));
    EXPECT_EQ(StoredKey(Email), KnownKey);
}

// What the screen does when the player leaves it (the view's test shows the screen doing it).
TEST_F(LoginTest, StoppingDuringARequestLeavesItsButtonUsable) {
    StubGameServer stub;
    stub.SetMode(StubGameServer::Mode::Hang);
    UseGameServer(stub.BaseUrl());
    LogIn(Email, Password);
    flow->openRegistration();
    Type(LoginField::EmailReg, Email);
    Type(LoginField::PasswordReg, "pw");
    Type(LoginField::PasswordRegConf, "pw");
    flow->reg();
    StepFor(0.2);
    ASSERT_FALSE(Usable(LoginButton::Login));
    ASSERT_FALSE(Usable(LoginButton::Register));

    flow->Stop();
    runtime->Step(FrameSeconds);
    EXPECT_TRUE(Usable(LoginButton::Login));
    EXPECT_TRUE(Usable(LoginButton::Register));
    EXPECT_TRUE(Usable(LoginButton::Verify));
    // The stopped requests never come back.
    StepFor(0.5);
    EXPECT_EQ(Hint(LoginHint::Login), "");
}

TEST_F(LoginTest, HasSpecialChar) {
    struct Case {
        std::string text;
        bool special;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"plain words 123", false},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", false},
        {"a@b", true},
        {"x\xE2\x82\xAC", true},
        {"\xC2\xBB", true},
        {"\xC2\xAB", true},
        {"\xC2\xA3", true},
        {"\xC2\xA7", true},
        {"a,b", true},
        {"+*~^", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginFlow::hasSpecialChar(c.text), c.special) << c.text;
    }
    for (char c : std::string("\\|!#$%&/()=?@{}.-;'<>_,")) {
        EXPECT_TRUE(LoginFlow::hasSpecialChar(std::string("pw") + c)) << c;
    }
}

TEST_F(LoginTest, CopyingPutsTheStoredValuesOnTheClipboardAndTheHintsClearAfterTwoSeconds) {
    // Messages in the other two hints.
    flow->reg();
    Type(LoginField::Key, std::string(64, 'z'));
    flow->importPK();
    ASSERT_NE(Hint(LoginHint::Wallet), "");
    ASSERT_NE(Hint(LoginHint::Import), "");
    OnlinePrefs::SetText(OnlinePrefs::Email, Email);
    KeepWallet(Email, KnownKey);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    flow->copyAddress();
    EXPECT_EQ(Hint(LoginHint::Login), "Address copied!");
    EXPECT_EQ(clipboard.GetText(), AddressOf(KnownKey));
    flow->copyPK();
    EXPECT_EQ(Hint(LoginHint::Login), "Private Key copied!");
    EXPECT_EQ(clipboard.GetText(), KnownKey);
    StepFor(2.1);
    EXPECT_EQ(Hint(LoginHint::Login), "");
    EXPECT_EQ(Hint(LoginHint::Wallet), "");
    EXPECT_EQ(Hint(LoginHint::Import), "");

    flow->closeGame();
    EXPECT_TRUE(runtime->GetDisplay().QuitRequested());
}

// A copied key is taken off the clipboard after a minute, unless the player has copied something else since.
TEST_F(LoginTest, ACopiedKeyLeavesTheClipboardAfterAMinute) {
    OnlinePrefs::SetText(OnlinePrefs::Email, Email);
    KeepWallet(Email, KnownKey);
    struct Case {
        std::string name;
        std::string copiedSince;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"the key is still there", "", ""},
        {"something else was copied", "my notes", "my notes"},
    };
    for (const Case& c : cases) {
        flow->copyPK();
        ASSERT_EQ(clipboard.GetText(), KnownKey) << c.name;
        // Leaving the screen does not leave the key behind.
        flow->Stop();
        StepFor(LoginFlow::ClipboardSeconds - 1);
        EXPECT_EQ(clipboard.GetText(), KnownKey) << c.name;
        if (!c.copiedSince.empty()) {
            clipboard.SetText(c.copiedSince);
        }
        StepFor(1.1);
        EXPECT_EQ(clipboard.GetText(), c.after) << c.name;
    }
}

// What the player sees when a request itself fails, for every way a request can fail. A closed server fails
// every request, so it is tried on the requests that come first in their flow; the stub lets the earlier
// requests of a flow succeed and fails only the one under test.
TEST_F(LoginTest, TransportFailureMessages) {
    using Mode = StubGameServer::Mode;
    struct Case {
        std::string get;
        std::function<void(LoginTest&)> act;
        LoginHint hint;
        std::string message;
        // The button that is usable again afterwards.
        std::optional<LoginButton> button;
        bool firstInFlow;
    };
    const LoginHint loginHint = LoginHint::Login;
    const LoginHint importHint = LoginHint::Import;
    auto logIn = [](LoginTest& t) { t.LogIn(Email, Password); };
    const std::vector<Case> cases = {
        {"35", logIn, loginHint, "Error...\nCode: 22S000", LoginButton::Login, true},
        {"500", [](LoginTest& t) { t.LogIn(t.settings.TestAccount().email, Password); }, loginHint,
         "Error...Code: 22DW001", LoginButton::Login, true},
        // The login's later steps leave its button usable too.
        {"200", logIn, loginHint, "Error...\nCode: 22S001", LoginButton::Login, false},
        {"201", logIn, loginHint, "Error...\nCode: 22S002", LoginButton::Login, false},
        {"206",
         [](LoginTest& t) {
             t.flow->openRegistration();
             t.Type(LoginField::EmailReg, Email);
             t.Type(LoginField::PasswordReg, "pw");
             t.Type(LoginField::PasswordRegConf, "pw");
             t.flow->reg();
         },
         importHint, "Error...\nCode: 22S003", LoginButton::Register, true},
        {"207",
         [](LoginTest& t) {
             t.Type(LoginField::EmailReg, Email);
             t.Type(LoginField::PasswordReg, "pw");
             t.Type(LoginField::PasswordRegConf, "pw");
             t.Type(LoginField::Code, "123456");
             t.flow->verify();
         },
         importHint, "Error...\nCode: 22S004", LoginButton::Verify, true},
        {"200",
         [](LoginTest& t) {
             t.Type(LoginField::Key, KnownKey);
             t.flow->importPK();
         },
         importHint, "Error...\nCode: 22S001", std::nullopt, true},
    };
    struct Failure {
        std::string name;
        Mode mode;
    };
    const std::vector<Failure> failures = {
        {"server down", Mode::Answer}, {"HTTP 500", Mode::Status500}, {"timeout", Mode::Hang}};
    int fresh = 0;
    for (const Failure& f : failures) {
        for (const Case& c : cases) {
            const bool down = f.name == "server down";
            if (down && !c.firstInFlow) {
                continue;
            }
            SCOPED_TRACE(f.name + ", request " + c.get + ", " + c.message);
            // A fresh device each time: a wallet made by one case would change the next one's path.
            OnDevice("device" + std::to_string(++fresh));
            StubGameServer stub;
            stub.On("35", "0.0.1;0");
            stub.On("500", "1");
            stub.On("200", "0");
            stub.On(c.get, f.mode);
            // Only the hanging request needs a short limit; the others answer at once.
            UseGameServer(down ? StubGameServer::ClosedPortUrl() : stub.BaseUrl(),
                          f.mode == Mode::Hang ? 1.0 : 20);
            c.act(*this);
            if (c.button) {
                EXPECT_FALSE(Usable(*c.button));
            }
            ASSERT_TRUE(StepUntil([&] { return Hint(c.hint) == c.message; })) << Hint(c.hint);
            if (c.button) {
                EXPECT_TRUE(StepUntil([&] { return Usable(*c.button); }));
            }
            EXPECT_EQ(gameScreens, 0);
        }
    }
}

// A balance read that fails is tried again; if it keeps failing the player is told, the last known balances
// stay and the game screen does not open. The next try (the Play button) starts over.
TEST_F(LoginTest, AFailedBalanceReadKeepsTheLastBalancesSaysSoAndRetries) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "server down" : "HTTP 500");
        StubGameServer stub;
        stub.On("297", StubGameServer::Mode::Status500);
        UseGameServer(closed ? StubGameServer::ClosedPortUrl() : stub.BaseUrl(), 0.5);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 9);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 4);
        log.Clear();
        ForgetHints();
        flow->checkWallet();
        ASSERT_TRUE(WaitFor(LoginHint::Login, "Your token balance could not be read.\nPlease try again!"));
        EXPECT_EQ(log.Count(LogLevel::Debug, "Start---------------------7"), 3u);
        EXPECT_EQ(PrefInt("zorvekZVQ"), 9);
        EXPECT_EQ(PrefInt("zorvekRUXO"), 4);
        EXPECT_EQ(gameScreens, 0);
    }
    // The server answers again: the next try opens the game with the balances it reads.
    StubGameServer stub;
    stub.On("297", "150;0");
    UseGameServer(stub.BaseUrl());
    flow->checkWallet();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 150);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
}

// The built brisko-localnet program, started as `make play` starts it, serves a whole first login.
class LocalnetProgram {
public:
    explicit LocalnetProgram(const std::filesystem::path& dataDir) : _dataDir(dataDir) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string data = dataDir.string();
            execl(BRISKO_LOCALNET_BINARY, BRISKO_LOCALNET_BINARY, "serve", "--game-port", "0", "--api-port",
                  "0", "--node-port", "0", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        _out = fds[0];
        fcntl(_out, F_SETFL, O_NONBLOCK);
        std::string banner;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::smatch match;
        while (std::chrono::steady_clock::now() < deadline &&
               !std::regex_search(banner, match,
                                  std::regex(R"(game server: (http://127\.0\.0\.1:\d+/connect/))"))) {
            char buffer[512];
            ssize_t n = read(_out, buffer, sizeof buffer);
            if (n > 0) {
                banner.append(buffer, static_cast<size_t>(n));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!match.empty()) {
            gameUrl = match[1].str();
        }
    }
    ~LocalnetProgram() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
        if (_out >= 0) {
            close(_out);
        }
    }

    // The last code mailed to the address, read with the program's outbox command.
    std::string Code(const std::string& email) const {
        const std::string command =
            std::string(BRISKO_LOCALNET_BINARY) + " outbox " + email + " --data-dir " + _dataDir.string();
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
                out += buffer;
            }
            pclose(pipe);
        }
        std::string code;
        std::regex sixDigits(R"(\b(\d{6})\b)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), sixDigits); it != std::sregex_iterator();
             ++it) {
            code = (*it)[1].str();
        }
        return code;
    }

    std::string gameUrl;

private:
    std::filesystem::path _dataDir;
    pid_t _pid = -1;
    int _out = -1;
};

TEST_F(LoginTest, TheBuiltLocalnetProgramServesAFirstLogin) {
    LocalnetProgram program(dir.Path() / "program");
    ASSERT_FALSE(program.gameUrl.empty()) << "brisko-localnet did not start";
    UseGameServer(program.gameUrl);

    flow->openRegistration();
    Type(LoginField::EmailReg, Email);
    Type(LoginField::PasswordReg, Password);
    Type(LoginField::PasswordRegConf, Password);
    flow->reg();
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Verify); }));
    const std::string code = program.Code(Email);
    ASSERT_EQ(code.size(), 6u);
    Type(LoginField::Code, code);
    flow->verify();
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Login); }));
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
    flow->getPlayerCoins();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 0);
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(StoredKey(Email)));
    // A fresh client lets go of the kept-alive connections, so the program stops at once.
    runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
}

// The login stays until the player logs out: the next start logs in by itself, behind the round check.
TEST_F(LoginTest, AKeptLoginLogsInByItselfAtTheNextStartUntilThePlayerLogsOut) {
    EnterTheGameOnce();
    ASSERT_TRUE(server->Admin().SetRound(4).ok);
    OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, 4);

    RestartGame();
    log.Clear();
    ASSERT_TRUE(flow->StartKeptLogin());
    EXPECT_TRUE(Visible(LoginPanel::Login));
    EXPECT_EQ(Hint(LoginHint::Login), LoginFlow::KeptLoginText);
    EXPECT_FALSE(Usable(LoginButton::Login));
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "0.0.1---4")) << "the round check ran";
    EXPECT_FALSE(OnlineSession::Offline());

    // Sealed on disk and never logged.
    const std::string bytes = StoreBytes();
    EXPECT_NE(bytes.find(Email), std::string::npos) << "the e-mail is not secret";
    EXPECT_EQ(bytes.find(Password), std::string::npos);
    EXPECT_FALSE(log.ContainsText(Password));

    // A new round found by the kept login resets the game as a typed login's does.
    ASSERT_TRUE(server->Admin().SetRound(5).ok);
    RestartGame();
    MakeProgress();
    ASSERT_TRUE(flow->StartKeptLogin());
    ASSERT_TRUE(WaitFor(LoginHint::Login, "A new round is starting, please restart the app"));
    EXPECT_EQ(PrefInt("RoundVersion"), 5);
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(gameScreens, 0);
    EXPECT_TRUE(OnlineSession::HasKeptLogin()) << "the restart it asks for logs in by itself";

    OnlineSession::LogOut();
    EXPECT_TRUE(Visible(LoginPanel::Login));
    EXPECT_EQ(Hint(LoginHint::Login), LoginFlow::LoggedOutText);
    EXPECT_TRUE(Usable(LoginButton::Login));
    EXPECT_EQ(Pref("wallet"), "<absent>");
    EXPECT_EQ(PrefInt("keptLogin"), std::nullopt);
    EXPECT_EQ(Pref("Email"), Email) << "the form still offers the e-mail";
    EXPECT_EQ(StoredKey(Email).size(), 64u) << "the wallet stays on the device";
    RestartGame();
    EXPECT_FALSE(flow->StartKeptLogin());
    EXPECT_FALSE(Visible(LoginPanel::Login));
    EXPECT_EQ(FieldText(LoginField::Email), Email);

    // A typed login that fails is not kept.
    LogIn(Email, "wrong");
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Wrong Password or Email address!"));
    EXPECT_FALSE(OnlineSession::HasKeptLogin());
}

// A kept password the store cannot open (the device key is gone) is not sent: the refusal of an empty one
// would forget a login that is still right.
TEST_F(LoginTest, AKeptLoginWhosePasswordCannotBeOpenedIsNotSent) {
    EnterTheGameOnce();
    Store().Flush();
    flow.reset();
    runtime.reset();
    std::filesystem::remove(dir.Path() / device / "device.key");
    Restart();
    Build();
    ASSERT_TRUE(Store().SecretsUnreadable());
    EXPECT_FALSE(OnlineSession::HasKeptLogin());
    EXPECT_FALSE(flow->StartKeptLogin());
    EXPECT_EQ(gameScreens, 0);
}

// A kept login the server no longer accepts is forgotten, and the form says why.
TEST_F(LoginTest, AKeptLoginTheServerRefusesIsForgottenAndTheFormSaysSo) {
    EnterTheGameOnce();
    // The password was changed elsewhere; then the account is gone.
    for (const char* email : {Email, "gone@example.com"}) {
        SCOPED_TRACE(email);
        OnlinePrefs::SetText(OnlinePrefs::Email, email);
        OnlinePrefs::SetText(OnlinePrefs::Password, "an older password");
        OnlineSession::KeepLogin();
        RestartGame();
        ForgetHints();
        ASSERT_TRUE(flow->StartKeptLogin());
        ASSERT_TRUE(WaitFor(LoginHint::Login, "Wrong Password or Email address!"));
        EXPECT_TRUE(Visible(LoginPanel::Login));
        EXPECT_TRUE(Usable(LoginButton::Login));
        EXPECT_FALSE(OnlineSession::HasKeptLogin());
        EXPECT_EQ(Pref("wallet"), "<absent>");
        EXPECT_EQ(gameScreens, 0);
        RestartGame();
        EXPECT_FALSE(flow->StartKeptLogin());
    }
}

// With the server away at start the local progress plays; the login completes in the background once it is
// back, with its round check, and a score saved meanwhile is sent then, once.
TEST_F(LoginTest, WithTheServerAwayAtStartTheGamePlaysOfflineAndLogsInWhenItIsBack) {
    EnterTheGameOnce();
    StopTheServer();
    RestartGame();
    MakeProgress();
    int loginWanted = 0;
    Engine::Subscription wanted = OnlineSession::OnLoginWanted().Subscribe([&] { ++loginWanted; });
    std::vector<bool> offlineChanges;
    Engine::Subscription changes =
        OnlineSession::OnOfflineChanged().Subscribe([&](bool offline) { offlineChanges.push_back(offline); });
    ASSERT_TRUE(flow->StartKeptLogin());
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_TRUE(OnlineSession::Offline());
    EXPECT_TRUE(flow->Reconnecting());
    EXPECT_TRUE(OnlineSession::HasKeptLogin());
    // Tries go on while the server is away, further and further apart.
    StepFor(10);
    EXPECT_TRUE(OnlineSession::Offline());
    OnlineSession::QueueScore();

    // The round moved on while the server was away.
    StartTheServer();
    ASSERT_TRUE(server->Admin().SetRound(7).ok);
    ASSERT_TRUE(StepUntil([&] { return !flow->Reconnecting(); }, std::chrono::seconds(90)));
    EXPECT_EQ(PrefInt("RoundVersion"), 7);
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(Hint(LoginHint::Login), "A new round is starting, please restart the app");
    EXPECT_EQ(loginWanted, 1) << "the main menu shows the round's message";
    EXPECT_FALSE(OnlineSession::Offline());
    EXPECT_EQ(offlineChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(gameScreens, 1);

    // The next start: the server away again, then back with the same round: the login completes in place.
    StopTheServer();
    RestartGame();
    ASSERT_TRUE(flow->StartKeptLogin());
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1 && OnlineSession::Offline(); }));
    StartTheServer();
    ASSERT_TRUE(server->Admin().SetRound(7).ok);
    ASSERT_TRUE(server->Admin().Mint(AddressOf(KnownKey), "ZVQ-2U7V", "33").ok);
    ASSERT_TRUE(StepUntil([&] { return !OnlineSession::Offline(); }, std::chrono::seconds(90)));
    EXPECT_FALSE(flow->Reconnecting());
    EXPECT_EQ(gameScreens, 1) << "the game screen shows already";
    EXPECT_EQ(PrefInt("zorvekZVQ"), 33);
    // The queued score goes up once.
    ASSERT_TRUE(StepUntil([&] { return !OnlineSession::ScoreQueued(); }));
}

// Maintenance is a server away for the game: the kept login plays offline until it is over.
TEST_F(LoginTest, DuringMaintenanceAKeptLoginPlaysOfflineUntilItIsOver) {
    EnterTheGameOnce();
    ASSERT_TRUE(server->Admin().SetMaintenance(true).ok);
    RestartGame();
    ASSERT_TRUE(flow->StartKeptLogin());
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_TRUE(OnlineSession::Offline());
    StepFor(5);
    EXPECT_TRUE(OnlineSession::Offline());
    ASSERT_TRUE(server->Admin().SetMaintenance(false).ok);
    ASSERT_TRUE(StepUntil([&] { return !OnlineSession::Offline(); }, std::chrono::seconds(90)));
    EXPECT_EQ(gameScreens, 1);
    EXPECT_FALSE(flow->Reconnecting());
}

// A typed login that finds the server away offers to play offline; the login then goes on in the background.
TEST_F(LoginTest, ATypedLoginWithTheServerAwayOffersToPlayOffline) {
    CreateBoundAccount();
    KeepWallet(Email, KnownKey);
    StopTheServer();
    flow->playOffline();
    EXPECT_EQ(gameScreens, 0) << "nothing is offered before a login found the server away";
    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Error...\nCode: 22S000"));
    ASSERT_TRUE(StepUntil([&] { return flow->OfflineOffered(); }));
    EXPECT_TRUE(Usable(LoginButton::Login));
    flow->playOffline();
    EXPECT_EQ(gameScreens, 1);
    EXPECT_TRUE(OnlineSession::Offline());
    EXPECT_FALSE(flow->OfflineOffered());
    EXPECT_FALSE(OnlineSession::HasKeptLogin()) << "kept once the server accepts it";
    StartTheServer();
    ASSERT_TRUE(StepUntil([&] { return !OnlineSession::Offline(); }, std::chrono::seconds(90)));
    EXPECT_TRUE(OnlineSession::HasKeptLogin());
    EXPECT_EQ(gameScreens, 1);
}

// "Show my wallet key": the kept login's password is checked here, any other through the game server.
TEST_F(LoginTest, TheWalletKeyShowsOnlyForTheAccountsPassword) {
    EnterTheGameOnce();
    const auto reveal = [&](const std::string& password) {
        std::optional<Game::Logic::Online::WalletKeyReveal> result;
        auto co = [&]() -> Engine::Routine<> {
            Engine::Routine<Game::Logic::Online::WalletKeyReveal> check =
                OnlineSession::RevealWalletKeyCo(password);
            result = co_await check;
        };
        Engine::RoutineHandle handle = runtime->Routines().Start(co());
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or(Game::Logic::Online::WalletKeyReveal{"no result", {}, {}});
    };
    struct Case {
        const char* name;
        bool kept;
        bool serverUp;
        std::string password;
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {"kept, right", true, true, Password, ""},
        {"kept, wrong", true, true, "secret word 2", OnlineSession::WrongPasswordText},
        {"kept, empty", true, true, "", OnlineSession::WrongPasswordText},
        {"kept, server away", true, false, Password, ""},
        {"logged out, right", false, true, Password, ""},
        {"logged out, wrong", false, true, "secret word", OnlineSession::WrongPasswordText},
        {"logged out, server away", false, false, Password, OnlineSession::UncheckedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kept) {
            OnlinePrefs::SetText(OnlinePrefs::Password, Password);
            OnlineSession::KeepLogin();
        } else {
            OnlineSession::ForgetLogin();
        }
        if (!c.serverUp) {
            StopTheServer();
        }
        const Game::Logic::Online::WalletKeyReveal shown = reveal(c.password);
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(std::string(Game::Logic::Online::AsText(shown.key)), c.message.empty() ? KnownKey : "");
        EXPECT_EQ(shown.address, c.message.empty() ? AddressOf(KnownKey) : "");
        if (!c.serverUp) {
            StartTheServer();
        }
    }
    EXPECT_FALSE(log.ContainsText(KnownKey));
    EXPECT_FALSE(log.ContainsText(Password));

    // Another account on this device has no key of its own here; nobody logged in has none at all.
    OnlinePrefs::SetText(OnlinePrefs::Email, "other@example.com");
    EXPECT_EQ(reveal(Password).message, OnlineSession::NoWalletText);
    OnlinePrefs::SetText(OnlinePrefs::Email, "");
    EXPECT_EQ(reveal(Password).message, OnlineSession::NoAccountText);
}

}  // namespace
}  // namespace Brisko::Testing
