// Reads an account from the chain's API: its nonce, its native balance and every token it holds. The
// service addresses come from a settings file; the default one points at the local stand-in chain that
// `brisko-localnet serve` runs (see README.md in this folder).
//
//   read_account <zrv1… address> [settings.json]

#include "zorveksdk/provider/NetworkConfig.h"
#include "zorveksdk/provider/NetworkSettings.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    using namespace zorveksdk::provider;
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_account <address> [settings.json]\n");
        return 2;
    }
    const std::string settingsFile = argc > 2 ? argv[2] : "data/settings/localnet.json";
    try {
        // The local stand-in answers as the main network, so the game and the tools need no other setting.
        const NetworkConfig config(Network::MainNet, NetworkSettings::FromFile(settingsFile));
        ZorvekProvider provider(config);
        // Every network call returns at once; get() waits and rethrows a failure.
        const Dto::AccountDto account = provider.GetAccount(argv[1]).get();
        std::printf("address %s\nnonce   %lld\nbalance %lld (ZRV, smallest unit)\n",
                    account.Address.value_or("?").c_str(), static_cast<long long>(account.Nonce),
                    static_cast<long long>(account.Balance));
        for (const auto& [token, asset] : account.Assets.value_or(std::map<std::string, Dto::AssetDto>{})) {
            std::printf("token   %s: %lld (precision %lld)\n", token.c_str(),
                        static_cast<long long>(asset.Balance), static_cast<long long>(asset.Precision));
        }
    } catch (const std::exception& error) {
        // Settings that cannot be read, a chain that does not answer, or the API's own error.
        std::fprintf(stderr, "read_account: %s\n", error.what());
        return 1;
    }
    return 0;
}
