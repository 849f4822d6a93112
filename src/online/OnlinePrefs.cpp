#include "online/OnlinePrefs.h"

#include "core/AppPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace Brisko::Game::Logic::Online {

Engine::SecretKeyNames OnlinePrefs::SecretKeys() {
    return {{std::string(Password), std::string(ZrvWalletPK), std::string(Pkw1), std::string(Pkw2)}, {}};
}

std::string OnlinePrefs::GetText(std::string_view key) {
    return Storage::AppPrefs::Store().GetString(key).value_or(std::string());
}

int32_t OnlinePrefs::GetInt(std::string_view key) {
    return Storage::AppPrefs::Store().GetInt(key).value_or(0);
}

void OnlinePrefs::SetText(std::string_view key, std::string_view value) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetString(key, value);
    store.Flush();
}

void OnlinePrefs::SetInt(std::string_view key, int32_t value) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetInt(key, value);
    store.Flush();
}

void OnlinePrefs::Delete(std::string_view key) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    if (store.HasKey(key)) {
        store.DeleteKey(key);
        store.Flush();
    }
}

}  // namespace Brisko::Game::Logic::Online
