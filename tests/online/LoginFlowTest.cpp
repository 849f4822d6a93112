#include "online/LoginFlow.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/InvestmentItemData.h"
#include "economy/LevelsOrderConfig.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"
#include "engine/net/HttpClient.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineTest.h"
#include "online/StubGameServer.h"
#include "zorveksdk/core/Wallet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Online::LoginButton;
using Game::Logic::Online::LoginField;
using Game::Logic::Online::LoginFlow;
using Game::Logic::Online::LoginHint;
using Game::Logic::Online::LoginPanel;
using Game::Logic::Online::OnlinePrefs;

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
    // Without the main scene there are no levels: a fresh record is the one of an empty level list.
    bool ProgressWasReset() {
        auto data = Game::Logic::Storage::DataStorage::Get<Game::Logic::PassiveEarning::PassiveEarningData>();
        const Game::Logic::Levels::LevelsOrderConfig noLevels;
        return Game::Logic::Storage::DataStorage::Get<Game::Logic::Levels::ProgressionData>()
                       ->RoomsLevelRaised() ==
                   Game::Logic::Levels::ProgressionData::NewSave(noLevels)->RoomsLevelRaised() &&
               _investment->currentLevel == Game::Logic::PassiveEarning::InvestmentItemData::NoneLevel &&
               data->IsDirty();
    }
    std::shared_ptr<Game::Logic::PassiveEarning::InvestmentItemData> _investment;

    std::unique_ptr<LoginFlow> flow;
    int gameScreens = 0;
    // Every hint change, in order.
    std::vector<std::pair<LoginHint, std::string>> shown;
    std::vector<LoginField> emptied;
};

TEST_F(LoginTest, StartHidesTheFormsStoresTheShopKeyPartsAndPrefillsTheEmail) {
    EXPECT_FALSE(Visible(LoginPanel::Login));
    EXPECT_FALSE(Visible(LoginPanel::Import));
    EXPECT_TRUE(Usable(LoginButton::Login));
    EXPECT_EQ(Pref("pkw1"), settings.Shop().pkw1);
    EXPECT_EQ(Pref("pkw2"), settings.Shop().pkw2);
    EXPECT_EQ(FieldText(LoginField::Email), "");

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
    ASSERT_TRUE(StepUntil([&] { return Visible(LoginPanel::Address); }));
    EXPECT_FALSE(Visible(LoginPanel::Login));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "0.0.1---0"));

    const std::string key = Pref("zrvWalletPK");
    const std::string address = Pref("zrvWallet");
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("abcdef0123456789"), std::string::npos);
    EXPECT_EQ(address, AddressOf(key));
    EXPECT_EQ(Pref("zrvWalletC"), address);
    EXPECT_EQ(PrefInt("freeGames"), 5);
    EXPECT_EQ(flow->AddressText(), "Address:\n" + address);
    EXPECT_EQ(flow->KeyText(), "Private Key:\n" + key);
    EXPECT_EQ(Hint(LoginHint::Wallet),
              "Your wallet has been created.\nPlease secure your private key and import them "
              "into the Zorvek Wallet if you want!");
    EXPECT_EQ(PostGame("conAH.php", {{"get", "200"}, {"username", Email}, {"password", Password}}), address);
    EXPECT_EQ(gameScreens, 0) << "nothing but the address panel's controls opens the game after a creation";
    flow->closeAddressPanel();
    EXPECT_EQ(flow->Panel(), LoginPanel::None);

    // The secrets never reach the disk in the clear.
    Store().Flush();
    std::ifstream file(dir.Path() / device / "prefs.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(dir.Path() / device / "prefs.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(address), std::string::npos) << "the address is not secret";
    EXPECT_EQ(bytes.find(key), std::string::npos);
    EXPECT_EQ(bytes.find(Password), std::string::npos);
    EXPECT_EQ(bytes.find(settings.Shop().pkw1), std::string::npos);
    EXPECT_EQ(bytes.find(settings.Shop().pkw2), std::string::npos);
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
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
    Type(LoginField::Key, key);
    flow->importPK();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    EXPECT_EQ(Pref("zrvWalletPK"), key);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 120);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 5);
}

TEST_F(LoginTest, ALaterLoginWithAStoredWalletReadsTheBalancesAfterTwoSeconds) {
    CreateBoundAccount();
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
    ASSERT_TRUE(server->Admin().Mint(AddressOf(KnownKey), "ZVQ-2U7V", "42").ok);
    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(LoginHint::Login, "Just a moment..."));
    const double shownAt = Engine::Time::Now();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_GE(Engine::Time::Now() - shownAt, 2.0 - 1e-9);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 42);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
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
        EXPECT_EQ(Pref("zrvWalletPK"), "<absent>") << r.name;
        EXPECT_EQ(Pref("zrvWallet"), "<absent>") << r.name;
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
    EXPECT_EQ(Pref("zrvWalletPK"), KnownKey);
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
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
    EXPECT_FALSE(log.ContainsText("abandon"));

    Type(LoginField::Key, phrase);
    flow->importPK();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    const std::string key = Pref("zrvWalletPK");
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
    EXPECT_TRUE(statistics->IsDirty());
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
        ForgetHints();
        // As after leaving the screen and coming back.
        flow->Stop();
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
    const std::vector<Case> cases = {
        {"42;1999", 42, 1}, {"42;", 42, 0},    {";7000", 0, 7},
        {"99", 0, 0},       {"nothing", 0, 0}, {"4x;1000", 0, 0},
    };
    for (const Case& c : cases) {
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, -1);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, -1);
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
    EXPECT_EQ(Pref("zrvWallet"), settings.TestAccount().address);
    EXPECT_EQ(Pref("zrvWalletPK"), settings.TestAccount().privateKey);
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
    for (const Case& c : cases) {
        OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, "zrv1stored");
        OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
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
        // Registering forgets the stored wallet even when a check fails.
        EXPECT_EQ(Pref("zrvWallet"), "") << c.name;
        EXPECT_EQ(Pref("zrvWalletPK"), "") << c.name;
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
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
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
        {"200", logIn, loginHint, "Error...\nCode: 22S001", std::nullopt, false},
        {"201", logIn, loginHint, "Error...\nCode: 22S002", std::nullopt, false},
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
    for (const Failure& f : failures) {
        for (const Case& c : cases) {
            const bool down = f.name == "server down";
            if (down && !c.firstInFlow) {
                continue;
            }
            SCOPED_TRACE(f.name + ", request " + c.get + ", " + c.message);
            RestartGame();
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
                EXPECT_TRUE(Usable(*c.button));
            }
            EXPECT_EQ(gameScreens, 0);
        }
    }
}

TEST_F(LoginTest, AFailedBalanceReadStoresZeroAndDoesNotOpenTheGame) {
    for (bool closed : {true, false}) {
        StubGameServer stub;
        stub.On("297", StubGameServer::Mode::Status500);
        UseGameServer(closed ? StubGameServer::ClosedPortUrl() : stub.BaseUrl(), 0.5);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 9);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 9);
        log.Clear();
        flow->checkWallet();
        ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Debug, "Start---------------------7"); }));
        EXPECT_EQ(PrefInt("zorvekZVQ"), 0);
        EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
        StepFor(0.5);
        EXPECT_EQ(gameScreens, 0);
    }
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
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(Pref("zrvWalletPK")));
    // A fresh client lets go of the kept-alive connections, so the program stops at once.
    runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
}

}  // namespace
}  // namespace Brisko::Testing
