/*
 * Plays the game by stepping a runtime and calling the economy controllers directly. The
 * constructor makes the runtime, its store and the patched configuration; Boot has to run before
 * any move, because the main scene it loads is where the controllers are initialised. Moves that
 * spend reach the controllers and the wallet through static access points and act at once, without
 * stepping a frame; game time passes only in Frame, RunFor and the taps. Placing furnishings and
 * buying pets build on the query methods, while buying an investment repeats its query's choice.
 */
#include "content/HeadlessGame.h"

#include "content/ConfigReader.h"
#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/DataStorage.h"
#include "core/Scene.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesManager.h"
#include "economy/DroneController.h"
#include "economy/DropLootController.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"
#include "online/ShopConfig.h"
#include "ui/views/UICanvas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Brisko::Content {

using namespace Brisko::Game::Logic;

std::shared_ptr<const GlobalConfig> HeadlessGame::LoadConfig(const ConfigPatches& patches) {
    if (patches.empty()) {
        return ConfigReader::LoadGameConfig();
    }
    const std::filesystem::path root = Engine::Assets::Root();
    // The reader serves this one load: it owns copies of the root and the patches, and is replaced
    // by nullptr once the configuration is built, so later reads are unpatched.
    Engine::Assets::SetReader([root,
                               patches](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        // Desktop tools only: the files below the data folder, as the default reader finds them.
        std::ifstream in(root / std::filesystem::path(path), std::ios::binary);
        // A file that cannot be opened counts as absent before the patches are looked up, so a
        // patch can change a file but not supply a missing one.
        if (!in) {
            return std::nullopt;
        }
        std::optional<std::string> text(std::in_place, std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>());
        if (auto it = patches.find(path); it != patches.end()) {
            // With exceptions off, bad JSON gives a discarded value instead of throwing, and the
            // file's own text is then returned. In a merge, objects combine key by key and a null
            // removes its key: {"a":1,"b":2} patched with {"a":null,"b":3} becomes {"b":3}.
            nlohmann::ordered_json json = nlohmann::ordered_json::parse(*text, nullptr, false);
            const nlohmann::ordered_json patch = nlohmann::ordered_json::parse(it->second, nullptr, false);
            if (json.is_discarded() || patch.is_discarded()) {
                Engine::Log::ErrorFormat("{0}: the file or its patch is not JSON; the patch is ignored",
                                         path);
            } else {
                json.merge_patch(patch);
                *text = json.dump();
            }
        }
        return std::vector<std::uint8_t>(text->begin(), text->end());
    });
    auto result = ConfigReader::LoadGameConfig();
    Engine::Assets::SetReader(nullptr);
    return result;
}

HeadlessGame::HeadlessGame(const std::filesystem::path& storeDir, const ConfigPatches& patches,
                           double frameSeconds)
    : _frameSeconds(frameSeconds) {
    std::filesystem::create_directories(storeDir);
    // Has to precede LoadConfig, which needs a current runtime.
    _runtime = std::make_unique<Engine::Runtime>();
    _runtime->SetPrefs(std::shared_ptr<Engine::PreferenceStore>(OpenGameStore(storeDir)));
    _config = LoadConfig(patches);
}

// Defaulted here because the header only declares Runtime, and unique_ptr needs the complete type
// to delete it.
HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Boot() {
    Boot(*_runtime, _config);
}

void HeadlessGame::Boot(Engine::Runtime& runtime, std::shared_ptr<const GlobalConfig> config, Interface ui) {
    // The scenes have to be registered before one is requested by number. The zero-length steps
    // then carry the scene changes through without advancing the clock.
    RegisterGameScenes(runtime, std::move(config));
    runtime.Scenes().LoadScene(static_cast<int>(Core::Scene::Boot));
    runtime.Step(0.0);  // the boot scene is built and loaded
    runtime.Step(0.0);  // GameCore starts; the main scene loads at the end of this frame
    runtime.Step(0.0);  // the main scene starts; GameSceneContext initialises the controllers
    // Played offline: purchases do not send the score to a game server.
    Currencies::Wallet::SetScoreUploader(nullptr);
    Brisko::UI::Views::UICanvas* canvas = Brisko::UI::Views::UICanvas::Instance();
    if (ui == Interface::Hidden && canvas != nullptr) {
        canvas->GetGameObject()->SetActive(false);
    }
}

void HeadlessGame::Frame() {
    _runtime->Step(_frameSeconds);
}

void HeadlessGame::RunFor(double seconds) {
    _runtime->RunFor(seconds, _frameSeconds);
}

double HeadlessGame::Time() const {
    return _runtime->Time().time;
}

void HeadlessGame::Tap(Engine::Vector2 screen) {
    // Press and release fall in separate frames, so the input is seen both held and lifted. At the
    // default 1/60 s a tap costs 3/60 = 0.05 s of game time.
    _runtime->GetInput().PressTouch(0, screen);
    Frame();
    _runtime->GetInput().ReleaseTouch(0, screen);
    Frame();
    Frame();
}

bool HeadlessGame::TapDrone() {
    DropLoot::DropLootController& loot = DropLoot::DropLootController::Instance();
    Engine::Camera* camera = Engine::Camera::Main();
    if (loot.LiveDroneCount() == 0 || camera == nullptr) {
        return false;
    }
    DropLoot::DroneController* drone = loot.LiveDrone(0);
    if (drone == nullptr || drone->PackageReleased()) {
        return false;
    }
    // The position is read just before the touch, since the frames run by Tap may move the drone.
    const Engine::Vector3 screen = camera->WorldToScreenPoint(drone->GetTransform()->Position());
    Tap({screen.x, screen.y});
    // Reports the outcome, not the attempt: a touch that released nothing gives false.
    return drone->PackageReleased();
}

const Levels::LevelItem* HeadlessGame::NextFurnishing() const {
    Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance();
    if (levels == nullptr) {
        return nullptr;
    }
    const Levels::LevelItem* cheapest = nullptr;
    for (const Levels::LevelItem* item : levels->ProgressList()) {
        // Compares amounts alone, not currencies. The strict comparison keeps the first of equals:
        // amounts 50, 20, 20 give the second item.
        if (cheapest == nullptr || item->Price().Amount() < cheapest->Price().Amount()) {
            cheapest = item;
        }
    }
    return cheapest;
}

int HeadlessGame::FurnishAffordable() {
    int placed = 0;
    Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance();
    // Read once before the loop as the room to finish. Without a controller the 0 is unused,
    // because NextFurnishing returns null and the loop never starts.
    const int level = levels != nullptr ? levels->RoomsLevelSelected() : 0;
    while (const Levels::LevelItem* next = NextFurnishing()) {
        // Placing the last one may take over the next room; its furnishings wait for the next call.
        if (next->Level() != level) {
            break;
        }
        auto* item = const_cast<Levels::LevelItem*>(next);
        // As the buy-or-switch cell does: a bought item is only switched; otherwise pay, then buy and switch.
        Storage::DataStorage::Action action;
        if (!item->IsBought()) {
            // With the cheapest taken first, a failed payment ends the run; this item is neither
            // bought nor counted.
            if (!Currencies::Wallet::TryWithdraw(item->Price())) {
                break;
            }
            item->Buy();
        }
        item->Switch();
        ++placed;
    }
    return placed;
}

std::optional<Engine::Decimal> HeadlessGame::CheapestInvestmentPrice() const {
    PassiveEarning::PassiveEarningController& passive = PassiveEarning::PassiveEarningController::Instance();
    std::optional<Engine::Decimal> cheapest;
    for (const auto& item : _config->PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
        Currencies::Price price;
        // The order of the tests matters: the price is filled by TryGetNextLevelPrice, so its
        // currency and amount are read only after that call succeeds.
        if (item && passive.TryGetNextLevelPrice(*item, price) &&
            price.Currency() == Currencies::Currency::TapCoin && (!cheapest || price.Amount() < *cheapest)) {
            cheapest = price.Amount();
        }
    }
    return cheapest;
}

bool HeadlessGame::BuyCheapestInvestment() {
    PassiveEarning::PassiveEarningController& passive = PassiveEarning::PassiveEarningController::Instance();
    const PassiveEarning::InvestmentItem* best = nullptr;
    Engine::Decimal bestPrice;
    for (const auto& item : _config->PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
        Currencies::Price price;
        // bestPrice has meaning only once best is set, hence the null test before the comparison.
        if (item && passive.TryGetNextLevelPrice(*item, price) &&
            price.Currency() == Currencies::Currency::TapCoin &&
            (best == nullptr || price.Amount() < bestPrice)) {
            best = item.get();
            bestPrice = price.Amount();
        }
    }
    // Only the cheapest level is considered: when it cannot be bought, no dearer one is tried.
    if (best == nullptr || !passive.CanBuyNextLevel(*best)) {
        return false;
    }
    // Nothing is withdrawn here, unlike for furnishings and pets; success is judged by the level
    // having risen after Buy.
    const int before = passive.GetCurrentLevel(*best);
    passive.Buy(*best);
    return passive.GetCurrentLevel(*best) > before;
}

const Creatures::CreatureController* HeadlessGame::CheapestPet() const {
    const Creatures::CreaturesManager* creatures = Creatures::CreaturesManager::Instance();
    if (creatures == nullptr) {
        return nullptr;
    }
    const Creatures::CreatureController* cheapest = nullptr;
    for (const Creatures::CreatureController* pet : creatures->OpenedPets()) {
        // Pets priced in another currency are passed over, so the amounts compared are all tap
        // coins.
        if (!pet->IsBought() && pet->Price().Currency() == Currencies::Currency::TapCoin &&
            (cheapest == nullptr || pet->Price().Amount() < cheapest->Price().Amount())) {
            cheapest = pet;
        }
    }
    return cheapest;
}

bool HeadlessGame::BuyCheapestPet() {
    auto* pet = const_cast<Creatures::CreatureController*>(CheapestPet());
    // Payment comes before Buy, so a wallet that refuses leaves the pet untouched.
    if (pet == nullptr || !Currencies::Wallet::TryWithdraw(pet->Price())) {
        return false;
    }
    pet->Buy();
    return true;
}

bool HeadlessGame::ApplyShopItem(std::string_view key) {
    for (const auto& item : _config->ShopConfig().ItemsData()) {
        // No price is charged. An item with the right key but no boost is skipped, so it too ends
        // in false unless a later item matches.
        if (item && item->Key() == key && item->Boost() != nullptr) {
            Boosts::BoostsController::Instance().ActivateBoost(*item->Boost());
            return true;
        }
    }
    return false;
}

}  // namespace Brisko::Content
