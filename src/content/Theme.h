/*
 * Describes the theme as nested plain structs, where default member values and a table of JSON
 * fields sit side by side. Reading starts at the outermost table and goes down through the
 * palette, radii, type scale and button, writing over the defaults. A new setting therefore needs
 * both a member with a default and an entry in its struct's table. Builders receive the result by
 * const reference and take sizes and colours from it.
 */
#pragma once
// The look of the whole interface in one data file (data/ui/theme.json): the palette, corner radii, the type
// scale, the buttons' depth and the shadows, in canvas units of the 1080 x 1920 reference layout. The values
// below are the mock-ups'; the file overrides them and a bad entry keeps its default (logged).

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/render/RenderList.h"

#include <string_view>

namespace Brisko::Content {

// Size comes before weight, and code relies on that order: the type scale below and the popup
// builders write styles as {64, true}. Swapping the members would change what those mean.
struct ThemeTextStyle {
    float size = 36;
    bool bold = false;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("size", &ThemeTextStyle::size).Range(1, 1000),
                                 Engine::JsonField("bold", &ThemeTextStyle::bold));
    }
};

// Colour roles by use. Roles with an Edge partner are meant to be used as a pair: the popup
// builders pass both to a button or tab. By default the edge is the darker shade of the two, so a
// theme that changes one should normally change the other.
struct ThemePalette {
    Engine::Color skyTop = Engine::Color::FromRGBA8(0x2A, 0x1F, 0x3D);
    Engine::Color skyBottom = Engine::Color::FromRGBA8(0x6E, 0x44, 0x70);
    Engine::Color surfaceDark = Engine::Color::FromRGBA8(0x3B, 0x2C, 0x57);
    Engine::Color surface = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    Engine::Color surfaceRaised = Engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    Engine::Color primary = Engine::Color::FromRGBA8(0xFF, 0x7A, 0x3D);
    Engine::Color primaryEdge = Engine::Color::FromRGBA8(0xC9, 0x50, 0x1D);
    Engine::Color coin = Engine::Color::FromRGBA8(0xFF, 0xC2, 0x33);
    Engine::Color coinEdge = Engine::Color::FromRGBA8(0xCF, 0x8A, 0x0A);
    Engine::Color zvq = Engine::Color::FromRGBA8(0x8E, 0x5C, 0xFF);
    Engine::Color zvqEdge = Engine::Color::FromRGBA8(0x5A, 0x2F, 0xC7);
    Engine::Color ruxo = Engine::Color::FromRGBA8(0x2F, 0xA8, 0xF5);
    Engine::Color ruxoEdge = Engine::Color::FromRGBA8(0x1B, 0x6F, 0xBF);
    Engine::Color success = Engine::Color::FromRGBA8(0x34, 0xC2, 0x6A);
    Engine::Color successEdge = Engine::Color::FromRGBA8(0x1E, 0x8A, 0x48);
    Engine::Color danger = Engine::Color::FromRGBA8(0xEF, 0x46, 0x59);
    Engine::Color dangerEdge = Engine::Color::FromRGBA8(0xB3, 0x24, 0x37);
    Engine::Color outline = Engine::Color::FromRGBA8(0xEB, 0xD3, 0xB2);
    Engine::Color glow = Engine::Color::FromRGBA8(0xFF, 0xB4, 0x5E);
    Engine::Color disabled = Engine::Color::FromRGBA8(0xDD, 0xD2, 0xC6);
    Engine::Color disabledEdge = Engine::Color::FromRGBA8(0xC4, 0xB8, 0xAB);
    Engine::Color text = Engine::Color::FromRGBA8(0x3A, 0x27, 0x18);
    Engine::Color textMuted = Engine::Color::FromRGBA8(0x8F, 0x7A, 0x68);
    Engine::Color textOnDark = Engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
    Engine::Color mutedOnDark = Engine::Color::FromRGBA8(0xBB, 0xA9, 0xDA);
    // This constructor takes fractions, so the bytes are divided by 255.0f: 0x1A is 26, about
    // 0.10. With an integer 255 the division would give 0. The button's and the sheet's shadows
    // repeat the same tint as their own defaults, so changing this role does not change them.
    Engine::Color shadow = Engine::Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.35f);
    // Rewards shown in the room: a tap's "+N" and the pop-ups' titles, their gem counts, and the dark edge
    // that keeps them readable over the walls and the furniture.
    Engine::Color reward = Engine::Color::FromRGBA8(0xFF, 0xE6, 0x80);
    Engine::Color rewardGems = Engine::Color::FromRGBA8(0x8F, 0xE3, 0xFF);
    Engine::Color rewardEdge = Engine::Color::FromRGBA8(0x3A, 0x1E, 0x06);

    // Every colour role by its name; a role the theme does not have is an error.
    static constexpr auto JsonFields() {
        using P = ThemePalette;
        // The one table in this header that sets a message for unknown members, so a misspelt role
        // such as "primry" is reported by name. A colour added above but left out here could not
        // be set from the file.
        return Engine::JsonTable(
                   Engine::JsonField("skyTop", &P::skyTop), Engine::JsonField("skyBottom", &P::skyBottom),
                   Engine::JsonField("surfaceDark", &P::surfaceDark),
                   Engine::JsonField("surface", &P::surface),
                   Engine::JsonField("surfaceRaised", &P::surfaceRaised),
                   Engine::JsonField("primary", &P::primary),
                   Engine::JsonField("primaryEdge", &P::primaryEdge), Engine::JsonField("coin", &P::coin),
                   Engine::JsonField("coinEdge", &P::coinEdge), Engine::JsonField("zvq", &P::zvq),
                   Engine::JsonField("zvqEdge", &P::zvqEdge), Engine::JsonField("ruxo", &P::ruxo),
                   Engine::JsonField("ruxoEdge", &P::ruxoEdge), Engine::JsonField("success", &P::success),
                   Engine::JsonField("successEdge", &P::successEdge), Engine::JsonField("danger", &P::danger),
                   Engine::JsonField("dangerEdge", &P::dangerEdge), Engine::JsonField("outline", &P::outline),
                   Engine::JsonField("glow", &P::glow), Engine::JsonField("disabled", &P::disabled),
                   Engine::JsonField("disabledEdge", &P::disabledEdge), Engine::JsonField("text", &P::text),
                   Engine::JsonField("textMuted", &P::textMuted),
                   Engine::JsonField("textOnDark", &P::textOnDark),
                   Engine::JsonField("mutedOnDark", &P::mutedOnDark), Engine::JsonField("shadow", &P::shadow),
                   Engine::JsonField("reward", &P::reward), Engine::JsonField("rewardGems", &P::rewardGems),
                   Engine::JsonField("rewardEdge", &P::rewardEdge))
            .UnknownMembers("unknown colour role");
    }
};

// Corner sizes that also affect layout: the shop popups add `large` to their bottom padding, so
// with the defaults 36 + 48 = 84 is kept free there. A larger value shortens their lists.
struct ThemeRadii {
    float small = 16;   // chips, bars
    float medium = 28;  // buttons, cells
    float large = 48;   // sheets

    // Zero is accepted and means square corners; negative values are out of range.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("small", &ThemeRadii::small).Range(0, 500),
                                 Engine::JsonField("medium", &ThemeRadii::medium).Range(0, 500),
                                 Engine::JsonField("large", &ThemeRadii::large).Range(0, 500));
    }
};

// The text styles by role, each with its own default in place of the plain 36 of ThemeTextStyle.
// Label and body share the size 36 and differ in weight alone, so making one larger breaks that
// match unless the other follows.
struct ThemeTypeScale {
    ThemeTextStyle logo{150, true};
    ThemeTextStyle title{64, true};
    ThemeTextStyle numberLarge{56, true};
    ThemeTextStyle number{44, true};
    ThemeTextStyle heading{40, true};
    ThemeTextStyle label{36, true};
    ThemeTextStyle body{36, false};
    ThemeTextStyle caption{28, false};
    ThemeTextStyle small{24, false};
    ThemeTextStyle tab{22, true};

    static constexpr auto JsonFields() {
        using T = ThemeTypeScale;
        return Engine::JsonTable(
            Engine::JsonField("logo", &T::logo), Engine::JsonField("title", &T::title),
            Engine::JsonField("numberLarge", &T::numberLarge), Engine::JsonField("number", &T::number),
            Engine::JsonField("heading", &T::heading), Engine::JsonField("label", &T::label),
            Engine::JsonField("body", &T::body), Engine::JsonField("caption", &T::caption),
            Engine::JsonField("small", &T::small), Engine::JsonField("tab", &T::tab));
    }
};

// The depth of a button at rest and pressed. The defaults fit together: the lip shrinks from 8 to
// 2 and the face sinks by the same 6, so the lower edge can stay where it is. The three values are
// read separately, so a theme that changes one has to adjust the others to keep that balance.
struct ThemeButton {
    float lip = 8;
    float pressedLip = 2;
    float pressedSink = 6;
    float gloss = 0.22f;
    // The negative y points down, as y grows upwards in canvas units.
    Engine::DropShadow shadow{{0, -8}, 16, Engine::Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.35f)};

    static constexpr auto JsonFields() {
        using B = ThemeButton;
        // The lengths may go up to 100 canvas units, but the gloss is a fraction from 0 to 1.
        return Engine::JsonTable(Engine::JsonField("lip", &B::lip).Range(0, 100),
                                 Engine::JsonField("pressedLip", &B::pressedLip).Range(0, 100),
                                 Engine::JsonField("pressedSink", &B::pressedSink).Range(0, 100),
                                 Engine::JsonField("gloss", &B::gloss).Range(0, 1),
                                 Engine::JsonField("shadow", &B::shadow));
    }
};

struct Theme {
    // Relative to the data folder, so without the leading "data/".
    static constexpr std::string_view File = "ui/theme.json";

    Engine::Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    // Tall phones keep the reference width (see CanvasScaler).
    bool keepReferenceWidth = true;
    ThemePalette palette;
    ThemeRadii radii;
    ThemeTypeScale type;
    ThemeButton button;
    // Larger and stronger than the button's shadow: 12 down instead of 8, with an opacity of 0.45
    // instead of 0.35.
    Engine::DropShadow sheetShadow{
        {0, -12}, 32, Engine::Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.45f)};
    // The logo's darker copy below the gold letters.
    Engine::Vector2 logoEdgeOffset{0, -9};

    static constexpr auto JsonFields() {
        // The group puts its three settings under "canvas" in the file, although they are direct
        // members here. The resolution uses a rule instead of a range because both sides are
        // checked together: 1080 by 0 is refused as a whole.
        return Engine::JsonTable(
            Engine::JsonGroup("canvas",
                              Engine::JsonField("referenceResolution", &Theme::referenceResolution)
                                  .Rule([](const Engine::Vector2& r) { return r.x > 0 && r.y > 0; },
                                        "both sides must be above 0"),
                              Engine::JsonField("matchWidthOrHeight", &Theme::matchWidthOrHeight).Range(0, 1),
                              Engine::JsonField("keepReferenceWidth", &Theme::keepReferenceWidth)),
            Engine::JsonField("palette", &Theme::palette), Engine::JsonField("radii", &Theme::radii),
            Engine::JsonField("type", &Theme::type), Engine::JsonField("button", &Theme::button),
            Engine::JsonField("sheetShadow", &Theme::sheetShadow),
            Engine::JsonField("logoEdgeOffset", &Theme::logoEdgeOffset));
    }

    // Reads the file over the defaults; problems are logged with the file and the path.
    static Theme Load(std::string_view file = File);
    // The theme of this runtime, loaded on first use.
    static const Theme& Current();
};

}  // namespace Brisko::Content
