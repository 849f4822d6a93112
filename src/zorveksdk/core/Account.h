#pragma once
// An address with its nonce and native-coin balance as last read from the chain.

#include "zorveksdk/core/Address.h"

#include <atomic>
#include <cstdint>
#include <future>

namespace zorveksdk::provider {
class IZorvekProvider;
}

namespace zorveksdk::core {

class Account {
public:
    explicit Account(core::Address address);
    Account(const Account& other);
    Account& operator=(const Account& other);

    const core::Address& Address() const { return _address; }
    // In the chain's smallest unit; 0 until synchronised.
    std::int64_t Balance() const { return _balance.load(); }
    // The next transaction nonce; 0 until synchronised.
    std::int64_t Nonce() const { return _nonce.load(); }

    // Reads the account from the chain API and copies its balance and nonce. Returns at once; the
    // future carries any failure of the call unchanged, and the account then keeps its values.
    // The account must outlive the returned future.
    std::future<void> Sync(provider::IZorvekProvider& provider);
    void IncrementNonce() { ++_nonce; }

private:
    core::Address _address;
    std::atomic<std::int64_t> _balance{0};
    std::atomic<std::int64_t> _nonce{0};
};

}  // namespace zorveksdk::core
