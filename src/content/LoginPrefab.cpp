/*
 * Builds the login form in code, either as a standalone prefab with its own shade and close button
 * or inside a form rect the canvas already has. Both routes end in BuildForm, which adds the Login
 * component, lays out a chooser and five cards, and hands the finished widgets to Login in one
 * Parts value. Card is a short-lived builder that stacks rows downwards with a running cursor.
 * Button clicks call straight into Login, and the sizes and most colours come from LoginLayout.
 */
#include "content/LoginPrefab.h"

#include "content/CanvasBuilder.h"
#include "content/GameScreenWidgets.h"
#include "content/LoginLayout.h"
#include "content/Theme.h"
#include "content/ThemeWidgets.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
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
#include <optional>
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

// Pins the rect to a single anchor point with its pivot in the middle, so `position` is the offset
// of its centre, not of an edge. Y grows upwards: rows hung from a top anchor need a negative y.
// Returns the rect so that calls can be nested.
RectTransform* Place(RectTransform* rect, Vector2 anchor, Vector2 position, Vector2 size) {
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Fills the parent; `inset` narrows the left and right sides only, never the top or bottom.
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

// Makes either the theme's filled button or a plain text link on a clear background. `position` is
// the button's centre in both cases, so callers need not care which look they get.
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
    // Invisible, but it gives the button a target image covering its full area, not just the
    // label.
    background->SetColor(Color(0, 0, 0, 0));
    // Half the height rounds the ends fully: a 72 high link gets a radius of 36.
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

// The info line's box and badge show only while its text says something.
class InfoLineShown : public Engine::Component {
public:
    // Until this is called the references are empty and Update does nothing.
    void Set(Text* text, Engine::UI::Image* face, Engine::GameObject* badge, Color color) {
        _text = text;
        _face = face;
        _badge = badge;
        _color = color;
    }

protected:
    // Polls the text, because whoever holds the Text can write to it directly without telling this
    // component.
    void Update() override {
        Text* text = _text.Get();
        Engine::UI::Image* face = _face.Get();
        Engine::GameObject* badge = _badge.Get();
        if (text == nullptr || face == nullptr || badge == nullptr) {
            return;
        }
        const bool shown = !text->GetText().empty();
        // Acts only on a change. `_shown` starts without a value, so the first pass differs from
        // both true and false and applies the right state even to a line that begins empty.
        if (_shown != shown) {
            _shown = shown;
            // The box is made clear instead of its object being deactivated, since that object
            // also carries the text and this component.
            face->SetColor(shown ? _color : Color::Clear());
            badge->SetActive(shown);
        }
    }

private:
    Engine::Ref<Text> _text;
    Engine::Ref<Engine::UI::Image> _face;
    Engine::Ref<Engine::GameObject> _badge;
    Color _color;
    std::optional<bool> _shown;
};

// A card over the whole form: its bold title in the top band with a rule under it, the info line's band
// left free (the shared info line shows there, drawn over the cards), and its rows stacked from under it.
class Card {
public:
    // Rows start at `cardTop`, below the title and info bands. `active` sets only the state the
    // card is built in.
    Card(const LoginLayout& look, RectTransform* area, const char* name, const std::string& title,
         bool active)
        : _look(look), _y(look.cardTop) {
        _rect = Engine::UI::CreateRect(name, area);
        Stretch(_rect);
        Engine::UI::Image* background = _rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        background->SetColor(look.card);
        background->SetCornerRadius(look.cardRadius);
        Title(look, _rect, title);
        _rect->GetGameObject()->SetActive(active);
    }

    Engine::GameObject* Object() const { return _rect->GetGameObject(); }
    RectTransform* Rect() const { return _rect; }

    // Starts empty; the caller or Login supplies the text later through the returned pointer.
    Text* AddText(const char* name, float height, float fontSize) {
        RectTransform* rect = Row(name, height);
        return AddLabel(rect, "", fontSize, _look.text);
    }

    // A small muted line (what a button below or above does).
    void AddNote(const char* name, const std::string& text) {
        AddLabel(Row(name, _look.noteSize * 1.6f), text, _look.noteSize, _look.placeholder);
    }

    // The field with its label above it.
    InputField* AddInput(const char* name, const std::string& label, const std::string& placeholder,
                         ContentType type) {
        // The label is placed by hand instead of through Row, so that only 6 units, not a full
        // `spacing`, part it from its field. With the defaults the first label covers 312 to 352,
        // the field 358 to 454, and the next row starts at 474.
        RectTransform* labelRect =
            Place(Engine::UI::CreateRect(std::string(name) + "Label", _rect), {0.5f, 1},
                  {0, -(_y + _look.labelHeight / 2)}, {_look.rowWidth, _look.labelHeight});
        AddLabel(labelRect, label, _look.labelSize, _look.text, TextAnchor::MiddleLeft)
            ->SetFontStyle(Engine::UI::FontStyle::Bold);
        _y += _look.labelHeight + 6;
        RectTransform* rect = Row(name, _look.rowHeight);
        Engine::UI::Image* background = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
        background->SetColor(_look.field);
        background->SetCornerRadius(_look.rowRadius);
        background->SetBorder(3, _look.fieldBorder);
        InputField* field = rect->GetGameObject()->AddComponent<InputField>();
        field->SetTargetImage(background);
        RectTransform* textRect = Engine::UI::CreateRect("Text", rect);
        // Text and placeholder need the same inset, so that typing starts exactly where the
        // placeholder stood.
        Stretch(textRect, 24);
        RectTransform* placeholderRect = Engine::UI::CreateRect("Placeholder", rect);
        Stretch(placeholderRect, 24);
        field->SetTextComponent(AddLabel(textRect, "", _look.fieldSize, _look.text, TextAnchor::MiddleLeft));
        field->SetPlaceholder(AddLabel(placeholderRect, placeholder, _look.fieldSize, _look.placeholder,
                                       TextAnchor::MiddleLeft));
        field->SetContentType(type);
        return field;
    }

    Button* AddButton(const char* name, const std::string& label, std::function<void()> onClick,
                      bool filled = true) {
        // A link is lower than a filled button: 72 against 104 with the defaults. The height must
        // be settled before Next, which moves the cursor by it.
        const float height = filled ? _look.buttonHeight : _look.rowHeight * 0.75f;
        const float y = Next(height);
        return MakeButton(_look, _rect, name, {0.5f, 1}, {0, -y}, {_look.rowWidth, height}, label, filled,
                          std::move(onClick));
    }

    // Two half-width buttons side by side.
    void AddButtonPair(const char* leftName, const std::string& leftLabel, std::function<void()> left,
                       const char* rightName, const std::string& rightLabel, std::function<void()> right) {
        // One call to Next serves both buttons, which keeps them on the same row.
        const float y = Next(_look.buttonHeight);
        // With the defaults each button is 390 wide and its centre lies 205 from the middle, so
        // the pair covers -400 to -10 and 10 to 400: the full row width with one `spacing`
        // between.
        const float width = (_look.rowWidth - _look.spacing) / 2;
        const float offset = (width + _look.spacing) / 2;
        MakeButton(_look, _rect, leftName, {0.5f, 1}, {-offset, -y}, {width, _look.buttonHeight}, leftLabel,
                   true, std::move(left));
        MakeButton(_look, _rect, rightName, {0.5f, 1}, {offset, -y}, {width, _look.buttonHeight}, rightLabel,
                   true, std::move(right));
    }

    // The bold title at the top left (clear of the close button at the right) and the rule under its band.
    static void Title(const LoginLayout& look, RectTransform* rect, const std::string& title) {
        // Taken off the title's right side only. At a row width of 800 the title is 660 wide and
        // centred at -70, so it runs from -400 to 260 and still lines up with the rows on the
        // left.
        const float closeRoom = 140;
        RectTransform* titleRect =
            Place(Engine::UI::CreateRect("Title", rect), {0.5f, 1}, {-closeRoom / 2, -look.titleHeight / 2},
                  {look.rowWidth - closeRoom, look.titleSize * 1.5f});
        AddLabel(titleRect, title, look.titleSize, look.text, TextAnchor::MiddleLeft)
            ->SetFontStyle(Engine::UI::FontStyle::Bold);
        // Reaches 20 units past the rows on either side.
        RectTransform* rule = Place(Engine::UI::CreateRect("Rule", rect), {0.5f, 1}, {0, -look.titleHeight},
                                    {look.rowWidth + 40, 3});
        rule->GetGameObject()->AddComponent<Engine::UI::Image>()->SetColor(look.fieldBorder);
    }

private:
    // The centre of the next row of this height, measured down from the card's top.
    float Next(float height) {
        // Reads the cursor before moving it: from 312, a height of 104 gives the centre 364 and
        // leaves the cursor at 436. The result is positive downwards, so callers negate it. Each
        // call uses up space, so call it once per row and in the order the rows appear.
        const float centre = _y + height / 2;
        _y += height + _look.spacing;
        return centre;
    }
    RectTransform* Row(const char* name, float height) {
        const float y = Next(height);
        return Place(Engine::UI::CreateRect(name, _rect), {0.5f, 1}, {0, -y}, {_look.rowWidth, height});
    }

    // Only borrowed: the layout must outlive the card. BuildForm keeps both as locals, and the
    // button callbacks capture Login, not the card.
    const LoginLayout& _look;
    RectTransform* _rect = nullptr;
    float _y;
};

// The height of a hint that may wrap to four lines (the longest, a wallet that could not be linked, does).
float HintHeight(const LoginLayout& look) {
    // At the default size of 32 this is 152 units, or 38 for each of four lines.
    return look.hintSize * 4.75f;
}

// The `line`-th hint from the bottom of the form, below every card's rows.
Text* AddBottomHint(const LoginLayout& look, RectTransform* area, const char* name, int line) {
    const float height = HintHeight(look);
    RectTransform* rect = Place(Engine::UI::CreateRect(name, area), {0.5f, 0},
                                {0, height * (line - 0.5f) + 24}, {look.rowWidth, height});
    return AddLabel(rect, "", look.hintSize, look.text);
}

}  // namespace

// Sets up both routes: the prefab by name, and a canvas part that fills the canvas's own login
// form if there is one.
void LoginPrefab::Register() {
    Engine::Prefabs::Register(std::string(Name), &LoginPrefab::Build);
    CanvasBuilder::AddCanvasPart("Login", [](CanvasBuildContext& context) {
        if (context.loginForm == nullptr) {
            return;
        }
        // The log-in panel's own hint line is the login's txtLogHint (the main menu writes its greeting
        // there).
        Engine::UI::Text* hint = nullptr;
        // The hint lies outside the form, so the search starts at the form's parent. It goes by
        // the object name that InfoLine gives its text, so the two names must stay equal. If
        // nothing matches, BuildForm receives a null hint; if several do, the last one wins.
        if (RectTransform* panel = context.loginForm->ParentRectTransform()) {
            for (Text* text : panel->GetGameObject()->GetComponentsInChildren<Text>(true)) {
                if (text->GetGameObject()->Name() == "LogHint") {
                    hint = text;
                }
            }
        }
        Login* login = BuildForm(context.loginForm, hint);
        login->OnShowGameScreen().Add([] {
            // Looked up when the event fires, not when the form is built, and skipped if there is
            // no mediator at that moment.
            if (UI::Views::UIMediator* mediator = UI::Views::UIMediator::Instance()) {
                mediator->ShowGameScreen();
            }
        });
    });
}

// The standalone screen: a full-size shade with a fixed-size form in its middle. InfoLine and
// BuildForm load the layout again for themselves, because BuildForm is also used without this
// method; one call here therefore reads the layout three times.
Engine::GameObject* LoginPrefab::Build(Engine::Transform* parent) {
    const LoginLayout look = LoginLayout::Load();
    RectTransform* root = Engine::UI::CreateRect(std::string(Name), parent);
    Stretch(root);
    root->GetGameObject()->AddComponent<Engine::UI::Image>()->SetColor(look.shade);
    RectTransform* area = Place(Engine::UI::CreateRect("LoginForm", root), {0.5f, 0.5f}, {0, 0},
                                {look.cardWidth, look.cardHeight});
    // Over the cards, so both stay visible whichever card is open.
    Text* hint = InfoLine(area, {{0.5f, 1}, {0.5f, 1}, {0, -look.infoTop}, {look.rowWidth, look.infoHeight}});
    Login* login = BuildForm(area, hint);
    // Closing belongs to this screen alone, so BuildForm adds no such button.
    CloseButton(area, "btnQuit")->OnClick.Add([login] { login->closeGame(); });
    return root->GetGameObject();
}

// Returns the text inside the box, which is what Login or the menu writes to; the box and badge
// then follow that text through InfoLineShown. With the box Build passes, the line covers 172 to
// 288 from the card's top by default, ending 24 above the first row.
Text* LoginPrefab::InfoLine(RectTransform* panel, const CanvasBox& box) {
    const LoginLayout look = LoginLayout::Load();
    RectTransform* rect = ThemeWidgets::Rect(panel, "InfoLine", box);
    Engine::UI::Image* face = rect->GetGameObject()->AddComponent<Engine::UI::Image>();
    face->SetColor(look.info);
    face->SetCornerRadius(Theme::Current().radii.small);
    // Slightly larger than the hint's font: 38.4 at size 32. Half of it as corner radius makes the
    // badge a circle.
    const float badge = look.hintSize * 1.2f;
    RectTransform* badgeRect =
        Place(Engine::UI::CreateRect("InfoBadge", rect), {0, 0.5f}, {24 + badge / 2, 0}, {badge, badge});
    Engine::UI::Image* circle = badgeRect->GetGameObject()->AddComponent<Engine::UI::Image>();
    circle->SetColor(look.action);
    circle->SetCornerRadius(badge / 2);
    AddLabel(badgeRect, "i", look.hintSize * 0.8f, look.actionText)
        ->SetFontStyle(Engine::UI::FontStyle::Bold);
    // Register finds the line by this name.
    RectTransform* textRect = Engine::UI::CreateRect("LogHint", rect);
    textRect->SetAnchors({0, 0}, {1, 1});
    // Keeps clear of the badge: a 24 margin, the badge, then another 24, which makes 86.4 with the
    // defaults. The room stays reserved while the badge is hidden.
    textRect->SetOffsetMin({48 + badge, 0});
    textRect->SetOffsetMax({-24, 0});
    Text* text = AddLabel(textRect, "", look.hintSize, look.text, TextAnchor::MiddleLeft);
    // Gets the same colour the face was given above, to restore it whenever text appears.
    rect->GetGameObject()->AddComponent<InfoLineShown>()->Set(text, face, badgeRect->GetGameObject(),
                                                              look.info);
    return text;
}

// Comes without a click handler; the caller adds its own. It sits 26 in from the top right corner
// and is 100 wide, so it reaches 126 in from the edge, which the room left free by Card::Title
// allows for.
Button* LoginPrefab::CloseButton(RectTransform* panel, std::string name) {
    GameScreenWidgets::EnsureIcons();
    const Theme& theme = Theme::Current();
    return GameScreenWidgets::RoundButton(panel, std::move(name), {{1, 1}, {1, 1}, {-26, -26}, {100, 100}},
                                          "close", theme, theme.palette.danger, theme.palette.dangerEdge);
}

// Builds everything below `area`, whichever route supplied it. The order of the calls on a card is
// the order of its rows from top to bottom.
Login* LoginPrefab::BuildForm(RectTransform* area, Text* loginHint) {
    const LoginLayout look = LoginLayout::Load();
    // Added before any widget because the click callbacks capture this pointer. They stay valid as
    // long as the form does, since the buttons hang below the object that owns the component.
    Login* login = area->GetGameObject()->AddComponent<Login>();
    // Gathers the widgets while they are made; Login has none of them until SetParts at the end.
    Login::Parts v;
    v.txtLogHint = loginHint;

    // The panels start hidden (Login's start), so the form offers its two ways in under their own title
    // while no panel is open.
    RectTransform* chooser = Engine::UI::CreateRect("Chooser", area);
    Stretch(chooser);
    v.chooser = chooser->GetGameObject();
    Card::Title(look, chooser, "Welcome");
    // The same half-width sums as in AddButtonPair, repeated because the chooser is a bare rect
    // without a card's cursor. By default the buttons are centred 364 below the top, level with a
    // card's first filled button row.
    const float half = (look.rowWidth - look.spacing) / 2;
    const float offset = (half + look.spacing) / 2;
    const float y = -(look.cardTop + look.buttonHeight / 2);
    MakeButton(look, chooser, "btnShowLogin", {0.5f, 1}, {-offset, y}, {half, look.buttonHeight}, "Log in",
               true, [login] { login->openLogin(); });
    MakeButton(look, chooser, "btnShowRegister", {0.5f, 1}, {offset, y}, {half, look.buttonHeight},
               "Register", true, [login] { login->openRegistration(); });
    // Below the buttons: 312 + 104 + 20 + 24 puts the note's centre at 460 with the defaults.
    AddLabel(Place(Engine::UI::CreateRect("RegisterNote", chooser), {0.5f, 1},
                   {0, -(look.cardTop + look.buttonHeight + look.spacing + look.noteSize)},
                   {look.rowWidth, look.noteSize * 1.6f}),
             std::string(RegisterNote), look.noteSize, look.placeholder);

    // The Card objects end with this function; the scene objects they made stay, and Login reaches
    // them through Parts.
    Card pLogin(look, area, "pLogin", "Log in", true);
    v.pLogin = pLogin.Object();
    v.ifEmail = pLogin.AddInput("ifEmail", "E-mail", "you@example.com", ContentType::EmailAddress);
    v.ifPass = pLogin.AddInput("ifPass", "Password", "Your password", ContentType::Password);
    v.btnLogin = pLogin.AddButton("btnLogin", "Log in", [login] { login->TryLogin(); });
    pLogin.AddButton(
        "btnToRegister", "New here? Register", [login] { login->openRegistration(); }, false);
    pLogin.AddNote("RegisterNote", std::string(RegisterNote));
    v.btnPlayOffline = pLogin.AddButton(
        "btnPlayOffline", "Play offline", [login] { login->playOffline(); }, false);
    // Hidden until something activates it. Its row has already been counted, so showing it later
    // moves nothing else on the card.
    v.btnPlayOffline->GetGameObject()->SetActive(false);

    Card pImport(look, area, "pImport", "Import wallet", true);
    v.pImport = pImport.Object();
    v.ifPK = pImport.AddInput("ifPK", "Private key", "Private key or recovery phrase", ContentType::Standard);
    pImport.AddButton("btnImport", "Import", [login] { login->importPK(); });

    Card pAddress(look, area, "pAddress", "Your wallet", false);
    v.pAddress = pAddress.Object();
    // A caption and the value in the mono font, in groups that wrap between them: the whole key must be
    // readable, character by character; a sentence under it says what it is.
    v.txtAddress = pAddress.AddText("txtAddress", look.walletSize * 3.6f, look.walletSize);
    v.txtPK = pAddress.AddText("txtPK", look.walletSize * 3.6f, look.walletSize);
    // Both values need the same treatment, and AddText centres by default, so the alignment has to
    // be changed after the rows are made. The list copies the references, not the texts, so the
    // changes reach the real widgets.
    for (const Engine::Ref<Text>& value : {v.txtAddress, v.txtPK}) {
        value->SetFontStyle(Engine::UI::FontStyle::Mono);
        value->SetAlignment(TextAnchor::MiddleLeft);
    }
    // Fixed text, set here once and not passed on in Parts.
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
    v.ifEmailReg = pReg.AddInput("ifEmailReg", "E-mail", "you@example.com", ContentType::EmailAddress);
    v.ifPassReg = pReg.AddInput("ifPassReg", "Password", "Your new password", ContentType::Password);
    v.ifPassRegConf =
        pReg.AddInput("ifPassRegConf", "Confirm password", "The same password again", ContentType::Password);
    v.bReg = pReg.AddButton("bReg", "Register", [login] { login->reg(); });
    // The last row of this card ends at 994 with the defaults, while the upper bottom hint begins
    // at 1022 in a card 1350 high. Another row here would run into the hints.
    pReg.AddButton(
        "btnToLogin", "Back to log in", [login] { login->openLogin(); }, false);

    Card pVerify(look, area, "pVerify", "Verify e-mail", false);
    v.pVerify = pVerify.Object();
    v.ifVeri =
        pVerify.AddInput("ifVeri", "Verification code", "The code from the e-mail", ContentType::Standard);
    v.bVerify = pVerify.AddButton("bVerify", "Verify", [login] { login->verify(); });

    // Below the rows of every card, drawn over it.
    v.txtLogHint1 = AddBottomHint(look, area, "txtLogHint1", 2);
    v.txtLogHintImport = AddBottomHint(look, area, "txtLogHintImport", 1);

    // Must stay last: it moves the collected parts away, so a widget assigned after this would not
    // reach Login.
    login->SetParts(std::move(v));
    return login;
}

}  // namespace Brisko::Content
