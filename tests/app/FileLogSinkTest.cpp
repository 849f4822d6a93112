// The log file: every message as a line, the previous run's file kept beside it, a symbolic link in its
// place never followed.

#include "app/FileLogSink.h"

#include "engine/base/Log.h"
#include "engine/device/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using Brisko::App::FileLogSink;
using Engine::Testing::TempDir;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileLogSinkTest, WritesEveryMessageAndKeepsThePreviousRunsFile) {
    TempDir dir;
    // No step here creates the logs folder, so a sink that opens also shows that the missing
    // parent folder was made.
    const std::filesystem::path file = dir.Path() / "logs/brisko.log";
    {
        FileLogSink sink(file);
        ASSERT_TRUE(sink.IsOpen());
        Engine::Log::Warning("first run");
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that stat puts in st_mode. What is compared is the
    // permissions: read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        // Opening the same path again is what moves the first run's file to brisko.previous.log.
        // The first sink has to be destroyed by then, hence the separate scopes.
        FileLogSink sink(file);
        Engine::Log::ErrorFormat("second run {0}", 2);
    }
    Engine::Log::Debug("after the sink is gone");
    const std::string current = ReadFile(file);
    EXPECT_NE(current.find("[error] second run 2\n"), std::string::npos) << current;
    EXPECT_EQ(current.find("first run"), std::string::npos) << current;
    EXPECT_EQ(current.find("after the sink"), std::string::npos) << current;
    EXPECT_NE(ReadFile(dir.Path() / "logs/brisko.previous.log").find("[warning] first run\n"),
              std::string::npos);
}

TEST(FileLogSinkTest, ASymbolicLinkInPlaceOfTheFileIsNotFollowed) {
    TempDir dir;
    const std::filesystem::path target = dir.Path() / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    const std::filesystem::path file = dir.Path() / "brisko.log";
    std::filesystem::create_symlink(target, file);
    {
        Engine::LogCapture quiet;
        // The path already exists as a link, so the sink must refuse it and leave the text behind
        // the link untouched.
        FileLogSink sink(file);
        EXPECT_FALSE(sink.IsOpen());
        Engine::Log::Error("not for the link");
    }
    EXPECT_EQ(ReadFile(target), "keep me");
}

}  // namespace
