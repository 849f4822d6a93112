/*
 * Checks the text that Helpers produces for numbers, rates and time spans, its test for a pointer
 * over the UI, and the sprites it cuts from textures. Most tests walk a table of inputs and
 * expected results, using non-fatal expectations tagged with the row's input or name, so one bad
 * row is identified and the rest still run. Some results also depend on state set outside the
 * call: the current culture, the player's notation and the raycast provider. Those tests set that
 * state before calling the helper, and the culture and the provider are put back at the end so
 * that later tests don't inherit them.
 */
#include "core/Helpers.h"
#include "core/PlayerSettings.h"
#include "engine/base/Culture.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using Brisko::Utils::Helpers;
using Engine::Decimal;

namespace {

// Amounts are written as text because the largest ones, such as 79228162514264337593543950335, fit
// no built-in integer literal and would lose digits as a double.
Decimal D(const char* text) {
    return Decimal::Parse(text);
}

// One input with the results of both formatters: `shown` is for GetFormattedValue and `shown2` for
// GetFormattedValue2. The digits agree in every row; the suffixes part ways from 1000000000 up, as
// in 1G against 1B.
struct FormatCase {
    const char* value;
    const char* shown;
    const char* shown2;
};

}  // namespace

// Bounds use the unrounded value; one decimal, half to even, shown only when it is not 0.
TEST(HelpersFormat, FormattedValueTable) {
    // The suffix is picked before rounding, so 999.95 stays below the 1000 bound and then rounds
    // to "1000", not "1K"; likewise 999950 is 999.95K and shows as "1000K". Ties go to the even
    // digit: 1.25K gives 1.2K, while 1.35M gives 1.4M. Negative values get no suffix here, so
    // -2500 is printed whole.
    const FormatCase cases[] = {
        {"0", "0", "0"},
        {"999", "999", "999"},
        {"999.94", "999.9", "999.9"},
        {"999.95", "1000", "1000"},
        {"0.05", "0", "0"},
        {"0.15", "0.2", "0.2"},
        {"1000", "1K", "1K"},
        {"1500", "1.5K", "1.5K"},
        {"1250", "1.2K", "1.2K"},
        {"999950", "1000K", "1000K"},
        {"1250000", "1.2M", "1.2M"},
        {"1350000", "1.4M", "1.4M"},
        {"1000000000", "1G", "1B"},
        {"1000000000000", "1T", "1t"},
        {"1000000000000000", "1P", "1q"},
        {"1000000000000000000", "1E", "1Q"},
        {"1000000000000000000000", "1Z", "1s"},
        {"1000000000000000000000000", "1Y", "1S"},
        {"25000000000000000000000000", "25Y", "25S"},
        {"79228162514264337593543950335", "79228.2Y", "79228.2S"},
        {"-2500", "-2500", "-2500"},
        {"-0.25", "-0.2", "-0.2"},
        {"12.5", "12.5", "12.5"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Helpers::GetFormattedValue(D(c.value)), c.shown) << c.value;
        EXPECT_EQ(Helpers::GetFormattedValue2(D(c.value)), c.shown2) << c.value;
    }
}

// What the player reads: whole amounts below 1000, then three significant digits, cut, with the suffixes;
// rates keep up to two decimals and say "/s".
TEST(HelpersFormat, AmountsAndRatesShowThreeSignificantDigits) {
    // Columns are the value, the amount and the rate. Cutting never carries upwards: 999999 is
    // 999K, not 1M. Three digits already used up leave no room for decimals, so 999.99 as a rate
    // is "+999/s". A rate that cuts to zero loses its sign, as 0.004 does, and so does the amount
    // for -0.4. Unlike GetFormattedValue, both shorten negatives: -2500 becomes -2.5K. Past the
    // last suffix the whole part simply grows, as in 79228Y.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"0", "0", "0/s"},
        {"25.5", "25", "+25.5/s"},
        {"0.1", "0", "+0.1/s"},
        {"0.004", "0", "0/s"},
        {"2.456", "2", "+2.45/s"},
        {"999.99", "999", "+999/s"},
        {"1000", "1K", "+1K/s"},
        {"1100", "1.1K", "+1.1K/s"},
        {"1249", "1.24K", "+1.24K/s"},
        {"12400", "12.4K", "+12.4K/s"},
        {"124999", "124K", "+124K/s"},
        {"999999", "999K", "+999K/s"},
        {"1240000", "1.24M", "+1.24M/s"},
        {"1000000000", "1G", "+1G/s"},
        {"25000000000000000000000000", "25Y", "+25Y/s"},
        {"79228162514264337593543950335", "79228Y", "+79228Y/s"},
        {"-2500", "-2.5K", "-2.5K/s"},
        {"-0.4", "0", "-0.4/s"},
    };
    for (const auto& [value, amount, rate] : cases) {
        EXPECT_EQ(Helpers::FormatAmount(D(value)), amount) << value;
        EXPECT_EQ(Helpers::FormatRate(D(value)), rate) << value;
    }
}

// Displayed numbers use the device's decimal separator.
TEST(HelpersFormat, UsesTheCurrentDecimalSeparator) {
    // The culture is a static setting that outlives this test, so it is kept here and restored on
    // the last line. The checks in between are EXPECT rather than ASSERT, so a failed one still
    // reaches the restore.
    const Engine::Culture previous = Engine::Culture::Current();
    Engine::Culture comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    Engine::Culture::SetCurrent(comma);
    EXPECT_EQ(Helpers::GetFormattedValue(D("1500")), "1,5K");
    EXPECT_EQ(Helpers::GetFormattedValue(D("999.94")), "999,9");
    EXPECT_EQ(Helpers::FormatAmount(D("1240000")), "1,24M");
    EXPECT_EQ(Helpers::FormatRate(D("2.5")), "+2,5/s");
    Engine::Culture::SetCurrent(previous);
}

// The player's notation: three significant digits (cut), trailing zeros dropped; below 1000 the short form.
TEST(HelpersFormat, ScientificAndEngineeringNotations) {
    using Brisko::Game::Logic::Settings::NumberNotation;
    using Brisko::Game::Logic::Settings::PlayerSettings;
    Engine::Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::OpenInMemory()));
    struct Case {
        const char* value;
        const char* scientific;
        const char* engineering;
    };
    // Scientific keeps one digit before the point; engineering keeps the exponent a multiple of
    // three and so has one to three digits there. 12345 is 1.2345e4, cut to 1.23e4, or 12.345e3,
    // cut to 12.3e3. Cutting also keeps 999600 at 9.99e5 instead of moving it up to 1e6. 999.94 is
    // below 1000 and is still rounded to 999.9 in the short form.
    const Case cases[] = {
        {"0", "0", "0"},
        {"999.94", "999.9", "999.9"},
        {"1000", "1e3", "1e3"},
        {"1234", "1.23e3", "1.23e3"},
        {"12345", "1.23e4", "12.3e3"},
        {"123456", "1.23e5", "123e3"},
        {"999600", "9.99e5", "999e3"},
        {"1230000000000000", "1.23e15", "1.23e15"},
        {"45600000000000000", "4.56e16", "45.6e15"},
        {"-12345", "-1.23e4", "-12.3e3"},
        {"79228162514264337593543950335", "7.92e28", "79.2e27"},
    };
    for (const NumberNotation notation : {NumberNotation::Scientific, NumberNotation::Engineering}) {
        // Starting from the current settings changes the notation alone and leaves the other
        // fields as they were.
        auto values = PlayerSettings::Current();
        values.notation = notation;
        PlayerSettings::Set(values);
        for (const Case& c : cases) {
            EXPECT_EQ(Helpers::GetFormattedValue(D(c.value)),
                      notation == NumberNotation::Scientific ? c.scientific : c.engineering)
                << c.value;
        }
    }
}

TEST(HelpersFormat, FormattedTimeTable) {
    // Days appear only from 86400 seconds on, but hours, minutes and seconds are printed even when
    // zero. 90061 is 86400 + 3600 + 60 + 1, one of each unit.
    const std::pair<double, const char*> cases[] = {
        {0, "0h 0m 0s"},
        {59, "0h 0m 59s"},
        {3725, "1h 2m 5s"},
        {86399, "23h 59m 59s"},
        {86400, "1d 0h 0m 0s"},
        {90061, "1d 1h 1m 1s"},
        {10 * 86400 + 5, "10d 0h 0m 5s"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Helpers::GetFormattedTime(Engine::TimeSpan::FromSeconds(seconds)), text) << seconds;
    }
}

// Over the UI when any hit object is on the UI layer.
TEST(HelpersPointer, OverUIWhenAHitIsOnTheUILayer) {
    Engine::Runtime runtime;
    EXPECT_EQ(Helpers::UILayerId(), Engine::Layers::UI);
    Engine::GameObject* world = Engine::GameObject::Create("WorldThing");
    Engine::GameObject* button = Engine::GameObject::Create("Button");
    button->SetLayer(Engine::Layers::UI);
    std::vector<Engine::UIRaycastResult> hits;
    // The provider captures `hits` by reference, so each assignment below changes what the next
    // query returns. It must be removed before `hits` goes out of scope.
    Engine::UIRaycast::SetProvider([&](Engine::Vector2) { return hits; });

    EXPECT_FALSE(Helpers::IsPointerOverUIElement({10, 10}));
    hits = {{world, 1}};
    EXPECT_FALSE(Helpers::IsPointerOverUIElement({10, 10}));
    // The button comes second on purpose: a UI object anywhere in the list counts, not just the
    // first hit.
    hits = {{world, 2}, {button, 1}};
    EXPECT_TRUE(Helpers::IsPointerOverUIElement({10, 10}));
    EXPECT_EQ(Helpers::GetEventSystemRaycastResults({1, 1}).size(), 2u);
    // With no provider installed the query must report no UI, although `hits` still holds the
    // button.
    Engine::UIRaycast::SetProvider(nullptr);
    EXPECT_FALSE(Helpers::IsPointerOverUIElement({10, 10}));
}

// The rectangle from the texture's (0, 0) of the given size, pivot at its centre; the whole texture without
// a size. What cannot make a sprite is logged and gives an empty one, which draws nothing.
TEST(HelpersSprite, CreateSpriteCutsFromTheOriginOrTakesTheWholeTexture) {
    const auto texture = std::make_shared<Engine::Image>(64, 32);
    const auto empty = std::make_shared<Engine::Image>();
    struct Case {
        const char* name;
        // The call is wrapped so that it runs inside the loop, after that row's log capture
        // exists; calling it while the table is built would log too early.
        std::function<Engine::UI::Sprite()> create;
        Engine::Rect rect;  // no width: no sprite
        // Null marks a row that must succeed.
        const char* error;
    };
    const Case cases[] = {
        {"whole", [&] { return Helpers::CreateSprite(texture); }, {0, 0, 64, 32}, nullptr},
        {"part", [&] { return Helpers::CreateSprite(texture, 16, 8); }, {0, 0, 16, 8}, nullptr},
        {"all of it", [&] { return Helpers::CreateSprite(texture, 64, 32); }, {0, 0, 64, 32}, nullptr},
        {"too wide",
         [&] { return Helpers::CreateSprite(texture, 65, 8); },
         {},
         "Unable to create sprite of 65x8: the texture is 64x32"},
        {"no size",
         [&] { return Helpers::CreateSprite(texture, 0, 8); },
         {},
         "Unable to create sprite of 0x8: the texture is 64x32"},
        {"no texture",
         [&] { return Helpers::CreateSprite(nullptr); },
         {},
         "Unable to create sprite: there is no texture"},
        {"empty texture",
         [&] { return Helpers::CreateSprite(empty); },
         {},
         "Unable to create sprite: the texture is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps one row's error from satisfying or failing the check of
        // another.
        Engine::LogCapture log;
        const Engine::UI::Sprite sprite = c.create();
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
            EXPECT_FALSE(sprite.Valid());
            EXPECT_EQ(sprite.texture, nullptr);
            continue;
        }
        // Success must be silent at every log level, not merely free of errors.
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_TRUE(sprite.Valid());
        EXPECT_EQ(sprite.texture, texture);
        EXPECT_EQ(sprite.rect, c.rect);
        EXPECT_EQ(sprite.pivot, (Engine::Vector2{0.5f, 0.5f}));
    }
    // The part from (0, 0) is the texture's bottom-left quarter in texture coordinates.
    EXPECT_EQ(Helpers::CreateSprite(texture, 16, 8).Uv(), (Engine::Rect{0, 0, 0.25f, 0.25f}));
}
