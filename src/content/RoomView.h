#pragma once
// Frames the room for the screen it is on: the camera's field of view and its offset along its up axis are
// chosen so that the whole room fits between the interface's bars at any aspect, and the dusk sky behind
// the room (gradient bands and stars on the camera's far side) is stretched over the whole view. Both are
// redone only when the screen's shape changes, so turning or zooming the room keeps its framing.

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

struct RoomViewSettings {
    // The room's box in the room root's space.
    Engine::Vector3 roomMin{-3, 0, -3};
    Engine::Vector3 roomMax{3, 3, 3};
    // What the interface's bars cover at the top and bottom, in canvas units (the safe-area insets come on
    // top), and the share of the free area the room may fill.
    float coveredTop = 384;
    float coveredBottom = 288;
    float margin = 0.92f;
    // The sky: a vertical gradient in bands, and stars scattered over its upper part.
    Engine::Color skyTop = Engine::Color::FromRGBA8(0x2A, 0x1F, 0x3D);
    Engine::Color skyBottom = Engine::Color::FromRGBA8(0x6E, 0x44, 0x70);
    int skyBands = 16;
    int stars = 60;
    Engine::Color starColor = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xD6);
    // A star's size as a share of the view's height.
    float starSize = 0.005f;
    unsigned starSeed = 11;

    // As the world file names them (config/world.json); the room's box comes from the room's size.
    static constexpr auto JsonFields() {
        using R = RoomViewSettings;
        using Engine::JsonField;
        return Engine::JsonTable(
            JsonField("viewCoveredTopUnits", &R::coveredTop).AtLeast(0),
            JsonField("viewCoveredBottomUnits", &R::coveredBottom).AtLeast(0),
            JsonField("viewMargin", &R::margin).AtLeast(0.1), JsonField("skyTop", &R::skyTop),
            JsonField("skyBottom", &R::skyBottom), JsonField("skyBands", &R::skyBands).AtLeast(1),
            JsonField("stars", &R::stars).AtLeast(0), JsonField("starColor", &R::starColor),
            JsonField("starSize", &R::starSize).AtLeast(0));
    }
};

class RoomView : public Engine::Component {
public:
    RoomView(RoomViewSettings settings, Engine::Transform* roomRoot)
        : _settings(settings), _roomRoot(roomRoot) {}

    const RoomViewSettings& Settings() const { return _settings; }
    // The aspect the view was last framed for (0 before the first frame).
    float FramedAspect() const { return _aspect; }
    // The shares of the screen's height the bars and insets cover at the top (x) and bottom (y) now: the
    // bars keep their size in canvas units, so a landscape window's shorter canvas gives them more of it.
    Engine::Vector2 CoveredShares() const;

    // Fits the room to the camera's current aspect now.
    void Frame();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void BuildSky();
    void LaySky(float tanHalfFov);

    RoomViewSettings _settings;
    Engine::Ref<Engine::Transform> _roomRoot;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _sky;
    std::vector<Engine::Ref<Engine::Transform>> _bands;
    // Where each star sits on the sky, as shares of its width and height from its centre.
    std::vector<Engine::Vector2> _starPlaces;
    std::vector<Engine::Ref<Engine::Transform>> _stars;
    float _aspect = 0;
    Engine::Vector2 _covered;
};

}  // namespace Brisko::Content
