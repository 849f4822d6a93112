/*
 * Keeps the sealing key in the Secret Service keyring and turns the key file into a reference to
 * it. Wrap stores the key as hex text under a fresh random id, reads it back and returns the
 * prefix plus that id; Unwrap tells a plain key from a reference by length and form and fetches
 * the item for a reference. When the keyring cannot keep the key, Wrap returns the plain key, so
 * the caller has content for the file either way. WantsRewrap picks out the plain files that can
 * move.
 */
#include "engine/prefs/KeyringKeyWrapper.h"

#include "engine/base/Log.h"
#include "engine/device/SecretService.h"
#include "engine/device/SecureRandom.h"

#include <sodium.h>

#include <string_view>

namespace Engine {

namespace {

constexpr size_t KeyBytes = 32;
constexpr size_t IdBytes = 16;
constexpr std::string_view ReferencePrefix = "secret-service:";
const char* const ItemLabel = "Brisko sealing key";

// sodium_bin2hex writes a closing zero, so the buffer gets one extra character that is dropped
// afterwards: 16 bytes need 33 characters and give 32.
std::string Hex(const uint8_t* bytes, size_t size) {
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

void Wipe(std::string& text) {
    // Zeroed before clear, which resets the length and would leave the key text in the buffer.
    sodium_memzero(text.data(), text.size());
    text.clear();
}

// The item id of a key file in the keyring form; empty for any other content.
std::string ReferencedId(const std::vector<uint8_t>& stored) {
    const std::string_view text(reinterpret_cast<const char*>(stored.data()), stored.size());
    // The prefix has 15 characters, so a reference is exactly 47 bytes long and cannot be mistaken
    // for a 32-byte plain key.
    if (!text.starts_with(ReferencePrefix) || text.size() != ReferencePrefix.size() + IdBytes * 2) {
        return {};
    }
    const std::string_view id = text.substr(ReferencePrefix.size());
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return {};
        }
    }
    return std::string(id);
}

// The key from the keyring's text (64 hex digits), or nullopt.
std::optional<std::vector<uint8_t>> KeyFromText(const std::string& text) {
    std::vector<uint8_t> key(KeyBytes);
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at a character that is no hex digit without
    // failing, so the decoded length is compared as well.
    if (text.size() != KeyBytes * 2 ||
        sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end) != 0 ||
        length != KeyBytes) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<std::vector<uint8_t>> KeyringKeyWrapper::Unwrap(const std::vector<uint8_t>& stored) {
    if (stored.size() == KeyBytes) {
        return stored;
    }
    const std::string id = ReferencedId(stored);
    if (id.empty()) {
        return std::nullopt;
    }
    SecretService::Result found = SecretService::Find(id);
    std::optional<std::vector<uint8_t>> key;
    if (found.status == SecretService::Status::Ok) {
        key = KeyFromText(found.secret);
        if (!key) {
            found.error = "the item does not hold a key";
        }
    }
    Wipe(found.secret);
    if (!key) {
        Log::ErrorFormat(
            "PreferenceStore: the sealing key in the Secret Service keyring cannot be read ({0}: {1})",
            SecretService::StatusName(found.status), found.error);
    }
    return key;
}

std::vector<uint8_t> KeyringKeyWrapper::Wrap(const std::vector<uint8_t>& key) {
    if (_newKeys == NewKeys::InFile || key.size() != KeyBytes || !SecretService::SessionBusPresent()) {
        return key;
    }
    uint8_t idBytes[IdBytes];
    SecureRandom::Fill(idBytes);
    const std::string id = Hex(idBytes, IdBytes);
    std::string text = Hex(key.data(), key.size());
    SecretService::Result stored = SecretService::Store(id, ItemLabel, text);
    // Only a key read back intact may replace the key file.
    SecretService::Result readBack;
    if (stored.status == SecretService::Status::Ok) {
        readBack = SecretService::Find(id);
        if (readBack.status == SecretService::Status::Ok && readBack.secret != text) {
            readBack.status = SecretService::Status::Failed;
            readBack.error = "the item read back differs";
        }
        if (readBack.status != SecretService::Status::Ok) {
            // An item that did not read back is taken out again, since no key file will refer to
            // it.
            SecretService::Remove(id);
        }
    }
    Wipe(text);
    Wipe(readBack.secret);
    // readBack is not filled in when Store failed, so the result of Store is the one reported
    // then.
    const SecretService::Result& failure = stored.status != SecretService::Status::Ok ? stored : readBack;
    if (failure.status != SecretService::Status::Ok) {
        Log::WarningFormat(
            "PreferenceStore: the Secret Service keyring cannot keep the sealing key ({0}: {1}); it stays in "
            "the key file",
            SecretService::StatusName(failure.status), failure.error);
        return key;
    }
    const std::string reference = std::string(ReferencePrefix) + id;
    return {reference.begin(), reference.end()};
}

bool KeyringKeyWrapper::WantsRewrap(const std::vector<uint8_t>& stored) {
    return _newKeys == NewKeys::InKeyring && stored.size() == KeyBytes && SecretService::SessionBusPresent();
}

std::string KeyringKeyWrapper::Describe(const std::vector<uint8_t>& stored) const {
    return ReferencedId(stored).empty() ? IKeyWrapper::Describe(stored) : "the Secret Service keyring";
}

}  // namespace Engine
