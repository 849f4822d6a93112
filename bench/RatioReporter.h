/*
 * Collects benchmark results while the usual console table is printed, then compares pairs of
 * them. RunBenchmarks hands the reporter to the library, which calls ReportRuns as results come in
 * and so fills maps of times and counters keyed by benchmark name. After the last run the caller's
 * summary reads those maps through the ratio and goal methods. A benchmark that failed or was
 * filtered out has no entry, and its summary lines are left out.
 */
#pragma once
// The reporter every benchmark program uses: the usual table, then ratios of ours against a peer measured in
// the same run. With --benchmark_repetitions a benchmark's median stands for it; otherwise its one run does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Real also covers manually set times, such as those Interleaved reports; Cpu takes processor
    // time instead.
    enum class Clock { Real, Cpu };

    explicit RatioReporter(Clock clock = Clock::Real) : _clock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions also bring aggregates such as the mean and the standard deviation. Only
            // the median may pass, or a deviation would be stored as if it were a time.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) {
                continue;
            }
            // The registered name without suffixes such as /iterations:5 or /manual_time, so the
            // summary finds a benchmark by the name it was given.
            const std::string name = run.run_name.function_name;
            // A median replaces the single runs it summarises.
            if (!median && _medians.count(name) != 0) {
                continue;
            }
            if (median) {
                _medians.insert(name);
            }
            const double time = _clock == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            // Each run comes in its own unit: 2.5 in microseconds is kept as 2500, so benchmarks
            // with different units can be compared.
            _nanoseconds[name] = time * NanosecondsPer(run.time_unit);
            for (const auto& [counter, value] : run.counters) {
                _counters[name][counter] = value.value;
            }
        }
    }

    std::optional<double> Nanoseconds(const std::string& name) const {
        auto it = _nanoseconds.find(name);
        return it == _nanoseconds.end() ? std::nullopt : std::optional<double>(it->second);
    }

    std::optional<double> Counter(const std::string& name, const std::string& counter) const {
        auto it = _counters.find(name);
        if (it == _counters.end()) {
            return std::nullopt;
        }
        auto value = it->second.find(counter);
        return value == it->second.end() ? std::nullopt : std::optional<double>(value->second);
    }

    // "what: 12.3 us vs 10.0 us (peer): 1.23x", in the unit that suits the peer's time.
    void TimeRatio(const char* what, const std::string& ours, const std::string& peer,
                   const char* peerName) const {
        const auto a = Nanoseconds(ours);
        const auto b = Nanoseconds(peer);
        // A missing side or a peer of zero prints nothing, which also keeps the division defined.
        if (a && b && *b > 0) {
            // Both sides share the peer's unit: 1,200,000 ns against 800,000 ns prints as 1200.00
            // us vs 800.00 us, 1.50x.
            const auto [scale, unit] = DisplayUnit(*b);
            std::printf("%-40s %9.2f %s vs %9.2f %s (%s): %.2fx\n", what, *a / scale, unit, *b / scale, unit,
                        peerName, *a / *b);
        }
    }

    void CounterRatio(const char* what, const std::string& counter, const char* unit, const std::string& ours,
                      const std::string& peer, const char* peerName) const {
        const auto a = Counter(ours, counter);
        const auto b = Counter(peer, counter);
        if (a && b && *b > 0) {
            std::printf("%-40s %9.1f %s vs %9.1f %s (%s): %.2fx\n", what, *a, unit, *b, unit, peerName,
                        *a / *b);
        }
    }

    // The comparison is strict, so a value equal to the goal is not met; without a value nothing
    // is printed.
    static void Goal(const char* what, std::optional<double> value, double goal, const char* unit) {
        if (value) {
            std::printf("%s: %.1f %s (goal: under %.1f %s): %s\n", what, *value, unit, goal, unit,
                        *value < goal ? "met" : "NOT met");
        }
    }

private:
    static double NanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1;
    }

    static std::pair<double, const char*> DisplayUnit(double nanoseconds) {
        if (nanoseconds >= 1e6) {
            return {1e6, "ms"};
        }
        if (nanoseconds >= 1e3) {
            return {1e3, "us"};
        }
        return {1, "ns"};
    }

    Clock _clock;
    std::map<std::string, double> _nanoseconds;
    std::map<std::string, std::map<std::string, double>> _counters;
    std::set<std::string> _medians;
};

// The main of a benchmark program: runs the benchmarks, then prints the summary of ratios.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& summary,
                         RatioReporter::Clock clock = RatioReporter::Clock::Real) {
    // Removes the library's own flags from argv; any argument still left is unknown and ends the
    // program before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nSummary (ratio = ours / peer)\n");
    // Has to follow the run, since the reporter's maps are filled only while benchmarks report.
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
