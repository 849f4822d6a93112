// brisko-headless --export FILE / --import FILE as scripts and support run it: the progress goes into a file
// and onto another data folder, and every failure has its exit code and one line saying why, with nothing
// changed.

#include "content/GameStore.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using Engine::Testing::TempDir;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command goes through the shell, so callers must pass paths in arguments through Quoted.
// std::system returns a wait status, not the exit code, hence the WIFEXITED decoding; a program
// ended otherwise gives -1. Both output files are truncated by the redirection, so an Outcome
// never holds text from an earlier run in the same folder.
Outcome RunHeadless(const TempDir& dir, const std::string& arguments) {
    const std::filesystem::path program =
        std::filesystem::path(BRISKO_GAME_PROGRAM).parent_path() / "brisko-headless";
    const std::filesystem::path out = dir.Path() / "stdout.txt";
    const std::filesystem::path err = dir.Path() / "stderr.txt";
    const std::string command =
        "'" + program.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

// Single quotes keep spaces and other shell characters literal; the path itself must not contain a
// single quote.
std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Takes a snapshot of a store that can be compared as a whole. A key without a text value gets a
// fixed placeholder, so its coming or going shows in a comparison, but a change of its value does
// not.
std::map<std::string, std::string> Texts(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> texts;
    auto store = Brisko::Content::OpenGameStore(dataDir);
    for (const std::string& key : store->Keys()) {
        texts[key] = store->GetString(key).value_or("(not a text)");
    }
    return texts;
}

TEST(ProgressCommandsTest, ExportThenImportCarriesTheProgressToAnotherFolder) {
    TempDir dir;
    const std::filesystem::path from = dir / "from";
    const std::filesystem::path to = dir / "to";
    {
        // The flush and the end of the scope put the records on disk and close the store before
        // another process opens the same folder.
        auto store = Brisko::Content::OpenGameStore(from);
        store->SetString("WalletData", R"({"_tapCoinsAmountStr":"250000","_gemsAmountStr":""})");
        store->SetString("GoalsData", R"({"_claimed":["taps-100"]})");
        store->SetString("Email", "player@example.org");
        store->Flush();
    }
    const Outcome exported =
        RunHeadless(dir, "--data-dir " + Quoted(from) + " --export " + Quoted(dir / "p.txt"));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "progress exported to " + (dir / "p.txt").string() + "\n");
    // rfind with start position 0 can match at the very beginning alone, so a result of 0 means
    // the text starts with the prefix.
    EXPECT_EQ(ReadFile(dir / "p.txt").rfind("BRISKO.1.", 0), 0u);

    const Outcome imported =
        RunHeadless(dir, "--import " + Quoted(dir / "p.txt") + " --data-dir " + Quoted(to));
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // The summary comes from the imported records: 250000 coins are shown shortened as 250K, and
    // no room record was stored.
    EXPECT_EQ(imported.out.rfind("Coins: 250K\nRoom: not furnished yet\n", 0), 0u) << imported.out;
    EXPECT_NE(
        imported.out.find("Progress imported. Your earlier progress is kept in " + (to / "backups").string()),
        std::string::npos)
        << imported.out;
    const auto texts = Texts(to);
    EXPECT_EQ(texts.at("WalletData"), R"({"_tapCoinsAmountStr":"250000","_gemsAmountStr":""})");
    EXPECT_EQ(texts.at("GoalsData"), R"({"_claimed":["taps-100"]})");
    // The address was in the source store beside the progress, yet it must not arrive in the other
    // folder.
    EXPECT_FALSE(texts.contains("Email"));
}

TEST(ProgressCommandsTest, EveryFailureHasItsExitCodeAndChangesNothing) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    {
        auto store = Brisko::Content::OpenGameStore(data);
        store->SetString("WalletData", R"({"_tapCoinsAmountStr":"7","_gemsAmountStr":""})");
        store->Flush();
    }
    // The code starts with the same prefix as a real export, so it is what follows the prefix that
    // has to be rejected.
    TempDir::WriteAll(dir / "damaged.txt",
                      "BRISKO.1.eJyrVkrKLEnNVbIqKSpNrQUAHUcENg.AAAAAAAAAAAAAAAAAAAAAA\n");
    // A plain file in the place of a folder makes any path below it impossible to create. Unlike
    // removed permissions, this also holds when the tests run as root.
    TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    const std::string code = (dir / "damaged.txt").string();
    // The exit codes fall into groups: 5 for a code that is refused, 6 for a file or saved game
    // that cannot be read or written, 2 for options that do not go together. The message is the
    // whole of stderr, compared for equality, so an extra line fails the case.
    const struct {
        const char* name;
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"a damaged code", "--import " + Quoted(dir / "damaged.txt") + " --data-dir " + Quoted(data), 5,
         "brisko: " + code +
             ": This progress code is damaged (it is incomplete or was changed); copy it again. "
             "Nothing was changed.\n"},
        {"no such file", "--import " + Quoted(dir / "missing.txt") + " --data-dir " + Quoted(data), 6,
         "brisko: unable to read " + (dir / "missing.txt").string() + "\n"},
        {"no saved game to export",
         "--export " + Quoted(dir / "out.txt") + " --data-dir " + Quoted(dir / "none"), 6,
         "brisko: there is no saved game in " + (dir / "none").string() + "\n"},
        {"a file that cannot be written",
         "--export " + Quoted(dir / "blocked" / "out.txt") + " --data-dir " + Quoted(data), 6,
         "brisko: unable to write " + (dir / "blocked" / "out.txt.partial").string() + "\n"},
        {"both commands", "--export " + Quoted(dir / "a.txt") + " --import " + Quoted(dir / "b.txt"), 2,
         "brisko: give one of --export and --import\n"},
        {"with an option of the run", "--import " + Quoted(dir / "b.txt") + " --seconds 3", 2,
         "brisko: --export and --import take only --data-dir and --log-level\n"},
    };
    // The snapshot is taken once, before the first case, and compared after each one, so a change
    // made by any case shows up at once and in those after it.
    const auto before = Texts(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunHeadless(dir, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Texts(data), before);
    }

    // A store that cannot be saved is not replaced: the import needs its backup first.
    const Outcome exported =
        RunHeadless(dir, "--data-dir " + Quoted(data) + " --export " + Quoted(dir / "p.txt"));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The code is valid this time, so the failure can come from the target folder alone, which
    // lies below the plain file and cannot be created.
    const Outcome unsaved = RunHeadless(
        dir, "--import " + Quoted(dir / "p.txt") + " --data-dir " + Quoted(dir / "blocked" / "data"));
    EXPECT_EQ(unsaved.exitCode, 4);
    // The message is searched for, not compared as a whole, so other lines on stderr are accepted
    // here.
    EXPECT_NE(unsaved.err.find("brisko: Your progress cannot be saved right now, so nothing was imported.\n"),
              std::string::npos)
        << unsaved.err;
}

}  // namespace
