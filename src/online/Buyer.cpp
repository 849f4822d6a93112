#include "online/Buyer.h"

#include "core/RoutineRunner.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/TokenPayment.h"

#include <memory>
#include <utility>

namespace Velmo {

using Brisko::Game::Logic::Online::OnlinePrefs;
using Brisko::Game::Logic::Online::OnlineSettings;
using Brisko::Game::Logic::Shop::PaymentOutcome;
using Brisko::Game::Logic::Shop::PendingPurchase;
using Brisko::Game::Logic::Shop::TokenPayment;
using Brisko::Game::Logic::Shop::TokenPaymentResult;
using Brisko::Game::Logic::Shop::TokenTransfer;

namespace {

constexpr std::string_view ItemKey = "buyer";

struct BuyerState {
    Buyer* instance = nullptr;
};

BuyerState& State() {
    return Engine::RuntimeLocal<BuyerState>();
}

std::string ZvqText() {
    return std::string(TokenPayment::ZvqToken);
}

}  // namespace

Buyer* Buyer::instance() {
    return State().instance;
}

void Buyer::Awake() {
    _toAddress = OnlineSettings::Current().Buyer().toAddress;
    _toAddressOwner = OnlineSettings::Current().Buyer().toAddressOwner;
}

void Buyer::OnEnable() {
    if (_paying) {
        return;
    }
    if (std::optional<PendingPurchase> pending = PendingPurchase::Load(PendingPurchase::BuyerPrefKey)) {
        Engine::Log::DebugFormat("Resuming the payment {0}", pending->hash);
        _paying = true;
        StartRoutine(ConfirmCo(std::move(*pending))).Detach();
    }
}

void Buyer::Start() {
    SetButtonsInteractable(true);
    State().instance = this;
}

void Buyer::OnDisable() {
    _paying = false;
}

void Buyer::OnDestroy() {
    if (State().instance == this) {
        State().instance = nullptr;
    }
}

void Buyer::StartBuy() {
    SetButtonsInteractable(false);
    ShowHint("One moment....");
    loadCurr();
}

void Buyer::loadCurr() {
    if (_paying) {
        Engine::Log::Warning("Unable to start a payment while another one runs");
        return;
    }
    _paying = true;
    StartRoutine(CheckWalletAmountCo()).Detach();
}

Engine::Routine<> Buyer::CheckWalletAmountCo() {
    std::shared_ptr<zorveksdk::provider::ZorvekProvider> provider = TokenPayment::CreateProvider();
    Brisko::Game::Logic::Online::GameServerCall call{
        Brisko::Game::Logic::Online::GameServerRequest::BalanceAndRound()};
    Brisko::Game::Logic::Online::GameServerReply reply = co_await call;
    _paying = false;
    if (reply.transportFailed) {
        co_return;
    }
    auto balance = Brisko::Game::Logic::Online::ReplyGrammar::ReadBalanceAndRound(reply.text);
    if (!balance) {
        ShowHint("Oops... Something went wrong!\nTake a screenshot and send it to us via Telegram");
        co_return;
    }
    if (balance->marker != OnlinePrefs::GetInt(OnlinePrefs::Reset)) {
        ShowHint("A new round has started, please restart the game!");
        co_return;
    }
    if (balance->zvq < price) {
        ShowHint("You need at least " + std::to_string(price) + " ZVQ incl Fee to buy this item!");
        co_return;
    }
    const double amount = static_cast<double>(price) - static_cast<double>(TokenPayment::ZvqFee);
    if (amount <= 0) {
        Engine::Log::ErrorFormat("Unable to pay {0} ZVQ: the price does not cover the fee", price);
        co_return;
    }
    _paying = true;
    TokenTransfer transfer;
    transfer.privateKeyHex = OnlinePrefs::GetText(OnlinePrefs::ZrvWalletPK);
    transfer.toAddress = _toAddress;
    transfer.amount = amount;
    transfer.token = ZvqText();
    transfer.message = "Corvalo Match Shop: " + TokenPayment::AmountText(amount) + " " + transfer.token;
    auto result = std::make_shared<TokenPaymentResult>();
    std::function<void(const std::string&)> keepPending = [](const std::string& hash) {
        PendingPurchase{hash, std::string(ItemKey), PendingPurchase::Stage::Broadcast}.Save(
            PendingPurchase::BuyerPrefKey);
    };
    Engine::Routine<> pay =
        TokenPayment::PayCo(std::move(provider), std::move(transfer), result, keepPending);
    co_await pay;
    // A broadcast without an answer may still have been applied: the confirmation tells.
    const std::string hash = result->hash.empty() ? result->unansweredHash : result->hash;
    if (hash.empty()) {
        PendingPurchase::Clear(true, PendingPurchase::BuyerPrefKey);
        _paying = false;
        co_return;
    }
    PendingPurchase pending{hash, std::string(ItemKey), PendingPurchase::Stage::Broadcast};
    pending.Save(PendingPurchase::BuyerPrefKey);
    Engine::Routine<> confirm = ConfirmCo(std::move(pending));
    co_await confirm;
}

Engine::Routine<> Buyer::ConfirmCo(PendingPurchase pending) {
    if (pending.stage == PendingPurchase::Stage::Broadcast) {
        auto outcome = std::make_shared<PaymentOutcome>(PaymentOutcome::Undecided);
        Engine::Routine<> confirm = TokenPayment::ConfirmCo(pending.hash, outcome);
        co_await confirm;
        if (*outcome != PaymentOutcome::Success) {
            ShowHint(
                "The transaction has failed! Please check your last transaction to find out the reason!");
            PendingPurchase::Clear(true, PendingPurchase::BuyerPrefKey);
            _paying = false;
            co_return;
        }
        pending.stage = PendingPurchase::Stage::Confirmed;
        pending.Save(PendingPurchase::BuyerPrefKey);
        ShowHint("The transaction was successful!");
        if (price >= OwnerShareFromPrice) {
            const float a = static_cast<float>((price - 2 * TokenPayment::ZvqFee) * 0.5);
            Engine::Log::Debug("OWNER INCOME: " + TokenPayment::AmountText(a));
            SendTW(a);
        }
        co_await Engine::WaitForSeconds{2.0};
    }
    PendingPurchase::Clear(true, PendingPurchase::BuyerPrefKey);
    _paying = false;
    CompleteEvent.Invoke();
}

void Buyer::SendTW(float a) {
    Brisko::Utils::RoutineRunner::StartRoutine(SendTWCo(a, _toAddressOwner)).Detach();
}

// Runs on the routine runner: the owner's share goes out even if the component goes away meanwhile.
Engine::Routine<> Buyer::SendTWCo(float a, std::string toAddressOwner) {
    std::string key = OnlinePrefs::GetText(OnlinePrefs::Pkw1) + OnlinePrefs::GetText(OnlinePrefs::Pkw2);
    if (key.empty()) {
        const Brisko::Game::Logic::Online::ShopSettings& shop = OnlineSettings::Current().Shop();
        key = shop.pkw1 + shop.pkw2;
    }
    TokenTransfer transfer;
    transfer.privateKeyHex = std::move(key);
    transfer.toAddress = std::move(toAddressOwner);
    transfer.amount = a;
    transfer.token = ZvqText();
    transfer.message = "Corvalo Match Shop: " + TokenPayment::AmountText(a) + " " + transfer.token;
    auto result = std::make_shared<TokenPaymentResult>();
    Engine::Routine<> pay = TokenPayment::PayCo(TokenPayment::CreateProvider(), std::move(transfer), result);
    co_await pay;
}

void Buyer::ShowHint(const std::string& text) {
    if (txtHint) {
        txtHint->SetText(text);
    }
}

void Buyer::SetButtonsInteractable(bool interactable) {
    for (Engine::UI::Button* button : {btnBuy1, btnBuy2}) {
        if (button) {
            button->SetInteractable(interactable);
        }
    }
}

}  // namespace Velmo
