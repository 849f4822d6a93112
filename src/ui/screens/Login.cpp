/*
 * Ties the login flow to the widgets of the login screen in both directions. The constructor hooks
 * the flow's change events to the Show methods, SetParts hooks typing to the flow, and Start sets
 * the flow going. Three lookups turn the flow's field, hint and button values into the wired
 * widgets, and ShowAll uses them to bring the screen up to date in one go. A widget that is not
 * wired is skipped.
 */
#include "ui/screens/Login.h"

#include "engine/render/Utf8.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Brisko::UI::Screens {

namespace {

// SetParts and ShowAll walk these lists. A new field has to be added here as well as in FieldOf,
// or its typing never reaches the flow.
constexpr Game::Logic::Online::LoginField Fields[] = {
    Game::Logic::Online::LoginField::Email,       Game::Logic::Online::LoginField::Password,
    Game::Logic::Online::LoginField::Key,         Game::Logic::Online::LoginField::EmailReg,
    Game::Logic::Online::LoginField::PasswordReg, Game::Logic::Online::LoginField::PasswordRegConf,
    Game::Logic::Online::LoginField::Code};
constexpr Game::Logic::Online::LoginHint Hints[] = {Game::Logic::Online::LoginHint::Login,
                                                    Game::Logic::Online::LoginHint::Wallet,
                                                    Game::Logic::Online::LoginHint::Import};
constexpr Game::Logic::Online::LoginButton Buttons[] = {Game::Logic::Online::LoginButton::Login,
                                                        Game::Logic::Online::LoginButton::Register,
                                                        Game::Logic::Online::LoginButton::Verify};

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* t = label.Get()) {
        t->SetText(text);
    }
}

}  // namespace

// The handlers capture this, which holds because the flow is a member and goes away with the
// screen. They may run before SetParts: the references are empty then and the Show methods do
// nothing.
Login::Login() {
    _flow.OnPanelChanged.Add([this](Panel panel) { ShowPanel(panel); });
    _flow.OnHintChanged.Add([this](Hint hint, const std::string& text) { ShowHint(hint, text); });
    _flow.OnInteractableChanged.Add([this](Button button, bool on) { ShowInteractable(button, on); });
    _flow.OnFieldChanged.Add([this](Field field, const std::string& text) { ShowField(field, text); });
    _flow.OnWalletTextChanged.Add([this] { ShowWalletTexts(); });
    _flow.OnOfflineOfferChanged.Add([this](bool offered) { ShowOfflineOffer(offered); });
}

// Meant to run once for a set of widgets, since each call adds handlers to the fields and removes
// none.
void Login::SetParts(Parts parts) {
    _parts = std::move(parts);
    for (Field field : Fields) {
        if (Engine::UI::InputField* input = FieldOf(field).Get()) {
            // The flow keeps its own copy of what is typed; the field lives and dies with this screen.
            input->OnValueChanged.Add(
                [this, field](const std::string& text) { _flow.SetField(field, text); });
            // Text that was in the field before the handler was added is handed over by hand.
            _flow.SetField(field, input->GetText());
        }
    }
    ShowAll();
}

void Login::Start() {
    _flow.Start();
    _flow.StartKeptLogin();
    // Comes last so that the screen shows the state both calls above have left.
    ShowAll();
}

void Login::OnDisable() {
    _flow.Stop();
}

// Code leaves the switch and shares the final return, so every path yields a reference. With no
// default case, a compiler that checks switches can point out a newly added value that is not
// handled.
const Engine::Ref<Engine::UI::InputField>& Login::FieldOf(Field field) const {
    switch (field) {
        case Field::Email:
            return _parts.ifEmail;
        case Field::Password:
            return _parts.ifPass;
        case Field::Key:
            return _parts.ifPK;
        case Field::EmailReg:
            return _parts.ifEmailReg;
        case Field::PasswordReg:
            return _parts.ifPassReg;
        case Field::PasswordRegConf:
            return _parts.ifPassRegConf;
        case Field::Code:
            break;
    }
    return _parts.ifVeri;
}

// Built like FieldOf, with the import hint as the final return.
const Engine::Ref<Engine::UI::Text>& Login::HintOf(Hint hint) const {
    switch (hint) {
        case Hint::Login:
            return _parts.txtLogHint;
        case Hint::Wallet:
            return _parts.txtLogHint1;
        case Hint::Import:
            break;
    }
    return _parts.txtLogHintImport;
}

const Engine::Ref<Engine::UI::Button>& Login::ButtonOf(Button button) const {
    switch (button) {
        case Button::Login:
            return _parts.btnLogin;
        case Button::Register:
            return _parts.bReg;
        case Button::Verify:
            break;
    }
    return _parts.bVerify;
}

void Login::ShowPanel(Panel panel) {
    // At most one row matches, so showing one panel hides the others. Panel::None matches no row:
    // all five go off and the chooser comes on. The pairs hold references to the parts, which
    // avoids copying them.
    const std::pair<const Engine::Ref<Engine::GameObject>&, Panel> panels[] = {
        {_parts.pLogin, Panel::Login},
        {_parts.pImport, Panel::Import},
        {_parts.pAddress, Panel::Address},
        {_parts.pReg, Panel::Register},
        {_parts.pVerify, Panel::Verify}};
    for (const auto& [object, shows] : panels) {
        if (Engine::GameObject* o = object.Get()) {
            o->SetActive(shows == panel);
        }
    }
    if (Engine::GameObject* chooser = _parts.chooser.Get()) {
        chooser->SetActive(panel == Panel::None);
    }
}

void Login::ShowField(Field field, const std::string& text) {
    if (Engine::UI::InputField* input = FieldOf(field).Get()) {
        // The flow already holds the text: no echo back to it.
        input->SetTextWithoutNotify(text);
    }
}

void Login::ShowHint(Hint hint, const std::string& text) {
    SetText(HintOf(hint), text);
}

void Login::ShowInteractable(Button button, bool interactable) {
    if (Engine::UI::Button* b = ButtonOf(button).Get()) {
        b->SetInteractable(interactable);
    }
}

// A caption line followed by "123456789" keeps its caption and turns the value into "1234 5678 9".
// Text without a line break comes back unchanged, and if nothing follows the break the loop does
// not run.
std::string Login::Grouped(std::string_view text) {
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
        return std::string(text);
    }
    std::string out(text.substr(0, newline + 1));
    const std::string_view value = text.substr(newline + 1);
    size_t offset = 0;
    for (int count = 0; offset < value.size(); ++count) {
        // The space goes in before characters 5, 9 and so on, never after the last one, so eight
        // characters give "1234 5678" with no trailing space.
        if (count > 0 && count % 4 == 0) {
            out += ' ';
        }
        const size_t start = offset;
        // Whole characters: the masked key is made of bullets, three bytes each.
        Engine::Utf8::Next(value, offset);
        out.append(value.substr(start, offset - start));
    }
    return out;
}

// Switches the whole button on or off, unlike ShowInteractable, which leaves it in view.
void Login::ShowOfflineOffer(bool offered) {
    if (Engine::UI::Button* button = _parts.btnPlayOffline.Get()) {
        button->GetGameObject()->SetActive(offered);
    }
}

void Login::ShowWalletTexts() {
    // Grouping is applied only to what the labels show; the flow's own texts stay without the
    // added spaces.
    SetText(_parts.txtAddress, Grouped(_flow.AddressText()));
    SetText(_parts.txtPK, Grouped(_flow.KeyText()));
    if (Engine::UI::Button* reveal = _parts.btnRevealPK.Get();
        reveal != nullptr && reveal->Label() != nullptr) {
        // The label names what the next press does, not the present state: while the key is
        // revealed it reads "Hide key".
        reveal->Label()->SetText(_flow.KeyRevealed() ? MaskLabel : RevealLabel);
    }
}

void Login::ShowAll() {
    ShowPanel(_flow.Panel());
    for (Field field : Fields) {
        // The key's field keeps what is typed: the flow never hands the key back.
        if (field != Field::Key) {
            ShowField(field, _flow.Field(field));
        }
    }
    // A hint the flow has emptied is not cleared here; that reaches its label only through
    // OnHintChanged.
    for (Hint hint : Hints) {
        // Texts the screen was built with stay until the flow writes its own.
        if (!_flow.Hint(hint).empty()) {
            ShowHint(hint, _flow.Hint(hint));
        }
    }
    for (Button button : Buttons) {
        ShowInteractable(button, _flow.Interactable(button));
    }
    ShowWalletTexts();
}

}  // namespace Brisko::UI::Screens
