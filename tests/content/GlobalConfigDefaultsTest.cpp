/*
 * Checks the values that configuration types give without any data file, and two small
 * calculations that belong to them. The first test builds a default GlobalConfig and reads its
 * sections through their getters, so a changed initial value in a section's type shows up here.
 * The other two build their own objects in code: a list of two levels looked up by number, and
 * easing curves evaluated between and beyond their keys. The tests share no state and set up
 * neither a runtime nor assets.
 */
#include "content/GlobalConfig.h"

#include <gtest/gtest.h>

using namespace Brisko::Game::Logic;

// A configuration nobody has filled yet carries the initial values each section's type gives.
TEST(GlobalConfigDefaults, NewConfigurationHasTheInitialValues) {
    Brisko::Content::GlobalConfig config;
    EXPECT_EQ(config.TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(config.PetLevelBonusPercent(), 40.0f);
    EXPECT_EQ(config.TapsPerHoldPerSecond(), 0);
    EXPECT_EQ(config.LevelsOrderConfig().LastLevel(), 0);
    EXPECT_TRUE(config.CreaturesConfig().Characters().empty());
    EXPECT_TRUE(config.ShopConfig().ItemsData().empty());
    EXPECT_TRUE(config.SoundsConfig().Sounds().empty());
    // The boost is absent until something fills it, so code that reads it from an unfilled
    // configuration gets a null pointer.
    EXPECT_EQ(config.ReinvestmentSettings().ReinvestmentBoost(), nullptr);

    EXPECT_FLOAT_EQ(config.InputServiceSettings().MinDragDistanceInches(), 4.0f);
    EXPECT_FLOAT_EQ(config.InputServiceSettings().DefaultDPI(), 160.0f);
    EXPECT_FLOAT_EQ(config.InputServiceSettings().ZoomMultiplier(), 4.0f);

    EXPECT_FLOAT_EQ(config.TapVisualizationSettings().MinCoinsEmission(), 0.5f);
    EXPECT_FLOAT_EQ(config.TapVisualizationSettings().MaxCoinsEmission(), 2.0f);
    EXPECT_EQ(config.TapVisualizationSettings().MaxTapsCount(), 20);
    EXPECT_EQ(config.TapVisualizationSettings().TapsCheckIntervalMM(), 50);

    EXPECT_FLOAT_EQ(config.PassiveEarningSettings().UpdateIntervalSeconds(), 1.0f);

    const auto& drone = config.DropLootConfig().DroneSettings();
    EXPECT_FLOAT_EQ(drone.SpawnIntervalSeconds(), 10.0f);
    EXPECT_EQ(drone.SpawnProbPercent(), 50);
    EXPECT_FLOAT_EQ(drone.MinLifeTimeSeconds(), 4.0f);
    EXPECT_FLOAT_EQ(drone.MaxLifeTimeSeconds(), 10.0f);
    EXPECT_FLOAT_EQ(drone.FlySpeed(), 1.0f);
    EXPECT_FLOAT_EQ(drone.FlyRadius(), 1.5f);
    EXPECT_FLOAT_EQ(drone.FlyHeight(), 1.0f);
    EXPECT_FLOAT_EQ(drone.PropellersRotationSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(drone.PropellersRotationMaxSpeed(), 2.0f);

    const auto& bonuses = config.BonusesViewSettings();
    EXPECT_FLOAT_EQ(bonuses.MoveAnimHeight(), 1.0f);
    EXPECT_FLOAT_EQ(bonuses.MoveAnimHeightOffset(), 0.25f);
    EXPECT_FLOAT_EQ(bonuses.MoveAnimTime(), 1.0f);
}

TEST(GlobalConfigDefaults, LevelIndexLookup) {
    using Levels::LevelConfig;
    Levels::LevelsOrderConfig levels({LevelConfig{{}, "One"}, LevelConfig{{}, "Two"}});
    struct Case {
        int level;
        bool found;
        int index;
    };
    // Levels are numbered from 1 and indexes from 0: level 2 is index 1, while 0, 3 and -4 lie
    // outside the two entries.
    for (Case c :
         {Case{0, false, -1}, Case{1, true, 0}, Case{2, true, 1}, Case{3, false, -1}, Case{-4, false, -1}}) {
        // Starts at a value no case expects, so a failed lookup that leaves its output unwritten
        // is caught: it has to set -1.
        int index = 99;
        EXPECT_EQ(levels.TryGetLevelIndex(c.level, index), c.found) << c.level;
        EXPECT_EQ(index, c.index) << c.level;
        EXPECT_EQ(levels.GetLevel(c.level) != nullptr, c.found) << c.level;
    }
    EXPECT_EQ(levels.GetLevel(2)->levelName, "Two");
    EXPECT_EQ(levels.LastLevel(), 2);
}

TEST(GlobalConfigDefaults, EasingCurveInterpolatesBetweenKeys) {
    Brisko::Utils::EasingCurve identity;
    EXPECT_FLOAT_EQ(identity.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(identity.Evaluate(2.0f), 1.0f);
    // The keys are given out of order, yet the curve has to run through them sorted. At 0.25,
    // halfway from (0, 0) to (0.5, 0.8), it gives 0.4; at 0.75, halfway from 0.8 to 1, it gives
    // 0.9.
    Brisko::Utils::EasingCurve curve({{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.8f}});
    // Before the first key the curve holds that key's value instead of extrapolating, as it does
    // after the last one.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.9f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 1.0f);
}
