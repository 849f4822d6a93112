#pragma once
// The login screen as UI nodes: the login, import, address, registration and verification panels with their
// fields, buttons and hint texts, wired to a Login component that mirrors the login flow. In the game it
// fills the form area of the main menu's log-in panel (a canvas part), sharing the panel's hint text, and its
// login opens the game screen through UIMediator; standing alone it is the prefab "LoginScreen".

#include <string_view>

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Brisko::UI::Screens {
class Login;
}

namespace Brisko::Content {

class LoginPrefab {
public:
    static constexpr std::string_view Name = "LoginScreen";

    // The prefab, and the canvas part that puts the form into the main menu's log-in panel.
    static void Register();
    // A full screen under `parent` (a canvas rectangle), with its own hint above the form.
    static Engine::GameObject* Build(Engine::Transform* parent);
    // The panels fill `area`, whose object carries the Login; `loginHint` is its txtLogHint.
    static UI::Screens::Login* BuildForm(Engine::RectTransform* area, Engine::UI::Text* loginHint);
};

}  // namespace Brisko::Content
