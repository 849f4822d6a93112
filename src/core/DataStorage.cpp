#include "core/DataStorage.h"

#include "core/RoutineRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Storage {

namespace {

struct StorageState {
    Engine::RoutineHandle savingCo;
    // In registration order, so a saving round writes records in a stable order.
    std::vector<std::pair<std::type_index, std::shared_ptr<Data>>> dataModels;
    // Saves on quitting and on going to the background.
    std::array<Engine::Subscription, 2> lifecycleSaves;
    int actionDepth = 0;
};

StorageState& State() {
    return Engine::RuntimeLocal<StorageState>();
}

}  // namespace

void DataStorage::Initialize() {
    StorageState& state = State();
    Utils::RoutineRunner::StopRoutine(state.savingCo);
    state.savingCo = Utils::RoutineRunner::StartRoutine(SavingCo(SavingIntervalSeconds));
    // The periodic round alone would lose up to one interval on a normal quit or when the platform ends
    // a backgrounded app; save at both moments too.
    Engine::Runtime& runtime = Engine::Runtime::Current();
    state.lifecycleSaves = {runtime.OnQuit.Subscribe([] { SaveData(); }),
                            runtime.OnBackground.Subscribe([] { SaveData(); })};
}

void DataStorage::Dispose() {
    StorageState& state = State();
    Utils::RoutineRunner::StopRoutine(state.savingCo);
    state.savingCo.Stop();
    state.lifecycleSaves = {};
}

Engine::Routine<> DataStorage::SavingCo(float interval) {
    while (true) {
        SaveData();
        co_await Engine::WaitForSeconds{interval};
    }
}

void DataStorage::SaveData() {
    WriteDirtyRecords();
    // One commit per round: a killed process finds every record as it was at the end of some round.
    AppPrefs::Flush();
}

void DataStorage::WriteDirtyRecords() {
    for (auto& [type, record] : State().dataModels) {
        if (record && record->IsDirty()) {
            AppPrefs::Write(record->TypeName(), *record);
            record->SetDirty(false);
        }
    }
}

DataStorage::Action::Action() {
    _batch.emplace(AppPrefs::Store());
    ++State().actionDepth;
}

DataStorage::Action::~Action() {
    // The records are written into the store first; releasing the outermost batch then commits them with
    // every key the action set.
    if (--State().actionDepth == 0) {
        WriteDirtyRecords();
    }
    _batch.reset();
}

void DataStorage::EraseData() {
    Engine::PreferenceStore& store = AppPrefs::Store();
    // The chain wallets outlive an erase: the device's single one of older versions ("zrvWallet",
    // "zrvWalletPK") and each account's own ("zrvWallet.<account>", "zrvWalletPK.<account>", ...).
    std::vector<std::pair<std::string, std::string>> wallets;
    for (const std::string& key : store.Keys()) {
        if (key.starts_with("zrvWallet") && key != "zrvWalletC") {
            if (std::optional<std::string> text = store.GetString(key); text && !text->empty()) {
                wallets.emplace_back(key, std::move(*text));
            }
        }
    }
    AppPrefs::ClearAll();
    State().dataModels.clear();
    for (const auto& [key, text] : wallets) {
        store.SetString(key, text);
    }
    store.Flush();
}

std::shared_ptr<Data> DataStorage::Find(std::type_index type) {
    for (auto& [key, record] : State().dataModels) {
        if (key == type) {
            return record;
        }
    }
    return nullptr;
}

void DataStorage::Register(std::type_index type, std::shared_ptr<Data> record) {
    for (auto& [key, existing] : State().dataModels) {
        if (key == type) {
            existing = std::move(record);
            return;
        }
    }
    State().dataModels.emplace_back(type, std::move(record));
}

void DataStorage::Unregister(std::type_index type) {
    auto& models = State().dataModels;
    models.erase(
        std::remove_if(models.begin(), models.end(), [&](const auto& entry) { return entry.first == type; }),
        models.end());
}

}  // namespace Brisko::Game::Logic::Storage
