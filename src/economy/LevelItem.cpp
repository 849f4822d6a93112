/*
 * Shows and hides one room item and keeps the camera's per-wall object lists in step with it. Buy
 * and Switch only raise shared events with the item as argument. Each awakened item listens to the
 * selection event, so a single Switch makes the chosen item show itself and a shown item of the
 * same type hide. SetRoot and SetSideObjects supply the objects that Show and Hide work on.
 */
#include "economy/LevelItem.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "touch/PlayerCameraController.h"

#include <utility>

namespace Brisko::Game::Logic::Levels {

namespace {

// One pair of events per runtime, shared by the items in it, so separate runtimes do not hear each
// other's items.
struct LevelItemEvents {
    Engine::Event<LevelItem*> onItemBought;
    Engine::Event<LevelItem*> onItemSelected;
};

LevelItemEvents& Events() {
    return Engine::RuntimeLocal<LevelItemEvents>();
}

std::vector<Engine::Ref<Engine::GameObject>> Refs(const std::vector<Engine::GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}

}  // namespace

Engine::Event<LevelItem*>& LevelItem::OnItemBought() {
    return Events().onItemBought;
}
Engine::Event<LevelItem*>& LevelItem::OnItemSelected() {
    return Events().onItemSelected;
}

void LevelItem::SetSideObjects(std::vector<Engine::GameObject*> north, std::vector<Engine::GameObject*> south,
                               std::vector<Engine::GameObject*> east, std::vector<Engine::GameObject*> west) {
    _northObjects = Refs(north);
    _southObjects = Refs(south);
    _eastObjects = Refs(east);
    _westObjects = Refs(west);
}

void LevelItem::Awake() {
    // Items start hidden and appear only once Show is called, directly or through a selection.
    Hide();
    _selectedSubscription =
        OnItemSelected().Subscribe([this](LevelItem* item) { ItemSelectedCallback(item); });
}

void LevelItem::SetData(const LevelItemData& data, int level) {
    _type = data.Type();
    _name = data.Name();
    _level = level;
    _price = data.Price();
    _previewSprite = data.Preview();
}

Camera::PlayerCameraController* LevelItem::CameraModule() {
    // The lookup is repeated while the reference is empty, so an item that wakes before the camera
    // exists can still find it later.
    if (_cameraModule.Get() == nullptr) {
        _cameraModule = Camera::PlayerCameraController::Instance();
    }
    return _cameraModule.Get();
}

void LevelItem::RegisterSides(bool registering) {
    Camera::PlayerCameraController* camera = CameraModule();
    // With no camera the registration is skipped, but Show and Hide still switch the root object.
    if (camera == nullptr) {
        return;
    }
    using Camera::CardinalDirections;
    const std::pair<const std::vector<Engine::Ref<Engine::GameObject>>*, CardinalDirections> sides[] = {
        {&_northObjects, CardinalDirections::N},
        {&_southObjects, CardinalDirections::S},
        {&_westObjects, CardinalDirections::W},
        {&_eastObjects, CardinalDirections::E}};
    for (const auto& [objects, direction] : sides) {
        for (const auto& ref : *objects) {
            if (registering) {
                camera->Register(ref.Get(), direction);
            } else {
                camera->Unregister(ref.Get(), direction);
            }
        }
    }
    // The view is refreshed once after the four sides are done, not once per object.
    camera->UpdateView();
}

void LevelItem::Show() {
    _isShown = true;
    RegisterSides(true);
    SetRootActive(true);
}

void LevelItem::Hide() {
    // Leaves _isShown as it is, because that flag records that the item was placed at some time;
    // IsActive tells whether it is visible now.
    RegisterSides(false);
    SetRootActive(false);
}

void LevelItem::SetRootActive(bool active) {
    if (Engine::GameObject* root = _root.Get()) {
        // Skips the call when the root is already in the wanted state.
        if (root->ActiveSelf() != active) {
            root->SetActive(active);
        }
    }
}

bool LevelItem::IsActive() const {
    const Engine::GameObject* root = _root.Get();
    return root != nullptr && root->ActiveSelf();
}

void LevelItem::Buy() {
    // Set before the event, so listeners already see the item as bought.
    _isBought = true;
    OnItemBought().Invoke(this);
}

void LevelItem::Switch() {
    OnItemSelected().Invoke(this);
}

void LevelItem::ItemSelectedCallback(LevelItem* item) {
    if (item == this) {
        // Example with beds A (shown), B and C: selecting B shows B and hides A. C is inactive and
        // is left alone, which saves a needless unregistration and view refresh, and a lamp
        // ignores the event because its type differs.
        Show();
    } else if (item != nullptr && item->_type == _type && IsActive()) {
        Hide();
    }
}

}  // namespace Brisko::Game::Logic::Levels
