#include "content/LoginPrefab.h"

#include "content/CanvasBuilder.h"
#include "content/LoginLayout.h"
#include "content/Theme.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "touch/ButtonClickSound.h"
#include "ui/screens/Login.h"
#include "ui/views/UIMediator.h"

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
using Engine::UI::TextAnchor;
using UI::Screens::Login;

RectTransform* Place(RectTransform* rect, Vector2 anchor, Vector2 position, Vector2 size) {
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Stretch(RectTransform* rect, float inset = 0) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({inset, 0});
    rect->SetOffsetMax({-inset, 0});
}

Text* AddLabel(RectTransform* rect, const std::string& text, float size, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* label = rect->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    return label;
}

Button* MakeButton(const LoginLayout& look, RectTransform* parent, const char* name, Vector2 anchor,
                   Vector2 position, Vector2 size, const std::string& label, bool filled,
                   std::function<void()> onClick) {
    if (filled) {
        // The theme's chunky button: a lip, a gloss and a bold label.
        const Theme& theme = Theme::Current();
        Button* button =
            ThemeWidgets::Button(parent, name, {anchor, {0.5f, 0.5f}, position, size}, label, theme,
                                 look.action, theme.palette.primaryEdge, {look.buttonSize, true});
        button->OnClick.Add(std::move(onClick));
        return button;
    }
    RectTransform* rect = Place(Engine::UI::CreateRect(name, parent), anchor, position, size);
    Engine::UI::Image* background = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    background->SetColor(Color(0, 0, 0, 0));
    background->SetCornerRadius(size.y / 2);
    Button* button = rect->GetGameObject()->AddComponent<Button>();
    rect->GetGameObject()->AddComponent<Game::Logic::Sound::ButtonClickSound>();
    button->SetTargetImage(background);
    RectTransform* labelRect = Engine::UI::CreateRect("Label", rect);
    Stretch(labelRect);
    button->SetLabel(AddLabel(labelRect, label, look.buttonSize, look.link));
    button->OnClick.Add(std::move(onClick));
    return button;
}

// A card whose rows are stacked from its top edge down, as the layout spaces them.
class Card {
public:
    Card(const LoginLayout& look, RectTransform* root, const char* name, const std::string& title,
         bool active)
        : _look(look), _y(look.cardTop) {
        _rect = Place(Engine::UI::CreateRect(name, root), {0.5f, 0.5f}, {0, 0},
                      {look.cardWidth, look.cardHeight});
        Engine::UI::Image* background = _rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        background->SetColor(look.card);
        background->SetCornerRadius(look.cardRadius);
        RectTransform* titleRect = Place(Engine::UI::CreateRect("Title", _rect), {0.5f, 1},
                                         {0, -look.cardTop / 2}, {look.rowWidth, look.titleSize * 1.5f});
        AddLabel(titleRect, title, look.titleSize, look.text, TextAnchor::MiddleLeft)
            ->SetFontStyle(Engine::UI::FontStyle::Bold);
        _rect->GetGameObject()->SetActive(active);
    }

    Engine::GameObject* Object() const { return _rect->GetGameObject(); }
    RectTransform* Rect() const { return _rect; }

    Text* AddText(const char* name, float height, float fontSize) {
        RectTransform* rect = Row(name, height);
        return AddLabel(rect, "", fontSize, _look.text);
    }

    InputField* AddInput(const char* name, const std::string& placeholder, ContentType type) {
        RectTransform* rect = Row(name, _look.rowHeight);
        Engine::UI::Image* background = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        background->SetColor(_look.field);
        background->SetCornerRadius(_look.rowRadius);
        background->SetBorder(2, _look.fieldBorder);
        InputField* field = rect->GetGameObject()->AddComponent<InputField>();
        field->SetTargetImage(background);
        RectTransform* textRect = Engine::UI::CreateRect("Text", rect);
        Stretch(textRect, 18);
        RectTransform* placeholderRect = Engine::UI::CreateRect("Placeholder", rect);
        Stretch(placeholderRect, 18);
        field->SetTextComponent(AddLabel(textRect, "", _look.fieldSize, _look.text, TextAnchor::MiddleLeft));
        field->SetPlaceholder(AddLabel(placeholderRect, placeholder, _look.fieldSize, _look.placeholder,
                                       TextAnchor::MiddleLeft));
        field->SetContentType(type);
        return field;
    }

    Button* AddButton(const char* name, const std::string& label, std::function<void()> onClick,
                      bool filled = true) {
        const float height = filled ? _look.buttonHeight : _look.rowHeight * 0.75f;
        const float y = Next(height);
        return MakeButton(_look, _rect, name, {0.5f, 1}, {0, -y}, {_look.rowWidth, height}, label, filled,
                          std::move(onClick));
    }

    // Two half-width buttons side by side.
    void AddButtonPair(const char* leftName, const std::string& leftLabel, std::function<void()> left,
                       const char* rightName, const std::string& rightLabel, std::function<void()> right) {
        const float y = Next(_look.buttonHeight);
        const float width = (_look.rowWidth - _look.spacing) / 2;
        const float offset = (width + _look.spacing) / 2;
        MakeButton(_look, _rect, leftName, {0.5f, 1}, {-offset, -y}, {width, _look.buttonHeight}, leftLabel,
                   true, std::move(left));
        MakeButton(_look, _rect, rightName, {0.5f, 1}, {offset, -y}, {width, _look.buttonHeight}, rightLabel,
                   true, std::move(right));
    }

private:
    // The centre of the next row of this height, measured down from the card's top.
    float Next(float height) {
        const float centre = _y + height / 2;
        _y += height + _look.spacing;
        return centre;
    }
    RectTransform* Row(const char* name, float height) {
        const float y = Next(height);
        return Place(Engine::UI::CreateRect(name, _rect), {0.5f, 1}, {0, -y}, {_look.rowWidth, height});
    }

    const LoginLayout& _look;
    RectTransform* _rect = nullptr;
    float _y;
};

Text* AddHint(const LoginLayout& look, RectTransform* root, const char* name, float y, float height) {
    RectTransform* rect =
        Place(Engine::UI::CreateRect(name, root), {0.5f, 0.5f}, {0, y}, {look.cardWidth, height});
    return AddLabel(rect, "", look.hintSize, look.hint);
}

// The height of a hint that may wrap to four lines (the longest, a wallet that could not be linked, does).
float HintHeight(const LoginLayout& look) {
    return look.hintSize * 4.75f;
}

// The `line`-th hint from the bottom of the form, below every card's rows.
Text* AddBottomHint(const LoginLayout& look, RectTransform* area, const char* name, int line) {
    const float height = HintHeight(look);
    RectTransform* rect = Place(Engine::UI::CreateRect(name, area), {0.5f, 0}, {0, height * (line - 0.5f)},
                                {look.rowWidth, height});
    return AddLabel(rect, "", look.hintSize, look.text);
}

}  // namespace

void LoginPrefab::Register() {
    Engine::Prefabs::Register(std::string(Name), &LoginPrefab::Build);
    CanvasBuilder::AddCanvasPart("Login", [](CanvasBuildContext& context) {
        if (context.loginForm == nullptr) {
            return;
        }
        // The log-in panel's own hint line is the login's txtLogHint (the main menu writes its greeting
        // there).
        Engine::UI::Text* hint = nullptr;
        if (RectTransform* panel = context.loginForm->ParentRectTransform()) {
            for (Text* text : panel->GetGameObject()->GetComponentsInChildren<Text>(true)) {
                if (text->GetGameObject()->Name() == "LogHint") {
                    hint = text;
                }
            }
        }
        Login* login = BuildForm(context.loginForm, hint);
        login->OnShowGameScreen().Add([] {
            if (UI::Views::UIMediator* mediator = UI::Views::UIMediator::Instance()) {
                mediator->ShowGameScreen();
            }
        });
    });
}

Engine::GameObject* LoginPrefab::Build(Engine::Transform* parent) {
    const LoginLayout look = LoginLayout::Load();
    RectTransform* root = Engine::UI::CreateRect(std::string(Name), parent);
    Stretch(root);
    root->GetGameObject()->AddComponent<Engine::UI::Image>()->SetColor(look.shade);
    const float hintHeight = HintHeight(look);
    Text* hint =
        AddHint(look, root, "txtLogHint", (look.cardHeight + hintHeight) / 2 + look.spacing, hintHeight);
    RectTransform* area = Place(Engine::UI::CreateRect("LoginForm", root), {0.5f, 0.5f}, {0, 0},
                                {look.cardWidth, look.cardHeight});
    Login* login = BuildForm(area, hint);
    MakeButton(look, root, "btnQuit", {1, 1}, {-look.buttonHeight, -look.buttonHeight},
               {look.buttonHeight, look.buttonHeight}, "X", true, [login] { login->closeGame(); });
    return root->GetGameObject();
}

Login* LoginPrefab::BuildForm(RectTransform* area, Text* loginHint) {
    const LoginLayout look = LoginLayout::Load();
    Login* login = area->GetGameObject()->AddComponent<Login>();
    Login::Parts v;
    v.txtLogHint = loginHint;

    // The panels start hidden (Login's start), so the form always offers its two ways in; an open panel
    // covers them.
    const float half = (look.rowWidth - look.spacing) / 2;
    const float offset = (half + look.spacing) / 2;
    MakeButton(look, area, "btnShowLogin", {0.5f, 0.5f}, {-offset, 0}, {half, look.buttonHeight}, "Log in",
               true, [login] { login->openLogin(); });
    MakeButton(look, area, "btnShowRegister", {0.5f, 0.5f}, {offset, 0}, {half, look.buttonHeight},
               "Register", true, [login] { login->openRegistration(); });

    Card pLogin(look, area, "pLogin", "Log in", true);
    v.pLogin = pLogin.Object();
    v.ifEmail = pLogin.AddInput("ifEmail", "E-mail", ContentType::EmailAddress);
    v.ifPass = pLogin.AddInput("ifPass", "Password", ContentType::Password);
    v.btnLogin = pLogin.AddButton("btnLogin", "Log in", [login] { login->TryLogin(); });
    pLogin.AddButton(
        "btnToRegister", "New here? Register", [login] { login->openRegistration(); }, false);
    v.btnPlayOffline = pLogin.AddButton(
        "btnPlayOffline", "Play offline", [login] { login->playOffline(); }, false);
    v.btnPlayOffline->GetGameObject()->SetActive(false);

    Card pImport(look, area, "pImport", "Import wallet", true);
    v.pImport = pImport.Object();
    v.ifPK = pImport.AddInput("ifPK", "Private key or recovery phrase", ContentType::Standard);
    pImport.AddButton("btnImport", "Import", [login] { login->importPK(); });

    Card pAddress(look, area, "pAddress", "Your wallet", false);
    v.pAddress = pAddress.Object();
    // A caption and the value in the mono font, in groups that wrap between them: the whole key must be
    // readable, character by character; a sentence under it says what it is.
    v.txtAddress = pAddress.AddText("txtAddress", look.walletSize * 3.6f, look.walletSize);
    v.txtPK = pAddress.AddText("txtPK", look.walletSize * 3.6f, look.walletSize);
    for (const Engine::Ref<Text>& value : {v.txtAddress, v.txtPK}) {
        value->SetFontStyle(Engine::UI::FontStyle::Mono);
        value->SetAlignment(TextAnchor::MiddleLeft);
    }
    pAddress.AddText("txtKeyNote", look.hintSize * 3.6f, look.hintSize)->SetText(Login::KeyNote);
    v.btnRevealPK = pAddress.AddButton(
        "btnRevealPK", Login::RevealLabel, [login] { login->revealPK(); }, false);
    pAddress.AddButtonPair(
        "btnCopyAddress", "Copy address", [login] { login->copyAddress(); }, "btnCopyPK", "Copy key",
        [login] { login->copyPK(); });
    // Side by side, so the hints below keep their room.
    pAddress.AddButtonPair(
        "btnCloseAddress", "Close", [login] { login->closeAddressPanel(); }, "btnPlay", "Play",
        [login] { login->checkWallet(); });

    Card pReg(look, area, "pReg", "Register", false);
    v.pReg = pReg.Object();
    v.ifEmailReg = pReg.AddInput("ifEmailReg", "E-mail", ContentType::EmailAddress);
    v.ifPassReg = pReg.AddInput("ifPassReg", "Password", ContentType::Password);
    v.ifPassRegConf = pReg.AddInput("ifPassRegConf", "Confirm password", ContentType::Password);
    v.bReg = pReg.AddButton("bReg", "Register", [login] { login->reg(); });
    pReg.AddButton(
        "btnToLogin", "Back to log in", [login] { login->openLogin(); }, false);

    Card pVerify(look, area, "pVerify", "Verify e-mail", false);
    v.pVerify = pVerify.Object();
    v.ifVeri = pVerify.AddInput("ifVeri", "Verification code", ContentType::Standard);
    v.bVerify = pVerify.AddButton("bVerify", "Verify", [login] { login->verify(); });

    // Below the rows of every card, drawn over it.
    v.txtLogHint1 = AddBottomHint(look, area, "txtLogHint1", 2);
    v.txtLogHintImport = AddBottomHint(look, area, "txtLogHintImport", 1);

    login->SetParts(std::move(v));
    return login;
}

}  // namespace Brisko::Content
