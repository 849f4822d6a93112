// The `brisko` program as players and play.sh start it: a scripted window run on the offscreen driver, the
// headless boot, the one-line answer on a machine without a display, refused command lines, and the
// progress carried to another data folder by --export / --import.

#include "content/GameStore.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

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

// Runs the program (the window build unless told) through the shell with `environment` prefixed (env -u
// NAME / NAME=value) and the arguments as given (the tests pass only their own temporary paths).
Outcome RunGame(const TempDir& dir, const std::string& environment, const std::string& arguments,
                const std::filesystem::path& program = BRISKO_GAME_PROGRAM) {
    const std::filesystem::path out = dir.Path() / "stdout.txt";
    const std::filesystem::path err = dir.Path() / "stderr.txt";
    const std::string command = "env " + environment + " '" + program.string() + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

const std::string NoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(BriskoProgramTest, ScriptedWindowRunDrawsTheGameSavesAndWritesItsLog) {
    TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path shot = dir.Path() / "shot.png";
    const Outcome run =
        RunGame(dir, NoDisplay,
                "--data-dir '" + data.string() + "' --frames 30 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("startup: main menu presented"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("main scene: loaded"), std::string::npos) << run.out;
    EXPECT_EQ(PngSize(shot), std::make_pair(540, 960));
    // The game's scenes are drawn (a frame nobody draws into is one flat colour).
    const std::string png = ReadFile(shot);
    const auto image = Engine::Image::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), shot.string());
    ASSERT_TRUE(image);
    std::set<std::tuple<float, float, float>> colours;
    for (int y = 0; y < image->Height(); y += 40) {
        for (int x = 0; x < image->Width(); x += 40) {
            const Engine::Color c = image->GetPixel(x, y);
            colours.emplace(c.r, c.g, c.b);
        }
    }
    EXPECT_GE(colours.size(), 8u);
    const std::string log = ReadFile(data / "brisko.log");
    EXPECT_NE(log.find("GameCore: main scene loaded"), std::string::npos) << log;
    std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(data);
    EXPECT_TRUE(store->HasKey("SessionData"));
}

// A kept login is sent again by itself at the start, and its password is in the clear neither in the store's
// files nor in the game's log.
TEST(BriskoProgramTest, TheKeptLoginStaysSealedOnDiskAndOutOfTheLog) {
    TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const std::string password = "kept password 4711";
    {
        std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(data);
        store->SetString("Email", "kept@example.com");
        store->SetString("wallet", password);
        store->SetInt("keptLogin", 1);
        store->Flush();
    }
    const Outcome run = RunGame(dir, NoDisplay, "--data-dir '" + data.string() + "' --frames 120");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string log = ReadFile(data / "brisko.log");
    // Sent: the server is away (on a developer's machine it may be up and refuse the unknown account).
    EXPECT_TRUE(log.find("playing offline") != std::string::npos ||
                log.find("refused the kept login") != std::string::npos)
        << log;
    EXPECT_EQ(log.find(password), std::string::npos);
    for (const char* file : {"prefs.db", "prefs.db-wal"}) {
        EXPECT_EQ(ReadFile(data / file).find(password), std::string::npos) << file;
    }
}

TEST(BriskoProgramTest, HeadlessBootReachesTheMainSceneAndPrintsTheBalances) {
    TempDir dir;
    const Outcome run =
        RunGame(dir, NoDisplay,
                "--headless --fixed-step --seconds 2 --data-dir '" + (dir.Path() / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* line : {"Brisko (headless)", "main scene: loaded", "previous session: none (first run)",
                             "tap coins: 0 (0)", "saved on quit"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    // The second run finds the first one's session clock.
    const Outcome again =
        RunGame(dir, NoDisplay,
                "--headless --fixed-step --seconds 1 --data-dir '" + (dir.Path() / "data").string() + "'");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(again.out.find("none (first run)"), std::string::npos) << again.out;
}

// A run whose quit save fails says so and ends with exit code 4: a data folder that cannot be made, and a
// full disk (a file size limit, which binds every user, with the signal it raises ignored as a full disk
// raises none).
TEST(BriskoProgramTest, AQuitThatCannotSaveSaysSoAndFails) {
    struct Case {
        const char* name;
        std::string prefix;  // shell commands before the program
        const char* dataDir;
    };
    const Case cases[] = {
        {"unusable data folder", "", "blocked/data"},
        {"full disk", "trap '' XFSZ; ulimit -f 80;", "data"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
        const std::string data = (dir.Path() / c.dataDir).string();
        // A first run fills the store, so the limited one has progress to add to it.
        ASSERT_EQ(
            RunGame(dir, NoDisplay, "--headless --fixed-step --seconds 1 --data-dir '" + data + "'").exitCode,
            std::string(c.dataDir) == "data" ? 0 : 4)
            << c.name;
        const std::string command = "sh -c \"" + c.prefix + " exec '" + BRISKO_GAME_PROGRAM +
                                    "' --headless --fixed-step --seconds 60 --data-dir '" + data + "'\" >'" +
                                    (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string out = ReadFile(dir / "out.txt");
        ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << out;
        EXPECT_EQ(WEXITSTATUS(status), 4) << c.name << "\n" << out;
        EXPECT_EQ(out.find("saved on quit\n"), std::string::npos) << c.name << "\n" << out;
        EXPECT_NE(out.find("NOT saved on quit: "), std::string::npos) << c.name << "\n" << out;
        EXPECT_NE(out.find("notice: Your progress cannot be saved right now;"), std::string::npos)
            << c.name << "\n"
            << out;
    }
}

// The log holds what its level lets through (a release build starts at "warning": no debug lines, which may
// carry server replies, addresses and the device identifier).
TEST(BriskoProgramTest, TheLogLevelDecidesWhatTheLogHolds) {
    for (const char* level : {"debug", "warning"}) {
        TempDir dir;
        const std::filesystem::path data = dir.Path() / "data";
        const Outcome run = RunGame(dir, NoDisplay,
                                    std::string("--headless --fixed-step --seconds 1 --log-level ") + level +
                                        " --data-dir '" + data.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::string log = ReadFile(data / "brisko.log");
        EXPECT_EQ(log.find("[debug]") != std::string::npos, std::string(level) == "debug") << level << "\n"
                                                                                           << log;
    }
}

// A boot that sends no request leaves libcurl unloaded (the programs link none:
// BriskoPrograms.LinkNoLibcurl); the loader logs when the first request loads it.
TEST(BriskoProgramTest, ABootWithoutRequestsLoadsNoHttpLibrary) {
    TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const Outcome run =
        RunGame(dir, NoDisplay,
                "--headless --fixed-step --seconds 2 --log-level debug --data-dir '" + data.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string log = ReadFile(data / "brisko.log");
    ASSERT_NE(log.find("GameCore: main scene loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("loaded at its first use"), std::string::npos) << log;
}

TEST(BriskoProgramTest, WindowAndHeadlessRunShareTheUserDataFolder) {
    // An empty or relative XDG_DATA_HOME does not count: the folder is then below HOME.
    for (const char* xdg : {"XDG_DATA_HOME=", "XDG_DATA_HOME=relative"}) {
        TempDir dir;
        const std::string environment = NoDisplay + " HOME='" + dir.Path().string() + "' " + xdg;
        const std::filesystem::path folder = dir.Path() / ".local/share/brisko";
        const Outcome window = RunGame(dir, environment, "--frames 3");
        ASSERT_EQ(window.exitCode, 0) << window.out << window.err;
        EXPECT_NE(window.out.find("data folder: " + folder.string()), std::string::npos) << window.out;
        const Outcome headless = RunGame(dir, environment, "--headless --fixed-step --seconds 1");
        ASSERT_EQ(headless.exitCode, 0) << headless.out << headless.err;
        EXPECT_NE(headless.out.find("data folder: " + folder.string()), std::string::npos) << headless.out;
        // The headless run found the window run's session clock.
        EXPECT_EQ(headless.out.find("none (first run)"), std::string::npos) << headless.out;
        EXPECT_TRUE(std::filesystem::exists(folder / "prefs.db"));
    }
}

TEST(BriskoProgramTest, WithoutADisplayItSaysSoInOneLineAndOffersTheHeadlessRun) {
    TempDir dir;
    const Outcome run = RunGame(dir, NoDisplay, "--data-dir '" + (dir.Path() / "data").string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              "brisko: no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set); play "
              "without a window: make play-headless (or brisko --headless)\n");
    // Nothing was opened or written.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"));
}

// Starts the program with its standard output on a pipe (the display variables removed), reads until a
// line containing `ready` appears, sends `signal` and returns everything printed and the exit code.
Outcome SignalOnceReady(const std::vector<std::string>& arguments, const std::string& ready, int signal) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        std::vector<char*> argv{const_cast<char*>(BRISKO_GAME_PROGRAM)};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::alarm(60);  // never outlive a test that died
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome outcome;
    bool signalled = false;
    char buffer[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        outcome.out.append(buffer, static_cast<size_t>(n));
        if (!signalled && outcome.out.find(ready) != std::string::npos) {
            signalled = true;
            ::kill(pid, signal);
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(BriskoProgramTest, CtrlCAndAPoliteKillQuitNormallyAndSave) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* ready;
        int signal;
    } cases[] = {
        {"window, SIGINT", {"--frames", "100000"}, "startup: main menu presented", SIGINT},
        {"window, SIGTERM", {"--frames", "100000"}, "startup: main menu presented", SIGTERM},
        {"headless, SIGINT", {"--headless", "--seconds", "0"}, "scene 1 \"Main\" active", SIGINT},
        {"headless, SIGTERM", {"--headless", "--seconds", "0"}, "scene 1 \"Main\" active", SIGTERM},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--data-dir", dir.Path().string()});
        const Outcome run = SignalOnceReady(arguments, c.ready, c.signal);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("saved on quit"), std::string::npos) << c.name << "\n" << run.out;
        // The statistics changed less than a saving interval before the signal; the quit wrote them.
        std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(dir.Path());
        EXPECT_TRUE(store->HasKey("StatisticData")) << c.name;
    }
}

TEST(BriskoProgramTest, MalformedCommandLinesAreRefused) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--seconds abc --headless", "--seconds needs a number of seconds, not \"abc\""},
        {"--headless --frames 3", "\"--frames\" is not an option of the headless run"},
        {"--frames 0", "unknown or incomplete argument \"--frames\""},
        {"--bogus", "unknown or incomplete argument \"--bogus\""},
        {"--seconds 5", "--seconds is an option of the headless run (add --headless)"},
        {"--fixed-step --frames 3", "--fixed-step is an option of the headless run (add --headless)"},
        {"--log-level chatty --headless", "--log-level is debug, warning or error, not \"chatty\""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Outcome run = RunGame(dir, NoDisplay, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

// brisko-headless --export FILE / --import FILE, as scripts and support run it.
Outcome RunHeadless(const TempDir& dir, const std::string& arguments) {
    return RunGame(dir, NoDisplay, arguments,
                   std::filesystem::path(BRISKO_GAME_PROGRAM).parent_path() / "brisko-headless");
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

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
    EXPECT_EQ(ReadFile(dir / "p.txt").rfind("BRISKO.1.", 0), 0u);

    const Outcome imported =
        RunHeadless(dir, "--import " + Quoted(dir / "p.txt") + " --data-dir " + Quoted(to));
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out.rfind("Coins: 250K\nRoom: not furnished yet\n", 0), 0u) << imported.out;
    EXPECT_NE(
        imported.out.find("Progress imported. Your earlier progress is kept in " + (to / "backups").string()),
        std::string::npos)
        << imported.out;
    const auto texts = Texts(to);
    EXPECT_EQ(texts.at("WalletData"), R"({"_tapCoinsAmountStr":"250000","_gemsAmountStr":""})");
    EXPECT_EQ(texts.at("GoalsData"), R"({"_claimed":["taps-100"]})");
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
    TempDir::WriteAll(dir / "damaged.txt",
                      "BRISKO.1.eJyrVkrKLEnNVbIqKSpNrQUAHUcENg.AAAAAAAAAAAAAAAAAAAAAA\n");
    TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    const std::string code = (dir / "damaged.txt").string();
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
    const Outcome unsaved = RunHeadless(
        dir, "--import " + Quoted(dir / "p.txt") + " --data-dir " + Quoted(dir / "blocked" / "data"));
    EXPECT_EQ(unsaved.exitCode, 4);
    EXPECT_NE(unsaved.err.find("brisko: Your progress cannot be saved right now, so nothing was imported.\n"),
              std::string::npos)
        << unsaved.err;
}

}  // namespace
