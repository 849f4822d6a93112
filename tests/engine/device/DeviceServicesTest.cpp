/*
 * Tests the device-side services: random bytes, the stored device identifier, the in-memory
 * clipboard and the user data folder. File tests work in a TempDir of their own, and environment
 * changes go through ScopedEnv, so nothing outlasts a test. The identifier tests read and write
 * `device.id` directly to check what DeviceId::Get leaves on disk and how it reacts to what it
 * finds there.
 */
#include "engine/base/Log.h"
#include "engine/device/DataPaths.h"
#include "engine/device/DeviceId.h"
#include "engine/device/MemoryClipboard.h"
#include "engine/device/ScopedEnv.h"
#include "engine/device/SecureRandom.h"
#include "engine/device/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

using Engine::DataPaths;
using Engine::DeviceId;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SecureRandom;
using Engine::Testing::ScopedEnv;
using Engine::Testing::TempDir;

namespace {

// Returns the permission bits, or 0xffff when stat fails; since real results are masked with 0777,
// a missing path can never match an expected mode.
unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0xffffu;
}

}  // namespace

TEST(SecureRandom, FillProducesFreshBytes) {
    std::array<uint8_t, 32> a{};
    std::array<uint8_t, 32> b{};
    SecureRandom::Fill(a);
    SecureRandom::Fill(b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<uint8_t, 32>{}));
    // An empty span must be accepted as a request for nothing.
    SecureRandom::Fill(std::span<uint8_t>());
}

TEST(SecureRandom, UniformStaysBelowTheBoundAndReachesEveryValue) {
    struct Case {
        uint32_t bound;
        int draws;
    };
    // The draws far exceed the bound so that a missed value is practically impossible: for 7
    // values and 2000 draws, a given one is missed with probability (6/7)^2000.
    for (const Case c : {Case{1, 100}, Case{2, 200}, Case{7, 2000}, Case{62, 20000}}) {
        SCOPED_TRACE(c.bound);
        std::set<uint32_t> seen;
        for (int i = 0; i < c.draws; ++i) {
            const uint32_t v = SecureRandom::Uniform(c.bound);
            ASSERT_LT(v, c.bound);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), c.bound);
    }
    // No number is below 0, so this bound has a defined answer of its own.
    EXPECT_EQ(SecureRandom::Uniform(0), 0u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_LT(SecureRandom::Uniform(0xffffffffu), 0xffffffffu);
    }
}

TEST(DeviceId, IsCreatedOnceAndStaysTheSame) {
    TempDir dir;
    // Neither folder exists yet, so Get has to create both levels before it can store the file.
    const std::filesystem::path data = dir / "nested" / "data";
    LogCapture capture;
    const std::string id = DeviceId::Get(data);
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    EXPECT_EQ(DeviceId::Get(data), id);
    EXPECT_EQ(TempDir::ReadAll(data / "device.id"), id);
    EXPECT_EQ(Mode(data / "device.id"), 0600u);
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0u);

    TempDir other;
    EXPECT_NE(DeviceId::Get(other.Path()), id);
}

TEST(DeviceId, ConcurrentFirstUsesAgreeOnOneIdentifier) {
    TempDir dir;
    std::array<std::string, 8> ids;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ids.size(); ++i) {
        // `i` is captured by value because the loop changes it. Each thread writes only its own
        // slot, and the slots are read after the joins.
        threads.emplace_back([&, i] { ids[i] = DeviceId::Get(dir.Path()); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const std::string& id : ids) {
        EXPECT_EQ(id, ids[0]);
    }
    EXPECT_EQ(TempDir::ReadAll(dir / "device.id"), ids[0]);
}

TEST(DeviceId, DamagedFileIsReplaced) {
    // In turn: empty, not hex, right length with a bad digit, one character short, upper case, and
    // far too long. A valid identifier is 32 lower-case hex digits.
    for (const std::string& content : {std::string(), std::string("not hex at all"), std::string(32, 'G'),
                                       std::string(31, 'a'), std::string(32, 'A'), std::string(300, 'a')}) {
        SCOPED_TRACE(content);
        TempDir dir;
        TempDir::WriteAll(dir / "device.id", content);
        LogCapture capture;
        const std::string id = DeviceId::Get(dir.Path());
        EXPECT_TRUE(DeviceId::IsValid(id));
        EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1u);
        // A second call returning the same value shows that the damaged file was replaced and not
        // merely ignored.
        EXPECT_EQ(DeviceId::Get(dir.Path()), id);
    }
    // A trailing line break (a file edited by hand) is fine.
    TempDir dir;
    TempDir::WriteAll(dir / "device.id", "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(DeviceId::Get(dir.Path()), "0123456789abcdef0123456789abcdef");
}

TEST(DeviceId, UnwritableFolderStillGivesAnIdentifier) {
    TempDir dir;
    // A regular file stands where the folder should be, so creating anything below it fails even
    // for root, whom permission bits would not stop.
    TempDir::WriteAll(dir / "file", "x");
    LogCapture capture;
    EXPECT_TRUE(DeviceId::IsValid(DeviceId::Get(dir / "file")));
    EXPECT_TRUE(capture.ContainsText("the device identifier is not kept"));
}

TEST(MemoryClipboard, HoldsTheLastText) {
    Engine::MemoryClipboard clipboard;
    Engine::IClipboard& port = clipboard;
    EXPECT_EQ(port.GetText(), "");
    // The empty text comes after a non-empty one to show that it replaces the old content.
    for (const char* text :
         {"zrv1qypqxpq9qcrsszg2pvxq6rs0zqg3yyc5lzv7xu", "h\xC3\xA9llo", "", "line\nbreak"}) {
        port.SetText(text);
        EXPECT_EQ(port.GetText(), text);
    }
}

TEST(DataPaths, UserDataDirFollowsTheBaseDirectoryRules) {
    TempDir dir;
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", xdg, dir / "xdg" / "brisko"},
        {"relative XDG_DATA_HOME is ignored", std::string("relative/data"),
         dir / "home" / ".local" / "share" / "brisko"},
        {"empty XDG_DATA_HOME is ignored", std::string(), dir / "home" / ".local" / "share" / "brisko"},
        {"no XDG_DATA_HOME", std::nullopt, dir / "home" / ".local" / "share" / "brisko"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer unsets the variable while an empty string sets it to nothing; both cases
        // must fall back to HOME. The destructor restores the old value before the next case
        // begins.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        const std::filesystem::path path = DataPaths::UserDataDir();
        EXPECT_EQ(path, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(Mode(path), 0700u);
    }
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
    // The argument takes the place of the default last folder, "brisko".
    EXPECT_EQ(DataPaths::UserDataDir("tool"), dir / "xdg" / "tool");
}
