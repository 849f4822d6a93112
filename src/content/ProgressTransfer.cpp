/*
 * Carries a player's progress as a text code: exporting encodes the stored records, and importing
 * checks a code in full before it replaces them. One table of record kinds drives both ways, so a
 * kind added there is exported, checked, cleared and written alike. Reading changes nothing in the
 * store and refuses the whole code at the first fault it finds in a known record. Importing saves,
 * makes a backup, swaps the records in one batch and then disposes of the data storage, and that
 * order is what keeps the earlier progress recoverable.
 */
#include "content/ProgressTransfer.h"

#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/EntryRows.h"
#include "core/Helpers.h"
#include "core/ProgressCode.h"
#include "core/StatisticData.h"
#include "core/WalletData.h"
#include "economy/BoostsData.h"
#include "economy/CreaturesData.h"
#include "economy/GoalsData.h"
#include "economy/OfflineReceiptData.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"
#include "economy/WelcomeBackBonusData.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "touch/EarningsHistoryData.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

namespace Brisko::Content {

namespace {

using Game::Logic::Storage::AppPrefs;
using Game::Logic::Storage::Data;
using Game::Logic::Storage::DataStorage;
using Game::Logic::Storage::ProgressCode;
using Json = Engine::Json;

// What a member may hold beyond its JSON kind (which the record's table checks): the first problem, or empty.
using ValueCheck = std::function<std::string(const Json& record)>;

// One record type behind plain functions, so the code below can loop over types that differ.
// `write` takes a base reference but expects the very type that `make` of the same entry creates,
// while `check` looks at the JSON and not at the record.
struct RecordKind {
    std::string_view key;
    std::function<std::shared_ptr<Data>()> make;
    std::function<void(const Data&, Json&)> write;
    std::function<void()> forget;
    ValueCheck check;
};

// An amount as the records keep it: invariant text of a Decimal that is not negative (empty reads as 0).
bool IsAmountText(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    const std::optional<Engine::Decimal> value = Engine::Decimal::TryParse(text);
    // "12.5" passes; "-3" parses but is negative, and "abc" does not parse, so both fail.
    return value && !value->IsNegative();
}

bool IsCountText(const std::string& text) {
    // At most 19 characters and digits only: "42" and an empty text pass, while "-1", "4.2" and a
    // number of 20 digits do not.
    return text.size() <= 19 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Each named member, where present and a text, passes `valid`; else the problem names it.
ValueCheck Texts(std::vector<std::string_view> members, bool (*valid)(const std::string&),
                 std::string_view what) {
    // A member that is missing or no text passes here, because its kind is settled by the record's
    // own reading, which Read runs first. The names and `what` are kept as views, so callers have
    // to pass text that outlives the check, such as literals.
    return [members = std::move(members), valid, what](const Json& record) -> std::string {
        for (std::string_view member : members) {
            const auto it = record.find(std::string(member));
            if (it != record.end() && it->is_string() && !valid(it->get<std::string>())) {
                return fmt::format("{0}: \"{1}\" is not {2}", member, it->get<std::string>(), what);
            }
        }
        return {};
    };
}

// Every number in `value` (members, list entries, at any depth) is at least 0: levels, counts and seconds.
std::string NoNegativeNumbers(const Json& value, const std::string& path) {
    // Goes depth first and returns the first problem, with the path built up on the way down. For
    // {"a": [{"n": -2}]} the path grows from "a" to "a[0]" to "a[0].n", and the result is "a[0].n:
    // -2 is below 0".
    if (value.is_number() && value.get<double>() < 0) {
        return path + ": " + value.dump() + " is below 0";
    }
    if (value.is_structured()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string at = value.is_object() ? (path.empty() ? "" : path + ".") + it.key()
                                                     : path + "[" + std::to_string(it - value.begin()) + "]";
            if (std::string problem = NoNegativeNumbers(*it, at); !problem.empty()) {
                return problem;
            }
        }
    }
    return {};
}

// Runs the checks in the order given and stops at the first problem. The walk over the numbers
// comes last and applies to every kind, even one without checks of its own; amounts kept as texts
// are invisible to it and need a check by name.
ValueCheck All(std::vector<ValueCheck> checks) {
    return [checks = std::move(checks)](const Json& record) -> std::string {
        for (const ValueCheck& check : checks) {
            if (std::string problem = check(record); !problem.empty()) {
                return problem;
            }
        }
        return NoNegativeNumbers(record, "");
    };
}

// Derives a whole table entry from the record type. The downcast in `write` holds only because the
// record passed in comes from the `make` of the same entry.
template <class T>
RecordKind Kind(std::vector<ValueCheck> checks = {}) {
    return {T::StoreKey, [] { return std::make_shared<T>(); },
            [](const Data& record, Json& json) { Engine::WriteMembers(static_cast<const T&>(record), json); },
            [] { DataStorage::Forget<T>(); }, All(std::move(checks))};
}

// The progress, record by record. The session clock and the drones' daily gem count stay with the device, as
// do the account, the wallet and the settings (single keys, never records).
const std::vector<RecordKind>& Kinds() {
    using namespace Game::Logic;
    // Built on first use and kept for the rest of the run. The order of the entries is also the
    // order in which Read collects records and Import writes them.
    static const std::vector<RecordKind> kinds = {
        Kind<Currencies::WalletData>(
            {Texts({"_tapCoinsAmountStr", "_gemsAmountStr"}, IsAmountText, "an amount")}),
        Kind<Statistics::StatisticData>(
            {Texts({"_totalTaps", "_reivestsCount", "_droppedPackages", "_totalPlayTimeTicks"}, IsCountText,
                   "a whole number")}),
        Kind<Levels::ProgressionData>(),
        Kind<PassiveEarning::PassiveEarningData>(),
        Kind<Boosts::BoostsData>(),
        Kind<Creatures::CreaturesData>(),
        Kind<Goals::GoalsData>(),
        Kind<Statistics::EarningsHistoryData>(),
        Kind<WelcomeBack::WelcomeBackBonusData>({Texts({"_tapCoinsEarning"}, IsAmountText, "an amount")}),
        Kind<WelcomeBack::OfflineReceiptData>({[](const Json& record) -> std::string {
            // The amounts sit inside list entries, where a check by member name on the record
            // would not find them. A missing or unfit list is passed over, as the kind of a member
            // is not judged here.
            const auto lines = record.find("_lines");
            if (lines == record.end() || !lines->is_array()) {
                return {};
            }
            for (const Json& line : *lines) {
                if (line.is_object()) {
                    // The check is applied to the line as if it were a record, then the list's
                    // name is put in front: an amount of "-5" gives `_lines: amount: "-5" is not
                    // an amount`.
                    if (std::string problem = Texts({"amount"}, IsAmountText, "an amount")(line);
                        !problem.empty()) {
                        return "_lines: " + problem;
                    }
                }
            }
            return {};
        }}),
    };
    return kinds;
}

// The cast relies on the key: a record is stored under a kind's key only after that kind's `make`
// created it. The result is null when the code did not carry the record.
template <class T>
std::shared_ptr<T> Find(const ProgressTransfer::Contents& contents) {
    for (const auto& [key, record] : contents.records) {
        if (key == T::StoreKey) {
            return std::static_pointer_cast<T>(record);
        }
    }
    return nullptr;
}

ProgressSummary Summarize(const ProgressTransfer::Contents& contents) {
    using namespace Game::Logic;
    // Each part of the summary depends on one record, and a record the code lacks leaves its
    // fields at their defaults.
    ProgressSummary summary;
    if (auto wallet = Find<Currencies::WalletData>(contents)) {
        summary.coins = wallet->TapCoinsAmount();
    }
    if (auto levels = Find<Levels::ProgressionData>(contents)) {
        summary.roomLevel = levels->RoomsLevelRaised();
        summary.furnishingLevels = levels->WorkspacesLevelRaised() + levels->BedsLevelRaised() +
                                   levels->LampsLevelRaised() + levels->ShelfsLevelRaised() +
                                   levels->PostersLevelRaised();
    }
    if (auto investments = Find<PassiveEarning::PassiveEarningData>(contents)) {
        for (const auto& item : investments->InvestmentsView()) {
            // Empty slots and investments still at level 0 do not count as owned. Levels 3, 0 and
            // 5 give 2 owned and 8 levels.
            if (item && item->currentLevel > 0) {
                ++summary.investmentsOwned;
                summary.investmentLevels += item->currentLevel;
            }
        }
    }
    if (auto statistics = Find<Statistics::StatisticData>(contents)) {
        summary.playTime = statistics->TotalPlayTime();
    }
    if (auto boosts = Find<Boosts::BoostsData>(contents)) {
        summary.boosts = static_cast<int32_t>(boosts->Boosts().size());
    }
    return summary;
}

}  // namespace

// While the room level is 0, the room's line is replaced as a whole, so the furnishing levels are
// not shown either.
std::vector<std::string> ProgressSummary::Lines() const {
    return {
        "Coins: " + Utils::Helpers::FormatAmount(coins),
        roomLevel > 0 ? fmt::format("Room: level {0}, furnishings: {1} levels", roomLevel, furnishingLevels)
                      : std::string("Room: not furnished yet"),
        fmt::format("Investments: {0} owned, {1} levels", investmentsOwned, investmentLevels),
        "Play time: " + Utils::Helpers::GetFormattedTime(playTime),
        fmt::format("Boosts: {0}", boosts),
    };
}

std::string ProgressTransfer::Export() {
    // What the game changed since the last saving round is in the store's memory after this, saved or not.
    DataStorage::SaveData();
    Json records = Json::object();
    for (const RecordKind& kind : Kinds()) {
        std::shared_ptr<Data> record = kind.make();
        // Each record is loaded afresh from the store into a new object, so the live ones are not
        // touched. One that is not stored or does not load is left out of the code, and an import
        // of that code then leaves the kind empty, since Import clears every kind first.
        if (AppPrefs::HasKey(kind.key) && AppPrefs::Load(*record, kind.key)) {
            Json json = Json::object();
            kind.write(*record, json);
            records[std::string(kind.key)] = std::move(json);
        }
    }
    // The outer object has the single member `records`, which is where Read looks for them.
    return ProgressCode::Encode(Json{{"records", std::move(records)}});
}

ProgressTransfer::Contents ProgressTransfer::Read(std::string_view code) {
    Contents contents;
    // Drops the records read so far, so refused contents carry an error and no partial progress.
    // The lambda works on `contents` by reference and returns a copy of it.
    auto refuse = [&contents](ProgressCode::Problem problem, const std::string& detail) {
        Engine::Log::WarningFormat("ProgressTransfer: the progress code is refused: {0}", detail);
        contents.error = ProgressCode::Message(problem, detail);
        contents.records.clear();
        return contents;
    };
    ProgressCode::Decoded decoded = ProgressCode::Decode(code);
    if (decoded.problem != ProgressCode::Problem::None) {
        return refuse(decoded.problem, decoded.detail);
    }
    const auto records = decoded.data.find("records");
    if (records == decoded.data.end() || !records->is_object()) {
        return refuse(ProgressCode::Problem::Malformed, "no records");
    }
    // This pass only reports. An unknown record does not refuse the code, and the loop over the
    // known kinds below never looks at it.
    for (auto it = records->begin(); it != records->end(); ++it) {
        const bool known = std::any_of(Kinds().begin(), Kinds().end(),
                                       [&](const RecordKind& kind) { return kind.key == it.key(); });
        if (!known) {
            Engine::Log::WarningFormat(
                "ProgressTransfer: the code's record {0} is not one of this game's; it is "
                "left out",
                it.key());
        }
    }
    // An empty store the list rows are read from, so that a list given inline becomes rows of its own.
    const std::unique_ptr<Engine::PreferenceStore> noRows = Engine::PreferenceStore::OpenInMemory();
    // Goes by the table and not by the code, which fixes the order of the result. A kind the code
    // does not have is skipped without an error.
    for (const RecordKind& kind : Kinds()) {
        const auto json = records->find(std::string(kind.key));
        if (json == records->end()) {
            continue;
        }
        if (!json->is_object()) {
            return refuse(ProgressCode::Problem::Malformed, std::string(kind.key) + " is not an object");
        }
        std::shared_ptr<Data> record = kind.make();
        Engine::JsonReader reader(std::string(kind.key));
        record->ReadJson(*json, reader);
        // The reader collects its errors and the first one is reported. This has to come before
        // the value checks, because they let members of the wrong kind pass.
        if (reader.ErrorCount() != 0) {
            return refuse(ProgressCode::Problem::Malformed, reader.Errors().front());
        }
        if (std::string problem = kind.check(*json); !problem.empty()) {
            return refuse(ProgressCode::Problem::Malformed, std::string(kind.key) + ": " + problem);
        }
        // Only records that keep rows answer to this cast; for the others it gives null and
        // nothing more is read.
        if (auto* rows = dynamic_cast<Game::Logic::Storage::KeepsRows*>(record.get())) {
            rows->ReadRows(*noRows, kind.key);
        }
        contents.records.emplace_back(kind.key, std::move(record));
    }
    // Taken once all records have passed, so a refused code leaves the summary at its defaults.
    contents.summary = Summarize(contents);
    return contents;
}

// Up to the batch, every way out leaves the stored records in place: a refused code, a failed save
// and a failed backup each return with a message and `imported` not set.
ProgressTransfer::Result ProgressTransfer::Import(std::string_view code) {
    Result result;
    Contents contents = Read(code);
    if (!contents.error.empty()) {
        result.message = contents.error;
        return result;
    }
    Engine::PreferenceStore& store = AppPrefs::Store();
    // Takes two texts: `message` is for the player, `why` goes to the log.
    auto refuse = [&result](const std::string& message, const std::string& why) {
        Engine::Log::ErrorFormat("ProgressTransfer: nothing was imported: {0}", why);
        result.message = message;
        return result;
    };
    // Saving comes before the backup so that the backup includes what the game changed last.
    if (!DataStorage::SaveData()) {
        return refuse("Your progress cannot be saved right now, so nothing was imported.", store.SaveError());
    }
    std::string error;
    const std::optional<Engine::StoreBackups::Entry> backup =
        store.BackUpNow(Engine::StoreBackups::Kind::BeforeImport, error);
    if (!backup) {
        return refuse("Your progress could not be backed up, so nothing was imported.", error);
    }
    {
        // One commit: every record of the progress goes, and the code's take their place.
        Engine::PreferenceStore::Batch batch(store);
        // All kinds are cleared, including those the code does not carry, so no old record is left
        // to mix with the new ones. Forgetting comes first in each round and the stored key and
        // its rows follow.
        for (const RecordKind& kind : Kinds()) {
            kind.forget();
            if (store.HasKey(kind.key)) {
                store.DeleteKey(kind.key);
            }
            // Rows are stored under the record's key and a slash. The slash keeps a longer key
            // from matching: "A/" finds "A/1" but not "AB/1".
            for (const std::string& row : store.KeysWithPrefix(std::string(kind.key) + "/")) {
                store.DeleteKey(row);
            }
        }
        // Runs after the clearing of every kind, within the same batch; the braces end the batch
        // before the storage is disposed of and asked about saving.
        for (const auto& [key, record] : contents.records) {
            AppPrefs::Write(key, *record);
        }
    }
    // The scene's controllers hold the records of before: from here on this run saves nothing over the
    // imported progress.
    DataStorage::Dispose();
    result.imported = true;
    result.backup = backup->file;
    result.message = "Progress imported. Your earlier progress is kept in " + backup->file.string() + ".";
    // An unsaved store does not turn the import into a failure: `imported` stays true, and the
    // message says what is still pending.
    if (!store.IsSaved()) {
        result.message += " It is not saved yet (" + store.SaveError() + "); the game keeps trying.";
    }
    Engine::Log::WarningFormat(
        "ProgressTransfer: progress imported ({0} records); the earlier progress is in {1}",
        contents.records.size(), backup->file.string());
    return result;
}

bool ProgressTransfer::WriteFile(const std::filesystem::path& file, const std::string& code,
                                 std::string& error) {
    // Written beside and renamed over, so a cut-short write never leaves half a code under the name.
    std::filesystem::path partial = file;
    // Appended to the full name, so "code.txt" becomes "code.txt.partial" in the same folder and
    // the rename does not have to cross to another file system.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << code << '\n';
        // Closed before the test, because buffered text may be written only now and a full disk
        // would show up here. It also leaves the file closed for the rename.
        out.close();
        if (!out) {
            error = "unable to write " + partial.string();
            // The outcome of the removal is dropped on purpose: the caller needs to hear of the
            // failed write.
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // The message is put together before the clean-up, since the removal below overwrites
        // `ec`.
        error = "unable to write " + file.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

std::optional<std::string> ProgressTransfer::ReadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "unable to read " + file.string();
        return std::nullopt;
    }
    // One character past the most a code may take with white space, so a longer file is told apart.
    constexpr size_t Limit = 2 * ProgressCode::MaxCodeLength + 1;
    std::string text(Limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read; without this a short file would come back padded
    // with null characters.
    text.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer ends the read with the end-of-file and fail flags set, which
    // is the normal case. So only `bad`, a real read error, is tested.
    if (in.bad()) {
        error = "unable to read " + file.string();
        return std::nullopt;
    }
    // Length is not judged here: a file that is too long returns exactly `Limit` characters,
    // already one more than a code may take.
    return text;
}

}  // namespace Brisko::Content
