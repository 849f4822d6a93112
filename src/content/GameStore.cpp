/*
 * Opens a PreferenceStore on the given folder after filling its options with the online
 * preferences' list of secret keys and handing over ownership of the key wrapper, which may be
 * null.
 */
#include "content/GameStore.h"

#include "online/OnlinePrefs.h"

namespace Brisko::Content {

std::unique_ptr<Engine::PreferenceStore> OpenGameStore(const std::filesystem::path& dir,
                                                       std::unique_ptr<Engine::IKeyWrapper> keyWrapper) {
    Engine::PreferenceStore::Options options;
    options.secretKeys = Game::Logic::Online::OnlinePrefs::SecretKeys();
    options.keyWrapper = std::move(keyWrapper);
    return Engine::PreferenceStore::Open(dir, std::move(options));
}

}  // namespace Brisko::Content
