#pragma once
// Holds the one record of each type for the whole run, loads it on first request and writes the changed
// ones every SavingIntervalSeconds. A normal quit and a trip to the background also save what changed, so
// only a killed process loses anything (at most one saving interval).

#include "core/AppPrefs.h"
#include "core/Data.h"
#include "engine/base/Event.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Storage {

class DataStorage {
public:
    static constexpr float SavingIntervalSeconds = 2.0f;

    // (Re)starts the saving routine through RoutineRunner and saves on quit and on going to the background.
    static void Initialize();
    // Stops the saving routine (and the quit/background saves).
    static void Dispose();

    // The registered record of type T, loaded or created on first use.
    template <class T>
    static std::shared_ptr<T> Get() {
        return Get<T>([] { return Create<T>(); });
    }
    // The same, with the initial record made by `newSave` (for records whose first values come from the
    // configuration, which only the caller knows).
    template <class T, class NewSave>
    static std::shared_ptr<T> Get(NewSave&& newSave) {
        if (auto found = Find(typeid(T))) {
            return std::static_pointer_cast<T>(found);
        }
        std::shared_ptr<T> record = AppPrefs::Get<T>();
        if (!record) {
            record = newSave();
            record->SetDirty(false);
        }
        Register(typeid(T), record);
        return record;
    }

    // A fresh record that replaces the stored and the registered one (it is stored once it changes).
    template <class T>
    static std::shared_ptr<T> GetNew() {
        AppPrefs::Clear<T>();
        Unregister(typeid(T));
        std::shared_ptr<T> record = Create<T>();
        Register(typeid(T), record);
        return record;
    }

    // Registers `data` as the record of T and writes it at once (removes the key when data is null).
    template <class T>
    static std::shared_ptr<T> Update(std::shared_ptr<T> data) {
        if (!data) {
            Unregister(typeid(T));
            AppPrefs::Save<T>(nullptr);
            return data;
        }
        Register(typeid(T), data);
        AppPrefs::Save(*data);
        data->SetDirty(false);
        return data;
    }

    template <class T>
    static bool IsDataExists() {
        return AppPrefs::IsExists<T>();
    }

    // Removes the stored key of T; the registered record stays.
    template <class T>
    static void EraseData() {
        AppPrefs::Clear<T>();
    }

    // Drops the registered record of T, so that the next Get reads the store again (the record was replaced
    // there); whoever still holds the old one changes nothing that is saved.
    template <class T>
    static void Forget() {
        Unregister(typeid(T));
    }

    // Clears the whole store and the registry, keeping the wallet address and its private key.
    static void EraseData();

    // One saving round: writes every dirty record and commits them together. Returns IsSaved().
    static bool SaveData();

    // Whether everything the game changed is on disk, as the last saving round or action left it. While it
    // is not, every change stays in memory and each round tries again.
    static bool IsSaved();
    // Raised when saving starts or stops failing; the argument is IsSaved().
    static Engine::Event<bool>& OnSaveStateChanged();
    // What the player is told about the saved game: that the store was damaged and how it was healed (for
    // the whole run), and that saving fails while it does; empty when there is nothing to tell.
    static std::string Notice();
    static constexpr const char* CannotSaveNotice =
        "Your progress cannot be saved right now; the game keeps trying.";

    // One player action that changes several records (a purchase, a reinvestment, a reset): everything it
    // changes, records and single keys alike, is committed together when the outermost action ends, so a
    // killed process keeps the whole action or none of it. Flushes inside an action wait for its end.
    class Action {
    public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        std::optional<Engine::PreferenceStore::Batch> _batch;
    };

private:
    // The initial record: T::NewSave() when the type defines one, else T's default values.
    template <class T>
    static std::shared_ptr<T> Create() {
        std::shared_ptr<T> record;
        if constexpr (requires { T::NewSave(); }) {
            record = T::NewSave();
        } else {
            record = std::make_shared<T>();
        }
        record->SetDirty(false);
        return record;
    }

    static std::shared_ptr<Data> Find(std::type_index type);
    static void Register(std::type_index type, std::shared_ptr<Data> record);
    static void Unregister(std::type_index type);
    static void WriteDirtyRecords();
    static bool ReportSaveState();
    static Engine::Routine<> SavingCo(float interval);
};

}  // namespace Brisko::Game::Logic::Storage
