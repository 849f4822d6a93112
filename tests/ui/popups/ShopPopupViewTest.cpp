#include "core/Helpers.h"
#include "economy/BoostsController.h"
#include "economy/EconomyTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/OnlineSession.h"
#include "online/OnlineSettings.h"
#include "online/ShopController.h"
#include "online/StubGameServer.h"
#include "ui/popups/ShopItemFactory.h"
#include "ui/popups/ShopItemView.h"
#include "ui/popups/ShopPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Shop::ShopController;
using Shop::ShopItemData;
using UI::Popups::ShopItemFactory;
using UI::Popups::ShopItemView;
using UI::Popups::ShopPopupView;
using UI::Views::Popup;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

namespace {

// The shop popup on the whole game booted headless with the shipped shop, opened from the game screen.
struct ShopPopupViewTest : Testing::EconomyTest {
    ShopPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
        // No game server answers here: purchases and balance reads fail as they would offline.
        Game::Logic::Online::OnlineSettings settings = Game::Logic::Online::OnlineSettings::Load();
        settings.SetGameServerBaseUrl(Testing::StubGameServer::ClosedPortUrl());
        Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    }

    ShopPopupView* Open() {
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        Run(1);
        auto* game = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        game->ShopButton()->Press();
        Frame();
        Frame();
        return dynamic_cast<ShopPopupView*>(Popups::Instance().RegisteredPopup(Popup::Shop));
    }
    static ShopController& Shop() { return ShopController::Instance(); }
    static const ShopItemData& Item(const std::string& key) {
        for (const auto& [data, state] : Shop().Items()) {
            if (data->Key() == key) {
                return *data;
            }
        }
        ADD_FAILURE() << "no shop item " << key;
        return *Shop().Items().front().first;
    }
    // The message of the purchase that changed last.
    static std::string Message() {
        const Shop::ShopPurchase* latest = Shop().LatestPurchase();
        return latest != nullptr ? latest->message : std::string();
    }
    // The ZVQ balance as the game server last reported it.
    void SetZvq(int amount) { Store().SetInt("zorvekZVQ", amount); }
    static bool Shown(Engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveSelf(); }
};

TEST_F(ShopPopupViewTest, OpeningShowsEveryItemInTheShopsOrder) {
    Boot();
    ShopPopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible());
    const std::vector<ShopItemView*> views = popup->ItemViews();
    ASSERT_EQ(views.size(), Shop().Items().size());
    ASSERT_FALSE(views.empty());
    for (size_t i = 0; i < views.size(); ++i) {
        const ShopItemData& data = *Shop().Items()[i].first;
        ShopItemView* view = views[i];
        EXPECT_EQ(view->Data(), &data);
        EXPECT_EQ(view->GetParts().titleLabel->GetText(), data.Title());
        EXPECT_EQ(view->GetParts().descriptionLabel->GetText(), data.Description());
        EXPECT_EQ(view->GetParts().priceLabel->GetText(),
                  Utils::Helpers::FormatAmount(data.Price().Amount()));
        // Only the pet is priced in the second currency.
        EXPECT_EQ(view->GetParts().iconCurr->Sprite(), data.Title() == "Pet" ? "ruxo" : "zvq")
            << data.Title();
        EXPECT_TRUE(Shown(view)) << data.Title();
        EXPECT_TRUE(view->IsCheckingCanBuy()) << data.Title();
    }
    // Opening asks for the balances; with no game server to answer, the shop says so.
    EXPECT_TRUE(StepUntil([&] { return Shown(popup->HintLabel()); }));
    EXPECT_EQ(popup->HintLabel()->GetText(), ShopController::BalanceUnreadText);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The buy button follows the balance within the checking interval.
TEST_F(ShopPopupViewTest, BuyButtonIsEnabledWithinASecondOfTheBalanceSufficing) {
    Boot();
    ShopPopupView* popup = Open();
    ShopItemView* cheap = popup->ItemView(Item("tap_x2"));
    ShopItemView* dear = popup->ItemView(Item("tap_x30"));
    ASSERT_NE(cheap, nullptr);
    ASSERT_NE(dear, nullptr);
    EXPECT_FALSE(cheap->GetParts().buyButton->Interactable());
    SetZvq(200);
    Run(1.05);
    EXPECT_TRUE(cheap->GetParts().buyButton->Interactable());
    EXPECT_FALSE(dear->GetParts().buyButton->Interactable());
    SetZvq(0);
    Run(1.05);
    EXPECT_FALSE(cheap->GetParts().buyButton->Interactable());
}

// Offline every buy button wears the disabled look, whatever the balance, and the hint says why; a tap does
// nothing. Once the login gets through they follow the balance again.
TEST_F(ShopPopupViewTest, OfflineTheBuyButtonsLookDisabledUntilTheLoginGetsThrough) {
    using Game::Logic::Online::OnlineSession;
    using State = Engine::UI::Selectable::SelectionState;
    Boot();
    ShopPopupView* popup = Open();
    ShopItemView* cheap = popup->ItemView(Item("tap_x2"));
    ShopItemView* dear = popup->ItemView(Item("tap_x30"));
    ASSERT_NE(cheap, nullptr);
    ASSERT_NE(dear, nullptr);
    SetZvq(200);
    Run(1.05);
    Engine::UI::Button* button = cheap->GetParts().buyButton.Get();
    ASSERT_TRUE(button->Interactable());
    EXPECT_EQ(button->CurrentState(), State::Normal);

    OnlineSession::SetOffline(true);
    Frame();
    for (ShopItemView* view : popup->ItemViews()) {
        Engine::UI::Button* b = view->GetParts().buyButton.Get();
        EXPECT_FALSE(b->Interactable()) << view->Data()->Title();
        EXPECT_EQ(b->CurrentState(), State::Disabled) << view->Data()->Title();
        EXPECT_EQ(b->TargetImage()->GetColor(), b->Look(State::Disabled).face) << view->Data()->Title();
    }
    EXPECT_TRUE(Shown(popup->HintLabel()));
    EXPECT_EQ(popup->HintLabel()->GetText(), OnlineSession::ShopOfflineText);
    button->Press();
    EXPECT_FALSE(Shop().IsPurchaseRunning());
    // The once-a-second balance check does not give the look back.
    Run(1.05);
    EXPECT_FALSE(button->Interactable());

    OnlineSession::SetOffline(false);
    Frame();
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(button->CurrentState(), State::Normal);
    EXPECT_EQ(button->TargetImage()->GetColor(), button->Look(State::Normal).face);
    EXPECT_FALSE(dear->GetParts().buyButton->Interactable());
}

// An item whose boost runs is no longer offered: it disappears at the next shop update and stops checking;
// it comes back when the boost ends. The views are the same ones throughout.
TEST_F(ShopPopupViewTest, UnavailableItemDisappearsAtTheNextShopUpdate) {
    Boot();
    ShopPopupView* popup = Open();
    const ShopItemData& item = Item("invest_x30");
    ShopItemView* view = popup->ItemView(item);
    ASSERT_NE(view, nullptr);
    const std::vector<ShopItemView*> before = popup->ItemViews();
    Boosts::BoostsController::Instance().ActivateBoost(*item.Boost());
    Run(1.1);
    EXPECT_FALSE(Shown(view));
    EXPECT_FALSE(view->IsCheckingCanBuy());
    for (ShopItemView* other : before) {
        EXPECT_EQ(Shown(other), other != view) << other->Data()->Title();
    }

    // Shown again after closing, it reflects the same availability.
    popup->CloseButton()->Press();
    Run(1);
    Boosts::BoostsController::Instance().DeactivateBoost(*item.Boost());
    Run(1.1);
    popup = Open();
    EXPECT_EQ(popup->ItemViews(), before);
    EXPECT_TRUE(Shown(view));
    EXPECT_TRUE(view->IsCheckingCanBuy());
}

// A buy click starts the shop's purchase; the popup shows the shop's message as it changes.
TEST_F(ShopPopupViewTest, BuyClickStartsThePurchaseAndTheHintShows) {
    Boot();
    ShopPopupView* popup = Open();
    ShopItemView* view = popup->ItemView(Item("tap_x2"));
    SetZvq(200);
    Run(1.05);
    ASSERT_TRUE(view->GetParts().buyButton->Interactable());
    view->GetParts().buyButton->Press();
    EXPECT_TRUE(Shop().IsPurchaseRunning());
    ASSERT_FALSE(Message().empty());
    EXPECT_TRUE(Shown(popup->HintLabel()));
    EXPECT_EQ(popup->HintLabel()->GetText(), Message());
    EXPECT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(popup->HintLabel()->GetText(), Message());
}

TEST_F(ShopPopupViewTest, UnknownItemKindMakesNoViewAndIsLogged) {
    Boot();
    Open();
    ShopItemFactory* factory = ShopItemFactory::Instance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Create(static_cast<Shop::ShopItemViewType>(7)), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Error to create ShopItemView. Shop item prefab was not found for type \"7\""));
}

}  // namespace
