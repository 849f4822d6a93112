// What keeping the sealing key in the desktop's keyring adds to opening the store, beside the plain key file
// measured in the same run, alternately, on a returning player's store (a few records, sealed secrets):
// - a whole process that opens the store and exits (this program started again), so loading libsecret,
//   connecting to the session bus and the Secret Service's round trips all count; with its peak memory;
// - the same opening repeated in this process, once libsecret is loaded (the round trips alone).
// The keyring is a private gnome-keyring-daemon on its own session bus, as the tests use.

#include "ChildProcess.h"
#include "RatioReporter.h"
#include "engine/base/Log.h"
#include "engine/device/PrivateKeyring.h"
#include "engine/prefs/KeyringKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::unique_ptr<Engine::PreferenceStore> OpenStore(const std::filesystem::path& dir, bool keyring) {
    Engine::PreferenceStore::Options options;
    options.secretKeys = {{"wallet", "zrvWalletPK"}, {}};
    if (keyring) {
        options.keyWrapper =
            std::make_unique<Engine::KeyringKeyWrapper>(Engine::KeyringKeyWrapper::NewKeys::InKeyring);
    }
    return Engine::PreferenceStore::Open(dir, std::move(options));
}

// A returning player's store, its key in the keyring or in the file.
void Prepare(const std::filesystem::path& dir, bool keyring) {
    auto store = OpenStore(dir, keyring);
    for (int i = 0; i < 8; ++i) {
        store->SetString("Record" + std::to_string(i), std::string(400, static_cast<char>('a' + i)));
    }
    store->SetString("wallet", "correct horse battery staple");
    store->SetString("zrvWalletPK", std::string(64, 'c'));
    store->Flush();
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

struct Stores {
    BenchSupport::ScratchDir file;
    BenchSupport::ScratchDir keyring;
    bool ready = false;
    std::string error;

    Stores() {
        if (Engine::Testing::PrivateKeyring::Get(error) == nullptr) {
            return;
        }
        Prepare(file.Path(), false);
        Prepare(keyring.Path(), true);
        std::ifstream reference(keyring.Path() / "device.key");
        std::string text;
        reference >> text;
        ready = text.rfind("secret-service:", 0) == 0;
        if (!ready) {
            error = "the keyring did not take the key";
        }
    }
};

Stores& SharedStores() {
    static Stores stores;
    return stores;
}

std::string g_self;

void BM_ProcessOpeningTheStore(benchmark::State& state) {
    Stores& stores = SharedStores();
    if (!stores.ready) {
        state.SkipWithError(stores.error.c_str());
        return;
    }
    double seconds[2] = {0, 0};
    long peak[2] = {0, 0};
    for (auto _ : state) {
        for (int keyring = 0; keyring < 2; ++keyring) {
            const auto& dir = keyring != 0 ? stores.keyring.Path() : stores.file.Path();
            BenchSupport::ChildResult child = BenchSupport::RunChild(
                {g_self, "--open-store", dir.string(), keyring != 0 ? "keyring" : "file"}, {});
            if (!child.started || child.exitCode != 0) {
                state.SkipWithError("the child could not open the store");
                return;
            }
            seconds[keyring] += child.seconds;
            peak[keyring] = std::max(peak[keyring], child.peakRssKiB);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fileMs"] = seconds[0] * 1000.0 / n;
    state.counters["keyringMs"] = seconds[1] * 1000.0 / n;
    state.counters["fileKiB"] = static_cast<double>(peak[0]);
    state.counters["keyringKiB"] = static_cast<double>(peak[1]);
}

void OpenInProcess(benchmark::State& state, bool keyring) {
    Stores& stores = SharedStores();
    if (!stores.ready) {
        state.SkipWithError(stores.error.c_str());
        return;
    }
    const auto& dir = keyring ? stores.keyring.Path() : stores.file.Path();
    for (auto _ : state) {
        auto store = OpenStore(dir, keyring);
        if (!store->HasKey("wallet")) {
            state.SkipWithError("the sealed value did not open");
            return;
        }
        benchmark::DoNotOptimize(store);
    }
}

void BM_OpenStoreKeyFile(benchmark::State& state) {
    OpenInProcess(state, false);
}
void BM_OpenStoreKeyring(benchmark::State& state) {
    OpenInProcess(state, true);
}

BENCHMARK(BM_ProcessOpeningTheStore)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenStoreKeyFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenStoreKeyring)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    if (argc == 4 && std::strcmp(argv[1], "--open-store") == 0) {
        auto store = OpenStore(argv[2], std::strcmp(argv[3], "keyring") == 0);
        std::printf("%s%ld KiB\n", BenchSupport::PeakMemoryPrefix, PeakResidentKiB());
        return store->HasKey("wallet") ? 0 : 1;
    }
    g_self = BenchSupport::SelfPath();
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        const char* run = "BM_ProcessOpeningTheStore";
        const auto file = r.Counter(run, "fileMs"), keyring = r.Counter(run, "keyringMs");
        const auto fileKiB = r.Counter(run, "fileKiB"), keyringKiB = r.Counter(run, "keyringKiB");
        if (file && keyring && fileKiB && keyringKiB && *file > 0 && *fileKiB > 0) {
            std::printf("%-40s %9.2f ms vs %9.2f ms (key file): %.2fx\n", "process opening the store",
                        *keyring, *file, *keyring / *file);
            std::printf("%-40s %9.0f KiB vs %9.0f KiB (key file): %.2fx\n", "its peak memory", *keyringKiB,
                        *fileKiB, *keyringKiB / *fileKiB);
        }
        r.TimeRatio("store opening, libsecret loaded", "BM_OpenStoreKeyring", "BM_OpenStoreKeyFile",
                    "key file");
    });
}
