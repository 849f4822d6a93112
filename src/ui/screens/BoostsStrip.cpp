/*
 * Shows running boosts as a row of pills, each with an icon and the time left. Refresh runs on
 * enable and then at a fixed interval, reading the active boosts anew each time. Pills are created
 * on demand by PillAt and reused by position, so a pill belongs to a place in the row and not to a
 * boost; those not needed are hidden.
 */
#include "ui/screens/BoostsStrip.h"

#include "economy/Boost.h"
#include "economy/BoostDurationType.h"
#include "economy/BoostType.h"
#include "economy/BoostsController.h"
#include "engine/base/DateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"

#include <fmt/format.h>
#include <cmath>

namespace Brisko::UI::Screens {

namespace {

using Game::Logic::Boosts::BoostType;

// The shop's picture of each kind of boost.
std::string IconOf(BoostType type) {
    switch (type) {
        case BoostType::TapX2:
            return "icon_tap_x2";
        case BoostType::TapX30:
            return "icon_tap_x30";
        case BoostType::TouchHold:
            return "icon_hold";
        case BoostType::InvestmentsX30:
            return "icon_invest_x30";
        case BoostType::InvestmentsX600:
            return "icon_invest_x600";
        case BoostType::Pet:
            return "icon_pet";
        // Shares the coin picture with any value not listed above.
        case BoostType::Reinvestment:
            break;
    }
    return "coin";
}

}  // namespace

std::string BoostsStrip::FormatLeft(double seconds) {
    // Rounded up, so "0s" appears only once the time is out, and a negative rest also gives 0.
    // 59.2 becomes 60 and reads "1m 0s"; 3725.2 becomes 3726 and reads "1h 2m", the seconds being
    // dropped from an hour on.
    const long long s = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    const long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
    if (h > 0) {
        return fmt::format("{0}h {1}m", h, m);
    }
    if (m > 0) {
        return fmt::format("{0}m {1}s", m, sec);
    }
    return fmt::format("{0}s", sec);
}

void BoostsStrip::OnEnable() {
    // The routine waits before its first refresh, so without this call the strip would show old
    // pills until then.
    Refresh();
    _refreshCo = StartRoutine(RefreshCo());
}

void BoostsStrip::OnDisable() {
    _refreshCo = {};
}

Engine::Routine<> BoostsStrip::RefreshCo() {
    while (true) {
        co_await Engine::WaitForSeconds{RefreshSeconds};
        Refresh();
    }
}

BoostsStrip::Pill& BoostsStrip::PillAt(size_t index) {
    // Builds pills up to the index asked for. Refresh is done with each returned reference before
    // the next call can grow the list.
    while (_pills.size() <= index) {
        Engine::RectTransform* rect = Engine::UI::CreateRect("Boost", GetTransform());
        auto* element = rect->GetGameObject()->AddComponent<Engine::UI::LayoutElement>();
        element->SetPreferredWidth(_look.height * 3.2f);
        element->SetPreferredHeight(_look.height);
        auto* back = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        back->SetColor(_look.back);
        back->SetPill(true);
        // Taps on the room go through the strip to the house.
        back->SetRaycastTarget(false);
        Engine::RectTransform* iconRect = Engine::UI::CreateRect("Icon", rect);
        iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        iconRect->SetPivot({0, 0.5f});
        iconRect->SetAnchoredPosition({4, 0});
        // Four units stay free above and below: a height of 48 gives an icon of 40.
        iconRect->SetSizeDelta({_look.height - 8, _look.height - 8});
        auto* icon = iconRect->GetGameObject()->AddComponent<Engine::UI::Image>();
        icon->SetRaycastTarget(false);
        Engine::RectTransform* textRect = Engine::UI::CreateRect("Time", rect);
        textRect->Stretch(_look.height, 10, 0, 0);
        auto* time = textRect->GetGameObject()->AddComponent<Engine::UI::Text>();
        time->SetFontSize(_look.fontSize);
        time->SetFontStyle(Engine::UI::FontStyle::Bold);
        time->SetColor(_look.text);
        time->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
        time->SetRaycastTarget(false);
        // The sprite name starts empty, so the first refresh of a new pill sets its icon.
        _pills.push_back({back, icon, time, {}});
    }
    return _pills[index];
}

void BoostsStrip::Refresh() {
    size_t shown = 0;
    for (const Game::Logic::Boosts::Boost* boost :
         Game::Logic::Boosts::BoostsController::Instance().GetActiveBoosts<Game::Logic::Boosts::Boost>()) {
        const auto& info = boost->Data();
        // Boosts that last forever have no time to count down. Those beyond MaxShown are left out,
        // and one of them can move in at a later refresh when a place comes free.
        if (!info || info->DurationType() == Game::Logic::Boosts::BoostDurationType::Forever ||
            shown >= MaxShown) {
            continue;
        }
        Pill& pill = PillAt(shown++);
        const std::string sprite = IconOf(info->BoostType());
        // When a boost ends, the later ones move up a place, so a pill may need another icon; the
        // sprite is set only then.
        if (pill.sprite != sprite) {
            pill.sprite = sprite;
            pill.icon->SetSprite(sprite);
        }
        // From the end time, so a boost bought this second shows its whole time at once.
        pill.time->SetText(FormatLeft((info->EndDateTime() - Engine::DateTime::Now()).TotalSeconds()));
        pill.back->GetGameObject()->SetActive(true);
    }
    for (size_t i = shown; i < _pills.size(); ++i) {
        _pills[i].back->GetGameObject()->SetActive(false);
    }
}

std::vector<BoostsStrip::Shown> BoostsStrip::Pills() const {
    std::vector<Shown> pills;
    for (const Pill& pill : _pills) {
        // Hidden pills keep their last sprite and text, so only active ones are reported.
        if (pill.back && pill.back->GetGameObject()->ActiveSelf()) {
            pills.push_back({pill.sprite, pill.time->GetText()});
        }
    }
    return pills;
}

}  // namespace Brisko::UI::Screens
