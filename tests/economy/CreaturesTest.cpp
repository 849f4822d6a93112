#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "economy/BoostsController.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesData.h"
#include "economy/CreaturesManager.h"
#include "economy/PlayerCharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Animator.h"
#include "touch/TouchEarningController.h"

#include <string>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Creatures::CreaturesManager;
using Creatures::PlayerCharacterController;
using Testing::BoostConfig;

namespace {

struct CreaturesTest : Testing::EconomyTest {
    void BootQuick() {
        Boot(Testing::PatchedConfig({{"config/global.json", R"({"characterSettings": {"quickTapping": 5},
            "tapsPerHoldPerSecond": 4})"}}));
    }
    // Which of the three animator bools the shown character has set.
    std::string Mood() {
        Creatures::CreatureController* shown = nullptr;
        for (Creatures::CreatureController* c : CreaturesManager::Instance()->Characters()) {
            if (c->IsActive()) {
                shown = c;
            }
        }
        if (shown == nullptr) {
            return "none shown";
        }
        const auto* animator = shown->GetGameObject()->GetComponentInChildren<Engine::Animator>(true);
        std::string mood;
        for (std::string_view name :
             {PlayerCharacterController::GoToSleepTrigger, PlayerCharacterController::TypingTrigger,
              PlayerCharacterController::FastTypingTrigger}) {
            if (animator->GetBool(name)) {
                mood += (mood.empty() ? "" : "+") + std::string(name);
            }
        }
        return mood;
    }
    // Taps at the given rate for `seconds`.
    void TapAt(double rate, double seconds) {
        const double end = runtime->Time().time + seconds;
        while (runtime->Time().time < end) {
            const double next = runtime->Time().time + 1.0 / rate;
            Tap();
            if (runtime->Time().time < next) {
                Run(next - runtime->Time().time);
            }
        }
    }
};

}  // namespace

// The shown character sleeps without taps, types below QuickTapping taps a second and types fast from it.
TEST_F(CreaturesTest, CharacterMoodFollowsTheTappingRate) {
    BootQuick();
    Run(1.5);
    EXPECT_EQ(Mood(), "Sleep");
    TapAt(3, 2.5);
    EXPECT_EQ(Mood(), "Typing");
    TapAt(8, 2.5);
    EXPECT_EQ(Mood(), "FastTyping");
    Run(2.5);
    EXPECT_EQ(Mood(), "Sleep");
}

// In hold mode the character types fast only while the finger is held.
TEST_F(CreaturesTest, CharacterTypesFastWhileHolding) {
    BootQuick();
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 1));
    runtime->GetInput().PressTouch(0, {270, 600});
    Run(1.5);
    EXPECT_EQ(Mood(), "FastTyping");
    runtime->GetInput().ReleaseTouch(0, {270, 600});
    Run(1.5);
    EXPECT_EQ(Mood(), "Sleep");
}

// A fresh game owns and shows the default character and no pet; the pet boost gives, free, the first pet
// opening on level 1, shown and saved.
TEST_F(CreaturesTest, FirstPetComesWithThePetBoost) {
    BootQuick();
    CreaturesManager* manager = CreaturesManager::Instance();
    ASSERT_FALSE(manager->Pets().empty());
    EXPECT_FALSE(CreaturesManager::IsPetBought());
    for (Creatures::CreatureController* pet : manager->Pets()) {
        EXPECT_FALSE(pet->IsActive());
    }
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("Pet"));
    EXPECT_TRUE(CreaturesManager::IsPetBought());
    Creatures::CreatureController* first = manager->Pets().front();
    EXPECT_EQ(first->Level(), 1);
    EXPECT_TRUE(first->IsBought());
    EXPECT_TRUE(first->IsActive());
    const auto data = Storage::DataStorage::Get<Creatures::CreaturesData>();
    EXPECT_EQ(data->PetSelected(), Creatures::Pet::DefaultRobot);
    // 40 % per pet (the shipped setting) on the base 1.
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Engine::Decimal::Parse("1.4"));
}
