// The sealing key in a real Secret Service (gnome-keyring-daemon on a private session bus) and the key
// file it falls back to.

#include "engine/base/Log.h"
#include "engine/device/PrivateKeyring.h"
#include "engine/device/ScopedEnv.h"
#include "engine/device/SecretService.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/KeyringKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using Engine::KeyringKeyWrapper;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::SecretService;
using Engine::Testing::PrivateKeyring;
using Engine::Testing::RawDatabase;
using Engine::Testing::ScopedEnv;
using Engine::Testing::TempDir;
using Engine::Testing::WithSecrets;
using NewKeys = Engine::KeyringKeyWrapper::NewKeys;
using Status = Engine::SecretService::Status;

namespace {

// Both test strings are sealed by the store under secret key names; PrivateKey is also what the
// folder's bytes are searched for, so it must be long enough never to turn up by chance.
const char* const Password = "correct horse battery staple";
const char* const PrivateKey = "9f2379bf9f16edd5fa42eb76dbeffaa6f4a13a75b5d37f95801ee2530e065858";
const std::string ReferencePrefix = "secret-service:";

// The windowed game's store (new keys go to the keyring), brisko-headless's (they stay in the file), or
// the plain key file (null).
std::unique_ptr<PreferenceStore> OpenStore(const TempDir& dir, std::optional<NewKeys> newKeys) {
    // An empty optional leaves the wrapper pointer null, so the options carry no wrapper and the
    // key file holds the raw key.
    return PreferenceStore::Open(
        dir.Path(), WithSecrets(newKeys ? std::make_unique<KeyringKeyWrapper>(*newKeys) : nullptr));
}

// The first three keys match the secret names or the "account-key." prefix and are sealed; "Email"
// matches neither and stays readable without any key. The flush is needed because callers pass a
// temporary store, and closing a store does not write pending changes.
void WriteSecrets(PreferenceStore& store) {
    store.SetString("wallet", Password);
    store.SetString("zrvWalletPK", PrivateKey);
    store.SetString("account-key.7e1f", PrivateKey);
    store.SetString("Email", "player@example.com");
    store.Flush();
}

// "Email" is left out on purpose: one test erases it with DeleteAll and still expects this check
// to pass.
void ExpectSecrets(const PreferenceStore& store) {
    EXPECT_FALSE(store.SecretsUnreadable());
    EXPECT_EQ(store.GetString("wallet"), Password);
    EXPECT_EQ(store.GetString("zrvWalletPK"), PrivateKey);
    EXPECT_EQ(store.GetString("account-key.7e1f"), PrivateKey);
}

// Every byte the folder holds, file by file.
std::string AllBytes(const TempDir& dir) {
    // The directory order is unspecified, so the result is only good for searching, not for
    // comparing two folders.
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        if (entry.is_regular_file()) {
            all += TempDir::ReadAll(entry.path());
        }
    }
    return all;
}

// Returns either the 32 raw key bytes or the "secret-service:" reference text; the tests tell them
// apart by size or by prefix.
std::string KeyFile(const TempDir& dir) {
    return TempDir::ReadAll(dir / "device.key");
}

// Gives each test a running private keyring. A fatal failure in SetUp makes gtest skip the test
// body, so the tests use the pointer without checking it. The fixture never deletes it.
class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        keyring = PrivateKeyring::Get(error);
        ASSERT_NE(keyring, nullptr) << error;
    }

    PrivateKeyring* keyring = nullptr;
};

}  // namespace

// Walks one item through its whole life. The single Remove followed by NotFound also shows that
// the second Store replaced the item: a duplicate under the same name could still be found.
TEST_F(KeyringTest, SecretServiceStoresFindsReplacesAndRemovesAnItem) {
    EXPECT_EQ(SecretService::Find("test-item").status, Status::NotFound);
    ASSERT_EQ(SecretService::Store("test-item", "Brisko test", "first").status, Status::Ok);
    EXPECT_EQ(SecretService::Find("test-item").secret, "first");
    ASSERT_EQ(SecretService::Store("test-item", "Brisko test", "second").status, Status::Ok);
    SecretService::Result found = SecretService::Find("test-item");
    EXPECT_EQ(found.status, Status::Ok);
    EXPECT_EQ(found.secret, "second");
    EXPECT_EQ(SecretService::Remove("test-item").status, Status::Ok);
    EXPECT_EQ(SecretService::Find("test-item").status, Status::NotFound);
    EXPECT_EQ(SecretService::Remove("test-item").status, Status::NotFound);

    // With an empty bus address the calls must report Unavailable, which callers can tell apart
    // from NotFound, where the service answered but has no such item.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_FALSE(SecretService::SessionBusPresent());
    EXPECT_EQ(SecretService::Find("test-item").status, Status::Unavailable);
    EXPECT_EQ(SecretService::Store("test-item", "Brisko test", "x").status, Status::Unavailable);
}

TEST_F(KeyringTest, NewInstallKeepsTheKeyInTheKeyringAndTheFolderAloneOpensNothing) {
    TempDir dir;
    {
        // The capture has to exist before the store is opened, or the message about where the key
        // went would be missed.
        LogCapture capture;
        auto store = OpenStore(dir, NewKeys::InKeyring);
        ASSERT_TRUE(store->CanSealSecrets());
        WriteSecrets(*store);
        EXPECT_TRUE(capture.ContainsText("the sealing key is kept in the Secret Service keyring"));
    }
    const std::string reference = KeyFile(dir);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The whole reference is 15 prefix characters plus a 32-character id, 47 in all.
    EXPECT_EQ(reference.rfind(ReferencePrefix, 0), 0u) << reference;
    EXPECT_EQ(reference.size(), ReferencePrefix.size() + 32);
    EXPECT_EQ(AllBytes(dir).find(PrivateKey), std::string::npos);

    // The windowed game and brisko-headless both read it back.
    for (NewKeys newKeys : {NewKeys::InKeyring, NewKeys::InFile}) {
        // The temporary store is destroyed at the end of this statement, so each mode opens the
        // folder afresh. InFile decides only where new keys go; it must still follow an existing
        // reference.
        ExpectSecrets(*OpenStore(dir, newKeys));
    }
    // Reading in InFile mode must not pull the key back out of the keyring into the folder.
    EXPECT_EQ(KeyFile(dir), reference);

    // A copy of the folder on a machine without that keyring opens none of it.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
    // The folder is the same one; only the bus is gone. Sealed keys read as absent, while the
    // unsealed "Email" still loads.
    LogCapture capture;
    auto copy = OpenStore(dir, NewKeys::InKeyring);
    EXPECT_TRUE(copy->SecretsUnreadable());
    EXPECT_FALSE(copy->HasKey("wallet"));
    EXPECT_EQ(copy->GetString("Email"), "player@example.com");
    EXPECT_TRUE(
        capture.ContainsText("the sealing key in the Secret Service keyring cannot be read (unavailable"));
}

TEST_F(KeyringTest, ExistingKeyFileMovesIntoTheKeyringWithoutLosingASecret) {
    TempDir dir;
    // Starts from a folder whose key file holds the raw key, as a store without a wrapper leaves
    // it.
    WriteSecrets(*OpenStore(dir, std::nullopt));
    const std::string rawKey = KeyFile(dir);
    // This must be fatal: searching for an empty string always succeeds at position 0, so the
    // later search for the raw key would mean nothing.
    ASSERT_EQ(rawKey.size(), 32u);

    // Without a window the key stays where it is.
    ExpectSecrets(*OpenStore(dir, NewKeys::InFile));
    EXPECT_EQ(KeyFile(dir), rawKey);

    {
        LogCapture capture;
        auto store = OpenStore(dir, NewKeys::InKeyring);
        ExpectSecrets(*store);
        EXPECT_TRUE(
            capture.ContainsText("the device key moved from the key file into the Secret Service keyring"));
        // A successful move is a normal event and must not log a warning or an error.
        EXPECT_EQ(capture.CountLevel(LogLevel::Error) + capture.CountLevel(LogLevel::Warning), 0u);
    }
    EXPECT_EQ(KeyFile(dir).rfind(ReferencePrefix, 0), 0u);
    // The raw key is gone from the folder; the same key, now in the keyring, opens every secret.
    EXPECT_EQ(AllBytes(dir).find(rawKey), std::string::npos);
    // Once moved, the reference must stay the same through opens in either mode, or an earlier
    // copy of the file would point at nothing.
    const std::string reference = KeyFile(dir);
    ExpectSecrets(*OpenStore(dir, NewKeys::InKeyring));
    ExpectSecrets(*OpenStore(dir, NewKeys::InFile));
    EXPECT_EQ(KeyFile(dir), reference);
}

TEST_F(KeyringTest, KeyThatCannotBeReadIsReportedAndNothingSealedIsDeleted) {
    // One way to lose the key and the way to bring it back. The expected log text stops right
    // after the status, so any detail that follows is not compared.
    struct Case {
        const char* name;
        std::function<void(const std::string& id)> breakIt;
        std::function<void(const std::string& id, const std::string& key)> mendIt;
        const char* logged;
    };
    // Declared before the cases because their lambdas hold it by reference and run later.
    std::string error;
    // The lambdas return void because the ASSERT macros need that. The bus address is copied while
    // this array is built, before any case has cleared the variable, so the last case can put it
    // back.
    const Case cases[] = {
        {"keyring locked", [&](const std::string&) { ASSERT_TRUE(keyring->Relock(error)) << error; },
         [&](const std::string&, const std::string&) { ASSERT_TRUE(keyring->Unlock(error)) << error; },
         "cannot be read (locked"},
        {"item removed from the keyring",
         [](const std::string& id) { ASSERT_EQ(SecretService::Remove(id).status, Status::Ok); },
         [](const std::string& id, const std::string& key) {
             // The item is found again by its id, so a different label does no harm.
             ASSERT_EQ(SecretService::Store(id, "restored", key).status, Status::Ok);
         },
         "cannot be read (not found"},
        {"no session bus", [](const std::string&) { ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1); },
         [address = std::string(::getenv("DBUS_SESSION_BUS_ADDRESS"))](const std::string&,
                                                                       const std::string&) {
             ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
         },
         "cannot be read (unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteSecrets(*OpenStore(dir, NewKeys::InKeyring));
        const std::string reference = KeyFile(dir);
        const std::string id = reference.substr(ReferencePrefix.size());
        // The key text must be fetched before the break: once the item is removed, this is the
        // copy used to restore it. It is 64 characters, twice the 32 bytes of a raw key.
        const std::string keyText = SecretService::Find(id).secret;
        ASSERT_EQ(keyText.size(), 64u);
        c.breakIt(id);
        {
            LogCapture capture;
            auto store = OpenStore(dir, NewKeys::InKeyring);
            EXPECT_TRUE(capture.ContainsText(c.logged));
            EXPECT_TRUE(store->SecretsUnreadable());
            // No fresh key may be made here, because storing one would overwrite the reference,
            // the only link to the key that opens the old rows.
            EXPECT_FALSE(store->CanSealSecrets());
            EXPECT_FALSE(store->HasKey("wallet"));
            EXPECT_EQ(store->GetString("Email"), "player@example.com");
            // Even erasing everything leaves the sealed rows for the key's return.
            store->DeleteAll();
            store->Flush();
        }
        EXPECT_EQ(KeyFile(dir), reference);
        // Reads the row directly from SQLite, since the store itself reports the key as absent.
        EXPECT_FALSE(RawDatabase(dir / "prefs.db").Blob("wallet").empty());
        // Mending also prepares the next case, whose first store needs a working keyring.
        c.mendIt(id, keyText);
        auto store = OpenStore(dir, NewKeys::InKeyring);
        ExpectSecrets(*store);
        // "Email" being gone proves that DeleteAll did reach the file, so the secrets survived a
        // real erase and not a flush that wrote nothing.
        EXPECT_FALSE(store->HasKey("Email"));
    }
}

// Two folders are set up under different obstacles, and both must move their key once the keyring
// works. A locked keyring is worth a warning; a session without a bus is an ordinary setup and
// logs none.
TEST_F(KeyringTest, WithoutAUsableKeyringTheKeyStaysInTheFileAndMovesLater) {
    TempDir locked;
    TempDir noBus;
    std::string error;
    ASSERT_TRUE(keyring->Relock(error)) << error;
    {
        LogCapture capture;
        WriteSecrets(*OpenStore(locked, NewKeys::InKeyring));
        EXPECT_TRUE(
            capture.Contains(LogLevel::Warning,
                             "PreferenceStore: the Secret Service keyring cannot keep the sealing key "
                             "(locked: the default keyring is locked); it stays in the key file"));
    }
    {
        ScopedEnv off("DBUS_SESSION_BUS_ADDRESS", "");
        LogCapture capture;
        WriteSecrets(*OpenStore(noBus, NewKeys::InKeyring));
        EXPECT_TRUE(capture.ContainsText("the sealing key is kept in the key file"));
        EXPECT_EQ(capture.CountLevel(LogLevel::Error) + capture.CountLevel(LogLevel::Warning), 0u);
    }
    // The bus address is back by now, because the scoped override ended with its block; the unlock
    // removes the other obstacle.
    ASSERT_TRUE(keyring->Unlock(error)) << error;
    for (const TempDir* dir : {&locked, &noBus}) {
        // The 32 raw bytes are checked before the open, because that open is what replaces them
        // with a reference.
        EXPECT_EQ(KeyFile(*dir).size(), 32u);
        ExpectSecrets(*OpenStore(*dir, NewKeys::InKeyring));
        EXPECT_EQ(KeyFile(*dir).rfind(ReferencePrefix, 0), 0u);
    }
}
