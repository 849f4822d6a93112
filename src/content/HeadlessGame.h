#pragma once
// The whole game without a window, driven by code: the balance simulator and the frame benchmark play it
// (tests use the same configuration patching). It boots like the app (boot scene, GameCore, main scene,
// controllers) on a preference store in a given folder, and offers the player's moves: touches, buying and
// placing furnishings, buying investment levels, tapping a drone where the camera sees it.

#include "content/GlobalConfig.h"
#include "engine/base/Decimal.h"
#include "engine/base/Math.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Brisko::Game::Logic::Levels {
class LevelItem;
}
namespace Brisko::Game::Logic::Creatures {
class CreatureController;
}

namespace Brisko::Content {

// JSON merge patches (RFC 7386) by data file, e.g. {{"config/global.json", R"({"tapsPerHoldPerSecond":
// 4})"}}.
using ConfigPatches = std::map<std::string, std::string, std::less<>>;

class HeadlessGame {
public:
    // The shipped configuration with each patch merged over its file; problems are logged as at boot. The
    // looks it reads go to the current runtime, which must exist.
    static std::shared_ptr<const GlobalConfig> LoadConfig(const ConfigPatches& patches = {});

    // A runtime over the store in `storeDir` (created when missing), with the patched shipped configuration.
    HeadlessGame(const std::filesystem::path& storeDir, const ConfigPatches& patches = {},
                 double frameSeconds = 1.0 / 60.0);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Boot scene, GameCore, main scene and the controllers' initialisation.
    void Boot();
    // The same boot on any runtime (three frames of no time). The game then plays offline: the wallet's
    // score upload is switched off.
    // Hidden: the canvas is switched off, as a game played without its interface (the main menu, waiting for
    // a log-in, would cover the room). Shown: the canvas stays, for tests of the screens and popups.
    enum class Interface { Hidden, Shown };
    static void Boot(Engine::Runtime& runtime, std::shared_ptr<const GlobalConfig> config,
                     Interface ui = Interface::Hidden);
    void Frame();
    void RunFor(double seconds);
    double Time() const;
    Engine::Runtime& Runtime() { return *_runtime; }
    const GlobalConfig& Config() const { return *_config; }

    // Press, lift, and one idle frame (the release): three frames.
    void Tap(Engine::Vector2 screen = {270, 620});
    // Taps where the main camera sees the live drone; false when none is in the air or it is released.
    bool TapDrone();

    // Pays for each missing furnishing of the current room level, cheapest first, and switches it into place;
    // stops at the first it cannot afford or when the level is complete. Returns how many were placed.
    int FurnishAffordable();
    // The cheapest furnishing of the current level still to buy and place (nullptr when none).
    const Game::Logic::Levels::LevelItem* NextFurnishing() const;
    // Buys the next level of the investment with the lowest next price when affordable.
    bool BuyCheapestInvestment();
    // The lowest next investment price (tap coins), or nothing when every level is open.
    std::optional<Engine::Decimal> CheapestInvestmentPrice() const;
    // The cheapest opened pet not yet bought (nullptr when none), and buying it as the skins popup does.
    const Game::Logic::Creatures::CreatureController* CheapestPet() const;
    bool BuyCheapestPet();
    // Grants what the shop item of that key gives, as a paid purchase applies it; false for an unknown key.
    bool ApplyShopItem(std::string_view key);

private:
    std::unique_ptr<Engine::Runtime> _runtime;
    std::shared_ptr<const GlobalConfig> _config;
    double _frameSeconds;
};

}  // namespace Brisko::Content
