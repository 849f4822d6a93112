/*
 * Builds the form fields for each kind of game-server request. The constructor is private, so a
 * new kind needs a factory here that picks the script and the operation code. Most factories start
 * from Credentialed and append their own fields, while those given typed credentials list them
 * directly and leave the preference store alone.
 */
#include "online/GameServerRequest.h"

#include "online/OnlinePrefs.h"

namespace Brisko::Game::Logic::Online {

// Returns a fresh list that callers may extend; fields appended to it are sent after these three.
GameServerRequest::Fields GameServerRequest::Credentialed(std::string_view get) {
    return {{"get", std::string(get)},
            {"username", OnlinePrefs::GetText(OnlinePrefs::Email)},
            {"password", OnlinePrefs::GetText(OnlinePrefs::Password)}};
}

GameServerRequest GameServerRequest::VersionCheck() {
    return {VersionsScript, {{"get", "35"}}};
}

GameServerRequest GameServerRequest::Login() {
    return {AccountsScript, Credentialed("500")};
}

GameServerRequest GameServerRequest::Login(std::string email, std::string password) {
    return {AccountsScript,
            {{"get", "500"}, {"username", std::move(email)}, {"password", std::move(password)}}};
}

GameServerRequest GameServerRequest::ReadBoundAddress() {
    return {AccountsScript, Credentialed("200")};
}

GameServerRequest GameServerRequest::BindAddress() {
    Fields fields = Credentialed("201");
    // The address is copied now, so it must be stored before this request is built; a later change
    // does not reach it.
    fields.emplace_back("zrvwA", OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
    return {AccountsScript, std::move(fields)};
}

GameServerRequest GameServerRequest::Register(std::string email, std::string password, std::string ident) {
    return {AccountsScript,
            {{"get", "206"},
             {"username", std::move(email)},
             {"password", std::move(password)},
             {"ident", std::move(ident)}}};
}

GameServerRequest GameServerRequest::Verify(std::string email, std::string password, std::string code) {
    return {AccountsScript,
            {{"get", "207"},
             {"username", std::move(email)},
             {"password", std::move(password)},
             {"v", std::move(code)}}};
}

GameServerRequest GameServerRequest::Balances() {
    Fields fields = Credentialed("297");
    fields.emplace_back("zrvwA", OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
    return {AccountsScript, std::move(fields)};
}

GameServerRequest GameServerRequest::BalanceAndRound() {
    Fields fields = Credentialed("291");
    fields.emplace_back("zrvwA", OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
    return {AccountsScript, std::move(fields)};
}

// The values are appended as given, without a check or conversion, so the caller formats them.
GameServerRequest GameServerRequest::UploadStatistics(const Statistics& statistics) {
    Fields fields = Credentialed("298");
    fields.emplace_back("tt", statistics.tt);
    fields.emplace_back("tcr", statistics.tcr);
    fields.emplace_back("timeT", statistics.timeT);
    fields.emplace_back("timeR", statistics.timeR);
    fields.emplace_back("openP", statistics.openP);
    fields.emplace_back("reinvest", statistics.reinvest);
    fields.emplace_back("coins", statistics.coins);
    return {AccountsScript, std::move(fields)};
}

GameServerRequest GameServerRequest::Leaderboard() {
    return {AccountsScript, Credentialed("299")};
}

GameServerRequest GameServerRequest::PaymentConfirmation(std::string hash) {
    return {PaymentsScript, {{"hash", std::move(hash)}, {"get", "525"}}};
}

// Searches by name because the code is not first in every request: PaymentConfirmation lists the
// hash before it, and the loop passes over that to return "525". Logs can name a request by this
// code without printing its fields, which may hold the password. A request without such a field
// gives the empty text.
std::string GameServerRequest::Operation() const {
    for (const auto& [name, value] : _fields) {
        if (name == "get") {
            return value;
        }
    }
    return {};
}

}  // namespace Brisko::Game::Logic::Online
