/*
 * Holds an address with two atomic values that Sync fills from the provider's reply.
 */
#include "zorveksdk/core/Account.h"

#include "zorveksdk/provider/IZorvekProvider.h"

#include <utility>

namespace zorveksdk::core {

Account::Account(core::Address address) : _address(std::move(address)) {}

// Atomics cannot be copied, so each value is loaded by itself; the pair is not one snapshot.
Account::Account(const Account& other)
    : _address(other._address), _balance(other._balance.load()), _nonce(other._nonce.load()) {}

Account& Account::operator=(const Account& other) {
    if (this != &other) {
        _address = other._address;
        _balance = other._balance.load();
        _nonce = other._nonce.load();
    }
    return *this;
}

// The request is issued on the calling thread, and only the wait for it runs in the task. A future
// from std::async waits in its destructor, so dropping the result blocks until the task ends.
std::future<void> Account::Sync(provider::IZorvekProvider& provider) {
    auto pending = provider.GetAccount(_address.Bech32());
    return std::async(std::launch::async, [this, pending = std::move(pending)]() mutable {
        // Throws on a failed request, before either value is written.
        provider::Dto::AccountDto account = pending.get();
        _balance = account.Balance;
        _nonce = account.Nonce;
    });
}

}  // namespace zorveksdk::core
