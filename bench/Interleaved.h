#pragma once
// Contenders measured in rounds: each round runs every contender once, in turn, so the drift of a loaded
// machine (other builds starting, the CPU clocking down) falls on all of them alike instead of on whichever
// ran last. The rounds run when the first benchmark asks for samples; each benchmark then reports its own
// contender's samples, one per iteration, so Google Benchmark's table and the ratio summary stay as they are.
// One round before the measured ones is thrown away: first runs fill caches (files, shaders, a new store).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

// One measurement: named values, "seconds" among them for the iteration's time.
using Sample = std::map<std::string, double>;

class Interleaved {
public:
    // nullopt: the contender could not be measured (its benchmark reports the error).
    using Measure = std::function<std::optional<Sample>()>;

    explicit Interleaved(int rounds) : _rounds(rounds) {}

    // Also registers the benchmark `name` that reports the contender (call before running the benchmarks;
    // this object must outlive them).
    void Add(const std::string& name, Measure measure, benchmark::TimeUnit unit = benchmark::kMillisecond) {
        _contenders.push_back({name, std::move(measure)});
        benchmark::RegisterBenchmark(name.c_str(),
                                     [this, name](benchmark::State& state) { Report(state, name); })
            ->UseManualTime()
            ->Iterations(_rounds)
            ->Unit(unit);
    }

private:
    // `name`'s samples, one iteration each, and the median of every value as a counter ("median_ms" for the
    // time).
    void Report(benchmark::State& state, const std::string& name) {
        RunOnce();
        const auto it = _samples.find(name);
        if (it == _samples.end() || it->second.size() != static_cast<size_t>(_rounds)) {
            state.SkipWithError(("no samples of " + name).c_str());
            return;
        }
        size_t i = 0;
        for (auto _ : state) {
            state.SetIterationTime(it->second[i++ % it->second.size()].at("seconds"));
        }
        for (const auto& [key, value] : it->second.front()) {
            if (key != "seconds") {
                state.counters[key] = Median(it->second, key);
            }
        }
        state.counters["median_ms"] = Median(it->second, "seconds") * 1000.0;
    }

public:
    static double Median(const std::vector<Sample>& samples, const std::string& key) {
        std::vector<double> values;
        for (const Sample& s : samples) {
            values.push_back(s.at(key));
        }
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

    void RunOnce() {
        if (_ran) {
            return;
        }
        _ran = true;
        for (int round = -1; round < _rounds; ++round) {
            for (auto& [name, measure] : _contenders) {
                auto sample = measure();
                if (round >= 0 && sample && sample->count("seconds") != 0) {
                    _samples[name].push_back(std::move(*sample));
                }
            }
        }
    }

    int _rounds;
    bool _ran = false;
    std::vector<std::pair<std::string, Measure>> _contenders;
    std::map<std::string, std::vector<Sample>> _samples;
};

}  // namespace BenchSupport
