#pragma once
// The whole game booted headless on the shipped data, with a fake wall clock that moves with game time and
// scripted touches. PatchedConfig() lays JSON merge patches over chosen data files, so a test states only
// the values it depends on.

#include "core/GameTestSupport.h"

#include "content/ConfigReader.h"
#include "content/GameScenes.h"
#include "content/GlobalConfig.h"
#include "content/HeadlessGame.h"
#include "core/Scene.h"
#include "economy/BoostItemConfig.h"
#include "engine/assets/Assets.h"
#include "engine/base/DateTime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace Brisko::Testing {

using Content::ConfigPatches;

// The shipped configuration with each patch merged (RFC 7386) over its file.
inline std::shared_ptr<const Content::GlobalConfig> PatchedConfig(const ConfigPatches& patches = {}) {
    return Content::HeadlessGame::LoadConfig(patches);
}

// A boost configuration as the data files write one.
inline std::shared_ptr<Game::Logic::Boosts::BoostItemConfig> BoostConfig(
    std::string_view type, std::string_view duration = "Forever", float hours = 0) {
    nlohmann::json json{{"name", std::string(type) + " boost"},
                        {"boost", type},
                        {"durationType", duration},
                        {"durationTimeHours", hours}};
    return Content::ConfigReader::ParseBoostItemConfig(json.dump());
}

class EconomyTest : public GameTest {
protected:
    EconomyTest() { UseGameClock(); }

    // The wall clock moves with game time from `start`.
    void UseGameClock() {
        Engine::DateTime::SetNowProvider(
            [this] { return start.AddTicks(static_cast<int64_t>(runtime->Time().time * 1e7)); });
    }

    // Tests of the screens and popups keep the interface; the others play without it.
    Content::HeadlessGame::Interface ui = Content::HeadlessGame::Interface::Hidden;

    // Boots as the app does: boot scene, GameCore, main scene, then the controllers' initialisation.
    void Boot(std::shared_ptr<const Content::GlobalConfig> config = nullptr) {
        if (!config) {
            config = PatchedConfig();
        }
        _config = config;
        Content::HeadlessGame::Boot(*runtime, config, ui);
    }

    // The process ends without a final save; the next run starts `awaySeconds` later on the same store.
    void KillAndReopen(double awaySeconds) {
        const Engine::DateTime lastWall = Engine::DateTime::Now();
        Restart();
        start = lastWall.AddSeconds(awaySeconds);
        UseGameClock();
    }

    // Ends this run and starts a fresh game on an emptied store (for each case of a table).
    void StartOver() {
        Restart();
        Store().DeleteAll();
        UseGameClock();
    }

    // Frames at 60 per second.
    void Run(double seconds) { runtime->RunFor(seconds, 1.0 / 60.0); }

    // A touch that lifts where it began, a few frames later.
    void Tap(Engine::Vector2 position = {200, 300}) {
        runtime->GetInput().PressTouch(0, position);
        Frame();
        runtime->GetInput().ReleaseTouch(0, position);
        Frame();
        Frame();
    }
    void Frame() { runtime->Step(1.0 / 60.0); }
    // Steps frames, with real time passing (replies of servers on loopback arrive in real time), until the
    // condition holds; false when the time runs out.
    bool StepUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    const Content::GlobalConfig& Config() const { return *_config; }

    Engine::DateTime start{2024, 5, 17, 12, 0, 0};
    std::shared_ptr<const Content::GlobalConfig> _config;
};

}  // namespace Brisko::Testing
