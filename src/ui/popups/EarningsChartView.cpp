/*
 * Draws one of two earnings series as a line against a value axis scaled to fit it. A tab press
 * goes through Show, which stores the range, and a closed sample arrives by subscription; both end
 * in Refresh, which reads the history again and rewrites the whole view. AxisTop and Points keep
 * no state: the first picks the scale, the second turns samples into points between 0 and 1.
 * Refresh has to take the top first, because Points divides by it.
 */
#include "ui/popups/EarningsChartView.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "touch/EarningsHistoryData.h"
#include "touch/EarningsSampler.h"

#include <algorithm>

namespace Brisko::UI::Popups {

namespace {

using Game::Logic::Statistics::EarningsHistoryData;

void Write(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.Get()) {
        l->SetText(text);
    }
}

}  // namespace

Engine::Decimal EarningsChartView::AxisTop(Engine::Decimal largest) {
    // Tenths of each power of ten; their halves are round too.
    Engine::Decimal magnitude(1);
    while (true) {
        // The steps rise, and 8 times one power lies below 1 times the next, so the first
        // candidate that fits is also the smallest. For 1700 the powers 1, 10 and 100 reach at
        // most 800, then 1000 and 1500 fall short and 2000 is returned.
        for (const int step : {10, 15, 20, 30, 40, 50, 60, 80}) {
            const Engine::Decimal candidate = magnitude * Engine::Decimal(step) / Engine::Decimal(10);
            if (candidate >= largest) {
                return candidate;
            }
        }
        if (magnitude > Engine::Decimal::MaxValue / Engine::Decimal(100)) {
            return largest;
        }
        magnitude = magnitude * Engine::Decimal(10);
    }
}

std::vector<Engine::Vector2> EarningsChartView::Points(const std::vector<Engine::Decimal>& samples,
                                                       size_t kept, Engine::Decimal top) {
    std::vector<Engine::Vector2> points;
    // One slot would make the x divisor 0, and no slots would wrap the unsigned kept - 1. A top of
    // 0 cannot be divided by.
    if (samples.empty() || kept < 2 || top <= Engine::Decimal()) {
        return points;
    }
    const size_t shown = std::min(samples.size(), kept);
    // With more samples than slots the oldest are left out: 70 samples for 60 slots start at index
    // 10.
    const size_t first = samples.size() - shown;
    for (size_t i = 0; i < shown; ++i) {
        // A short history is aligned to the right, so the newest sample sits at 1. Three samples
        // in 60 slots get 57/59, 58/59 and 59/59.
        const float x = static_cast<float>(kept - shown + i) / static_cast<float>(kept - 1);
        // A share of the axis, drawn only: the amounts themselves stay exact.
        const float y = (samples[first + i] / top).ToFloat();
        points.push_back({x, std::clamp(y, 0.0f, 1.0f)});
    }
    return points;
}

void EarningsChartView::OnEnable() {
    if (Engine::UI::Button* tab = _parts.hourTab.Get()) {
        Subscribe(tab->OnClick, [this] { Show(Range::LastHour); });
    }
    if (Engine::UI::Button* tab = _parts.dayTab.Get()) {
        Subscribe(tab->OnClick, [this] { Show(Range::LastDay); });
    }
    Subscribe(Game::Logic::Statistics::EarningsSampler::Instance().OnSampleClosed(), [this] { Refresh(); });
    // Without this first draw the chart would stay as it was until a tab is pressed or a sample
    // closes.
    Refresh();
}

void EarningsChartView::Show(Range range) {
    _range = range;
    Refresh();
}

void EarningsChartView::Refresh() {
    const auto history = Game::Logic::Storage::DataStorage::Get<EarningsHistoryData>();
    const bool hour = _range == Range::LastHour;
    const std::vector<Engine::Decimal>& samples = hour ? history->Minutes() : history->Hours();
    const size_t kept = hour ? EarningsHistoryData::MinutesKept : EarningsHistoryData::HoursKept;
    const RangeTexts& texts = hour ? _texts.hour : _texts.day;

    // The tab shown cannot be pressed again and wears the face colour.
    if (Engine::UI::Button* tab = _parts.hourTab.Get()) {
        tab->SetInteractable(!hour);
    }
    if (Engine::UI::Button* tab = _parts.dayTab.Get()) {
        tab->SetInteractable(hour);
    }
    Write(_parts.caption, texts.caption);
    Write(_parts.startLabel, texts.start);
    Write(_parts.endLabel, _texts.end);
    Write(_parts.emptyLabel, texts.empty);
    if (Engine::UI::Text* empty = _parts.emptyLabel.Get()) {
        empty->GetGameObject()->SetActive(samples.empty());
    }
    if (Engine::GameObject* plot = _parts.plot.Get()) {
        plot->SetActive(!samples.empty());
    }
    // The maximum below is dereferenced, which an empty range does not allow.
    if (samples.empty()) {
        return;
    }
    // Samples that are all 0 still give a top of 1, so the line lies flat on the bottom of a valid
    // axis.
    const Engine::Decimal top = AxisTop(*std::max_element(samples.begin(), samples.end()));
    Write(_parts.valueLabels[0], Utils::Helpers::GetFormattedValue(top));
    Write(_parts.valueLabels[1], Utils::Helpers::GetFormattedValue(top / Engine::Decimal(2)));
    Write(_parts.valueLabels[2], Utils::Helpers::GetFormattedValue(Engine::Decimal()));
    if (Engine::UI::Polyline* line = _parts.line.Get()) {
        line->SetPoints(Points(samples, kept, top));
    }
}

}  // namespace Brisko::UI::Popups
