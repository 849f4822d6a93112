#include "GameTestSupport.h"

#include "core/AppPrefs.h"
#include "core/SessionData.h"

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Storage::AppPrefs;
using Engine::LogLevel;

namespace {

struct AppPrefsTest : Brisko::Testing::GameTest {};

}  // namespace

// Missing single values: an error naming the key, and 0, 0 or no text.
TEST_F(AppPrefsTest, MissingValuesLogAndGiveZero) {
    EXPECT_EQ(AppPrefs::GetFloat("ratio"), 0.0f);
    EXPECT_EQ(AppPrefs::GetInt("RoundVersion"), 0);
    EXPECT_EQ(AppPrefs::GetString("Email"), "");
    const char* expected[] = {
        "AppPrefs: Unable to load float value by key ratio",
        "AppPrefs: Unable to load int value by key RoundVersion",
        "AppPrefs: Unable to load string value by key Email",
    };
    for (const char* message : expected) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, message)) << message;
    }
}

// Every Save... is on disk when it returns (the next run sees it without any other flush).
TEST_F(AppPrefsTest, WritesAreFlushedAtOnce) {
    AppPrefs::SaveInt("freeGames", 5);
    AppPrefs::SaveFloat("ratio", 0.25f);
    AppPrefs::SaveString("Email", "raccoon@example.org");
    Core::SessionData session;
    session.SetSessionDateTime(Engine::DateTime(2024, 2, 3, 4, 5, 6));
    AppPrefs::Save(session);
    AppPrefs::Save("SessionCopy", session);

    auto stored = Reopen();
    EXPECT_EQ(stored->GetInt("freeGames"), 5);
    EXPECT_EQ(stored->GetFloat("ratio"), 0.25f);
    EXPECT_EQ(stored->GetString("Email"), "raccoon@example.org");
    EXPECT_EQ(stored->GetString("SessionData"), R"({"_sessionDateTime":"20240203040506"})");
    EXPECT_TRUE(stored->HasKey("SessionCopy"));

    auto loaded = AppPrefs::Get<Core::SessionData>("SessionCopy");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SessionDateTime(), Engine::DateTime(2024, 2, 3, 4, 5, 6));
    EXPECT_TRUE(AppPrefs::IsExists<Core::SessionData>());
    EXPECT_EQ(AppPrefs::Get<Core::SessionData>("Nothing"), nullptr);
}

// Clear(key) reports a missing key as an error, Clear<T>() as a warning; ClearAll empties the store.
TEST_F(AppPrefsTest, ClearingKeys) {
    AppPrefs::Clear("Email");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AppPrefs: Unable to find key \"Email\" to remove it"));
    AppPrefs::Clear<Core::SessionData>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AppPrefs: Unable to find key \"SessionData\" to remove it"));

    AppPrefs::SaveString("Email", "a@b.c");
    AppPrefs::Save(Core::SessionData());
    log.Clear();
    AppPrefs::Clear("Email");
    AppPrefs::Clear<Core::SessionData>();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_TRUE(Reopen()->Keys().empty());

    AppPrefs::SaveInt("a", 1);
    AppPrefs::SaveInt("b", 2);
    AppPrefs::ClearAll();
    EXPECT_FALSE(AppPrefs::HasKey("a"));
    EXPECT_FALSE(AppPrefs::HasKey("b"));

    // Save<T> with no record removes the key.
    AppPrefs::Save(Core::SessionData());
    AppPrefs::Save<Core::SessionData>(nullptr);
    EXPECT_FALSE(AppPrefs::IsExists<Core::SessionData>());
}

// A runtime without a store still works: records live in memory, with one warning.
TEST(AppPrefsWithoutStore, FallsBackToMemory) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    AppPrefs::SaveInt("k", 3);
    EXPECT_EQ(AppPrefs::GetInt("k"), 3);
    EXPECT_TRUE(log.ContainsText("no preference store is open"));
}
