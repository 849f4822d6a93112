/*
 * Keeps a list of named part builders for each runtime and builds the main scene's canvas from it.
 * Build creates the root with its components, then the two layers and the main menu, and records
 * them in one CanvasBuildContext. The registered parts run last, in the order they were added, so
 * each can rely on every field of the context being filled in.
 */
#include "content/CanvasBuilder.h"

#include "content/MainMenuBuilder.h"
#include "content/ThemeWidgets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/UICanvas.h"
#include "ui/views/UIMediator.h"

namespace Brisko::Content {

namespace {

struct NamedCanvasPart {
    std::string name;
    CanvasPart builder;
};

struct CanvasParts {
    std::vector<NamedCanvasPart> parts;
};

CanvasParts& Parts() {
    return Engine::RuntimeLocal<CanvasParts>();
}

}  // namespace

// Names are not checked for duplicates: a part added twice is built twice, which callers can avoid
// by asking FirstRegistration first.
void CanvasBuilder::AddCanvasPart(std::string name, CanvasPart builder) {
    Parts().parts.push_back({std::move(name), std::move(builder)});
}

std::vector<std::string> CanvasBuilder::CanvasPartNames() {
    std::vector<std::string> names;
    for (const NamedCanvasPart& part : Parts().parts) {
        names.push_back(part.name);
    }
    return names;
}

Engine::RectTransform* CanvasBuilder::Build(Engine::Scene& scene) {
    // The root is created below with no parent and without naming a scene, so this check is what
    // ties it to `scene`. On a mismatch nothing has been created yet.
    if (Engine::Runtime::Current().Scenes().ActiveScene() != &scene) {
        Engine::Log::Error("CanvasBuilder: the canvas can only be built into the scene being loaded");
        return nullptr;
    }
    const Theme& theme = Theme::Current();
    Engine::RectTransform* canvas = Engine::UI::CreateRect(CanvasName, nullptr);
    Engine::GameObject* canvasObject = canvas->GetGameObject();
    canvasObject->AddComponent<Engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(theme.referenceResolution);
    scaler->SetMatchWidthOrHeight(theme.matchWidthOrHeight);
    scaler->SetKeepReferenceWidth(theme.keepReferenceWidth);
    canvasObject->AddComponent<UI::Views::UICanvas>();
    canvasObject->AddComponent<UI::Views::UIMediator>();
    canvasObject->AddComponent<UI::Views::KeyboardFocus>();

    CanvasBuildContext context{theme};
    context.canvas = canvas;
    context.screens = ThemeWidgets::Fill(canvas, "Screens");
    // Added after the screens, so that popups are drawn over them.
    context.popups = ThemeWidgets::Fill(canvas, "Popups");
    const MainMenuParts mainMenu = MainMenuBuilder::Build(context.screens, theme, MainMenuLayout::Load());
    context.mainMenu = mainMenu.view;
    context.loginForm = mainMenu.loginForm;
    // Copied: a part may add parts for later loads.
    const std::vector<NamedCanvasPart> parts = Parts().parts;
    // Looping over the live list would be unsafe, as an added part can make the vector move its
    // elements.
    for (const NamedCanvasPart& part : parts) {
        // Calling an empty std::function throws, so such a part is skipped, though CanvasPartNames
        // still lists it.
        if (part.builder) {
            part.builder(context);
        }
    }
    return canvas;
}

}  // namespace Brisko::Content
