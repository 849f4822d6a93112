/*
 * Checks that values under secret key names are sealed before they reach disk, and what happens
 * when the device key is missing, wrong, refused or wrapped. The usual path is to write secrets
 * through one store, close it, alter the database or device.key directly, then open a new store
 * and see which keys it reports. Two rules run through the tests: a secret that cannot be opened
 * reads as absent but its row is kept, and a key file that exists but cannot be used is never
 * replaced. Putting the right key back must therefore restore every secret.
 */
#include "engine/base/Log.h"
#include "engine/device/SecureRandom.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/DeviceKey.h"
#include "engine/prefs/IKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

using Engine::DeviceKey;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::Testing::RawDatabase;
using Engine::Testing::TempDir;
using Engine::Testing::WithSecrets;

namespace {

const char* const Password = "correct horse battery staple";
const char* const PrivateKey = "9f2379bf9f16edd5fa42eb76dbeffaa6f4a13a75b5d37f95801ee2530e065858";
// The two parts are 35 and 29 characters, 64 together, each long enough to be searched for in raw
// file bytes.
const char* const KeyPart1 = "0123456789abcdef0123456789abcdef012";
const char* const KeyPart2 = "3456789abcdef0123456789abcdef";
// Stored under a key that is not secret, so it serves as the control: it must be found in the
// clear where the secrets must not.
const char* const Address = "zrv1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5lzv7xu";

// Every file the store may have written: the database, its write-ahead log and the shared-memory index.
std::string AllStoreBytes(const TempDir& dir) {
    // Reads raw bytes and not rows, so text left in the log or in unused page space is found as
    // well.
    std::string all;
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        all += TempDir::ReadAll(dir / name);
    }
    return all;
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Leaves the flush to the caller, so each test decides when the values reach disk.
void WriteSecrets(PreferenceStore& store) {
    store.SetString("wallet", Password);
    store.SetString("zrvWalletPK", PrivateKey);
    store.SetString("pkw1", KeyPart1);
    store.SetString("pkw2", KeyPart2);
    store.SetString("zrvWallet", Address);
}

void ExpectSecrets(const PreferenceStore& store) {
    EXPECT_EQ(store.GetString("wallet"), Password);
    EXPECT_EQ(store.GetString("zrvWalletPK"), PrivateKey);
    EXPECT_EQ(store.GetString("pkw1"), KeyPart1);
    EXPECT_EQ(store.GetString("pkw2"), KeyPart2);
}

// Names the secret that leaked when the check fails; these are test values, so printing them does
// no harm.
void ExpectNoSecretInFiles(const TempDir& dir) {
    const std::string bytes = AllStoreBytes(dir);
    for (const char* secret : {Password, PrivateKey, KeyPart1, KeyPart2}) {
        EXPECT_FALSE(Contains(bytes, secret)) << secret;
    }
}

}  // namespace

TEST(SecretSealing, SecretKeysAreTheNamesAndPrefixesTheStoreWasOpenedWith) {
    auto store = PreferenceStore::OpenInMemory(Engine::Testing::TestSecretKeys());
    // The bare prefix "account-key." counts as secret too, with nothing after it.
    for (const char* key : {"wallet", "zrvWalletPK", "pkw1", "pkw2", "account-key.", "account-key.3f9a"}) {
        EXPECT_TRUE(store->IsSecretKey(key)) << key;
    }
    // Near misses: other capitals, a trailing space, the prefix without its dot, and the prefix in
    // the middle of a name. Names match exactly and prefixes only at the start.
    for (const char* key : {"Email", "zrvWallet", "zrvWalletC", "cfg", "Wallet", "wallet ", "pkw3", "",
                            "WalletData", "account-key", "Account-key.3f9a", "x.account-key.3f9a"}) {
        EXPECT_FALSE(store->IsSecretKey(key)) << key;
    }
    // The engine knows no secret of its own.
    EXPECT_FALSE(PreferenceStore::OpenInMemory()->IsSecretKey("wallet"));
}

TEST(SecretSealing, SecretsNeverReachTheFilesInTheClear) {
    TempDir dir;
    LogCapture capture(false);
    {
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        ASSERT_TRUE(store->CanSealSecrets());
        WriteSecrets(*store);
        store->Flush();
        // While the store is open the new pages sit in the write-ahead log.
        const std::string open = AllStoreBytes(dir);
        // Without this control, a search that read the wrong files would pass for sealed secrets.
        EXPECT_TRUE(Contains(open, Address));
        ExpectNoSecretInFiles(dir);
        // Overwrites one secret with longer text and turns another into an integer, since updates
        // and other types must be sealed as well. The new text still contains Password, so the
        // same search covers it.
        store->SetString("wallet", std::string(Password) + " v2");
        store->SetInt("pkw1", 123456789);
        store->Flush();
        ExpectNoSecretInFiles(dir);
    }
    // Closed: the log has been folded into the database file.
    EXPECT_TRUE(Contains(AllStoreBytes(dir), Address));
    ExpectNoSecretInFiles(dir);
    // Log messages must not carry a secret either.
    for (const auto& entry : capture.Entries()) {
        for (const char* secret : {Password, PrivateKey, KeyPart1, KeyPart2}) {
            EXPECT_FALSE(Contains(entry.message, secret));
        }
    }

    auto reopened = PreferenceStore::Open(dir.Path(), WithSecrets());
    EXPECT_EQ(reopened->GetString("wallet"), std::string(Password) + " v2");
    // Comes back as an integer, so the value's type survives sealing.
    EXPECT_EQ(reopened->GetInt("pkw1"), 123456789);
    EXPECT_EQ(reopened->GetString("zrvWalletPK"), PrivateKey);
    EXPECT_EQ(reopened->GetString("zrvWallet"), Address);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0u);
}

// Uses DeviceKey directly with fixed key bytes, so a difference between the two results can come
// only from the nonce.
TEST(SecretSealing, EverySealUsesAFreshNonce) {
    auto key = DeviceKey::FromBytes(std::vector<uint8_t>(32, 7));
    std::vector<uint8_t> first = key->Seal("wallet", "same text");
    std::vector<uint8_t> second = key->Seal("wallet", "same text");
    EXPECT_NE(first, second);
    // A 24-byte nonce, 9 bytes for "same text" and a 16-byte tag make 49 bytes; the text is not
    // padded.
    EXPECT_EQ(first.size(), 24u + 9u + 16u);
    EXPECT_EQ(key->Open("wallet", first), "same text");
    EXPECT_EQ(key->Open("wallet", second), "same text");
    // The key name is bound as associated data.
    EXPECT_FALSE(key->Open("pkw1", first).has_value());
    // The right name with another device key must fail as well.
    EXPECT_FALSE(DeviceKey::FromBytes(std::vector<uint8_t>(32, 8))->Open("wallet", first).has_value());
}

TEST(SecretSealing, DeviceKeyFileIsCreatedOwnerOnly) {
    TempDir dir;
    // No secret is written here: opening a store with secret names is enough to create the key.
    auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "device.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Without a wrapper the file is the raw 32-byte key and nothing else.
    EXPECT_EQ(st.st_size, 32);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // Counts names that merely begin with "device.key", so a leftover with an added suffix
        // would raise the total above 1.
        files += entry.path().filename().string().rfind("device.key", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST(SecretSealing, ChangedSealedValueReadsAsAbsent) {
    // A change receives the sealed "wallet" blob and returns what is stored in its place. The
    // database is passed too, so that one case can fetch the sealed value of another key.
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>, RawDatabase&)> change;
    };
    // The flips cover each part of the layout: index 3 is in the 24-byte nonce, index 30 is past
    // it and before the final 16 bytes, and the last byte belongs to the tag. The swapped value is
    // a genuine seal made with the same device key, and fails only because it is bound to "pkw1".
    const Case cases[] = {
        {"nonce byte flipped",
         [](std::vector<uint8_t> b, RawDatabase&) {
             b[3] ^= 1;
             return b;
         }},
        {"ciphertext byte flipped",
         [](std::vector<uint8_t> b, RawDatabase&) {
             b[30] ^= 0x80;
             return b;
         }},
        {"tag byte flipped",
         [](std::vector<uint8_t> b, RawDatabase&) {
             b.back() ^= 1;
             return b;
         }},
        {"truncated",
         [](std::vector<uint8_t> b, RawDatabase&) {
             b.resize(b.size() - 1);
             return b;
         }},
        {"empty", [](std::vector<uint8_t>, RawDatabase&) { return std::vector<uint8_t>(); }},
        {"another key's value", [](std::vector<uint8_t>, RawDatabase& raw) { return raw.Blob("pkw1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
            WriteSecrets(*store);
            store->Flush();
        }
        {
            RawDatabase raw(dir / "prefs.db");
            std::vector<uint8_t> changed = c.change(raw.Blob("wallet"), raw);
            // Fatal, because without a changed row the rest would test an intact value.
            ASSERT_TRUE(raw.SetBlob("wallet", changed));
        }
        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        EXPECT_FALSE(store->HasKey("wallet"));
        // Damage to one row must not affect its neighbours, sealed or not.
        EXPECT_EQ(store->GetString("pkw1"), KeyPart1);
        EXPECT_EQ(store->GetString("zrvWallet"), Address);
        // Either message will do: a blob may fail to open, or be rejected earlier because it has
        // no readable form, and the cases include both sorts of input.
        const bool logged = capture.ContainsText("unable to open the sealed value of key \"wallet\"") ||
                            capture.ContainsText("the stored value of key \"wallet\" is not readable");
        EXPECT_TRUE(logged);
    }
}

TEST(SecretSealing, AnotherDeviceKeyLeavesSecretsAbsentButOnDisk) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        WriteSecrets(*store);
        store->Flush();
    }
    const std::string original = TempDir::ReadAll(dir / "device.key");
    // A well-formed key of the right length, but not the one that sealed the rows.
    std::vector<uint8_t> other(32);
    Engine::SecureRandom::Fill(other);
    TempDir::WriteAll(dir / "device.key", std::string(other.begin(), other.end()));
    {
        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        // Nothing about the file shows that it is the wrong key, so new secrets can be sealed with
        // it; only opening the old rows fails.
        EXPECT_TRUE(store->CanSealSecrets());
        for (const char* key : {"wallet", "zrvWalletPK", "pkw1", "pkw2"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
        }
        // One error for each of the four sealed rows, and none for the rest.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 4u);
        EXPECT_EQ(store->GetString("zrvWallet"), Address);
        store->SetString("Email", "player@example.com");
        // This flush writes "Email" while four rows cannot be opened; it must leave those rows in
        // place.
        store->Flush();
    }
    // Nothing was thrown away: with the right key back, every secret reads again.
    TempDir::WriteAll(dir / "device.key", original);
    auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
    ExpectSecrets(*store);
    EXPECT_EQ(store->GetString("Email"), "player@example.com");
}

TEST(SecretSealing, LostKeyFileIsReportedAndTheSealedValuesOutliveAClear) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        WriteSecrets(*store);
        store->Flush();
        EXPECT_FALSE(store->SecretsUnreadable());
    }
    const std::string original = TempDir::ReadAll(dir / "device.key");
    // The file is gone, not refused, so the next open is free to create a new key. The sealed rows
    // already present are what reveal that a key was lost.
    std::filesystem::remove(dir / "device.key");
    {
        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        EXPECT_TRUE(store->SecretsUnreadable());
        EXPECT_FALSE(store->HasKey("wallet"));
        // A fresh key seals what is typed from now on; the old rows wait for theirs.
        EXPECT_TRUE(store->CanSealSecrets());
        // Erases what the store can read but has to spare rows sealed with the lost key, which the
        // caller never saw.
        store->DeleteAll();
        store->SetString("Email", "player@example.com");
        store->Flush();
    }
    // Replaces the fresh key, which has sealed nothing in this test, so no value is lost with it.
    TempDir::WriteAll(dir / "device.key", original);
    auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
    EXPECT_FALSE(store->SecretsUnreadable());
    ExpectSecrets(*store);
    EXPECT_EQ(store->GetString("Email"), "player@example.com");
    // The unsealed address is gone, which proves that the clear was written and that only the
    // sealed rows were spared.
    EXPECT_FALSE(store->HasKey("zrvWallet"));
}

TEST(SecretSealing, KeyFileOpenToOthersIsRefusedAndSecretsStayInMemory) {
    // Each mode gives the group or other users at least one permission: 0640 only the group, 0604
    // only others. A single such bit is enough for refusal.
    for (mode_t mode : {0644, 0640, 0604, 0660, 0666}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        {
            auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
            WriteSecrets(*store);
            store->Flush();
        }
        ASSERT_EQ(::chmod((dir / "device.key").c_str(), mode), 0);
        {
            LogCapture capture;
            auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
            EXPECT_FALSE(store->CanSealSecrets());
            EXPECT_TRUE(store->SecretsUnreadable());
            EXPECT_TRUE(capture.ContainsText("is open to other users"));
            EXPECT_FALSE(store->HasKey("wallet"));
            EXPECT_EQ(store->GetString("zrvWallet"), Address);
            // Without a usable key, a new secret works for this session but must not be written,
            // either in the clear or over the old sealed row.
            store->SetString("wallet", "new password typed now");
            EXPECT_TRUE(capture.ContainsText("the value of key \"wallet\" is kept in memory only"));
            EXPECT_EQ(store->GetString("wallet"), "new password typed now");
            store->Flush();
            EXPECT_FALSE(Contains(AllStoreBytes(dir), "new password typed now"));
        }
        // Repeated after the close, when the log has been folded into the database, in case
        // closing wrote the value.
        EXPECT_FALSE(Contains(AllStoreBytes(dir), "new password typed now"));
        // The refused file was not replaced: fixing its mode brings the old secrets back.
        ASSERT_EQ(::chmod((dir / "device.key").c_str(), 0600), 0);
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        // The old password is back, so the value typed meanwhile neither replaced nor removed the
        // sealed row.
        ExpectSecrets(*store);
    }
}

TEST(SecretSealing, KeyFileWithoutAUsableKeyIsRefused) {
    // Empty, one byte short and one byte long: only exactly 32 bytes make a raw key.
    for (const std::string& content : {std::string(), std::string(31, 'k'), std::string(33, 'k')}) {
        SCOPED_TRACE(content.size());
        TempDir dir;
        TempDir::WriteAll(dir / "device.key", content);
        // The owner-only mode rules out a refusal over permissions, so the content must be the
        // reason.
        ASSERT_EQ(::chmod((dir / "device.key").c_str(), 0600), 0);
        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        EXPECT_FALSE(store->CanSealSecrets());
        EXPECT_TRUE(capture.ContainsText("does not hold a usable key"));
        // The content is unchanged, so the store did not write a new key over a file it could not
        // use.
        EXPECT_EQ(TempDir::ReadAll(dir / "device.key"), content);
    }
}

namespace {

// Stands in for a phone keystore: the file holds a tagged, transformed key that only this wrapper can undo.
class TaggingWrapper : public Engine::IKeyWrapper {
public:
    explicit TaggingWrapper(bool refuse = false) : _refuse(refuse) {}
    std::optional<std::vector<uint8_t>> Unwrap(const std::vector<uint8_t>& stored) override {
        // The expected size is a 4-byte tag plus a 32-byte key. It is checked before the tag is
        // read, because a shorter input would put begin() + 4 out of range.
        if (_refuse || stored.size() != 36 || std::string(stored.begin(), stored.begin() + 4) != "WRAP") {
            return std::nullopt;
        }
        std::vector<uint8_t> key(stored.begin() + 4, stored.end());
        for (uint8_t& b : key) {
            // XOR with the same byte undoes itself: 0x07 is stored as 0x5d, and 0x5d gives 0x07
            // again.
            b ^= 0x5a;
        }
        return key;
    }
    std::vector<uint8_t> Wrap(const std::vector<uint8_t>& key) override {
        // The tag goes first and in the clear, so Unwrap can recognise its own format and a test
        // can see that wrapping took place.
        std::vector<uint8_t> stored = {'W', 'R', 'A', 'P'};
        for (uint8_t b : key) {
            stored.push_back(b ^ 0x5a);
        }
        return stored;
    }

private:
    // When set, Unwrap fails on any input, as if the wrapper's own key were out of reach.
    bool _refuse;
};

}  // namespace

TEST(SecretSealing, KeyWrapperProtectsTheKeyFile) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets(std::make_unique<TaggingWrapper>()));
        WriteSecrets(*store);
        store->Flush();
    }
    EXPECT_EQ(TempDir::ReadAll(dir / "device.key").substr(0, 4), "WRAP");
    // A separate wrapper object undoes the first one's work, so nothing needed for unwrapping
    // lives only in memory.
    ExpectSecrets(*PreferenceStore::Open(dir.Path(), WithSecrets(std::make_unique<TaggingWrapper>())));
    // First no wrapper, which sees 36 bytes where 32 are needed, then one that refuses. Both must
    // end in a refused key file, not in a fresh key that would replace it.
    for (bool identity : {true, false}) {
        SCOPED_TRACE(identity ? "identity wrapper" : "refusing wrapper");
        LogCapture capture;
        auto store =
            identity ? PreferenceStore::Open(dir.Path(), WithSecrets())
                     : PreferenceStore::Open(dir.Path(), WithSecrets(std::make_unique<TaggingWrapper>(true)));
        EXPECT_FALSE(store->CanSealSecrets());
        EXPECT_FALSE(store->HasKey("wallet"));
        EXPECT_TRUE(capture.ContainsText("does not hold a usable key"));
    }
}

// Covers a database in which a secret key already has a plain text row.
TEST(SecretSealing, SecretFoundInTheClearIsSealedAtTheNextFlush) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        store->SetString("Email", "player@example.com");
        store->Flush();
    }
    {
        RawDatabase raw(dir / "prefs.db");
        // Type 1 is the plain text type; the row is inserted directly because a store with these
        // options would seal it.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('wallet', 1, 'password-in-the-clear')"));
    }
    {
        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path(), WithSecrets());
        EXPECT_EQ(store->GetString("wallet"), "password-in-the-clear");
        EXPECT_TRUE(
            capture.Contains(LogLevel::Warning,
                             "PreferenceStore: key \"wallet\" was stored in the clear; it is sealed at the "
                             "next flush"));
        // No value is set in this session, so the flush has something to write only if loading the
        // clear value marked it as changed.
        store->Flush();
    }
    // Searches the raw files and not the row, because SQLite can leave the old bytes of an updated
    // row in free page space, where a query would not show them.
    EXPECT_FALSE(Contains(AllStoreBytes(dir), "password-in-the-clear"));
    EXPECT_EQ(PreferenceStore::Open(dir.Path(), WithSecrets())->GetString("wallet"), "password-in-the-clear");
}
