#pragma once
// A purchase component for one fixed price in ZVQ with its own receiving and owner addresses: its buttons
// start a balance check ("291"), which pays when the balance suffices; a confirmed payment raises
// CompleteEvent (bound by the scene). Above 398 ZVQ half of what is left after two fees is the owner's:
// the game server pays it, unless the deployment configures the shop key for the game to send it.
//
// The round marker of "291" is compared with the one this device last acted on ("reset"): a new marker says
// that a new round has begun and is kept, so the next start buys normally; the first marker a device sees
// is taken as it is. As with the shop, a payment that went out is kept in the preference store until its
// confirmation ends, and the component resumes it when it starts. One payment runs at a time.

#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "online/PendingPurchase.h"

#include <string>

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Velmo {

class Buyer : public Engine::Component {
public:
    // Above this price a confirmed payment sends the owner's share.
    static constexpr int OwnerShareFromPrice = 399;

    // The component that started last, or nullptr.
    static Buyer* instance();

    // Whole ZVQ including the fee.
    int price = 0;
    // Not used.
    int count = 0;
    Engine::Event<> CompleteEvent;
    // Declared for the scene's bindings; never raised.
    Engine::Event<> FailedEvent;
    Engine::Ref<Engine::UI::Button> btnBuy1;
    Engine::Ref<Engine::UI::Button> btnBuy2;
    Engine::Ref<Engine::UI::Text> txtHint;

    // For the scene's buttons.
    void StartBuy();
    // The balance check alone; it pays when the balance suffices.
    void loadCurr();

    bool IsPaying() const { return _payment.IsRunning(); }
    // The receiving and owner addresses (from the settings when the component wakes).
    const std::string& toAddress() const { return _toAddress; }
    const std::string& toAddressOwner() const { return _toAddressOwner; }

protected:
    void Awake() override;
    // Resumes a payment that went out before the component (or the app) stopped.
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine<> CheckWalletAmountCo();
    Engine::Routine<> ConfirmCo(Brisko::Game::Logic::Shop::PendingPurchase pending);
    Engine::Routine<> SendTWCo(Brisko::Game::Logic::Shop::PendingPurchase pending, Engine::Decimal a);
    void ShowHint(const std::string& text);
    void SetButtonsInteractable(bool interactable);

    std::string _toAddress;
    std::string _toAddressOwner;
    // The running balance check, payment or confirmation; it stops with the component.
    Engine::RoutineHandle _payment;
};

}  // namespace Velmo
