/*
 * Drives purchases as coroutines: Buy checks the request and starts BuyCo, which reads the
 * balance, broadcasts a token transfer and hands over to CompleteCo for the confirmation, the
 * optional owner's share and applying the item. CheckAgain and Resume enter the same CompleteCo
 * from a stored PendingPurchase, whose stage decides which steps are skipped. Progress reaches
 * listeners through Show, which keeps one entry per item and raises the change event. A separate
 * routine recomputes availability at an interval. Initialize has to run first, because purchases
 * are looked up in the items it builds.
 */
#include "online/ShopController.h"
#include "online/OnlineSession.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "online/AccountWallet.h"
#include "online/BalanceReader.h"
#include "online/OnlineSettings.h"
#include "online/TokenPayment.h"

#include <algorithm>
#include <functional>

namespace Brisko::Game::Logic::Shop {

namespace {

constexpr std::string_view WaitText = "Pls wait....!";
constexpr std::string_view OopsText =
    "Oops... Something went wrong!\nTake a screenshot and send it to us via Telegram";
constexpr std::string_view CheckingText = "Please wait, your transaction is being checked!";
constexpr std::string_view FailedText =
    "The transaction has failed! Please check your last transaction to find out the reason!";
constexpr std::string_view SuccessText = "The transaction was successful!";
// Between the confirmation and the applied item.
constexpr double ApplyDelaySeconds = 2.0;

// The names are function-local statics, so the returned reference stays valid after the call. Any
// kind other than RuxoItem counts as ZVQ.
const std::string& TokenOf(int item) {
    static const std::string ruxo(TokenPayment::RuxoToken);
    static const std::string zvq(TokenPayment::ZvqToken);
    return item == ShopController::RuxoItem ? ruxo : zvq;
}

// The price in whole tokens; nothing for a price with a fraction, which no token transfer here can pay.
std::optional<std::int64_t> WholePrice(const ShopItemData& data) {
    const Engine::Decimal amount = data.Price().Amount();
    // Truncating 12.5 gives 12, which differs, so the price is refused; 12 passes. Zero passes too
    // and is turned down later, by BuyCo's check of the amount left after the fee.
    if (Engine::Decimal::Truncate(amount) != amount || amount < Engine::Decimal()) {
        return std::nullopt;
    }
    return amount.ToInt64();
}

}  // namespace

// The items must be built before the other steps: the availability routine walks them, and Resume
// would skip each stored purchase as unknown if the list were still empty.
void ShopController::Initialize(const ShopConfig& config) {
    _configuredItems = config.ItemsData();
    InitShopItems();
    _availabilityCheckingCo = Utils::RoutineRunner::StartRoutine(AvailabilityCheckingCo());
    if (Online::OnlineSettings::Current().Shop().SendsOwnerShare()) {
        Engine::Log::Warning("The shop key is configured: the game sends the owner's share of each purchase");
    }
    Resume();
}

// The stored pending records and _configuredItems are left alone, so paid purchases can be found
// again and InitShopItems can still rebuild the list.
void ShopController::Dispose() {
    _items.clear();
    _availabilityCheckingCo.Stop();
    _purchaseCos.clear();
    _balancesCo.Stop();
    _purchases.clear();
}

void ShopController::InitShopItems() {
    _items.clear();
    for (const auto& item : _configuredItems) {
        // Null entries are dropped here, which is why the loops over _items use the pointers
        // without a check.
        if (item) {
            _items.emplace_back(item, ShopItemState{});
        }
    }
}

// An item without a boost is available; a boost item is unavailable while a boost of its type is
// active. The event is raised at most once per pass, and only when some availability flipped: a
// rewritten description alone does not raise it.
void ShopController::CheckAvailability() {
    bool changed = false;
    Boosts::BoostsController& boosts = Boosts::BoostsController::Instance();
    for (auto& [item, state] : _items) {
        const Boosts::BoostItemConfig* boost = item->Boost();
        const bool available = boost == nullptr || !boosts.IsBoostActive(boost->BoostType());
        if (const Boosts::GemItemConfig* gem = item->Gem()) {
            item->SetDescription(Utils::Helpers::FormatAmount(Engine::Decimal(gem->Gems())));
        }
        if (const Boosts::TapCoinsItemConfig* coins = item->TapCoins()) {
            item->SetDescription(Utils::Helpers::FormatAmount(Engine::Decimal(coins->TapCoins())));
        }
        if (state.isAvailable != available) {
            state.isAvailable = available;
            changed = true;
        }
    }
    if (changed) {
        _onShopUpdated.Invoke(_items);
    }
}

// Checks before it waits, so the states are computed without a first delay. The loop has no end of
// its own and runs until its handle is stopped.
Engine::Routine<> ShopController::AvailabilityCheckingCo() {
    while (true) {
        CheckAvailability();
        co_await Engine::WaitForSeconds{AvailabilityCheckingInterval};
    }
}

// Purchases and their state

const ShopPurchase* ShopController::Purchase(std::string_view itemKey) const {
    auto found = std::find_if(_purchases.begin(), _purchases.end(),
                              [&](const ShopPurchase& purchase) { return purchase.itemKey == itemKey; });
    // The pointer goes into _purchases, so the next Show invalidates it. Copy what is needed
    // before calling Show.
    return found != _purchases.end() ? &*found : nullptr;
}

const ShopPurchase* ShopController::LatestPurchase() const {
    return _purchases.empty() ? nullptr : &_purchases.back();
}

bool ShopController::IsPurchaseRunning() const {
    return std::any_of(_purchases.begin(), _purchases.end(), [](const ShopPurchase& purchase) {
        return purchase.stage == ShopPurchase::Stage::Running;
    });
}

// Erasing and appending, instead of editing in place, moves the item to the end, which
// LatestPurchase relies on: with A and B stored, a change of A leaves B, A. It also keeps one
// entry per key. Listeners receive a reference into the vector that is good only until the next
// Show.
void ShopController::Show(const std::string& itemKey, ShopPurchase::Stage stage, std::string message) {
    std::erase_if(_purchases, [&](const ShopPurchase& purchase) { return purchase.itemKey == itemKey; });
    _purchases.push_back({itemKey, stage, std::move(message)});
    _onPurchaseChanged.Invoke(_purchases.back());
}

// The assignment replaces the item's earlier handle, so callers first make sure that no purchase
// of this key is Running.
void ShopController::Start(const std::string& itemKey, Engine::Routine<> routine) {
    // Its first step runs at once and shows the purchase under way.
    _purchaseCos[itemKey] = Utils::RoutineRunner::StartRoutine(std::move(routine));
}

bool ShopController::Buy(const ShopItemData& data) {
    // Looked up again by key so that the routine shares ownership of the shop's own object and
    // does not depend on the caller's `data` staying alive.
    std::shared_ptr<ShopItemData> item = FindItem(data.Key());
    if (!item) {
        Engine::Log::ErrorFormat("Unable to buy the item {0}: it is not in the shop", data.Key());
        return false;
    }
    // Waiting blocks a new purchase just as Running does, because that payment has already gone
    // out and a second one would pay twice.
    if (const ShopPurchase* purchase = Purchase(data.Key());
        purchase != nullptr && purchase->stage != ShopPurchase::Stage::Ended) {
        Engine::Log::WarningFormat("Unable to start a purchase of {0}: one is under way", data.Key());
        // The stage is passed by value, since Show erases the entry `purchase` points to. Keeping
        // the stage means that only the message changes.
        Show(data.Key(), purchase->stage, std::string(AlreadyRunningText));
        return false;
    }
    if (Online::OnlineSession::Offline()) {
        // Never started without the server: a payment must be confirmed by it.
        End(data.Key(), std::string(Online::OnlineSession::ShopOfflineText));
        return false;
    }
    // Copied first, because `item` is moved into the routine in the next statement and the order
    // in which arguments are evaluated is not fixed.
    const std::string itemKey = item->Key();
    Start(itemKey, BuyCo(std::move(item)));
    return true;
}

void ShopController::CheckAgain(const ShopItemData& data) {
    const ShopPurchase* purchase = Purchase(data.Key());
    std::shared_ptr<ShopItemData> item = FindItem(data.Key());
    // Only a Waiting purchase is taken up: a Running one already has its routine, and an Ended one
    // has nothing left to ask about.
    if (purchase == nullptr || purchase->stage != ShopPurchase::Stage::Waiting || !item) {
        return;
    }
    for (PendingPurchase& pending : PendingPurchase::LoadShop()) {
        if (pending.itemKey == data.Key()) {
            Start(data.Key(), CompleteCo(std::move(item), std::move(pending)));
            return;
        }
    }
    // Without a stored record there is no hash to ask the server about. Ending the purchase lets
    // Buy accept the item again.
    End(data.Key(), std::string(FailedText));
}

// The exact title decides the currency: "Pet" is paid in RUXO, any other title, "pet" included, in
// ZVQ. Renaming an item can therefore change what it costs the player.
int ShopController::ItemKind(const ShopItemData& data) {
    return data.Title() == "Pet" ? RuxoItem : ZvqItem;
}

// The price includes the fee, so with a fee of 1 a price of 100 transfers 99. The result can be
// zero or negative; callers must check it before paying.
std::int64_t ShopController::PaymentAmount(int item, std::int64_t price) {
    return price - (item == RuxoItem ? TokenPayment::RuxoFee : TokenPayment::ZvqFee);
}

// Two fees come off before halving, and the result still includes the fee of the owner's own
// transfer. With a fee of 1, a price of 100 gives (100 - 2) / 2 = 49, of which SendTWCo transfers
// 48. Integer division drops the remainder, so 101 gives 49 as well.
std::int64_t ShopController::OwnerShare(int item, std::int64_t price) {
    return (price - 2 * (item == RuxoItem ? TokenPayment::RuxoFee : TokenPayment::ZvqFee)) / 2;
}

// A purchase

Engine::Routine<> ShopController::BuyCo(std::shared_ptr<ShopItemData> data) {
    const std::string itemKey = data->Key();
    Show(itemKey, ShopPurchase::Stage::Running, std::string(WaitText));
    Engine::Routine<Online::BalanceRead> read = Online::BalanceReader::ReadCo();
    const Online::BalanceRead balances = co_await read;
    // A read that got no answer and an answer without balances end with different messages;
    // neither has cost the player anything yet.
    if (!balances.answered) {
        End(itemKey, std::string(BalanceUnreadText));
        co_return;
    }
    if (!balances.balances) {
        End(itemKey, std::string(OopsText));
        co_return;
    }
    const int item = ItemKind(*data);
    const std::int64_t balance = item == RuxoItem ? balances.balances->ruxo : balances.balances->zvq;
    const std::string suffix =
        item == RuxoItem ? " RUXO incl Fee to buy this item!" : " ZVQ incl Fee to buy this item!";
    const std::optional<std::int64_t> price = WholePrice(*data);
    // A price equal to the fee would leave nothing to transfer, so it is refused along with
    // fractional and negative prices.
    if (!price || PaymentAmount(item, *price) <= 0) {
        Engine::Log::ErrorFormat(
            "Unable to pay the item {0}: its price {1} is not a whole number of tokens above "
            "the fee",
            itemKey, data->Price().AmountText());
        End(itemKey, std::string(NotForSaleText));
        co_return;
    }
    // Compared with the full price, fee included, so a balance exactly equal to the price is
    // enough.
    if (balance < *price) {
        End(itemKey, "You need at least " + std::to_string(*price) + suffix);
        co_return;
    }
    zorveksdk::core::SecretBytes key = Online::AccountWallet::Current().Key();
    if (key.Empty()) {
        Engine::Log::Error("Unable to pay: this account has no wallet key on this device");
        End(itemKey, std::string(NotSentText));
        co_return;
    }

    // One payment at a time: each takes the account's nonce as the chain has it.
    Engine::WaitUntil turn{[this] { return !_paying; }};
    co_await turn;
    _paying = true;
    struct Paying {
        bool& flag;
        ~Paying() { flag = false; }
    } paying{_paying};

    const std::int64_t amount = PaymentAmount(item, *price);
    TokenTransfer transfer;
    transfer.privateKey = std::move(key);
    transfer.toAddress = Online::OnlineSettings::Current().Shop().toAddress;
    transfer.amount = Engine::Decimal(amount);
    transfer.token = TokenOf(item);
    transfer.message = "Corvalo Brisko Shop: " + std::to_string(amount) + " " + transfer.token;
    // Named, not a temporary of the co_await: GCC 12 destroys such lambdas twice.
    std::function<void(const std::string&)> keepPending = [itemKey](const std::string& hash) {
        PendingPurchase{hash, itemKey, PendingPurchase::Stage::Broadcast}.Save();
    };
    Engine::Routine<TokenPaymentResult> pay =
        TokenPayment::PayCo(TokenPayment::CreateProvider(), std::move(transfer), keepPending);
    const TokenPaymentResult result = co_await pay;
    paying.flag = false;
    // A broadcast without an answer may still have been applied: the confirmation tells.
    PendingPurchase pending{result.HashToConfirm(), itemKey, PendingPurchase::Stage::Broadcast};
    if (pending.hash.empty()) {
        // Nothing went out (or the node kept no hash of it): there is nothing to confirm.
        pending.Clear();
        End(itemKey, std::string(NotSentText));
        co_return;
    }
    // The node's broadcast hash is the one the game server confirms; keep it if it is not the signed one.
    pending.Save();
    // Awaited inside this routine, so the item's single handle in _purchaseCos covers the payment
    // and its completion alike.
    Engine::Routine<> complete = CompleteCo(std::move(data), std::move(pending));
    co_await complete;
}

// The stage selects the entry point. Broadcast asks for the confirmation and charges the wallet;
// Confirmed and Sharing skip both, so a resumed purchase is not charged a second time.
Engine::Routine<> ShopController::CompleteCo(std::shared_ptr<ShopItemData> data, PendingPurchase pending) {
    const std::string itemKey = data->Key();
    const int item = ItemKind(*data);
    // A purchase confirmed now applies its item 2 seconds later; one resumed after its confirmation at once.
    const bool confirmedNow = pending.stage == PendingPurchase::Stage::Broadcast;
    if (confirmedNow) {
        Show(itemKey, ShopPurchase::Stage::Running, std::string(CheckingText));
        Engine::Routine<PaymentOutcome> confirm =
            TokenPayment::ConfirmCo(pending.hash, Online::OnlineSettings::Current().Shop().confirmation);
        const PaymentOutcome outcome = co_await confirm;
        if (outcome == PaymentOutcome::Undecided) {
            // The record stays: checking again, or the next start, takes it up.
            Show(itemKey, ShopPurchase::Stage::Waiting, std::string(WaitingText));
            co_return;
        }
        // With the record gone, Resume will not take this payment up again, and the Ended stage
        // lets the player start a new purchase.
        if (outcome == PaymentOutcome::Fail) {
            pending.Clear();
            End(itemKey, std::string(FailedText));
            co_return;
        }
        // Reached only once the server has decided for the payment. A stop before the save below
        // leaves Broadcast stored, so the next start asks again without paying again.
        pending.stage = PendingPurchase::Stage::Confirmed;
        bool withdrawn = false;
        {
            // The confirmed stage and the price taken from the wallet are kept together.
            Storage::DataStorage::Action action;
            pending.Save();
            withdrawn = Currencies::Wallet::TryWithdraw(data->Price());
        }
        if (item == RuxoItem) {
            Engine::Log::DebugFormat("Pet withdrawn: {0}", withdrawn ? "True" : "False");
        }
    }
    Show(itemKey, ShopPurchase::Stage::Running, std::string(SuccessText));
    // Taken before the owner's share is sent, so that sending counts towards the delay: after 0.5
    // seconds of sending 1.5 remain, and after 3 there is no wait.
    const double confirmedAt = Engine::Time::Now();
    if (Online::OnlineSettings::Current().Shop().SendsOwnerShare()) {
        const std::int64_t share = OwnerShare(item, WholePrice(*data).value_or(0));
        Engine::Log::Debug("OWNER INCOME: " + std::to_string(share));
        // SendTWCo works on its own copy of `pending`: the Sharing stage and the nonce it saves
        // reach the store but not this routine's copy.
        Engine::Routine<> send = SendTWCo(pending, share);
        co_await send;
    }
    if (const double left = ApplyDelaySeconds - (Engine::Time::Now() - confirmedAt);
        confirmedNow && left > 0) {
        co_await Engine::WaitForSeconds{left};
    }
    ApplyItem(*data, pending);
    // Run after the item is applied, so a boost that has just become active makes its items
    // unavailable at once instead of at the next interval.
    CheckAvailability();
    End(itemKey, std::string(SuccessText));
    RefreshBalances();
}

Engine::Routine<> ShopController::SendTWCo(PendingPurchase pending, std::int64_t a) {
    std::shared_ptr<ShopItemData> data = FindItem(pending.itemKey);
    const int item = data ? ItemKind(*data) : ZvqItem;
    const std::int64_t amount = PaymentAmount(item, a);
    // An amount used up by the fee skips the transfer but does not hold up the purchase:
    // CompleteCo goes on to apply the item.
    if (amount <= 0) {
        Engine::Log::ErrorFormat("Unable to send the owner's share {0}: it does not cover the fee", a);
        co_return;
    }
    const Online::ShopSettings& shop = Online::OnlineSettings::Current().Shop();
    TokenTransfer transfer;
    transfer.privateKey = shop.AccountKey();
    transfer.toAddress = shop.toAddressOwner;
    transfer.amount = Engine::Decimal(amount);
    transfer.token = TokenOf(item);
    transfer.message = "Corvalo Brisko Shop income: " + std::to_string(amount) + " " + transfer.token;
    // Only a record in the Sharing stage carries a nonce kept by an earlier run. It is passed on
    // so that a resumed send can be tied to the same transfer; a first send has none to pass.
    const std::optional<std::int64_t> kept =
        pending.stage == PendingPurchase::Stage::Sharing ? std::optional(pending.shareNonce) : std::nullopt;
    // Holds its own copy of `pending`, and is mutable because it changes that copy before saving
    // it.
    std::function<void(std::int64_t)> keep = [pending](std::int64_t nonce) mutable {
        pending.stage = PendingPurchase::Stage::Sharing;
        pending.shareNonce = nonce;
        pending.Save();
    };
    Engine::Routine<> send = TokenPayment::SendOwnerShareCo(std::move(transfer), kept, keep);
    co_await send;
}

void ShopController::ApplyItem(const ShopItemData& data, const PendingPurchase& pending) {
    // The granted boost and the end of the pending purchase are committed together, so a stop at any moment
    // leaves either both or neither: the item is applied exactly once.
    Storage::DataStorage::Action action;
    if (const Boosts::BoostItemConfig* boost = data.Boost()) {
        Boosts::BoostsController::Instance().ActivateBoost(*boost);
    }
    pending.Clear(false);
}

void ShopController::Resume() {
    for (PendingPurchase& pending : PendingPurchase::LoadShop()) {
        // Starting a second CompleteCo beside a running one would have two routines working on the
        // same record.
        if (const ShopPurchase* purchase = Purchase(pending.itemKey);
            purchase != nullptr && purchase->stage == ShopPurchase::Stage::Running) {
            continue;
        }
        std::shared_ptr<ShopItemData> data = FindItem(pending.itemKey);
        // The record is not cleared, so the purchase is tried again at a later start, should the
        // item be back in the configuration.
        if (!data) {
            Engine::Log::ErrorFormat(
                "Unable to resume the purchase of {0}: the item is no longer in the shop", pending.itemKey);
            continue;
        }
        Engine::Log::DebugFormat("Resuming the purchase of {0} ({1})", pending.itemKey, pending.hash);
        // Copied before `pending` is moved into the routine, as Start still needs the key.
        const std::string itemKey = pending.itemKey;
        Start(itemKey, CompleteCo(std::move(data), std::move(pending)));
    }
}

// Balances

void ShopController::RefreshBalances() {
    // When a read is in progress or the session is offline, the call does nothing and raises no
    // event.
    if (!_balancesCo.IsRunning() && !Online::OnlineSession::Offline()) {
        _balancesCo = Utils::RoutineRunner::StartRoutine(RefreshBalancesCo());
    }
}

Engine::Routine<> ShopController::RefreshBalancesCo() {
    Engine::Routine<Online::BalanceRead> read = Online::BalanceReader::ReadCo();
    const Online::BalanceRead balances = co_await read;
    // Covers both a missing answer and an answer without balances; a successful read raises
    // nothing here.
    if (!balances.balances) {
        _onBalancesUnread.Invoke();
    }
}

// Compares keys exactly. The result shares ownership, so a routine holding it keeps its item even
// after _items is cleared or rebuilt.
std::shared_ptr<ShopItemData> ShopController::FindItem(std::string_view key) const {
    for (const auto& [item, state] : _items) {
        if (item->Key() == key) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace Brisko::Game::Logic::Shop
