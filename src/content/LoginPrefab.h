#pragma once
// The login screen as UI nodes: the login, import, address, registration and verification panels with their
// fields, buttons and hint texts, wired to a Login component that mirrors the login flow. In the game it
// fills the form area of the main menu's log-in panel (a canvas part), sharing the panel's hint text, and its
// login opens the game screen through UIMediator; standing alone it is the prefab "LoginScreen".

#include "content/CanvasBox.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Brisko::UI::Screens {
class Login;
}

namespace Brisko::Content {

class LoginPrefab {
public:
    static constexpr std::string_view Name = "LoginScreen";
    // Under the ways in: what registering gives.
    static constexpr std::string_view RegisterNote = "Register creates a free Corvalo Multiverse account";

    // The prefab, and the canvas part that puts the form into the main menu's log-in panel.
    static void Register();
    // A full screen under `parent` (a canvas rectangle), with its own hint above the form.
    static Engine::GameObject* Build(Engine::Transform* parent);
    // The panels fill `area`, whose object carries the Login; `loginHint` is its txtLogHint.
    static UI::Screens::Login* BuildForm(Engine::RectTransform* area, Engine::UI::Text* loginHint);
    // The info line under the cards' titles (a tinted box with an "i" badge); returns its text, "LogHint".
    // Built after the form, it shows over whichever card is open.
    static Engine::UI::Text* InfoLine(Engine::RectTransform* panel, const CanvasBox& box);
    // The round close button at the panel's top right corner.
    static Engine::UI::Button* CloseButton(Engine::RectTransform* panel, std::string name);
};

}  // namespace Brisko::Content
