#pragma once
// The statistic popup's chart of what the player earned: coins per minute over the last hour of play or per
// hour over the last day of play (two tabs), with the largest value, its half and 0 on the side in the game's
// number style. With no closed sample yet it shows a short line instead of an empty chart. It follows the
// history while active: a new sample is drawn as it closes.

#include "engine/base/Decimal.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class EarningsChartView : public Engine::Component {
public:
    enum class Range { LastHour = 0, LastDay = 1 };

    // Authoring, before the component is created.
    struct Parts {
        Engine::Ref<Engine::UI::Button> hourTab;
        Engine::Ref<Engine::UI::Button> dayTab;
        // What a point is (per minute, per hour).
        Engine::Ref<Engine::UI::Text> caption;
        Engine::Ref<Engine::UI::Polyline> line;
        // The value axis, top to bottom: the axis's top, its half, 0.
        std::array<Engine::Ref<Engine::UI::Text>, 3> valueLabels;
        // The time axis: its left end (how long ago) and its right end.
        Engine::Ref<Engine::UI::Text> startLabel;
        Engine::Ref<Engine::UI::Text> endLabel;
        // The plot (line, grid, axis labels), hidden while the range has no sample.
        Engine::Ref<Engine::GameObject> plot;
        Engine::Ref<Engine::UI::Text> emptyLabel;
    };
    struct RangeTexts {
        std::string caption;
        std::string start;
        std::string empty;
    };
    struct Texts {
        RangeTexts hour;
        RangeTexts day;
        std::string end;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    void SetTexts(Texts texts) { _texts = std::move(texts); }
    const Parts& GetParts() const { return _parts; }

    Range ShownRange() const { return _range; }
    void Show(Range range);

    // The top of the value axis for samples up to `largest`: the next of 1, 1.5, 2, 3, 4, 5, 6, 8 x 10^n at
    // or above it (1 at least), so the top and its half read as round numbers.
    static Engine::Decimal AxisTop(Engine::Decimal largest);
    // Where the samples (oldest first) stand in a ring of `kept`: x from 0 (kept - 1 samples before the
    // newest) to 1 (the newest), y as a share of `top`.
    static std::vector<Engine::Vector2> Points(const std::vector<Engine::Decimal>& samples, size_t kept,
                                               Engine::Decimal top);

protected:
    void OnEnable() override;

private:
    void Refresh();

    Parts _parts;
    Texts _texts;
    Range _range = Range::LastHour;
};

}  // namespace Brisko::UI::Popups
