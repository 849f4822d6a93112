#pragma once
// The game screen's row of running boosts: each time-limited boost as a small dark pill with its shop
// icon and the time it has left ("14m 59s"), refreshed once a second; boosts for good are not listed.

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Brisko::UI::Screens {

class BoostsStrip : public Engine::Component {
public:
    static constexpr int MaxShown = 5;
    static constexpr float RefreshSeconds = 1.0f;

    // The pill's look: its height, the text's size, colours.
    struct Look {
        float height = 56;
        float fontSize = 26;
        Engine::Color back;
        Engine::Color text;
    };
    explicit BoostsStrip(Look look) : _look(look) {}

    // What the strip shows now: each pill's icon sprite and time text, in order.
    struct Shown {
        std::string icon;
        std::string time;
    };
    std::vector<Shown> Pills() const;

    // "1h 5m", "14m 59s", "59s": the two largest parts that are not zero.
    static std::string FormatLeft(double seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pill {
        Engine::Ref<Engine::UI::Image> back;
        Engine::Ref<Engine::UI::Image> icon;
        Engine::Ref<Engine::UI::Text> time;
        std::string sprite;
    };
    Engine::Routine<> RefreshCo();
    void Refresh();
    Pill& PillAt(size_t index);

    Look _look;
    std::vector<Pill> _pills;
    Engine::RoutineHandle _refreshCo;
};

}  // namespace Brisko::UI::Screens
