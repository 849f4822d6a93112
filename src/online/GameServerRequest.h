#pragma once
// One game-server request: the script it goes to and its form fields in sending order. Credentials and the
// address are read from the preference store when the request is built (an absent preference is the empty
// text); nothing is cached between requests.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Online {

class GameServerRequest {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view VersionsScript = "versions.php";
    static constexpr std::string_view AccountsScript = "conAH.php";
    static constexpr std::string_view PaymentsScript = "pms_AH.php";

    // The statistics upload's values, as texts in sending order.
    struct Statistics {
        std::string tt;
        std::string tcr;
        std::string timeT;
        std::string timeR;
        std::string openP;
        std::string reinvest;
        std::string coins;
    };

    // "35": version and round check.
    static GameServerRequest VersionCheck();
    // "500": login with the stored e-mail and password.
    static GameServerRequest Login();
    // "500" with a typed password, which is not stored (the check before the wallet key is shown).
    static GameServerRequest Login(std::string email, std::string password);
    // "200": the chain address bound to the account.
    static GameServerRequest ReadBoundAddress();
    // "201": bind the stored address ("zrvWallet") to the account.
    static GameServerRequest BindAddress();
    // "206": register with the typed e-mail and password and the device identifier.
    static GameServerRequest Register(std::string email, std::string password, std::string ident);
    // "207": confirm the mailed code.
    static GameServerRequest Verify(std::string email, std::string password, std::string code);
    // "297": ZVQ and RUXO balances.
    static GameServerRequest Balances();
    // "291": ZVQ balance and round marker.
    static GameServerRequest BalanceAndRound();
    // "298": statistics and tap-coin balance.
    static GameServerRequest UploadStatistics(const Statistics& statistics);
    // "299": leaderboard and prize pool.
    static GameServerRequest Leaderboard();
    // "525": whether a payment succeeded; no credentials, and `hash` comes before `get`.
    static GameServerRequest PaymentConfirmation(std::string hash);

    const std::string& Script() const { return _script; }
    const Fields& FormFields() const { return _fields; }
    // The value of `get` (the operation code), for logs.
    std::string Operation() const;

private:
    GameServerRequest(std::string_view script, Fields fields) : _script(script), _fields(std::move(fields)) {}
    // get, username, password: the common start of the credentialed requests.
    static Fields Credentialed(std::string_view get);

    std::string _script;
    Fields _fields;
};

}  // namespace Brisko::Game::Logic::Online
