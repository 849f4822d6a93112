// What clients can make the data file keep is bounded: decode records expire, a refused broadcast keeps only
// the start of its message, and `brisko-localnet stats` shows the file's size and rows.

#include "LocalnetFixture.h"

#include "localnet/AdminCommand.h"
#include "localnet/NodeTransaction.h"

#include <sstream>

namespace Brisko::Localnet::Testing {
namespace {

using Growth = LocalnetTest;

// The table name is joined into the text because SQL cannot bind a name as a parameter, so pass
// only fixed names. COUNT gives a row even for an empty table; -1 means the query gave none and
// matches no expected count.
std::int64_t Rows(Database& db, const std::string& table) {
    auto count = db.Prepare("SELECT COUNT(*) FROM " + table);
    return count.Step() ? count.Int(0) : -1;
}

TEST_F(Growth, DecodeRecordsExpireAndARefusedBroadcastKeepsOnlyTheStartOfItsMessage) {
    TestKey player;
    // Asks the node to build a transfer, has the result decoded, and returns its hash. Different
    // amounts give different transactions, so each call leaves a record of its own.
    auto decode = [&](std::int64_t amount) {
        Json request = {
            {"type", 0},
            {"sender", player.address},
            {"nonce", 0},
            {"contracts", Json::array({{{"receiver", _shop.address}, {"amount", amount}, {"kda", "ZRV"}}})},
            {"kdaFee", "ZRV"}};
        Json sent = Envelope(NodePost("/transaction/send", request.dump()));
        return Envelope(NodePost("/transaction/decode", sent["data"]["result"].dump()))["data"]["tx"]["hash"]
            .get<std::string>();
    };
    // A second connection to the server's file, so rows are counted as stored and not as the
    // server reports them.
    Database db(_server->Options().DatabaseFile());
    std::vector<std::string> hashes;
    for (int i = 1; i <= 50; ++i) {
        hashes.push_back(decode(i));
    }
    EXPECT_EQ(Rows(db, "decoded_hashes"), 50);
    EXPECT_EQ(Game("pms_AH.php", {{"hash", hashes.front()}, {"get", "525"}}), "pending");
    _now += Ledger::DecodeLifetimeSeconds;
    // Asked before another decode, so the answer changes from "pending" through age alone.
    EXPECT_EQ(Game("pms_AH.php", {{"hash", hashes.front()}, {"get", "525"}}), "fail") << "forgotten";
    decode(51);
    // Fifty expired records are gone once the new one is stored, so the table does not grow with
    // all decodes ever made.
    EXPECT_EQ(Rows(db, "decoded_hashes"), 1);

    // A broadcast the ledger refuses (nothing to pay with), with the largest message a transaction carries.
    Json request = {
        {"type", 0},
        {"sender", player.address},
        {"nonce", 0},
        {"contracts", Json::array({{{"receiver", _shop.address}, {"amount", 1}, {"kda", "ZRV"}}})},
        {"kdaFee", "ZRV"}};
    Json data = Json::array();
    // The highest number of entries, each of the largest size, all one letter so that the cut
    // below is easy to compare.
    for (size_t i = 0; i < NodeTransaction::MaxDataEntries; ++i) {
        data.push_back(ChainReply::Base64(Bytes(NodeTransaction::MaxDataBytes, 'm')));
    }
    request["data"] = data;
    Json tx = Envelope(NodePost("/transaction/send", request.dump()))["data"]["result"];
    const std::string hash = Envelope(NodePost("/transaction/decode", tx.dump()))["data"]["tx"]["hash"];
    // The hash does not cover signatures, so adding one afterwards leaves it valid. With a proper
    // signature, the missing funds are what the ledger objects to.
    tx["signature"].push_back(player.SignHashBase64(hash));
    ASSERT_EQ(Envelope(NodePost("/transaction/broadcast", Json{{"tx", tx}}.dump()))["code"],
              "insufficient_funds");
    // A refused transaction is still recorded and can be looked up, but only the first
    // RejectedMessageBytes of its message are kept.
    auto record = _server->Admin().Chain().FindTransaction(hash);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, Ledger::Rejected);
    EXPECT_EQ(record->tx.message, std::string(Ledger::RejectedMessageBytes, 'm'));
}

TEST_F(Growth, StatsShowTheFileSizeAndTheRowsOfEveryTable) {
    CreateAccount("stats@example.com", "pw", "d1");
    std::ostringstream out;
    std::ostringstream err;
    // Runs the command inside the test while the server still has the file open; its error text is
    // shown if the exit code is not 0.
    const int exitCode =
        AdminCommand::Run({"stats", "--data-dir", _server->Options().dataDir.string()}, out, err);
    EXPECT_EQ(exitCode, 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("data file " + _server->Options().DatabaseFile().string() + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(" bytes, write-ahead log "), std::string::npos) << text;
    // The line breaks on both sides force a match of the whole line, so "accounts 1" is not found
    // in "accounts 10". Empty tables are listed too. The mail remains in the outbox although no
    // registration is pending any more.
    for (const char* row : {"\naccounts 1\n", "\noutbox 1\n", "\npending_registrations 0\n", "\ntokens 3\n",
                            "\ntransactions 0\n", "\npurchases 0\n"}) {
        EXPECT_NE(text.find(row), std::string::npos) << row << " in\n" << text;
    }
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
