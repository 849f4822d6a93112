/*
 * Turns loot announcements into log lines and scene effects. Each method logs first and then asks
 * for the scene object it needs, so the line is written even when that object is absent and the
 * visual part is skipped. Coin rewards combine two effects, the falling coins and a text pop-up,
 * and therefore leave two log lines.
 */
#include "ui/BonusVisualizer.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "touch/VFXController.h"
#include "ui/BonusViewSpawner.h"

namespace Brisko::UI::Bonuses {

namespace {

// Formats a position for the log with two decimals, so (1, 2.5, 0) becomes "(1.00, 2.50, 0.00)". A
// null pivot is accepted here because the announcements pass theirs on unchecked.
std::string Where(const Engine::Transform* pivot) {
    if (pivot == nullptr) {
        return "nowhere";
    }
    const Engine::Vector3 p = pivot->Position();
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", p.x, p.y, p.z);
}

}  // namespace

void BonusVisualizer::GemsReceived(Engine::Transform* effectPivot, int gemsAmount, const std::string& text) {
    Engine::Log::DebugFormat("Bonus: +{0} gems, \"{1}\" at {2}", gemsAmount, text, Where(effectPivot));
    if (BonusViewSpawner* spawner = BonusViewSpawner::Instance()) {
        spawner->SpawnGemsBonus(effectPivot, gemsAmount, text);
    }
}

void BonusVisualizer::PlaneTextBonus(Engine::Transform* effectPivot, const std::string& text) {
    Engine::Log::DebugFormat("Bonus: \"{0}\" at {1}", text, Where(effectPivot));
    if (BonusViewSpawner* spawner = BonusViewSpawner::Instance()) {
        spawner->SpawnTextBonus(effectPivot, text);
    }
}

void BonusVisualizer::CoinsReceived(Engine::Transform* effectPivot, const std::string& text) {
    DropCoins(effectPivot, CoinsParticles);
    PlaneTextBonus(effectPivot, text);
}

// Differs from the ordinary coin reward only in the particle count, 150 against 50; the text comes
// from the caller in both.
void BonusVisualizer::LotOfCoinsReceived(Engine::Transform* effectPivot, const std::string& text) {
    DropCoins(effectPivot, LotOfCoinsParticles);
    PlaneTextBonus(effectPivot, text);
}

void BonusVisualizer::DropCoins(Engine::Transform* effectPivot, int particles) {
    Engine::Log::DebugFormat("Bonus: {0} falling coins at {1}", particles, Where(effectPivot));
    if (auto* vfx = Game::Logic::TapVisualization::VFXController::Instance()) {
        vfx->PlayDropCoinsPS(particles, effectPivot);
    }
}

}  // namespace Brisko::UI::Bonuses
