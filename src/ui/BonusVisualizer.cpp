#include "ui/BonusVisualizer.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Brisko::UI::Bonuses {

namespace {

std::string Where(const Engine::Transform* pivot) {
    if (pivot == nullptr) {
        return "nowhere";
    }
    const Engine::Vector3 p = pivot->Position();
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", p.x, p.y, p.z);
}

}  // namespace

void BonusVisualizer::SetSpawner(Engine::Component* spawner) {
    _spawner = spawner;
}

void BonusVisualizer::SetDropCoinsEffect(Engine::Component* effect) {
    _dropCoins = effect;
}

IBonusViewSpawner* BonusVisualizer::Spawner() const {
    return dynamic_cast<IBonusViewSpawner*>(_spawner.Get());
}

IDropCoinsEffect* BonusVisualizer::DropCoins() const {
    return dynamic_cast<IDropCoinsEffect*>(_dropCoins.Get());
}

void BonusVisualizer::GemsReceived(Engine::Transform* effectPivot, int gemsAmount, const std::string& text) {
    if (IBonusViewSpawner* spawner = Spawner()) {
        spawner->SpawnGemsBonus(effectPivot, gemsAmount, text);
        return;
    }
    Engine::Log::DebugFormat("Bonus: +{0} gems, \"{1}\" at {2}", gemsAmount, text, Where(effectPivot));
}

void BonusVisualizer::PlaneTextBonus(Engine::Transform* effectPivot, const std::string& text) {
    TextBonus(effectPivot, text);
}

void BonusVisualizer::CoinsReceived(Engine::Transform* effectPivot, const std::string& text) {
    if (IDropCoinsEffect* effect = DropCoins()) {
        effect->PlayDropCoinsPS(CoinsParticles, effectPivot);
    } else {
        Engine::Log::DebugFormat("Bonus: {0} falling coins at {1}", CoinsParticles, Where(effectPivot));
    }
    TextBonus(effectPivot, text);
}

void BonusVisualizer::LotOfCoinsReceived(Engine::Transform* effectPivot, const std::string& text) {
    if (IDropCoinsEffect* effect = DropCoins()) {
        effect->PlayDropCoinsPS(LotOfCoinsParticles, effectPivot);
    } else {
        Engine::Log::DebugFormat("Bonus: {0} falling coins at {1}", LotOfCoinsParticles, Where(effectPivot));
    }
    TextBonus(effectPivot, text);
}

void BonusVisualizer::TextBonus(Engine::Transform* effectPivot, const std::string& text) {
    if (IBonusViewSpawner* spawner = Spawner()) {
        spawner->SpawnTextBonus(effectPivot, text);
        return;
    }
    Engine::Log::DebugFormat("Bonus: \"{0}\" at {1}", text, Where(effectPivot));
}

}  // namespace Brisko::UI::Bonuses
