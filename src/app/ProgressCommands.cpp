/*
 * Moves a player's progress between a data folder's store and a code in a file, without starting a
 * game session. Cheap checks come first: an export needs an existing store, an import a readable
 * file. Both then open a log and a runtime with the store attached, since ProgressTransfer is not
 * handed a store. Export writes the file and returns; import parses the code, applies it and
 * reports.
 */
#include "app/ProgressCommands.h"

#include "app/FileLogSink.h"
#include "content/GameStore.h"
#include "content/ProgressTransfer.h"
#include "engine/base/Log.h"
#include "engine/prefs/KeyringKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace Brisko::App {

int RunTransfer(TransferCommand command, const std::filesystem::path& file,
                const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (command == TransferCommand::Export && !std::filesystem::exists(dataDir / "prefs.db", ec)) {
        err << "brisko: there is no saved game in " << dataDir.string() << "\n";
        return TransferFileFailed;
    }
    std::string error;
    std::optional<std::string> code;
    // ReadFile runs only for an import, and a failure ends the run before the log or store is
    // opened. Past this point an import has a value in `code`.
    if (command == TransferCommand::Import && !(code = Content::ProgressTransfer::ReadFile(file, error))) {
        err << "brisko: " << error << "\n";
        return TransferFileFailed;
    }
    // The log of these commands stays beside the game's, which it must not replace.
    Engine::Log::SetConsoleEnabled(false);
    FileLogSink logFile(dataDir / "brisko-transfer.log");
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = dataDir;
    Engine::Runtime runtime(runtimeOptions);
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(
        dataDir, std::make_unique<Engine::KeyringKeyWrapper>(Engine::KeyringKeyWrapper::NewKeys::InFile))));

    if (command == TransferCommand::Export) {
        if (!Content::ProgressTransfer::WriteFile(file, Content::ProgressTransfer::Export(), error)) {
            err << "brisko: " << error << "\n";
            return TransferFileFailed;
        }
        out << "progress exported to " << file.string() << "\n";
        return 0;
    }
    // The code is read before it is applied, so a refused code exits with 5 and a failed import
    // with 4.
    const Content::ProgressTransfer::Contents contents = Content::ProgressTransfer::Read(*code);
    if (!contents.error.empty()) {
        err << "brisko: " << file.string() << ": " << contents.error << " Nothing was changed.\n";
        return TransferRefused;
    }
    const Content::ProgressTransfer::Result result = Content::ProgressTransfer::Import(*code);
    if (!result.imported) {
        err << "brisko: " << result.message << "\n";
        return TransferNotSaved;
    }
    for (const std::string& line : contents.summary.Lines()) {
        out << line << "\n";
    }
    out << result.message << "\n";
    // Even after a successful import, the exit code is 0 only if the store reports itself saved.
    return runtime.Prefs()->IsSaved() ? 0 : TransferNotSaved;
}

}  // namespace Brisko::App
