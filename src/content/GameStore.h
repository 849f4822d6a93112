#pragma once
// Opens the game's preference store in a folder, with the game's secret keys sealed: the one place the
// store learns which keys those are.

#include "engine/prefs/IKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace Brisko::Content {

// keyWrapper: how the device key is kept (null: the plain 0600 key file).
std::unique_ptr<Engine::PreferenceStore> OpenGameStore(
    const std::filesystem::path& dir, std::unique_ptr<Engine::IKeyWrapper> keyWrapper = nullptr);

}  // namespace Brisko::Content
