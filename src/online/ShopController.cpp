#include "online/ShopController.h"

#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "engine/base/Log.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/TokenPayment.h"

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

const std::string& TokenOf(int item) {
    static const std::string ruxo(TokenPayment::RuxoToken);
    static const std::string zvq(TokenPayment::ZvqToken);
    return item == ShopController::RuxoItem ? ruxo : zvq;
}

// The price in whole tokens; nothing for a price with a fraction, which no token transfer here can pay.
std::optional<std::int64_t> WholePrice(const ShopItemData& data) {
    const Engine::Decimal amount = data.Price().Amount();
    if (Engine::Decimal::Truncate(amount) != amount || amount < Engine::Decimal()) {
        return std::nullopt;
    }
    return amount.ToInt64();
}

}  // namespace

void ShopController::Initialize(const ShopConfig& config) {
    _configuredItems = config.ItemsData();
    InitShopItems();
    Utils::RoutineRunner::StopRoutine(_availabilityCheckingCo);
    _availabilityCheckingCo = Utils::RoutineRunner::StartRoutine(AvailabilityCheckingCo());
    Resume();
}

void ShopController::Dispose() {
    _items.clear();
    Utils::RoutineRunner::StopRoutine(_availabilityCheckingCo);
    Utils::RoutineRunner::StopRoutine(_purchaseCo);
}

void ShopController::InitShopItems() {
    _items.clear();
    for (const auto& item : _configuredItems) {
        if (item) {
            _items.emplace_back(item, ShopItemState{});
        }
    }
}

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

Engine::Routine<> ShopController::AvailabilityCheckingCo() {
    while (true) {
        CheckAvailability();
        co_await Engine::WaitForSeconds{AvailabilityCheckingInterval};
    }
}

bool ShopController::Buy(const ShopItemData& data) {
    if (IsPurchaseRunning()) {
        Engine::Log::Warning("Unable to start a purchase while another one runs");
        return false;
    }
    std::shared_ptr<ShopItemData> item = FindItem(data.Key());
    if (!item) {
        Engine::Log::ErrorFormat("Unable to buy the item {0}: it is not in the shop", data.Key());
        return false;
    }
    _purchaseCo = Utils::RoutineRunner::StartRoutine(BuyCo(std::move(item)));
    return true;
}

int ShopController::ItemKind(const ShopItemData& data) {
    return data.Title() == "Pet" ? RuxoItem : ZvqItem;
}

std::int64_t ShopController::PaymentAmount(int item, std::int64_t price) {
    return price - (item == RuxoItem ? TokenPayment::RuxoFee : TokenPayment::ZvqFee);
}

std::int64_t ShopController::OwnerShare(int item, std::int64_t price) {
    return (price - 2 * (item == RuxoItem ? TokenPayment::RuxoFee : TokenPayment::ZvqFee)) / 2;
}

Engine::Routine<> ShopController::BuyCo(std::shared_ptr<ShopItemData> data) {
    ShowHint(std::string(WaitText));
    std::shared_ptr<zorveksdk::provider::ZorvekProvider> provider = TokenPayment::CreateProvider();

    Online::GameServerCall balancesCall{Online::GameServerRequest::Balances()};
    Online::GameServerReply reply = co_await balancesCall;
    if (reply.transportFailed) {
        Online::OnlinePrefs::SetInt(Online::OnlinePrefs::ZorvekZVQ, 0);
        Online::OnlinePrefs::SetInt(Online::OnlinePrefs::ZorvekRUXO, 0);
        Engine::Log::Debug("Start---------------------7");
        co_return;
    }
    std::optional<Online::TokenBalances> balances = Online::ReplyGrammar::ReadBalances(reply.text);
    if (!balances) {
        ShowHint(std::string(OopsText));
        co_return;
    }
    const int item = ItemKind(*data);
    const std::int64_t balance = item == RuxoItem ? balances->ruxo : balances->zvq;
    const std::string suffix =
        item == RuxoItem ? " RUXO incl Fee to buy this item!" : " ZVQ incl Fee to buy this item!";
    std::optional<std::int64_t> price = WholePrice(*data);
    if (!price) {
        Engine::Log::ErrorFormat("Unable to pay the item {0}: its price {1} is not a whole number of tokens",
                                 data->Key(), data->Price().AmountText());
        co_return;
    }
    if (balance < *price) {
        ShowHint("You need at least " + std::to_string(*price) + suffix);
        co_return;
    }
    const std::int64_t amount = PaymentAmount(item, *price);
    if (amount <= 0) {
        Engine::Log::ErrorFormat("Unable to pay the item {0}: its price {1} does not cover the fee",
                                 data->Key(), *price);
        co_return;
    }

    TokenTransfer transfer;
    transfer.privateKeyHex = Online::OnlinePrefs::GetText(Online::OnlinePrefs::ZrvWalletPK);
    transfer.toAddress = Online::OnlineSettings::Current().Shop().toAddress;
    transfer.amount = static_cast<double>(amount);
    transfer.token = TokenOf(item);
    transfer.message = "Corvalo Brisko Shop: " + std::to_string(amount) + " " + transfer.token;
    auto result = std::make_shared<TokenPaymentResult>();
    const std::string itemKey = data->Key();
    // Named, not temporaries of the co_await: GCC 12 destroys such temporaries twice.
    std::function<void(const std::string&)> keepPending = [itemKey](const std::string& hash) {
        PendingPurchase{hash, itemKey, PendingPurchase::Stage::Broadcast}.Save();
    };
    Engine::Routine<> pay =
        TokenPayment::PayCo(std::move(provider), std::move(transfer), result, keepPending);
    co_await pay;
    // A broadcast without an answer may still have been applied: the confirmation tells.
    const std::string hash = result->hash.empty() ? result->unansweredHash : result->hash;
    if (hash.empty()) {
        // Nothing went out (or the node kept no hash of it): there is nothing to confirm.
        PendingPurchase::Clear();
        co_return;
    }
    PendingPurchase pending{hash, itemKey, PendingPurchase::Stage::Broadcast};
    // The node's broadcast hash is the one the game server confirms; keep it if it is not the signed one.
    pending.Save();
    ShowHint(std::string(CheckingText));
    Engine::Routine<> complete = CompleteCo(std::move(data), std::move(pending));
    co_await complete;
}

Engine::Routine<> ShopController::CompleteCo(std::shared_ptr<ShopItemData> data, PendingPurchase pending) {
    const int item = ItemKind(*data);
    if (pending.stage == PendingPurchase::Stage::Broadcast) {
        auto outcome = std::make_shared<PaymentOutcome>(PaymentOutcome::Undecided);
        Engine::Routine<> confirm = TokenPayment::ConfirmCo(pending.hash, outcome);
        co_await confirm;
        if (*outcome != PaymentOutcome::Success) {
            ShowHint(std::string(FailedText));
            PendingPurchase::Clear();
            co_return;
        }
        pending.stage = PendingPurchase::Stage::Confirmed;
        bool withdrawn = false;
        {
            // The confirmed stage and the price taken from the wallet are kept together.
            Storage::DataStorage::Action action;
            pending.Save();
            withdrawn = Currencies::Wallet::TryWithdraw(data->Price());
        }
        ShowHint(std::string(SuccessText));
        if (item == RuxoItem) {
            Engine::Log::DebugFormat("Pet withdrawn: {0}", withdrawn ? "True" : "False");
        }
        const std::int64_t share = OwnerShare(item, WholePrice(*data).value_or(0));
        Engine::Log::Debug("OWNER INCOME: " + std::to_string(share));
        SendTW(item, share);
        co_await Engine::WaitForSeconds{2.0};
    }
    ApplyItem(*data);
    CheckAvailability();
}

void ShopController::ApplyItem(const ShopItemData& data) {
    Storage::DataStorage::Action action;
    if (const Boosts::BoostItemConfig* boost = data.Boost()) {
        Boosts::BoostsController::Instance().ActivateBoost(*boost);
    }
    // The granted boost and the end of the pending purchase are committed together, so a stop at any moment
    // leaves either both or neither: the item is applied exactly once.
    PendingPurchase::Clear(false);
}

void ShopController::Resume() {
    std::optional<PendingPurchase> pending = PendingPurchase::Load();
    if (!pending || IsPurchaseRunning()) {
        return;
    }
    std::shared_ptr<ShopItemData> data = FindItem(pending->itemKey);
    if (!data) {
        Engine::Log::ErrorFormat("Unable to resume the purchase of {0}: the item is no longer in the shop",
                                 pending->itemKey);
        return;
    }
    Engine::Log::DebugFormat("Resuming the purchase of {0} ({1})", pending->itemKey, pending->hash);
    if (pending->stage == PendingPurchase::Stage::Broadcast) {
        ShowHint(std::string(CheckingText));
    }
    _purchaseCo = Utils::RoutineRunner::StartRoutine(CompleteCo(std::move(data), std::move(*pending)));
}

void ShopController::SendTW(int item, std::int64_t a) {
    Utils::RoutineRunner::StartRoutine(SendTWCo(item, a)).Detach();
}

Engine::Routine<> ShopController::SendTWCo(int item, std::int64_t a) {
    const std::int64_t amount = PaymentAmount(item, a);
    if (amount <= 0) {
        Engine::Log::ErrorFormat("Unable to send the owner's share {0}: it does not cover the fee", a);
        co_return;
    }
    // The shop account's key parts as the login stored them; the settings they come from otherwise.
    std::string key = Online::OnlinePrefs::GetText(Online::OnlinePrefs::Pkw1) +
                      Online::OnlinePrefs::GetText(Online::OnlinePrefs::Pkw2);
    if (key.empty()) {
        const Online::ShopSettings& shop = Online::OnlineSettings::Current().Shop();
        key = shop.pkw1 + shop.pkw2;
    }
    TokenTransfer transfer;
    transfer.privateKeyHex = std::move(key);
    transfer.toAddress = Online::OnlineSettings::Current().Shop().toAddressOwner;
    transfer.amount = static_cast<double>(amount);
    transfer.token = TokenOf(item);
    transfer.message = "Corvalo Brisko Shop income: " + std::to_string(amount) + " " + transfer.token;
    auto result = std::make_shared<TokenPaymentResult>();
    Engine::Routine<> pay = TokenPayment::PayCo(TokenPayment::CreateProvider(), std::move(transfer), result);
    co_await pay;
}

void ShopController::ShowHint(std::string text) {
    _txtHint = std::move(text);
    _onHintChanged.Invoke(_txtHint);
}

std::shared_ptr<ShopItemData> ShopController::FindItem(std::string_view key) const {
    for (const auto& [item, state] : _items) {
        if (item->Key() == key) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace Brisko::Game::Logic::Shop
