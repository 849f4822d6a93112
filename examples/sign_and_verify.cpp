// Signs a message with a key and checks the signature with the public key alone, as anyone holding the
// address can. The key comes from the public BIP-39 test phrase; it holds nothing.
//
//   sign_and_verify ["message"]

#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int main(int argc, char** argv) {
    using zorveksdk::core::Wallet;
    using zorveksdk::provider::Helper::StringExtensions;

    const std::string message = argc > 1 ? argv[1] : "pay 166 ZVQ to the shop";
    const Wallet wallet = Wallet::DeriveFromMnemonic(
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about", 0);

    // Ed25519 (RFC 8032): 64 bytes, the same every time for the same key and message.
    const std::string signatureHex = wallet.Sign(Bytes(message));
    std::printf("address:   %s\n", wallet.GetAccount().Address().Bech32().c_str());
    std::printf("signature: %s\n", signatureHex.c_str());

    // The verifier needs only the public key, which the address spells out.
    const zorveksdk::Bytes publicKey = wallet.GetAccount().Address().PublicKey();
    const zorveksdk::Bytes signature = StringExtensions::FromHex(signatureHex);
    const bool genuine = Wallet::Verify(publicKey, Bytes(message), signature);
    const bool altered = Wallet::Verify(publicKey, Bytes(message + "!"), signature);
    std::printf("verifies: %s; the altered message verifies: %s\n", genuine ? "yes" : "no",
                altered ? "yes" : "no");
    return genuine && !altered ? 0 : 1;
}
