/*
 * Runs one fixed-price purchase as a chain of routines: StartBuy leads through loadCurr to
 * CheckWalletAmountCo, which checks round and balance, pays and then awaits ConfirmCo; ConfirmCo
 * may send the owner's share through SendTWCo before it raises CompleteEvent. OnEnable enters the
 * same chain at ConfirmCo when a stored payment is found. Two things are shared along the way: the
 * _payment handle, which blocks a second run, and the record under BuyerPrefKey, whose stage
 * decides where a resumed purchase continues.
 */
#include "online/Buyer.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/AccountWallet.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/ShopController.h"
#include "online/TokenPayment.h"

#include <functional>
#include <utility>

namespace Velmo {

using Brisko::Game::Logic::Online::OnlinePrefs;
using Brisko::Game::Logic::Online::OnlineSettings;
using Brisko::Game::Logic::Shop::PaymentOutcome;
using Brisko::Game::Logic::Shop::PendingPurchase;
using Brisko::Game::Logic::Shop::ShopController;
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
    // A running routine already works on the stored record; resuming it here as well would confirm
    // the same payment twice.
    if (IsPaying()) {
        return;
    }
    if (std::optional<PendingPurchase> pending = PendingPurchase::Load(PendingPurchase::BuyerPrefKey)) {
        Engine::Log::DebugFormat("Resuming the payment {0}", pending->hash);
        _payment = StartRoutine(ConfirmCo(std::move(*pending)));
    }
}

void Buyer::Start() {
    SetButtonsInteractable(true);
    State().instance = this;
}

void Buyer::OnDestroy() {
    // Another component may have started since and taken the place; destroying this one must not
    // clear that registration.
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
    // A second start would replace the handle of the running routine and could pay twice for one
    // purchase.
    if (IsPaying()) {
        Engine::Log::Warning("Unable to start a payment while another one runs");
        return;
    }
    _payment = StartRoutine(CheckWalletAmountCo());
}

Engine::Routine<> Buyer::CheckWalletAmountCo() {
    Brisko::Game::Logic::Online::GameServerReply reply = co_await Brisko::Game::Logic::Online::GameServerCall{
        Brisko::Game::Logic::Online::GameServerRequest::BalanceAndRound()};
    if (reply.transportFailed) {
        co_return;
    }
    auto balance = Brisko::Game::Logic::Online::ReplyGrammar::ReadBalanceAndRound(reply.text);
    if (!balance) {
        ShowHint("Oops... Something went wrong!\nTake a screenshot and send it to us via Telegram");
        co_return;
    }
    // The marker this device acted on last; the first one it sees is the round it plays in.
    const bool known = OnlinePrefs::Has(OnlinePrefs::Reset);
    // A worked case: with 4 stored and 5 in the reply, 5 is stored, the hint is shown and nothing
    // is paid; the next attempt finds 5 on both sides and goes on. With nothing stored, 5 is
    // stored and this attempt continues at once. The marker is written before the return,
    // otherwise every later attempt would stop here too.
    if (!known || balance->marker != OnlinePrefs::GetInt(OnlinePrefs::Reset)) {
        OnlinePrefs::SetInt(OnlinePrefs::Reset, balance->marker);
        if (known) {
            ShowHint("A new round has started, please restart the game!");
            co_return;
        }
    }
    // The price already contains the fee, so a balance equal to the price is enough.
    if (balance->zvq < price) {
        ShowHint("You need at least " + std::to_string(price) + " ZVQ incl Fee to buy this item!");
        co_return;
    }
    // The receiver gets the price less one fee. A price equal to the fee gives 0 and is refused
    // below, as is a smaller one, which gives a negative amount.
    const Engine::Decimal amount = Engine::Decimal(price) - Engine::Decimal(TokenPayment::ZvqFee);
    zorveksdk::core::SecretBytes key = Brisko::Game::Logic::Online::AccountWallet::Current().Key();
    if (amount <= Engine::Decimal() || key.Empty()) {
        Engine::Log::ErrorFormat(
            "Unable to pay {0} ZVQ: the price does not cover the fee, or there is no key", price);
        ShowHint(std::string(ShopController::NotSentText));
        co_return;
    }
    TokenTransfer transfer;
    transfer.privateKey = std::move(key);
    transfer.toAddress = _toAddress;
    transfer.amount = amount;
    transfer.token = ZvqText();
    transfer.message = "Corvalo Match Shop: " + TokenPayment::AmountText(amount) + " " + transfer.token;
    // Handed to PayCo so that the hash can be stored while the payment is still in progress: if
    // the routine is stopped before PayCo returns, OnEnable can find the record and confirm it.
    // The lambda captures nothing, so it does not depend on this component's lifetime.
    std::function<void(const std::string&)> keepPending = [](const std::string& hash) {
        PendingPurchase{hash, std::string(ItemKey), PendingPurchase::Stage::Broadcast}.Save(
            PendingPurchase::BuyerPrefKey);
    };
    Engine::Routine<TokenPaymentResult> pay =
        TokenPayment::PayCo(TokenPayment::CreateProvider(), std::move(transfer), keepPending);
    const TokenPaymentResult result = co_await pay;
    // A broadcast without an answer may still have been applied: the confirmation tells.
    PendingPurchase pending{result.HashToConfirm(), std::string(ItemKey), PendingPurchase::Stage::Broadcast};
    // Without a hash there is nothing to confirm. The record is cleared as well, since keepPending
    // may have written one that OnEnable would otherwise resume.
    if (pending.hash.empty()) {
        PendingPurchase::Clear(PendingPurchase::BuyerPrefKey);
        ShowHint(std::string(ShopController::NotSentText));
        co_return;
    }
    pending.Save(PendingPurchase::BuyerPrefKey);
    // Awaited inside this routine rather than started on its own, so _payment covers the
    // confirmation too and IsPaying stays true until it ends.
    Engine::Routine<> confirm = ConfirmCo(std::move(pending));
    co_await confirm;
}

// Continues a purchase from its stored stage. Broadcast waits for the outcome first; Confirmed and
// Sharing skip that and go straight to the owner's share and the completion. An undecided outcome
// keeps the record, a failed one clears it.
Engine::Routine<> Buyer::ConfirmCo(PendingPurchase pending) {
    if (pending.stage == PendingPurchase::Stage::Broadcast) {
        Engine::Routine<PaymentOutcome> confirm =
            TokenPayment::ConfirmCo(pending.hash, OnlineSettings::Current().Shop().confirmation);
        const PaymentOutcome outcome = co_await confirm;
        if (outcome == PaymentOutcome::Undecided) {
            // The record stays for the next start.
            ShowHint(std::string(ShopController::WaitingText));
            co_return;
        }
        if (outcome == PaymentOutcome::Fail) {
            ShowHint(
                "The transaction has failed! Please check your last transaction to find out the reason!");
            PendingPurchase::Clear(PendingPurchase::BuyerPrefKey);
            co_return;
        }
        // Stored before the share is sent, so a restart from here on does not ask for the
        // confirmation again.
        pending.stage = PendingPurchase::Stage::Confirmed;
        pending.Save(PendingPurchase::BuyerPrefKey);
        ShowHint("The transaction was successful!");
    }
    // A price of 398 skips this block and 399 enters it. The share is half of what remains after
    // two fees, so for 399 it is (399 - 2 * ZvqFee) / 2.
    if (price >= OwnerShareFromPrice && OnlineSettings::Current().Shop().SendsOwnerShare()) {
        const Engine::Decimal a = (Engine::Decimal(price) - Engine::Decimal(2 * TokenPayment::ZvqFee)) / 2;
        Engine::Log::Debug("OWNER INCOME: " + TokenPayment::AmountText(a));
        // SendTWCo works on its own copy of the record and may store the Sharing stage with a
        // nonce. The copy here still says Confirmed, so saving it after this point would lose that
        // nonce.
        Engine::Routine<> send = SendTWCo(pending, a);
        co_await send;
    }
    co_await Engine::WaitForSeconds{2.0};
    // The record outlives the wait, so a purchase stopped during it is completed on the next
    // resume. It is cleared before the event, so a handler that stops or re-enables this component
    // leaves nothing to complete a second time.
    PendingPurchase::Clear(PendingPurchase::BuyerPrefKey);
    CompleteEvent.Invoke();
}

// The amount a itself, no fee taken off; on a nonce kept with the payment, so it goes out once.
Engine::Routine<> Buyer::SendTWCo(PendingPurchase pending, Engine::Decimal a) {
    TokenTransfer transfer;
    transfer.privateKey = OnlineSettings::Current().Shop().AccountKey();
    transfer.toAddress = _toAddressOwner;
    transfer.amount = a;
    transfer.token = ZvqText();
    transfer.message = "Corvalo Match Shop: " + TokenPayment::AmountText(a) + " " + transfer.token;
    // Only the Sharing stage carries a nonce from an earlier attempt; a record at Confirmed passes
    // none.
    const std::optional<std::int64_t> kept =
        pending.stage == PendingPurchase::Stage::Sharing ? std::optional(pending.shareNonce) : std::nullopt;
    // Captures the record by value and is mutable because it changes that copy. After it has
    // saved, a resumed ConfirmCo arrives here with the Sharing stage and hands the same nonce back
    // through kept.
    std::function<void(std::int64_t)> keep = [pending](std::int64_t nonce) mutable {
        pending.stage = PendingPurchase::Stage::Sharing;
        pending.shareNonce = nonce;
        pending.Save(PendingPurchase::BuyerPrefKey);
    };
    Engine::Routine<> send = TokenPayment::SendOwnerShareCo(std::move(transfer), kept, keep);
    co_await send;
}

void Buyer::ShowHint(const std::string& text) {
    if (Engine::UI::Text* hint = txtHint.Get()) {
        hint->SetText(text);
    }
}

void Buyer::SetButtonsInteractable(bool interactable) {
    for (const Engine::Ref<Engine::UI::Button>& button : {btnBuy1, btnBuy2}) {
        if (Engine::UI::Button* b = button.Get()) {
            b->SetInteractable(interactable);
        }
    }
}

}  // namespace Velmo
