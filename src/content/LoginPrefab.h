#pragma once
// The login screen as UI nodes: the login, import, address, registration and verification panels with their
// fields, buttons and hint texts, wired to a Login component on the screen's root. Registered as the prefab
// "LoginScreen"; the main menu's start button activates it.

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

class LoginPrefab {
public:
    static constexpr std::string_view Name = "LoginScreen";

    static void Register();
    // Builds the screen under `parent` (a canvas rectangle); the root carries the Login component.
    static Engine::GameObject* Build(Engine::Transform* parent);
};

}  // namespace Brisko::Content
