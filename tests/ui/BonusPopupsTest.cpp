// The reward pop-ups in the headless game: a text (and for gems a "+N") rises from the pivot facing the
// camera and goes; coin rewards throw their falling coins at the first reward's place.
#include "economy/EconomyTestSupport.h"

#include "core/LevelPivots.h"
#include "engine/world/Camera.h"
#include "touch/VFXController.h"
#include "ui/BonusView.h"
#include "ui/BonusViewSpawner.h"
#include "ui/BonusVisualizer.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using TapVisualization::VFXController;
using UI::Bonuses::BonusView;
using UI::Bonuses::BonusVisualizer;

namespace {

struct BonusPopupsTest : Testing::EconomyTest {
    // Read afresh from the spawner's children at each call, since a pop-up goes when its time is
    // over: call it again after running time instead of keeping the old pointers. The tests take
    // index 0 as the older pop-up.
    std::vector<BonusView*> Views() {
        return UI::Bonuses::BonusViewSpawner::Instance()
            ->GetGameObject()
            ->GetComponentsInChildren<BonusView>();
    }
    Engine::Transform* Pivot(const char* name, Engine::Vector3 at) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        return object->GetTransform();
    }
    const UI::Bonuses::BonusesViewSettings& Settings() { return Config().BonusesViewSettings(); }
};

}  // namespace

TEST_F(BonusPopupsTest, GemsRewardShowsItsCountAndTextAndRisesFacingTheCamera) {
    Boot();
    Engine::Transform* pivot = Pivot("Package", {0.5f, 0.4f, -0.5f});
    BonusVisualizer::Instance().GemsReceived(pivot, 3, "Gems!");
    std::vector<BonusView*> views = Views();
    ASSERT_EQ(views.size(), 1u);
    auto* gems = dynamic_cast<UI::Bonuses::GemsBonusView*>(views[0]);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->GemsCountLabel()->Text(), "+3");
    EXPECT_EQ(gems->TitleLabel()->Text(), "Gems!");
    const Engine::Vector3 first = gems->GetTransform()->Position();
    // No frame has run since the reward, so this is the starting height: the offset from the
    // settings above the pivot's 0.4, not the pivot itself.
    EXPECT_NEAR(first.y, 0.4f + Settings().MoveAnimHeightOffset(), 0.05f);

    Run(Settings().MoveAnimTime() * 0.5);
    const Engine::Vector3 half = gems->GetTransform()->Position();
    EXPECT_GT(half.y, first.y);
    EXPECT_NEAR(half.x, 0.5f, 1e-4f);
    // It faces the camera: its forward axis points at it.
    const Engine::Vector3 toCamera = (Engine::Camera::Main()->GetTransform()->Position() - half).Normalized();
    // For two unit vectors the dot product is the cosine of the angle between them, so 0.999
    // allows a turn of about 2.6 degrees.
    EXPECT_GT(Engine::Vector3::Dot(gems->GetTransform()->Forward(), toCamera), 0.999f);

    // Risen by the full height, then gone a frame after its time.
    Run(Settings().MoveAnimTime() * 0.5 + 0.1);
    EXPECT_TRUE(Views().empty());
}

TEST_F(BonusPopupsTest, TwoRewardsAtOnePivotGiveTwoPopUpsEachWithItsOwnRise) {
    Boot();
    Engine::Transform* pivot = Pivot("Package", {0, 0.3f, 0});
    BonusVisualizer::Instance().PlaneTextBonus(pivot, "Boost!");
    // The head start puts the first pop-up higher than the second when their heights are compared
    // below.
    Run(0.3);
    BonusVisualizer::Instance().PlaneTextBonus(pivot, "More!");
    std::vector<BonusView*> views = Views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_GT(views[0]->GetTransform()->Position().y, views[1]->GetTransform()->Position().y);
    // The first goes at its own time; the second is still rising.
    Run(Settings().MoveAnimTime() - 0.3 + 0.1);
    // The first pop-up is now 0.1 s past its time, while the second, made 0.3 s later, still has
    // 0.2 s to go.
    views = Views();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(dynamic_cast<UI::Bonuses::TextBonusView*>(views[0])->TitleLabel()->Text(), "More!");
}

TEST_F(BonusPopupsTest, CoinRewardsDropTheirCoinsWhereTheFirstOneWasShown) {
    Boot();
    Engine::Transform* first = Pivot("FirstPackage", {1, 0.3f, 1});
    // Opposite the first pivot on both x and z, so the burst's place shows without doubt which of
    // the two was used.
    Engine::Transform* second = Pivot("SecondPackage", {-1, 0.3f, -1});
    BonusVisualizer::Instance().CoinsReceived(first, "+120");
    TapVisualization::DroppedCoinsPS* coins = VFXController::Instance()->DroppedCoins();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->System()->MaxParticles(), BonusVisualizer::CoinsParticles);
    Run(1.1);
    EXPECT_EQ(coins->System()->ParticleCount(), 50);
    ASSERT_EQ(Views().size(), 1u) << "the text goes with the coins";
    Run(3);
    EXPECT_FALSE(coins->GetGameObject()->ActiveSelf()) << "switched off once its coins are down";

    BonusVisualizer::Instance().LotOfCoinsReceived(second, "+9K");
    EXPECT_EQ(VFXController::Instance()->DroppedCoins(), coins) << "one burst, reused";
    EXPECT_TRUE(coins->GetGameObject()->ActiveSelf());
    // The burst hangs under the controller and not under either pivot, so its place does not
    // follow a package.
    EXPECT_EQ(coins->GetTransform()->Parent(), VFXController::Instance()->GetTransform());
    const Engine::Vector3 at = coins->GetTransform()->Position();
    // The second reward was asked for at x -1, z -1, yet the burst stays at the first pivot's 1,
    // 1.
    EXPECT_NEAR(at.x, 1, 1e-4f);
    EXPECT_NEAR(at.z, 1, 1e-4f);
    Run(1.1);
    // By now the first reward's 50 coins must be gone: with them still counted the sum would be
    // 200, not 3 x 50.
    EXPECT_EQ(coins->System()->ParticleCount(), 150) << "three times the coins of a plain coin reward";

    // Stopping clears every coin at once.
    VFXController::Instance()->StopDropCoinsPS();
    EXPECT_EQ(coins->System()->ParticleCount(), 0);
}
