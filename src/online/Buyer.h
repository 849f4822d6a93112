#pragma once
// A purchase component for one fixed price in ZVQ with its own receiving and owner addresses: its buttons
// start a balance check ("291"), which pays when the balance suffices; a confirmed payment raises
// CompleteEvent (bound by the scene) and, above 398 ZVQ, forwards half of what is left after two fees to the
// owner's address.
//
// As with the shop, a payment that went out is kept in the preference store until its confirmation ends; the
// component resumes it when it starts. One payment runs at a time.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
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
    Engine::UI::Button* btnBuy1 = nullptr;
    Engine::UI::Button* btnBuy2 = nullptr;
    Engine::UI::Text* txtHint = nullptr;

    // For the scene's buttons.
    void StartBuy();
    // The balance check alone; it pays when the balance suffices.
    void loadCurr();
    void SendTW(float a);

    bool IsPaying() const { return _paying; }
    // The receiving and owner addresses (from the settings when the component wakes).
    const std::string& toAddress() const { return _toAddress; }
    const std::string& toAddressOwner() const { return _toAddressOwner; }

protected:
    void Awake() override;
    // Resumes a payment that went out before the component (or the app) stopped.
    void OnEnable() override;
    void Start() override;
    // The component's routines stop with it; OnEnable picks the kept payment up again.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine<> CheckWalletAmountCo();
    Engine::Routine<> ConfirmCo(Brisko::Game::Logic::Shop::PendingPurchase pending);
    static Engine::Routine<> SendTWCo(float a, std::string toAddressOwner);
    void ShowHint(const std::string& text);
    void SetButtonsInteractable(bool interactable);

    std::string _toAddress;
    std::string _toAddressOwner;
    bool _paying = false;
};

}  // namespace Velmo
