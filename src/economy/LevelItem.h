#pragma once
// A furnishing (or the room itself) in the scene. Buying it and switching it into place are announced to
// the level progression through the shared static events; the switched item shows itself and any other
// shown item of its kind hides.

#include "core/IBuyableItem.h"
#include "economy/LevelItemData.h"
#include "economy/LevelItemType.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Brisko::Game::Logic::Camera {
class PlayerCameraController;
}

namespace Brisko::Game::Logic::Levels {

class LevelItem : public Engine::Component, public Currencies::IBuyableItem {
public:
    static Engine::Event<LevelItem*>& OnItemBought();
    static Engine::Event<LevelItem*>& OnItemSelected();

    // Set by the prefab builder: the visual object switched on and off, and the objects of this item that
    // stand against each wall (the camera may hide them when they block the view).
    void SetRoot(Engine::GameObject* root) { _root = root; }
    void SetSideObjects(std::vector<Engine::GameObject*> north, std::vector<Engine::GameObject*> south,
                        std::vector<Engine::GameObject*> east, std::vector<Engine::GameObject*> west);

    // The scene's camera, looked up on first use and then kept (nullptr while the scene has none).
    Camera::PlayerCameraController* CameraModule();
    LevelItemType Type() const { return _type; }
    const std::string& Name() const { return _name; }
    int Level() const { return _level; }
    const Currencies::Price& Price() const override { return _price; }
    const std::string& PreviewSprite() const { return _previewSprite; }
    bool IsBought() const { return _isBought; }
    void SetIsBought(bool value) { _isBought = value; }
    // Placed at least once since the item was last initialised (hiding does not clear it).
    bool IsShown() const { return _isShown; }
    void SetIsShown(bool value) { _isShown = value; }

    void SetData(const LevelItemData& data, int level);
    void Show();
    void Hide();
    // Marks it bought and announces it; the caller has already taken the price.
    void Buy();
    // Announces that it is switched into place.
    void Switch();
    // Whether the visual object is active.
    bool IsActive() const;

protected:
    void Awake() override;

private:
    void ItemSelectedCallback(LevelItem* item);
    void SetRootActive(bool active);
    // Registers (or unregisters) the objects of each side with the camera, then refreshes its view.
    void RegisterSides(bool registering);

    Engine::Ref<Engine::GameObject> _root;
    std::vector<Engine::Ref<Engine::GameObject>> _northObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _southObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _eastObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _westObjects;
    LevelItemType _type = LevelItemType::Room;
    std::string _name;
    int _level = 0;
    Currencies::Price _price;
    std::string _previewSprite;
    bool _isBought = false;
    bool _isShown = false;
    Engine::Ref<Camera::PlayerCameraController> _cameraModule;
    Engine::Subscription _selectedSubscription;
};

}  // namespace Brisko::Game::Logic::Levels
