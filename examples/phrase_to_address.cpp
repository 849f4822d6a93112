// Makes chain keys from a recovery phrase (BIP-39 words, SLIP-0010 derivation) and prints the address of
// each account: m/44'/690'/0'/0'/<index>'.
//
//   phrase_to_address [count] < phrase.txt
//
// Without a phrase on standard input it uses BIP-39's public test phrase, which holds nothing: never put
// a real phrase on a command line or in code.

#include "zorveksdk/core/Exceptions/CannotDeriveKeysException.h"
#include "zorveksdk/core/Wallet.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 3;
    std::string phrase;
    if (::isatty(STDIN_FILENO) == 0) {
        std::getline(std::cin, phrase);
    }
    if (phrase.empty()) {
        phrase =
            "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    }
    try {
        for (int index = 0; index < count; ++index) {
            // Each account index gives an independent key pair from the same phrase.
            const zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(phrase, index);
            std::printf("account %d: %s\n", index, wallet.GetAccount().Address().Bech32().c_str());
        }
    } catch (const zorveksdk::core::Exceptions::CannotDeriveKeysException& error) {
        std::fprintf(stderr, "phrase_to_address: %s (is it a valid BIP-39 phrase?)\n", error.what());
        return 1;
    }
    return 0;
}
