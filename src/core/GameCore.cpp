#include "core/GameCore.h"

#include "content/GlobalConfig.h"
#include "core/DataStorage.h"
#include "core/PlayerSettings.h"
#include "core/RoutineRunner.h"
#include "core/Scene.h"
#include "core/SessionData.h"
#include "economy/DropLootData.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "online/ScoreUpload.h"
#include "touch/EarningsSampler.h"
#include "touch/InputService.h"
#include "touch/StatisticController.h"
#include "ui/safearea/SafeAreaCore.h"
#include "ui/views/UIMediator.h"

namespace Brisko::Game::Logic::Core {

GameCore::GameCore(std::shared_ptr<const Content::GlobalConfig> globalConfig)
    : _globalConfig(std::move(globalConfig)) {
    if (!_globalConfig) {
        Engine::Log::Error("GameCore: no GlobalConfig assigned; running on an empty configuration");
        _globalConfig = std::make_shared<Content::GlobalConfig>();
    }
}

GameCore::~GameCore() = default;

const Shop::ShopConfig& GameCore::ShopConfig() const {
    return _globalConfig->ShopConfig();
}

void GameCore::OnSingletonInitialized() {
    SingletonPersistent<GameCore>::OnSingletonInitialized();
}

void GameCore::OnEnable() {
    if (IsTheInstance()) {
        Subscribe(Engine::Runtime::Current().Scenes().OnActiveSceneChanged,
                  [this](Engine::Scene* previous, Engine::Scene* next) {
                      ActiveSceneChangedCallback(previous, next);
                  });
    }
}

void GameCore::Start() {
    // A duplicate removes itself in Awake; it must not start a second set of services meanwhile.
    if (!IsTheInstance()) {
        return;
    }
    AppInitialization();
    _sessionDataUpdateCo = Utils::RoutineRunner::StartRoutine(SessionUpdateCo());
    Engine::Runtime::Current().Scenes().LoadScene(static_cast<int>(Scene::Main));
}

void GameCore::AppInitialization() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.GetDisplay().SetTargetFrameRate(_globalConfig->TargetFrameRate());
    Settings::PlayerSettings::Apply();
    // The runner must exist before DataStorage starts the first routine.
    GetGameObject()->AddComponent<Utils::RoutineRunner>();
    GetGameObject()->AddComponent<Input::InputService>(_globalConfig->InputServiceSettings());
    Storage::DataStorage::Initialize();
    Brisko::UI::SafeArea::SafeAreaCore::Instance().Initialize();
    Statistics::StatisticController::Instance().Initialize();
    Statistics::EarningsSampler::Instance().Initialize();
    // The composition root wires the wallet's score upload to the game server.
    Online::ScoreUpload::Install();
    _sessionData = Storage::DataStorage::Get<SessionData>();
    _dropBoostData = Storage::DataStorage::Get<DropLoot::DropLootData>();
    // Read before the clock ticks: still the value the previous run left.
    _lastSessionDateTime = _sessionData->SessionDateTime();
    _servicesUp = true;
}

Engine::Routine<> GameCore::SessionUpdateCo() {
    while (true) {
        _sessionData->SetSessionDateTime(Engine::DateTime::Now());
        const Engine::DateTime tick = _sessionData->SessionDateTime();
        if (tick >= _dropBoostData->LastGemUpdateDateTime()) {
            _dropBoostData->SetLastGemUpdateDateTime(Engine::DateTime::Now().AddDays(1));
            if (_dropBoostData->GemsReceivedCount() != 0) {
                _dropBoostData->SetGemsReceivedCount(0);
            }
        }
        co_await Engine::WaitForSeconds{SessionDataUpdateInterval};
    }
}

void GameCore::ActiveSceneChangedCallback(Engine::Scene* /*previous*/, Engine::Scene* next) {
    if (next != nullptr && next->BuildIndex() == static_cast<int>(Scene::Main)) {
        OnMainSceneLoaded();
    }
}

void GameCore::OnMainSceneLoaded() {
    Engine::Log::Debug("GameCore: main scene loaded");
    if (Brisko::UI::Views::UIMediator* mediator = Brisko::UI::Views::UIMediator::Instance()) {
        mediator->ShowMainMenuScreen();
    } else {
        // A main scene without the canvas (tools, tests of the game logic) has no screens to show.
        Engine::Log::Debug("GameCore: no UIMediator in the main scene");
    }
}

void GameCore::Quit() {
    Engine::Runtime::Current().GetDisplay().Quit();
}

void GameCore::OnDestroy() {
    OnDisable();
    if (!IsTheInstance() || !_servicesUp) {
        return;
    }
    _servicesUp = false;
    // No final save here: the quit and background saves of DataStorage have already run.
    Storage::DataStorage::Dispose();
    Brisko::UI::SafeArea::SafeAreaCore::Instance().Dispose();
    Statistics::StatisticController::Instance().Dispose();
    Statistics::EarningsSampler::Instance().Dispose();
    Utils::RoutineRunner::StopRoutine(_sessionDataUpdateCo);
    _sessionDataUpdateCo.Stop();
}

}  // namespace Brisko::Game::Logic::Core
