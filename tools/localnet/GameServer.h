#pragma once
// The game server's three scripts: connect/versions.php, connect/conAH.php and connect/pms_AH.php.
// Requests are form posts with the operation code in `get`; replies are plain text. Anything the
// server cannot make sense of gets the protocol's failure reply, never a crash.

#include "localnet/CredentialCache.h"
#include "localnet/FormData.h"
#include "localnet/GameStore.h"
#include "localnet/HttpServer.h"
#include "localnet/Ledger.h"
#include "localnet/ShopDesk.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

struct TextReply {
    int status = 200;
    std::string body;
};

class GameServer {
public:
    static constexpr std::string_view ProtocolVersion = "0.0.1";
    static constexpr std::string_view MaintenanceReply = "maintenance";
    // A mailed code is good for an hour and five wrong tries; an address and a device get ten and twenty
    // wrong codes an hour, whoever sends them.
    static constexpr std::int64_t CodeLifetimeSeconds = 3600;
    static constexpr std::int64_t MaxWrongTriesPerCode = 5;
    static constexpr std::int64_t WrongCodeWindowSeconds = 3600;
    static constexpr std::int64_t MaxWrongCodesPerEmail = 10;
    static constexpr std::int64_t MaxWrongCodesPerDevice = 20;
    static constexpr std::int64_t LeaderboardMaxRows = 100;

    GameServer(GameStore& store, Ledger& ledger, ShopDesk& shop);

    // `script` is the file name below connect/ ("versions.php", "conAH.php", "pms_AH.php").
    TextReply Handle(std::string_view script, std::string_view body);
    // The lane of a request to `path`: those that may hash a password (a registration, a verification, or
    // credentials not checked in the last minutes) wait apart from the rest.
    HttpLane Lane(std::string_view path, std::string_view body);

private:
    std::string Versions(const FormData& form);
    std::string Accounts(const FormData& form);
    std::string Payment(const FormData& form);

    std::optional<AccountRecord> Authenticate(const FormData& form);
    std::string Login(const FormData& form);
    std::string ReadAddress(const FormData& form);
    std::string BindAddress(const FormData& form);
    std::string Register(const FormData& form);
    std::string Verify(const FormData& form);
    std::string Balances(const FormData& form);
    std::string BalanceAndRound(const FormData& form);
    std::string UploadStats(const FormData& form);
    std::string Leaderboard(const FormData& form);

    // ZVQ in whole tokens and RUXO in thousandths of a token for the bound address.
    std::optional<std::pair<std::string, std::string>> BalanceFields(const AccountRecord& account);

    GameStore& _store;
    Ledger& _ledger;
    ShopDesk& _shop;
    CredentialCache _credentials;
};

}  // namespace Brisko::Localnet
