/*
 * Gives paid touches and balance gains their visible and audible response. TapFeedback gathers
 * paid amounts in _pending, and either the touch callback or Update hands the sum to Show, which
 * starts a text in a slot from FreeSlot; Update then moves and fades it. CounterPop watches the
 * wallet balance and scales its own label. In both, a negative age means idle and 0 to 1 is
 * progress through the animation. Both subscribe in OnEnable, and in OnDisable drop the
 * subscription and return to rest.
 */
#include "ui/screens/TapFeedback.h"

#include "core/Helpers.h"
#include "core/LevelPivots.h"
#include "core/PlayerSettings.h"
#include "core/Wallet.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "touch/GameTouchSpace.h"
#include "touch/SoundPlayController.h"
#include "touch/TouchEarningController.h"
#include "touch/VFXController.h"

#include <algorithm>
#include <cmath>

namespace Brisko::UI::Screens {

namespace {

using Game::Logic::Settings::PlayerSettings;

// The share of a "+N"'s life over which it fades out, at the end.
constexpr float FadeShare = 0.4f;

// Cubic ease-out, fast at first and slow at the end: at t = 0.5 it gives 1 - 0.125 = 0.875, so
// most of the rise is done by half time.
float EaseOut(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

Engine::Color WithAlpha(Engine::Color c, float share) {
    c.a *= share;
    return c;
}

}  // namespace

void TapFeedback::OnEnable() {
    _paid = Game::Logic::Touch::TouchEarningController::Instance().OnTouchPaid().Subscribe(
        [this](Engine::Decimal amount) { TouchPaidCallback(amount); });
}

void TapFeedback::OnDisable() {
    _paid = {};
    // An amount still waiting is dropped, so it does not appear as a stale text after the next
    // enable. The labels are only hidden and their slots stay for reuse.
    _pending = Engine::Decimal();
    for (Rising& text : _texts) {
        text.age = -1;
        if (text.label) {
            text.label->GetGameObject()->SetActive(false);
        }
    }
}

void TapFeedback::TouchPaidCallback(Engine::Decimal amount) {
    const double now = Engine::Time::Now();
    const auto* space = Game::Logic::Touch::GameTouchSpace::Instance();
    const Engine::Vector2 at = space != nullptr ? space->LastTouchPosition() : Engine::Vector2{};
    _pending = _pending + amount;
    // With minSeconds at 0.12, a touch at 0 s shows at once, while touches at 0.05 s and 0.10 s
    // only add to _pending and come out as one sum later. The start value of _lastShown lies far
    // in the past, so the first touch does not wait.
    if (now - _lastShown >= _look.minSeconds) {
        Show(_pending, at);
        _pending = Engine::Decimal();
        _lastShown = now;
    }
    // The burst has its own timer, and touches inside its gap are not made up for later. The timer
    // moves only when a controller was there to throw the coins.
    if (_burst.coins > 0 && now - _lastBurst >= _burst.minSeconds &&
        !PlayerSettings::Current().reducedMotion) {
        if (auto* vfx = Game::Logic::TapVisualization::VFXController::Instance()) {
            const auto* pivots = Game::Logic::Levels::LevelPivots::Instance();
            vfx->BurstCoinsTapPS(_burst.coins, pivots != nullptr ? pivots->TapCoinsPivot() : nullptr);
            _lastBurst = now;
        }
    }
}

// Takes an idle slot first, then makes a new one while there are fewer than maxLive, and last
// reuses the live text with the greatest age. The reference points into _texts and a later
// push_back may move the elements, so it must not be kept beyond the current use.
TapFeedback::Rising& TapFeedback::FreeSlot() {
    for (Rising& text : _texts) {
        if (text.age < 0) {
            return text;
        }
    }
    if (static_cast<int>(_texts.size()) < _look.maxLive) {
        Engine::RectTransform* rect = Engine::UI::CreateRect("PlusText", GetTransform());
        auto* parent = dynamic_cast<Engine::RectTransform*>(GetTransform());
        const Engine::Vector2 pivot = parent != nullptr ? parent->Pivot() : Engine::Vector2{0.5f, 0.5f};
        // Anchored at the parent's pivot so that the local point computed in Show can serve
        // directly as the anchored position.
        rect->SetAnchors(pivot, pivot);
        rect->SetSizeDelta(
            {static_cast<float>(_look.fontSize) * 8, static_cast<float>(_look.fontSize) * 1.6f});
        auto* label = rect->GetGameObject()->AddComponent<Engine::UI::Text>();
        label->SetFontSize(static_cast<float>(_look.fontSize));
        label->SetFontStyle(Engine::UI::FontStyle::Bold);
        label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
        // The texts sit over the room: taps go through them to the house.
        label->SetRaycastTarget(false);
        _texts.push_back({label, {}, -1, false});
        return _texts.back();
    }
    // Needs maxLive to be at least 1, since an empty list would have no element to return.
    return *std::max_element(_texts.begin(), _texts.end(),
                             [](const Rising& a, const Rising& b) { return a.age < b.age; });
}

void TapFeedback::Show(Engine::Decimal amount, Engine::Vector2 screen) {
    Rising& slot = FreeSlot();
    if (!slot.label) {
        return;
    }
    auto* rect = slot.label->GetRectTransform();
    const auto* parent = dynamic_cast<const Engine::RectTransform*>(GetTransform());
    slot.start = parent != nullptr ? parent->ScreenToLocalPoint(screen) : screen;
    slot.age = 0;
    // Read once per text, so changing the setting does not alter a text already on its way.
    slot.still = PlayerSettings::Current().reducedMotion;
    slot.label->SetText("+" + Utils::Helpers::FormatAmount(amount));
    rect->SetAnchoredPosition(slot.start);
    // A reused label still carries the faded colours of its last run, so both are set back to full
    // here.
    slot.label->SetColor(_look.color);
    slot.label->SetTextOutline(_look.outline, _look.outlineWidth);
    slot.label->GetGameObject()->SetActive(true);
    // The newest draws on top.
    rect->SetAsLastSibling();
    // One clink per text, so fast tapping never turns into a buzz.
    Game::Logic::Sound::SoundPlayController::Instance().PlaySound(Game::Logic::Sound::SoundType::CoinTap);
}

void TapFeedback::Update() {
    // Age runs as a share of the lifetime: with seconds at 0.8, a frame of 0.016 s adds 0.02. The
    // lower bound keeps the division away from zero.
    const float step = Engine::Time::DeltaTime() / std::max(0.05f, _look.seconds);
    // Shows what the last touches of a quick series left waiting, since no further touch may come
    // to trigger it. It appears at the last touch position known now.
    if (_pending > Engine::Decimal() && Engine::Time::Now() - _lastShown >= _look.minSeconds) {
        const auto* space = Game::Logic::Touch::GameTouchSpace::Instance();
        Show(_pending, space != nullptr ? space->LastTouchPosition() : Engine::Vector2{});
        _pending = Engine::Decimal();
        _lastShown = Engine::Time::Now();
    }
    for (Rising& text : _texts) {
        if (text.age < 0 || !text.label) {
            continue;
        }
        text.age += step;
        if (text.age >= 1) {
            text.age = -1;
            text.label->GetGameObject()->SetActive(false);
            continue;
        }
        const float rise = text.still ? 0.0f : _look.rise * EaseOut(text.age);
        text.label->GetRectTransform()->SetAnchoredPosition(text.start + Engine::Vector2{0, rise});
        // Stays at 1 until age 0.6, then falls evenly: at age 0.8 it is 0.2 / 0.4 = 0.5, and at 1
        // it reaches 0.
        const float share = std::clamp((1 - text.age) / FadeShare, 0.0f, 1.0f);
        text.label->SetColor(WithAlpha(_look.color, share));
        text.label->SetTextOutline(WithAlpha(_look.outline, share), _look.outlineWidth);
    }
}

// The entries come in slot order, not by age, and hold plain pointers that do not keep the labels
// alive.
std::vector<TapFeedback::Shown> TapFeedback::Live() const {
    std::vector<Shown> live;
    for (const Rising& text : _texts) {
        if (text.age >= 0 && text.label) {
            live.push_back({text.label.Get(), text.age});
        }
    }
    return live;
}

void CounterPop::OnEnable() {
    using Game::Logic::Currencies::Wallet;
    // Read before subscribing, so a gain made while the label was disabled does not pop.
    _last = Wallet::TapCoins();
    _balance = Wallet::OnTapCoinsAmountUpdated().Subscribe([this](Engine::Decimal amount) {
        if (amount > _last && !PlayerSettings::Current().reducedMotion) {
            _age = 0;
        }
        // Updated on losses and with reduced motion too: after 100 falls to 40, a rise to 50
        // counts as growth and pops.
        _last = amount;
    });
}

void CounterPop::OnDisable() {
    _balance = {};
    _age = -1;
    GetTransform()->SetLocalScale(Engine::Vector3::One());
}

float CounterPop::CurrentScale() const {
    if (_age < 0) {
        return 1;
    }
    // Up and back down along half a sine.
    return 1 + (_look.scale - 1) * std::sin(_age * 3.14159265f);
}

void CounterPop::Update() {
    if (_age < 0) {
        return;
    }
    _age += Engine::Time::DeltaTime() / std::max(0.01f, _look.seconds);
    if (_age >= 1) {
        // Reset before the scale is computed, so the final write is exactly 1 and no remnant of
        // the sine stays on the label.
        _age = -1;
    }
    const float s = CurrentScale();
    GetTransform()->SetLocalScale({s, s, 1});
}

}  // namespace Brisko::UI::Screens
