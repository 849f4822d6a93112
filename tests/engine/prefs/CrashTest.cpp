// A writer process is killed with SIGKILL at random moments while it sets and flushes keys in rounds;
// after every kill the store must open cleanly and hold exactly one complete round.

#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::Testing::TempDir;

namespace {

constexpr int IntKeys = 8;
constexpr int TextKeys = 3;

std::string IntKey(int i) {
    return "counter" + std::to_string(i);
}
std::string TextKey(int i) {
    return "record" + std::to_string(i);
}
// Long enough that a round spans several database pages.
std::string TextValue(int round, int i) {
    return "{\"round\":" + std::to_string(round) + ",\"slot\":" + std::to_string(i) + ",\"pad\":\"" +
           std::string(1500, static_cast<char>('a' + (round + i) % 26)) + "\"}";
}
std::string SecretValue(int round) {
    return "secret of round " + std::to_string(round);
}

// Runs in the child until it is killed: continues from the last durable round, one flush per round, and
// reports each round on the pipe once its flush has returned.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
    auto store = PreferenceStore::Open(dir, Engine::Testing::WithSecrets());
    int round = store->GetInt("round").value_or(0);
    for (;;) {
        ++round;
        store->SetInt("round", round);
        for (int i = 0; i < IntKeys; ++i) {
            store->SetInt(IntKey(i), round * 10 + i);
        }
        for (int i = 0; i < TextKeys; ++i) {
            store->SetString(TextKey(i), TextValue(round, i));
        }
        store->SetFloat("ratio", static_cast<float>(round) / 4.0f);
        store->SetString("wallet", SecretValue(round));
        // Present on odd rounds only, so deletes are part of what a flush must apply atomically.
        if (round % 2 == 1) {
            store->SetString("odd", "yes");
        } else {
            store->DeleteKey("odd");
        }
        store->Flush();
        ssize_t written = ::write(reportFd, &round, sizeof round);
        (void)written;
    }
}

// Every key must belong to the same round.
void ExpectOneCompleteRound(const PreferenceStore& store, int round) {
    EXPECT_EQ(store.GetInt("round").value_or(0), round);
    if (round == 0) {
        EXPECT_TRUE(store.Keys().empty());
        return;
    }
    for (int i = 0; i < IntKeys; ++i) {
        EXPECT_EQ(store.GetInt(IntKey(i)), round * 10 + i) << IntKey(i);
    }
    for (int i = 0; i < TextKeys; ++i) {
        EXPECT_EQ(store.GetString(TextKey(i)), TextValue(round, i)) << TextKey(i);
    }
    EXPECT_EQ(store.GetFloat("ratio"), static_cast<float>(round) / 4.0f);
    EXPECT_EQ(store.GetString("wallet"), SecretValue(round));
    EXPECT_EQ(store.HasKey("odd"), round % 2 == 1);
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(IntKeys + TextKeys + 3 + (round % 2)));
}

}  // namespace

TEST(CrashTest, KilledWriterLeavesTheLastCompleteFlush) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // One kill in eight lands while the writer is still opening the store; the others wait for its first
    // flush (however long start-up takes on this machine) and then strike at a random moment of its work.
    std::uniform_int_distribution<int> startupMicros(0, 1500);
    std::uniform_int_distribution<int> workMicros(0, 4000);
    std::uniform_int_distribution<int> mode(0, 7);

    int durable = 0;  // the round the store held after the previous kill
    int killsDuringWork = 0;
    int cutShortFlushesThatLanded = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        int confirmed = durable;
        int reported = 0;
        const bool duringWork = mode(random) != 0;
        if (duringWork) {
            pollfd ready{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the writer never flushed";
            ASSERT_EQ(::read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
            confirmed = reported;
            ::usleep(static_cast<useconds_t>(workMicros(random)));
        } else {
            ::usleep(static_cast<useconds_t>(startupMicros(random)));
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
        // The writer is gone, so reading stops at the end of what it reported.
        while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) {
            confirmed = reported;
        }
        ::close(fds[0]);
        killsDuringWork += duringWork ? 1 : 0;

        LogCapture capture;
        auto store = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        const int round = store->GetInt("round").value_or(0);
        // A flush that returned is never lost; the one cut short either landed whole or not at all.
        ASSERT_TRUE(round == confirmed || round == confirmed + 1)
            << "kill " << kill << ": store holds round " << round << ", last confirmed " << confirmed;
        cutShortFlushesThatLanded += round == confirmed + 1 ? 1 : 0;
        ExpectOneCompleteRound(*store, round);
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0u);
        EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 0u);
        if (::testing::Test::HasFailure()) {
            FAIL() << "kill " << kill;
        }
        durable = round;
    }
    RecordProperty("rounds", durable);
    RecordProperty("killsDuringWork", killsDuringWork);
    RecordProperty("cutShortFlushesThatLanded", cutShortFlushesThatLanded);
}
