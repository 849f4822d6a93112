#include "content/LoginPrefab.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "online/Login.h"

#include <functional>
#include <string>

namespace Brisko::Content {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::UI::Button;
using Engine::UI::ContentType;
using Engine::UI::InputField;
using Engine::UI::Text;
using Game::Logic::Online::Login;

// The mock-up's palette: a cream card on the dark menu, orange actions, brown text.
constexpr Color CardColor = Color::FromRGBA8(0xFF, 0xF6, 0xE6);
constexpr Color FieldColor = Color::FromRGBA8(0xFF, 0xFF, 0xFF);
constexpr Color FieldBorder = Color::FromRGBA8(0xEE, 0xD9, 0xB8);
constexpr Color ActionColor = Color::FromRGBA8(0xFF, 0x7A, 0x2F);
constexpr Color LinkColor = Color::FromRGBA8(0xC8, 0x55, 0x1E);
constexpr Color TextColor = Color::FromRGBA8(0x3B, 0x24, 0x14);
constexpr Color HintColor = Color::FromRGBA8(0x6B, 0x4A, 0x2F);
constexpr Color Shade = Color::FromRGBA8(0x1C, 0x10, 0x2A, 0xB0);

constexpr float CardWidth = 480;
constexpr float CardHeight = 600;
constexpr float RowWidth = 440;
constexpr float RowHeight = 56;

RectTransform* Place(RectTransform* rect, Vector2 anchor, Vector2 position, Vector2 size) {
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Stretch(RectTransform* rect) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

Text* AddLabel(RectTransform* rect, const std::string& text, float size, Color color) {
    Text* label = rect->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    return label;
}

// Rows of a card are placed from its top edge down, `y` being the row centre's distance from the top.
Text* MakeText(RectTransform* card, const char* name, float y, float height, const std::string& text,
               float size, Color color) {
    RectTransform* rect = Place(Engine::UI::CreateRect(name, card), {0.5f, 1}, {0, -y}, {RowWidth, height});
    return AddLabel(rect, text, size, color);
}

InputField* MakeInput(RectTransform* card, const char* name, float y, const std::string& placeholder,
                      ContentType type) {
    RectTransform* rect =
        Place(Engine::UI::CreateRect(name, card), {0.5f, 1}, {0, -y}, {RowWidth, RowHeight});
    Engine::UI::Image* background = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(FieldColor);
    background->SetCornerRadius(14);
    background->SetBorder(2, FieldBorder);
    InputField* field = rect->GetGameObject()->AddComponent<InputField>();
    field->SetTargetImage(background);

    RectTransform* textRect = Engine::UI::CreateRect("Text", rect);
    Stretch(textRect);
    textRect->SetOffsetMin({18, 0});
    textRect->SetOffsetMax({-18, 0});
    Text* text = AddLabel(textRect, "", 22, TextColor);
    text->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    RectTransform* placeholderRect = Engine::UI::CreateRect("Placeholder", rect);
    Stretch(placeholderRect);
    placeholderRect->SetOffsetMin({18, 0});
    placeholderRect->SetOffsetMax({-18, 0});
    Text* placeholderText = AddLabel(placeholderRect, placeholder, 22, HintColor);
    placeholderText->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);

    field->SetTextComponent(text);
    field->SetPlaceholder(placeholderText);
    field->SetContentType(type);
    return field;
}

Button* MakeButton(RectTransform* card, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& label, Color color, std::function<void()> onClick) {
    RectTransform* rect = Place(Engine::UI::CreateRect(name, card), anchor, position, size);
    Engine::UI::Image* background = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(color);
    background->SetCornerRadius(size.y / 2);
    Button* button = rect->GetGameObject()->AddComponent<Button>();
    button->SetTargetImage(background);
    RectTransform* labelRect = Engine::UI::CreateRect("Label", rect);
    Stretch(labelRect);
    button->SetLabel(AddLabel(labelRect, label, 24, color.a > 0 && color.r > 0.9f ? FieldColor : LinkColor));
    button->OnClick.Add(std::move(onClick));
    return button;
}

Button* MakeRowButton(RectTransform* card, const char* name, float y, const std::string& label,
                      std::function<void()> onClick) {
    return MakeButton(card, name, {0.5f, 1}, {0, -y}, {RowWidth, RowHeight + 8}, label, ActionColor,
                      std::move(onClick));
}

Button* MakeLink(RectTransform* card, const char* name, float y, const std::string& label,
                 std::function<void()> onClick) {
    return MakeButton(card, name, {0.5f, 1}, {0, -y}, {RowWidth, 40}, label, Color(0, 0, 0, 0),
                      std::move(onClick));
}

RectTransform* MakeCard(RectTransform* root, const char* name, const std::string& title, bool active) {
    RectTransform* card =
        Place(Engine::UI::CreateRect(name, root), {0.5f, 0.5f}, {0, 0}, {CardWidth, CardHeight});
    Engine::UI::Image* background = card->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(CardColor);
    background->SetCornerRadius(24);
    MakeText(card, "Title", 46, 52, title, 34, TextColor)->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    card->GetGameObject()->SetActive(active);
    return card;
}

}  // namespace

void LoginPrefab::Register() {
    Engine::Prefabs::Register(std::string(Name), &LoginPrefab::Build);
}

Engine::GameObject* LoginPrefab::Build(Engine::Transform* parent) {
    RectTransform* root = Engine::UI::CreateRect(std::string(Name), parent);
    Stretch(root);
    root->GetGameObject()->AddComponent<Engine::UI::Image>()->SetColor(Shade);
    Engine::GameObject* object = root->GetGameObject();
    Login* login = object->AddComponent<Login>();
    Game::Logic::Online::LoginViews v;

    // The hints sit above and below the cards, so every panel can show them.
    v.txtLogHint = AddLabel(Place(Engine::UI::CreateRect("txtLogHint", root), {0.5f, 0.5f},
                                  {0, CardHeight / 2 + 50}, {CardWidth, 80}),
                            "", 22, FieldColor);

    RectTransform* pLogin = MakeCard(root, "pLogin", "Log in", true);
    v.pLogin = pLogin->GetGameObject();
    v.ifEmail = MakeInput(pLogin, "ifEmail", 140, "E-mail", ContentType::EmailAddress);
    v.ifPass = MakeInput(pLogin, "ifPass", 220, "Password", ContentType::Password);
    v.btnLogin = MakeRowButton(pLogin, "btnLogin", 320, "Log in", [login] { login->TryLogin(); });
    MakeLink(pLogin, "btnToRegister", 410, "New here? Register", [login] { login->openRegistration(); });

    RectTransform* pImport = MakeCard(root, "pImport", "Import wallet", true);
    v.pImport = pImport->GetGameObject();
    v.ifPK = MakeInput(pImport, "ifPK", 180, "Private key (64 characters)", ContentType::Standard);
    MakeRowButton(pImport, "btnImport", 280, "Import", [login] { login->importPK(); });

    RectTransform* pAddress = MakeCard(root, "pAddress", "Your wallet", false);
    v.pAddress = pAddress->GetGameObject();
    v.txtAddress = MakeText(pAddress, "txtAddress", 140, 90, "", 18, TextColor);
    v.txtPK = MakeText(pAddress, "txtPK", 240, 90, "", 18, TextColor);
    MakeButton(pAddress, "btnCopyAddress", {0.5f, 1}, {-112, -330}, {212, 52}, "Copy address", ActionColor,
               [login] { login->copyAddress(); });
    MakeButton(pAddress, "btnCopyPK", {0.5f, 1}, {112, -330}, {212, 52}, "Copy key", ActionColor,
               [login] { login->copyPK(); });
    MakeRowButton(pAddress, "btnPlay", 420, "Play", [login] { login->checkWallet(); });
    MakeButton(pAddress, "btnCloseAddress", {1, 1}, {-40, -40}, {52, 52}, "X", ActionColor,
               [login] { login->closeAddressPanel(); });

    RectTransform* pReg = MakeCard(root, "pReg", "Register", false);
    v.pReg = pReg->GetGameObject();
    v.ifEmailReg = MakeInput(pReg, "ifEmailReg", 130, "E-mail", ContentType::EmailAddress);
    v.ifPassReg = MakeInput(pReg, "ifPassReg", 200, "Password", ContentType::Password);
    v.ifPassRegConf = MakeInput(pReg, "ifPassRegConf", 270, "Confirm password", ContentType::Password);
    v.bReg = MakeRowButton(pReg, "bReg", 360, "Register", [login] { login->reg(); });
    MakeLink(pReg, "btnToLogin", 440, "Back to log in", [login] { login->openLogin(); });

    RectTransform* pVerify = MakeCard(root, "pVerify", "Verify e-mail", false);
    v.pVerify = pVerify->GetGameObject();
    v.ifVeri = MakeInput(pVerify, "ifVeri", 180, "Verification code", ContentType::Standard);
    v.bVerify = MakeRowButton(pVerify, "bVerify", 280, "Verify", [login] { login->verify(); });

    v.txtLogHint1 = AddLabel(Place(Engine::UI::CreateRect("txtLogHint1", root), {0.5f, 0.5f},
                                   {0, -CardHeight / 2 - 60}, {CardWidth, 100}),
                             "", 20, FieldColor);
    v.txtLogHintImport = AddLabel(Place(Engine::UI::CreateRect("txtLogHintImport", root), {0.5f, 0.5f},
                                        {0, -CardHeight / 2 - 150}, {CardWidth, 80}),
                                  "", 20, FieldColor);
    // The panels start hidden (Login's start), so the screen always offers its two ways in.
    MakeButton(root, "btnShowLogin", {0.5f, 0}, {-112, 80}, {212, 60}, "Log in", ActionColor,
               [login] { login->openLogin(); });
    MakeButton(root, "btnShowRegister", {0.5f, 0}, {112, 80}, {212, 60}, "Register", ActionColor,
               [login] { login->openRegistration(); });
    MakeButton(root, "btnQuit", {1, 1}, {-50, -50}, {64, 64}, "X", ActionColor,
               [login] { login->closeGame(); });

    login->SetViews(std::move(v));
    return object;
}

}  // namespace Brisko::Content
