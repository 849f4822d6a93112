/*
 * Checks which UI elements a screen point hits and in what order, topmost first. NamesUnder
 * reduces a raycast to object names, so the tests compare short lists. Most tests start from one
 * small scene of overlapping elements and then change groups, flags, masks or canvases. Changes
 * are followed directly by a raycast, with no frame step between them.
 */
#include "UiTestCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Engine {
namespace {

std::vector<std::string> NamesUnder(Vector2 point) {
    std::vector<std::string> names;
    for (const UIRaycastResult& hit : UIRaycast::RaycastAll(point)) {
        names.push_back(hit.gameObject->Name());
    }
    return names;
}

using Names = std::vector<std::string>;

// In screen coordinates the card covers 100 to 300 on both axes, the button x 120 to 220 and y 120
// to 180, and the overlay 150 to 250. The label fills the button. Creation order matters: the
// overlay is added last and so lies above the card and its children.
struct RaycastScene {
    explicit RaycastScene(Runtime& runtime) : ui(runtime) {
        background = ui.Add("background", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        card = ui.Add("card", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
        button = ui.Add("button", card, {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 60});
        label = ui.Add("label", button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
        label->GetGameObject()->AddComponent<UI::Text>()->SetText("Buy");
        overlay = ui.Add("overlay", nullptr, {0, 0}, {0, 0}, {0, 0}, {150, 150}, {100, 100});
    }
    UiTestCanvas ui;
    RectTransform *background, *card, *button, *label, *overlay;
};

TEST(UIRaycast, AllElementsUnderThePointTopmostFirst) {
    Runtime runtime;
    RaycastScene scene(runtime);
    // The point 160, 160 lies inside all five elements. The points that follow leave them one
    // region at a time, and the last is outside the canvas.
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"overlay", "label", "button", "card", "background"}));
    EXPECT_EQ(NamesUnder({130, 130}), (Names{"label", "button", "card", "background"}));
    EXPECT_EQ(NamesUnder({290, 290}), (Names{"card", "background"}));
    EXPECT_EQ(NamesUnder({5, 5}), (Names{"background"}));
    EXPECT_EQ(NamesUnder({-5, 5}), Names{});
    // Depths count up in draw order.
    const auto hits = UIRaycast::RaycastAll({160, 160});
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GT(hits[i - 1].depth, hits[i].depth);
    }
}

// The steps build on one another, so a changed setting stays in force until a later line resets
// it.
TEST(UIRaycast, GroupsInactiveObjectsAndTargetFlagsFilterHits) {
    Runtime runtime;
    RaycastScene scene(runtime);
    auto* group = scene.overlay->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"label", "button", "card", "background"}));

    // A group that lets pointers through lets them through its whole subtree.
    auto* cardGroup = scene.card->GetGameObject()->AddComponent<CanvasGroup>();
    cardGroup->SetBlocksRaycasts(false);
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"background"}));
    // ... unless a group below ignores the groups above it.
    auto* buttonGroup = scene.button->GetGameObject()->AddComponent<CanvasGroup>();
    buttonGroup->SetIgnoreParentGroups(true);
    // The button and its label are back, but the card is still covered by its own group and stays
    // out.
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"label", "button", "background"}));
    cardGroup->SetBlocksRaycasts(true);

    scene.label->GetGameObject()->GetComponent<UI::Text>()->SetRaycastTarget(false);
    // The label drops out alone, since its flag does not affect the button beneath it.
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"button", "card", "background"}));

    scene.button->GetGameObject()->SetActive(false);
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"card", "background"}));

    // Just the image is switched off here. The card object stays active but has nothing left to
    // hit.
    scene.card->GetGameObject()->GetComponent<UI::Image>()->SetEnabled(false);
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"background"}));

    // Fully transparent still catches pointers (an invisible blocker is a common tool).
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    EXPECT_EQ(NamesUnder({160, 160}), (Names{"overlay", "background"}));
}

TEST(UIRaycast, MasksClipWhatPointersCanReach) {
    Runtime runtime;
    RaycastScene scene(runtime);
    scene.card->GetGameObject()->AddComponent<UI::RectMask2D>();
    RectTransform* spill = scene.ui.Add("spill", scene.card, {0, 0}, {0, 0}, {0, 0}, {150, 150}, {200, 200});
    EXPECT_EQ(NamesUnder({280, 280})[0], "spill");
    // The spill covers 250 to 450 and contains this point, but the card's mask ends at 300.
    EXPECT_EQ(NamesUnder({320, 320}), Names{"background"});
    (void)spill;
}

TEST(UIRaycast, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
    Runtime runtime;
    RaycastScene scene(runtime);
    RectTransform* popupRoot = UI::CreateRect("PopupCanvas", nullptr);
    auto* popupCanvas = popupRoot->GetGameObject()->AddComponent<Canvas>();
    scene.ui.Add("sheet", popupRoot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Both canvases have their default sorting order, so the one created later wins.
    EXPECT_EQ(NamesUnder({5, 5}), (Names{"sheet", "background"}));
    popupCanvas->SetSortingOrder(-1);
    EXPECT_EQ(NamesUnder({5, 5}), (Names{"background", "sheet"}));
}

TEST(UIRaycast, NothingIsHitWithoutAUiSystem) {
    Runtime runtime;
    // No test canvas is created here, and the raycast has to return an empty list instead of
    // relying on one.
    EXPECT_TRUE(UIRaycast::RaycastAll({10, 10}).empty());
}

}  // namespace
}  // namespace Engine
