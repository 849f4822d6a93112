#pragma once
// What a paying touch of the house shows on the game screen: a "+N" rising from the touch point with a coin's
// clink (touches closer together than minSeconds add up into the next one, so fast tapping stays readable
// and audible), a few coins thrown from the fountain, and the balance popping when it grows. With reduced
// motion on, the "+N" fades where it appeared, no coins are thrown and the balance does not pop.

#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Engine {
class RectTransform;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Brisko::UI::Screens {

// A few coins thrown from the fountain on each paying tap, at most once per minSeconds.
struct TapBurstLook {
    int coins = 3;
    float minSeconds = 0.12f;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("coins", &TapBurstLook::coins).Range(0, 50),
                                 Engine::JsonField("minSeconds", &TapBurstLook::minSeconds).Range(0, 5));
    }
};

// The "+N" over the tap point (canvas pixels and seconds); taps within minSeconds add to the next one.
struct TapTextLook {
    int fontSize = 34;
    float rise = 90;
    float seconds = 0.8f;
    float minSeconds = 0.12f;
    int maxLive = 8;
    Engine::Color color = Engine::Color::FromRGBA8(0xFF, 0xE6, 0x80);
    // A dark edge (canvas units) keeps "+N" readable over the cream walls.
    Engine::Color outline = Engine::Color::FromRGBA8(0x3A, 0x1E, 0x06);
    float outlineWidth = 3;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("fontSize", &TapTextLook::fontSize).Range(6, 200),
                                 Engine::JsonField("rise", &TapTextLook::rise).Range(0, 2000),
                                 Engine::JsonField("seconds", &TapTextLook::seconds).Range(0.05, 10),
                                 Engine::JsonField("minSeconds", &TapTextLook::minSeconds).Range(0, 5),
                                 Engine::JsonField("maxLive", &TapTextLook::maxLive).Range(1, 64),
                                 Engine::JsonField("color", &TapTextLook::color),
                                 Engine::JsonField("outline", &TapTextLook::outline),
                                 Engine::JsonField("outlineWidth", &TapTextLook::outlineWidth).Range(0, 16));
    }
};

// The balance label grows to `scale` and back over `seconds` when the balance grows.
struct CounterPopLook {
    float scale = 1.18f;
    float seconds = 0.18f;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("scale", &CounterPopLook::scale).Range(1, 3),
                                 Engine::JsonField("seconds", &CounterPopLook::seconds).Range(0.01, 5));
    }
};

// Lives on the room area of the game screen; the texts are its children, made once and reused.
class TapFeedback : public Engine::Component {
public:
    TapFeedback(TapTextLook text, TapBurstLook burst) : _look(text), _burst(burst) {}

    // Live "+N" texts (for tests and the capture): their text and how far through their life they are.
    struct Shown {
        Engine::UI::Text* label;
        float age01;
    };
    std::vector<Shown> Live() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Rising {
        Engine::Ref<Engine::UI::Text> label;
        Engine::Vector2 start;
        float age = -1;  // negative: free
        bool still = false;
    };
    void TouchPaidCallback(Engine::Decimal amount);
    void Show(Engine::Decimal amount, Engine::Vector2 screen);
    Rising& FreeSlot();

    TapTextLook _look;
    TapBurstLook _burst;
    std::vector<Rising> _texts;
    Engine::Decimal _pending;
    double _lastShown = -1e9;
    double _lastBurst = -1e9;
    Engine::Subscription _paid;
};

// On the balance label: grows it to the look's scale and back when the balance rises.
class CounterPop : public Engine::Component {
public:
    explicit CounterPop(CounterPopLook look) : _look(look) {}
    // The label's scale now (1 at rest).
    float CurrentScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    CounterPopLook _look;
    Engine::Decimal _last;
    float _age = -1;
    Engine::Subscription _balance;
};

}  // namespace Brisko::UI::Screens
