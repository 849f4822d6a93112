// The balance simulator as people run it: the built program, a short run, its table and its CSV.
#include "engine/device/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#ifdef BRISKO_SIM_PROGRAM

namespace {

struct SimRun {
    int exitCode = -1;
    std::string out;
};

SimRun Sim(const std::string& arguments) {
    SimRun run;
    const std::string command = std::string(BRISKO_SIM_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// A quarter of an hour in five-minute rows: the header, three rows whose room level moves up, the totals;
// the CSV holds the same rows under its column names.
TEST(BriskoSimTest, ShortRunPrintsTheTableAndTheCsv) {
    Engine::Testing::TempDir dir;
    const auto csv = dir / "curve.csv";
    const SimRun run = Sim("--hours 0.25 --every 5 --csv " + csv.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_NE(lines[1].find("room"), std::string::npos);
    EXPECT_NE(lines[1].find("income/s"), std::string::npos);
    EXPECT_EQ(lines[2].substr(0, 6), "  0.1h");
    EXPECT_EQ(lines[5].substr(0, 7), "totals:");
    const int firstRoom = std::stoi(lines[2].substr(7, 5));
    const int lastRoom = std::stoi(lines[4].substr(7, 5));
    EXPECT_GE(firstRoom, 1);
    EXPECT_GT(lastRoom, firstRoom);

    const std::vector<std::string> rows = Lines(Engine::Testing::TempDir::ReadAll(csv));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].substr(0, 28), "hours,room_level,room,coins,");
    EXPECT_EQ(rows[3].substr(0, 6), "0.250,");
}

TEST(BriskoSimTest, BadOptionsExitWithUsage) {
    for (const char* arguments :
         {"--hours", "--hours -1", "--taps-per-second 20", "--frobnicate", "--buy no_such_item"}) {
        const SimRun run = Sim(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.out.find("brisko-sim:"), std::string::npos) << arguments;
    }
}

#endif
