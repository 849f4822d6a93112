/*
 * Drives the login screen as a player would, by typing into fields and pressing buttons, and
 * checks the hints, the visible panels, the stored preferences and whether the game opens. The
 * fixture builds the screen on a stepped runtime, so a request's reply shows up in later frames
 * and the tests step until the awaited text or panel appears. Requests go to the fixture's server,
 * to a stub whose answers are set by request number, or to the localnet program run as a child
 * process. The preferences outlive a restart of the game, while the screen and its counters are
 * built anew.
 */
#include "online/Login.h"

#include "content/LoginPrefab.h"
#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/InvestmentItemData.h"
#include "economy/LevelsOrderConfig.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineTest.h"
#include "online/StubGameServer.h"
#include "zorveksdk/core/Wallet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Online::Login;
using Game::Logic::Online::LoginViews;
using Game::Logic::Online::OnlinePrefs;

constexpr const char* Email = "player@example.com";
constexpr const char* Password = "secret word 1";
// A key and its address for players whose server already knows their address.
constexpr const char* KnownKey = "8f1c0b1e2d3a4c5b6a79808172635445362718091a2b3c4d5e6f708192a3b4c5";
// As long and as well formed as KnownKey, so its refusal must come from comparing addresses and
// not from a format check.
constexpr const char* OtherKey = "0000000000000000000000000000000000000000000000000000000000000001";

// Expected addresses are derived from the key through the SDK, so a test that compares against
// them also checks that key and address belong together.
std::string AddressOf(const std::string& key) {
    return zorveksdk::core::Wallet(key).GetAccount().Address().Bech32();
}

// Fixture around one login screen. Build replaces the screen, so login, and whatever was reached
// through V(), must be fetched again after RestartGame or OnDevice.
class LoginTest : public OnlineTest {
public:
    LoginTest() { Build(); }

    // The login screen in a canvas, as the main menu's start shows it.
    void Build() {
        Engine::RectTransform* canvas = Engine::UI::CreateRect("Canvas", nullptr);
        canvas->GetGameObject()->AddComponent<Engine::Canvas>();
        // A plain pointer into the built scene. The scene owns the component, and the next Build
        // points this at the new one.
        login = Content::LoginPrefab::Build(canvas)->GetComponentInChildren<Login>();
        login->SetClipboard(&clipboard);
        // The new screen gets its own listener, so the count starts again at zero and means
        // openings since the last Build.
        gameScreens = 0;
        login->OnShowGameScreen.Add([this] { ++gameScreens; });
        // One frame runs before the test goes on, because tests read the start state, such as
        // hidden panels and the prefilled e-mail, right after Build.
        runtime->Step(FrameSeconds);
    }
    // Stored preferences survive this, which is how the tests check what one start leaves for the
    // next.
    void RestartGame() {
        Restart();
        Build();
    }
    // Changes to the storage of another device and builds the screen there. Nothing stored on the
    // previous device is visible: after a wallet was created, the tablet still reads its key as
    // absent.
    void OnDevice(const std::string& name) {
        UseDevice(name);
        Build();
    }

    const LoginViews& V() const { return login->Views(); }
    static void Type(const Engine::Ref<Engine::UI::InputField>& field, const std::string& text) {
        field->SetText(text);
    }
    static std::string Hint(const Engine::Ref<Engine::UI::Text>& text) { return text->GetText(); }
    static bool Visible(const Engine::Ref<Engine::GameObject>& panel) { return panel->ActiveSelf(); }
    // Steps frames until the text equals the expected one exactly. On a timeout it records a
    // failure with the text actually shown and returns false, so callers wrap it in ASSERT_TRUE to
    // stop the test. A hint left over from an earlier attempt would satisfy it, hence the tests
    // that clear the text first.
    bool WaitFor(const Engine::Ref<Engine::UI::Text>& text, const std::string& expected) {
        bool shown = StepUntil([&] { return Hint(text) == expected; });
        EXPECT_TRUE(shown) << "expected \"" << expected << "\", shows \"" << Hint(text) << "\"";
        return shown;
    }

    // Starts a login but does not wait for it. The caller has to step the runtime until the
    // expected hint or panel shows.
    void LogIn(const std::string& email, const std::string& password) {
        login->openLogin();
        Type(V().ifEmail, email);
        Type(V().ifPass, password);
        V().btnLogin->Press();
    }
    // An account whose server already has the address of KnownKey bound.
    void CreateBoundAccount() {
        CreateAccount(Email, Password, "other-device");
        // Request 201 binds an address to the account and "1" confirms it. ASSERT macros need a
        // function that returns void, so this helper returns nothing.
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
        // Level 3 is simply different from NoneLevel, so a reset becomes visible in this object.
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
        // True when three things hold together: the rooms level equals that of a new save, the
        // investment is back at NoneLevel, and the data is marked as changed so that the reset
        // gets saved.
        return Game::Logic::Storage::DataStorage::Get<Game::Logic::Levels::ProgressionData>()
                       ->RoomsLevelRaised() ==
                   Game::Logic::Levels::ProgressionData::NewSave(noLevels)->RoomsLevelRaised() &&
               _investment->currentLevel == Game::Logic::PassiveEarning::InvestmentItemData::NoneLevel &&
               data->IsDirty();
    }
    // The same object that MakeProgress added to the investments, kept to see the reset change it.
    // It is null until then, so MakeProgress must run before ProgressWasReset.
    std::shared_ptr<Game::Logic::PassiveEarning::InvestmentItemData> _investment;

    Login* login = nullptr;
    // How often the screen asked for the game since the last Build. Tests wait for it to reach 1,
    // or expect 0 where the game must stay closed.
    int gameScreens = 0;
};

TEST_F(LoginTest, StartHidesTheFormsStoresTheShopKeyPartsAndPrefillsTheEmail) {
    EXPECT_FALSE(Visible(V().pLogin));
    EXPECT_FALSE(Visible(V().pImport));
    EXPECT_TRUE(V().btnLogin->Interactable());
    EXPECT_EQ(Pref("pkw1"), settings.Shop().pkw1);
    EXPECT_EQ(Pref("pkw2"), settings.Shop().pkw2);
    EXPECT_EQ(V().ifEmail->GetText(), "");

    OnlinePrefs::SetText(OnlinePrefs::Email, Email);
    RestartGame();
    EXPECT_EQ(V().ifEmail->GetText(), Email);

    // While "cfg" reads "1" the e-mail is not prefilled, once.
    OnlinePrefs::SetText(OnlinePrefs::Cfg, "1");
    RestartGame();
    EXPECT_EQ(V().ifEmail->GetText(), "");
    // The start that skipped the prefill wrote "0" back, and that is why the next restart below
    // shows the e-mail again.
    EXPECT_EQ(Pref("cfg"), "0");
    RestartGame();
    EXPECT_EQ(V().ifEmail->GetText(), Email);
}

// Walks one account through its whole life: registration, a wrong and a right code, the first
// login that creates and binds a wallet, the balances, and an import on a second device. Each
// stage uses what the previous one stored, so their order cannot change.
TEST_F(LoginTest, NewPlayerRegistersVerifiesLogsInGetsABoundWalletAndEntersTheGame) {
    login->openRegistration();
    ASSERT_TRUE(Visible(V().pReg));
    Type(V().ifEmailReg, Email);
    Type(V().ifPassReg, Password);
    Type(V().ifPassRegConf, Password);
    V().bReg->Press();
    // Checked with no frame in between: the button locks during the press itself, so a second
    // press cannot start a second registration.
    EXPECT_FALSE(V().bReg->Interactable());
    ASSERT_TRUE(
        WaitFor(V().txtLogHint1,
                "You have received a verification code via mail (check also your spam folder)\nPlease enter "
                "it and confirm your input"));
    EXPECT_FALSE(Visible(V().pReg));
    EXPECT_TRUE(Visible(V().pVerify));

    // The device identifier went with the registration: it is logged.
    const std::string code = LastCode(Email);
    ASSERT_EQ(code.size(), 6u);
    // A wrong code that is certain to differ from the mailed one: "000000", or "111111" in the
    // case that the mailed code is "000000".
    Type(V().ifVeri, code == "000000" ? "111111" : "000000");
    V().bVerify->Press();
    ASSERT_TRUE(WaitFor(V().txtLogHint1, "Wrong code\nTry it again!"));
    EXPECT_EQ(V().ifVeri->GetText(), "");
    EXPECT_TRUE(V().bVerify->Interactable());

    // The mailed code is still good after the failed attempt, so the player need not register
    // again.
    Type(V().ifVeri, code);
    V().bVerify->Press();
    ASSERT_TRUE(WaitFor(V().txtLogHint1, "Your account has been created, you can log in now!"));
    EXPECT_EQ(Pref("Email"), Email);
    EXPECT_EQ(Pref("wallet"), Password);
    // Password and code must not stay behind in the hidden forms once the account exists.
    for (auto field : {V().ifEmailReg, V().ifPassReg, V().ifPassRegConf, V().ifVeri}) {
        EXPECT_EQ(field->GetText(), "");
    }
    // The hint can appear before the panels change, so this steps on instead of checking at once.
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pLogin); }));
    EXPECT_FALSE(Visible(V().pVerify));

    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pAddress); }));
    EXPECT_FALSE(Visible(V().pLogin));
    // The debug line joins the two parts of the version reply with "---". A reply of 0.0.1;0 is
    // therefore logged as 0.0.1---0.
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "0.0.1---0"));

    const std::string key = Pref("zrvWalletPK");
    const std::string address = Pref("zrvWallet");
    ASSERT_EQ(key.size(), 64u);
    // A generated key is written in lower case, unlike an imported one, which keeps the letter
    // case the player typed.
    EXPECT_EQ(key.find_first_not_of("abcdef0123456789"), std::string::npos);
    EXPECT_EQ(address, AddressOf(key));
    EXPECT_EQ(Pref("zrvWalletC"), address);
    EXPECT_EQ(PrefInt("freeGames"), 5);
    EXPECT_EQ(Hint(V().txtAddress), "Address:\n" + address);
    EXPECT_EQ(Hint(V().txtPK), "Private Key:\n" + key);
    EXPECT_EQ(Hint(V().txtLogHint1),
              "Your wallet has been created.\nPlease secure your private key and import them "
              "into the Zorvek Wallet if you want!");
    // Asks the server directly with request 200. The preferences alone would not show that the
    // address was bound to the account.
    EXPECT_EQ(PostGame("conAH.php", {{"get", "200"}, {"username", Email}, {"password", Password}}), address);
    EXPECT_EQ(gameScreens, 0) << "nothing but the address panel's controls opens the game after a creation";

    // The secrets never reach the disk in the clear.
    Store().Flush();
    // Both the database and its write-ahead log are searched, because recent writes can still sit
    // in the log and not yet in the main file.
    std::ifstream file(dir.Path() / device / "prefs.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(dir.Path() / device / "prefs.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    // Also the control for the searches below. If the files were missing or empty, those would
    // pass without proving anything, but this one would fail.
    EXPECT_NE(bytes.find(address), std::string::npos) << "the address is not secret";
    EXPECT_EQ(bytes.find(key), std::string::npos);
    EXPECT_EQ(bytes.find(Password), std::string::npos);
    EXPECT_EQ(bytes.find(settings.Shop().pkw1), std::string::npos);
    EXPECT_EQ(bytes.find(settings.Shop().pkw2), std::string::npos);
    EXPECT_FALSE(log.ContainsText(key));
    EXPECT_FALSE(log.ContainsText(Password));

    ASSERT_TRUE(server->Admin().Mint(address, "ZVQ-2U7V", "120").ok);
    ASSERT_TRUE(server->Admin().Mint(address, "RUXO-3EX7", "5").ok);
    // The tokens are minted before this call, since it reads the balances once and then opens the
    // game with them.
    login->checkWallet();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 120);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 5);
    // The gems shown in the game are the ZVQ balance just read, 120 here.
    EXPECT_EQ(Game::Logic::Currencies::Wallet::Gems(), Engine::Decimal(120));

    // The same player on a second device: the server knows the address, so only its key is accepted.
    OnDevice("tablet");
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pImport); }));
    Type(V().ifPK, std::string(OtherKey));
    login->importPK();
    ASSERT_TRUE(
        WaitFor(V().txtLogHintImport,
                "Your imported address does not match your registered address!\nTry again or contact us!"));
    // "<absent>" stands for a preference that was not written, as opposed to one stored as an
    // empty text. A refused import leaves no trace.
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
    Type(V().ifPK, key);
    login->importPK();
    // OnDevice set the count back to zero, so this waits for an opening on the tablet and not for
    // the earlier one.
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    EXPECT_EQ(Pref("zrvWalletPK"), key);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 120);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 5);
}

TEST_F(LoginTest, ALaterLoginWithAStoredWalletReadsTheBalancesAfterTwoSeconds) {
    CreateBoundAccount();
    // Address and key are stored beforehand and match what the server has bound, so the login
    // neither creates a wallet nor asks for an import.
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
    ASSERT_TRUE(server->Admin().Mint(AddressOf(KnownKey), "ZVQ-2U7V", "42").ok);
    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(V().txtLogHint, "Just a moment..."));
    const double shownAt = Engine::Time::Now();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    // The tolerance absorbs the rounding that adds up when engine time is summed from many small
    // frame steps.
    EXPECT_GE(Engine::Time::Now() - shownAt, 2.0 - 1e-9);
    EXPECT_EQ(PrefInt("zorvekZVQ"), 42);
    // No RUXO was minted, and the read stores that as 0.
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
}

TEST_F(LoginTest, LoginRepliesAndInputChecks) {
    CreateAccount(Email, Password, "d1");
    struct Case {
        std::string email;
        std::string password;
        std::string hint;
    };
    // With both fields empty the input check answers. An e-mail without a password gets the same
    // hint as a wrong password, and so does an address that has no account.
    const std::vector<Case> cases = {
        {"", "", "Check your Inputs!"},
        {Email, "", "Wrong Password or Email address!"},
        {Email, "wrong", "Wrong Password or Email address!"},
        {"nobody@example.com", Password, "Wrong Password or Email address!"},
    };
    for (const Case& c : cases) {
        // Three cases in a row expect the same hint. Without clearing it, the wait would end on
        // the text of the case before.
        V().txtLogHint->SetText("");
        LogIn(c.email, c.password);
        ASSERT_TRUE(WaitFor(V().txtLogHint, c.hint)) << c.email << "/" << c.password;
        EXPECT_TRUE(V().btnLogin->Interactable());
    }
}

// The account is bound to an address but this device stores no wallet, so the login leads to the
// import panel. Refused keys must change nothing, while the accepted one replaces the wallet and
// resets the progress.
TEST_F(LoginTest, ASecondDeviceImportsTheKeyOfTheBoundAddress) {
    CreateBoundAccount();
    MakeProgress();
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(77);
    Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(500));

    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(V().txtLogHintImport,
                        "You have already used a Zorvek address!\nPlease import this wallet address!"));
    EXPECT_TRUE(Visible(V().pImport));
    EXPECT_FALSE(Visible(V().pLogin));

    struct Refused {
        std::string name;
        std::string key;
        std::string hint;
    };
    // The length decides which hint appears. Cutting the key to 63 characters gives the mismatch
    // hint, while "zz" plus the remaining 62 characters is 64 long again and gives the hint about
    // hexadecimal characters.
    const std::vector<Refused> refused = {
        {"the key of another address", OtherKey,
         "Your imported address does not match your registered address!\nTry again or contact us!"},
        {"a key of the wrong length", std::string(KnownKey).substr(0, 63),
         "Your imported address does not match your registered address!\nTry again or contact us!"},
        {"64 characters that are not hexadecimal", "zz" + std::string(KnownKey).substr(2),
         "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f)."},
    };
    for (const Refused& r : refused) {
        V().txtLogHintImport->SetText("");
        Type(V().ifPK, r.key);
        login->importPK();
        ASSERT_TRUE(WaitFor(V().txtLogHintImport, r.hint)) << r.name;
        // The field is emptied after a refusal, so a rejected key does not stay on the screen.
        EXPECT_EQ(V().ifPK->GetText(), "") << r.name;
        EXPECT_EQ(Pref("zrvWalletPK"), "<absent>") << r.name;
        EXPECT_EQ(Pref("zrvWallet"), "<absent>") << r.name;
    }
    EXPECT_FALSE(ProgressWasReset());

    // Letter case does not matter to the key.
    std::string upper = KnownKey;
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    Type(V().ifPK, upper);
    login->importPK();
    ASSERT_TRUE(WaitFor(V().txtLogHintImport, "Your Zorvek Wallet was imported... Just a moment!"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Wallet:  " + AddressOf(KnownKey)));
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(KnownKey));
    // The key is stored as typed, in upper case, yet gives the same address as its lower-case
    // form.
    EXPECT_EQ(Pref("zrvWalletPK"), upper);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    // Importing clears the rooms level, the investment, the 77 taps and the 500 tap coins set
    // above, so progress made before the import does not carry over.
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(statistics->TotalTaps(), 0u);
    EXPECT_EQ(Game::Logic::Currencies::Wallet::TapCoins(), Engine::Decimal());
    EXPECT_EQ(PrefInt("RoundVersion"), std::nullopt) << "the import leaves the stored round alone";
}

TEST_F(LoginTest, APlayerCanImportTheRecoveryPhraseOfTheBoundAddress) {
    // BIP-39's first English test mnemonic.
    const std::string phrase =
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    // The screen has to derive the same address from the phrase as this call does. Otherwise it
    // would not match the one bound on the server below.
    const zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(phrase, 0);
    const std::string address = wallet.GetAccount().Address().Bech32();
    CreateAccount(Email, Password, "other-device");
    ASSERT_EQ(PostGame("conAH.php",
                       {{"get", "201"}, {"username", Email}, {"password", Password}, {"zrvwA", address}}),
              "1");
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pImport); }));

    // Twelve words whose checksum is wrong.
    Type(V().ifPK,
         "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon");
    // The twelve words are all in the word list. The last one also carries the checksum, so
    // "abandon" in place of "about" breaks nothing but that.
    login->importPK();
    // Read without running a frame: the phrase is refused on the device, with no wait for a server
    // reply.
    EXPECT_EQ(Hint(V().txtLogHintImport), "This recovery phrase is not valid!\nPlease check its words.");
    EXPECT_EQ(V().ifPK->GetText(), "");
    EXPECT_EQ(Pref("zrvWalletPK"), "<absent>");
    // Looking for a single word is enough to show that no part of this phrase was logged.
    EXPECT_FALSE(log.ContainsText("abandon"));

    Type(V().ifPK, phrase);
    login->importPK();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), address);
    const std::string key = Pref("zrvWalletPK");
    // What is stored is the private key derived from the phrase, not the phrase itself.
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(AddressOf(key), address);
}

TEST_F(LoginTest, ANewRoundResetsTheGameAndEndsTheLoginUntilTheAppRestarts) {
    CreateAccount(Email, Password, "d1");
    ASSERT_TRUE(server->Admin().SetRound(3).ok);
    // The stored round 2 differs from the server's round 3, and this difference triggers the
    // reset.
    OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, 2);
    MakeProgress();
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(12);
    statistics->SetCurrentSessionTaps(4);
    Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(99));

    LogIn(Email, Password);
    ASSERT_TRUE(WaitFor(V().txtLogHint, "A new round is starting, please restart the app"));
    // The new round is stored during the reset. After the restart both sides read 3, so the next
    // login goes through instead of resetting again.
    EXPECT_EQ(PrefInt("RoundVersion"), 3);
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(statistics->TotalTaps(), 0u);
    EXPECT_EQ(statistics->CurrentSessionTaps(), 0);
    // The reset values must be marked as changed, or the old statistics would come back from
    // storage at the next start.
    EXPECT_TRUE(statistics->IsDirty());
    EXPECT_EQ(Game::Logic::Currencies::Wallet::TapCoins(), Engine::Decimal());
    // Gives the login time to carry on by mistake. The button must still be locked and no wallet
    // panel open afterwards.
    StepFor(3);
    EXPECT_FALSE(V().btnLogin->Interactable());
    EXPECT_FALSE(Visible(V().pAddress));

    // The next start with the same round logs in.
    RestartGame();
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pAddress); }));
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
    // Request 500 is the login check, which the other stub tests let pass with "1". The reply "7"
    // is not expected there, so a case that gets past the version check, such as 0.0.1;0, ends in
    // the general error hint.
    stub.On("500", "7");
    for (const Case& c : cases) {
        stub.On("35", c.reply);
        V().txtLogHint->SetText("");
        // As after a restart of the app.
        V().btnLogin->SetInteractable(true);
        LogIn(Email, Password);
        ASSERT_TRUE(WaitFor(V().txtLogHint, c.hint)) << c.reply;
        // The button may be released after the hint is shown, so its state is read half a second
        // later.
        StepFor(0.5);
        EXPECT_EQ(V().btnLogin->Interactable(), c.interactableAfter) << c.reply;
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
    // The second number is divided by 1000 and the rest dropped: 1999 becomes 1 and 7000 becomes
    // 7. An empty part counts as 0 on its own, as in "42;", but a missing semicolon or a part that
    // is not a number, as in "4x;1000", sets both balances to 0.
    const std::vector<Case> cases = {
        {"42;1999", 42, 1}, {"42;", 42, 0},    {";7000", 0, 7},
        {"99", 0, 0},       {"nothing", 0, 0}, {"4x;1000", 0, 0},
    };
    for (const Case& c : cases) {
        // No reply in the table leads to -1, so an expected 0 proves that the value was written
        // and not just left alone.
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, -1);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, -1);
        stub.On("297", c.reply);
        // The screen is not rebuilt between cases, so the count keeps growing and each case waits
        // for one more than before.
        const int before = gameScreens;
        login->getPlayerCoins();
        ASSERT_TRUE(StepUntil([&] { return gameScreens == before + 1; })) << c.reply;
        EXPECT_EQ(PrefInt("zorvekZVQ"), c.zvq) << c.reply;
        EXPECT_EQ(PrefInt("zorvekRUXO"), c.ruxo) << c.reply;
    }
    // Nobody logged in and no wallet is stored in this test, so the fields are sent empty but
    // still in their fixed order.
    EXPECT_EQ(stub.Last().body, "get=297&username=&password=&zrvwA=");
}

TEST_F(LoginTest, TheTestAccountSkipsTheVersionCheckAndUsesTheConfiguredWallet) {
    const std::string testEmail = settings.TestAccount().email;
    CreateAccount(testEmail, Password, "tester-device");
    // The version check would stop any other login here.
    ASSERT_TRUE(server->Admin().SetMaintenance(true).ok);
    std::string mixedCase = testEmail;
    // The address must be recognised as the test account even when its first letter is typed as a
    // capital.
    mixedCase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixedCase[0])));
    LogIn(mixedCase, Password);
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(Pref("zrvWallet"), settings.TestAccount().address);
    EXPECT_EQ(Pref("zrvWalletPK"), settings.TestAccount().privateKey);
    // Checks the settings themselves: the configured address must be the one that the configured
    // key yields.
    EXPECT_EQ(AddressOf(settings.TestAccount().privateKey), settings.TestAccount().address);
    // The version check logs a line with "---", so its absence shows that the check was skipped
    // and not merely passed.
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
    // A refusal empties the fields at fault and keeps the rest. A bad address clears just the
    // e-mail, while a bad, differing or empty password clears both password fields and keeps the
    // e-mail.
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
        // Stored again for each case, because the press below empties both preferences.
        OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, "zrv1stored");
        OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
        login->openRegistration();
        Type(V().ifEmailReg, c.email);
        Type(V().ifPassReg, c.password);
        Type(V().ifPassRegConf, c.confirmation);
        V().bReg->Press();
        // No frame has run since the press, so these checks happen on the device before any
        // request is sent.
        EXPECT_EQ(Hint(V().txtLogHint1), c.hint) << c.name;
        EXPECT_EQ(V().ifEmailReg->GetText(), c.emailAfter) << c.name;
        EXPECT_EQ(V().ifPassReg->GetText(), c.passwordAfter) << c.name;
        EXPECT_EQ(V().ifPassRegConf->GetText(), c.confirmationAfter) << c.name;
        // Usable again after every refusal, the special characters included.
        EXPECT_TRUE(V().bReg->Interactable()) << c.name;
        // Registering forgets the stored wallet even when a check fails.
        EXPECT_EQ(Pref("zrvWallet"), "") << c.name;
        EXPECT_EQ(Pref("zrvWalletPK"), "") << c.name;
    }

    // An address or device used before.
    CreateAccount(Email, Password, "d1");
    Type(V().ifEmailReg, Email);
    Type(V().ifPassReg, "pw");
    Type(V().ifPassRegConf, "pw");
    V().bReg->Press();
    ASSERT_TRUE(
        WaitFor(V().txtLogHint1, "This email address or device has already been used for registration!"));
    // A refusal by the server clears all three fields, unlike the checks above, and the
    // registration form stays open for another try.
    EXPECT_EQ(V().ifEmailReg->GetText(), "");
    EXPECT_EQ(V().ifPassReg->GetText(), "");
    EXPECT_EQ(V().ifPassRegConf->GetText(), "");
    EXPECT_TRUE(V().bReg->Interactable());
    EXPECT_TRUE(Visible(V().pReg));
}

TEST_F(LoginTest, LeavingTheScreenDuringARequestLeavesItsButtonUsable) {
    StubGameServer stub;
    // The stub accepts requests but leaves them without an answer, so both buttons stay locked
    // until the screen is left.
    stub.SetMode(StubGameServer::Mode::Hang);
    UseGameServer(stub.BaseUrl());
    LogIn(Email, Password);
    login->openRegistration();
    Type(V().ifEmailReg, Email);
    Type(V().ifPassReg, "pw");
    Type(V().ifPassRegConf, "pw");
    V().bReg->Press();
    StepFor(0.2);
    ASSERT_FALSE(V().btnLogin->Interactable());
    ASSERT_FALSE(V().bReg->Interactable());

    login->GetGameObject()->SetActive(false);
    // A frame runs while the screen is inactive, and another after it is active again, so both
    // changes take effect before the buttons are checked.
    runtime->Step(FrameSeconds);
    login->GetGameObject()->SetActive(true);
    runtime->Step(FrameSeconds);
    EXPECT_TRUE(V().btnLogin->Interactable());
    EXPECT_TRUE(V().bReg->Interactable());
    EXPECT_TRUE(V().bVerify->Interactable());
    // The stopped requests never come back.
    StepFor(0.5);
    // A late reply or timeout from the abandoned login would write a hint here.
    EXPECT_EQ(Hint(V().txtLogHint), "");
}

TEST_F(LoginTest, HasSpecialChar) {
    struct Case {
        std::string text;
        bool special;
    };
    // The escapes are UTF-8 characters of two or three bytes. Some are refused and some pass, so a
    // character outside ASCII is not special for that reason alone.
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
        EXPECT_EQ(Login::hasSpecialChar(c.text), c.special) << c.text;
    }
    // Looping over a std::string and not over the literal leaves out the terminating null
    // character.
    for (char c : std::string("\\|!#$%&/()=?@{}.-;'<>_,")) {
        EXPECT_TRUE(Login::hasSpecialChar(std::string("pw") + c)) << c;
    }
}

TEST_F(LoginTest, CopyingPutsTheStoredValuesOnTheClipboardAndTheHintsClearAfterTwoSeconds) {
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, AddressOf(KnownKey));
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, KnownKey);
    // Both texts are set by hand to show that copying clears these hints too, and not just the one
    // it writes.
    V().txtLogHint1->SetText("one");
    V().txtLogHintImport->SetText("two");
    login->copyAddress();
    EXPECT_EQ(Hint(V().txtLogHint), "Address copied!");
    EXPECT_EQ(clipboard.GetText(), AddressOf(KnownKey));
    login->copyPK();
    EXPECT_EQ(Hint(V().txtLogHint), "Private Key copied!");
    EXPECT_EQ(clipboard.GetText(), KnownKey);
    StepFor(2.1);
    EXPECT_EQ(Hint(V().txtLogHint), "");
    EXPECT_EQ(Hint(V().txtLogHint1), "");
    EXPECT_EQ(Hint(V().txtLogHintImport), "");

    // The panel is opened directly, since no login in this test would show it.
    V().pAddress->SetActive(true);
    login->closeAddressPanel();
    EXPECT_FALSE(Visible(V().pAddress));
    login->closeGame();
    // Closing asks the display to quit and does not end the process, so the test can read the
    // request.
    EXPECT_TRUE(runtime->GetDisplay().QuitRequested());
}

// What the player sees when a request itself fails, for every way a request can fail. A closed server fails
// every request, so it is tried on the requests that come first in their flow; the stub lets the earlier
// requests of a flow succeed and fails only the one under test.
TEST_F(LoginTest, TransportFailureMessages) {
    using Mode = StubGameServer::Mode;
    using Button = Engine::UI::Button;
    using Text = Engine::UI::Text;
    struct Case {
        std::string get;
        // The steps that lead to the request. They receive the fixture because the table is built
        // once, while the screen is rebuilt for each combination.
        std::function<void(LoginTest&)> act;
        // A function and not a pointer: RestartGame replaces the text objects, so the hint has to
        // be looked up after it.
        std::function<Text*(LoginTest&)> hint;
        std::string message;
        // The button that is usable again afterwards (none when null).
        std::function<Button*(LoginTest&)> button;
        bool firstInFlow;
    };
    auto loginHint = [](LoginTest& t) { return t.V().txtLogHint.Get(); };
    auto importHint = [](LoginTest& t) { return t.V().txtLogHintImport.Get(); };
    auto logIn = [](LoginTest& t) { t.LogIn(Email, Password); };
    // A normal login sends 35, 500, 200 and 201 in turn, while the test account starts with 500.
    // The number of the failing request decides the code in the message, and the flow decides
    // which hint text shows it.
    const std::vector<Case> cases = {
        {"35", logIn, loginHint, "Error...\nCode: 22S000", [](LoginTest& t) { return t.V().btnLogin.Get(); },
         true},
        {"500", [](LoginTest& t) { t.LogIn(t.settings.TestAccount().email, Password); }, loginHint,
         "Error...Code: 22DW001", [](LoginTest& t) { return t.V().btnLogin.Get(); }, true},
        {"200", logIn, loginHint, "Error...\nCode: 22S001", nullptr, false},
        {"201", logIn, loginHint, "Error...\nCode: 22S002", nullptr, false},
        {"206",
         [](LoginTest& t) {
             t.login->openRegistration();
             Type(t.V().ifEmailReg, Email);
             Type(t.V().ifPassReg, "pw");
             Type(t.V().ifPassRegConf, "pw");
             t.V().bReg->Press();
         },
         importHint, "Error...\nCode: 22S003", [](LoginTest& t) { return t.V().bReg.Get(); }, true},
        {"207",
         [](LoginTest& t) {
             Type(t.V().ifEmailReg, Email);
             Type(t.V().ifPassReg, "pw");
             Type(t.V().ifPassRegConf, "pw");
             Type(t.V().ifVeri, "123456");
             t.login->verify();
         },
         importHint, "Error...\nCode: 22S004", [](LoginTest& t) { return t.V().bVerify.Get(); }, true},
        {"200",
         [](LoginTest& t) {
             Type(t.V().ifPK, KnownKey);
             t.login->importPK();
         },
         importHint, "Error...\nCode: 22S001", nullptr, true},
    };
    struct Failure {
        std::string name;
        Mode mode;
    };
    const std::vector<Failure> failures = {
        {"server down", Mode::Answer}, {"HTTP 500", Mode::Status500}, {"timeout", Mode::Hang}};
    for (const Failure& f : failures) {
        for (const Case& c : cases) {
            // Told apart by name, because the mode Answer describes no failure. Here it is the
            // closed port that makes the request fail.
            const bool down = f.name == "server down";
            if (down && !c.firstInFlow) {
                continue;
            }
            SCOPED_TRACE(f.name + ", request " + c.get + ", " + c.message);
            RestartGame();
            StubGameServer stub;
            // These replies carry a login to its last request: the version passes, the login is
            // accepted, and "0" to request 200 reports no bound address, so the screen creates a
            // wallet and sends 201.
            stub.On("35", "0.0.1;0");
            stub.On("500", "1");
            stub.On("200", "0");
            // Set after the good replies so that it replaces the one for the request under test.
            stub.On(c.get, f.mode);
            // Only the hanging request needs a short limit; the others answer at once.
            UseGameServer(down ? StubGameServer::ClosedPortUrl() : stub.BaseUrl(),
                          f.mode == Mode::Hang ? 1.0 : 20);
            c.act(*this);
            // An empty function marks a case without a button to check, and calling it would
            // throw. Otherwise the button must be locked as soon as the request has started.
            if (Button* button = c.button ? c.button(*this) : nullptr) {
                EXPECT_FALSE(button->Interactable());
            }
            Text* hint = c.hint(*this);
            ASSERT_TRUE(StepUntil([&] { return hint->GetText() == c.message; })) << hint->GetText();
            if (c.button) {
                EXPECT_TRUE(c.button(*this)->Interactable());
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
        // A starting value other than 0, so the zeros checked below must have been written by the
        // failed read.
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 9);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 9);
        // The loop waits for a log line that its first round also wrote, so the log has to be
        // emptied before the second.
        log.Clear();
        login->checkWallet();
        ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Debug, "Start---------------------7"); }));
        EXPECT_EQ(PrefInt("zorvekZVQ"), 0);
        EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
        // Leaves time for the game to open by mistake before the count is checked.
        StepFor(0.5);
        EXPECT_EQ(gameScreens, 0);
    }
}

// The built brisko-localnet program, started as `make play` starts it, serves a whole first login.
class LocalnetProgram {
public:
    // Starts the program as a child and reads its output until the game server's address appears,
    // for at most 20 seconds. If the pipe, the fork, the start or the wait fails, gameUrl stays
    // empty, so the caller must check it before use.
    explicit LocalnetProgram(const std::filesystem::path& dataDir) : _dataDir(dataDir) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            // The child's standard output becomes the write end of the pipe. The original
            // descriptors can then be closed, because the copy stays open across execl.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string data = dataDir.string();
            // Port 0 lets the system pick free ports, so parallel runs do not collide, and the
            // real port has to be read from the banner. The argument list is variadic, so its end
            // needs a null of pointer type.
            execl(BRISKO_LOCALNET_BINARY, BRISKO_LOCALNET_BINARY, "serve", "--game-port", "0", "--api-port",
                  "0", "--node-port", "0", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit ends the child without running the exit handlers or
            // flushing the buffers it copied from the test process.
            _exit(127);
        }
        close(fds[1]);
        _out = fds[0];
        // Without this a silent program would block read, and the deadline would not be looked at
        // again.
        fcntl(_out, F_SETFL, O_NONBLOCK);
        std::string banner;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::smatch match;
        // The text is collected over several reads because the address can arrive in pieces. The
        // match points into banner, which stays valid because the loop ends on a match before
        // anything more is appended.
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
        // The check matters beyond tidiness: kill with -1, the value when no child was started,
        // would signal all processes this user may signal. Waiting for the child afterwards leaves
        // no zombie behind, but blocks until the program has ended.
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
        // The command runs as a second process on the same data directory, while the server is
        // still working with it.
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
        // The word boundaries keep out longer runs of digits: 1234567 gives no match.
        std::regex sixDigits(R"(\b(\d{6})\b)");
        // Each match overwrites the one before, so the last code in the output is returned, or an
        // empty text if there is none.
        for (auto it = std::sregex_iterator(out.begin(), out.end(), sixDigits); it != std::sregex_iterator();
             ++it) {
            code = (*it)[1].str();
        }
        return code;
    }

    std::string gameUrl;

private:
    std::filesystem::path _dataDir;
    // Stays -1 until a child is started, which the destructor relies on.
    pid_t _pid = -1;
    int _out = -1;
};

TEST_F(LoginTest, TheBuiltLocalnetProgramServesAFirstLogin) {
    // The data directory lies inside the test's own, so the program starts with no accounts and
    // the registration below is a first one.
    LocalnetProgram program(dir.Path() / "program");
    ASSERT_FALSE(program.gameUrl.empty()) << "brisko-localnet did not start";
    UseGameServer(program.gameUrl);

    login->openRegistration();
    Type(V().ifEmailReg, Email);
    Type(V().ifPassReg, Password);
    Type(V().ifPassRegConf, Password);
    V().bReg->Press();
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pVerify); }));
    const std::string code = program.Code(Email);
    ASSERT_EQ(code.size(), 6u);
    Type(V().ifVeri, code);
    V().bVerify->Press();
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pLogin); }));
    LogIn(Email, Password);
    ASSERT_TRUE(StepUntil([&] { return Visible(V().pAddress); }));
    // Reads the balances directly, which opens the game just as the address panel's way on does.
    login->getPlayerCoins();
    ASSERT_TRUE(StepUntil([&] { return gameScreens == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 0);
    // The stored address must still be the one its stored key yields after the whole flow.
    EXPECT_EQ(Pref("zrvWallet"), AddressOf(Pref("zrvWalletPK")));
    // A fresh client lets go of the kept-alive connections, so the program stops at once.
    runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
}

}  // namespace
}  // namespace Brisko::Testing
