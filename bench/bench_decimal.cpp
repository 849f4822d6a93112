// Decimal arithmetic, comparison and parsing beside two peers measured in the same run: GCC's
// std::decimal::decimal128 (software decimal floating point) and unsigned __int128 (native integers, the
// speed of light for 128-bit money). Every operation is called through a noinline wrapper over arrays of
// varied operands, so nothing folds. A summary prints ns per operation and the ratios ours / peer.
// The ratio against decimal128 that a goal is judged by comes from a paired run: blocks of ours and of
// the peer alternate within one benchmark and the median of the block ratios stands, so a shared,
// loaded machine moves both sides alike.

#include "engine/base/Decimal.h"

#include <benchmark/benchmark.h>

#include <decimal/decimal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Engine::Decimal;
using std::decimal::decimal128;
// __extension__ keeps pedantic builds from warning about a type outside ISO C++.
__extension__ typedef unsigned __int128 U128;

// The loops index with & (Count - 1) and make no other bounds check, so every operand vector must
// hold exactly this many elements.
constexpr size_t Count = 1024;  // a power of two: the index wraps with a mask

// The value is coefficient / 10^scale with the sign apart: {12345, 2, true} stands for -123.45.
// All three number types are built from it, so they work on the same operands.
struct Operand {
    unsigned long long coefficient;
    int scale;
    bool negative;
};

// Money-like values: 1 to 18 digits, 0 to 4 decimals, some negative.
std::vector<Operand> MakeOperands(uint64_t seed, int minDigits, int maxDigits, int maxScale,
                                  bool allowNegative) {
    // A fixed seed gives the same operands on every run of the program, so results can be compared
    // between runs.
    std::mt19937_64 rng(seed);
    std::vector<Operand> out;
    for (size_t i = 0; i < Count; ++i) {
        const int digits = std::uniform_int_distribution<int>(minDigits, maxDigits)(rng);
        // The first digit is 1 to 9, so the number has exactly the drawn count of digits and is
        // never zero; the divisors rely on that. With at most 18 digits it stays below 10^18 and
        // fits a signed 64-bit integer too.
        unsigned long long c = std::uniform_int_distribution<unsigned long long>(1, 9)(rng);
        for (int d = 1; d < digits; ++d) {
            c = c * 10 + std::uniform_int_distribution<unsigned long long>(0, 9)(rng);
        }
        const int scale = std::uniform_int_distribution<int>(0, maxScale)(rng);
        const bool negative = allowNegative && (rng() % 4 == 0);
        out.push_back({c, scale, negative});
    }
    return out;
}

// Splits the coefficient into 32-bit words, low word first: 5,000,000,000 becomes 705,032,704 and
// 1. The third word is 0 because the coefficient has only 64 bits.
Decimal ToDecimal(const Operand& o) {
    return Decimal::FromParts(static_cast<uint32_t>(o.coefficient),
                              static_cast<uint32_t>(o.coefficient >> 32), 0, o.negative, o.scale);
}
// The exponent is the negated scale, so 12345 with scale 2 becomes 12345E-2. The signed cast holds
// because coefficients stay below 10^18.
decimal128 ToDecimal128(const Operand& o) {
    const decimal128 v = std::decimal::make_decimal128(static_cast<long long>(o.coefficient), -o.scale);
    return o.negative ? -v : v;
}
// Drops scale and sign, so the native side works on bare coefficients. Its results differ from the
// decimal ones; it serves as a measure of speed, not as a check of values.
U128 ToU128(const Operand& o) {
    return o.coefficient;
}

// Keeps the order, so index i means the same operand in every converted vector. T cannot be
// deduced from the arguments and has to be named by the caller.
template <class T, class F>
std::vector<T> Convert(const std::vector<Operand>& in, F f) {
    std::vector<T> out;
    out.reserve(in.size());
    for (const Operand& o : in) {
        out.push_back(f(o));
    }
    return out;
}

// Members are initialised in the order they are declared, so the operand vectors must stay above
// the vectors converted from them.
struct Data {
    std::vector<Operand> a = MakeOperands(1, 1, 18, 4, true);
    std::vector<Operand> b = MakeOperands(2, 1, 18, 4, true);
    // Multipliers and divisors as the game uses them: counts, rates and percentages.
    std::vector<Operand> factors = MakeOperands(4, 1, 9, 4, true);
    // One to six digits, no sign and never zero, so no division in the benchmarks has a zero
    // divisor.
    std::vector<Operand> divisors = MakeOperands(3, 1, 6, 2, false);
    std::vector<Decimal> da = Convert<Decimal>(a, ToDecimal);
    std::vector<Decimal> db = Convert<Decimal>(b, ToDecimal);
    std::vector<Decimal> df = Convert<Decimal>(factors, ToDecimal);
    std::vector<Decimal> dd = Convert<Decimal>(divisors, ToDecimal);
    std::vector<decimal128> ga = Convert<decimal128>(a, ToDecimal128);
    std::vector<decimal128> gb = Convert<decimal128>(b, ToDecimal128);
    std::vector<decimal128> gf = Convert<decimal128>(factors, ToDecimal128);
    std::vector<decimal128> gd = Convert<decimal128>(divisors, ToDecimal128);
    std::vector<U128> ua = Convert<U128>(a, ToU128);
    std::vector<U128> ub = Convert<U128>(b, ToU128);
    std::vector<U128> uf = Convert<U128>(factors, ToU128);
    std::vector<U128> ud = Convert<U128>(divisors, ToU128);
    std::vector<std::string> texts;

    // The body runs after all member initialisers, so a is complete here and texts[i] is the text
    // of a[i].
    Data() {
        // Plain invariant texts every parser below understands: optional "-", digits, optional "." part.
        for (const Operand& o : a) {
            texts.push_back(ToDecimal(o).ToString());
        }
    }
};

// Built on the first call and shared from then on. The benchmarks call it before their timed loop
// starts, so building the data is not measured.
const Data& Operands() {
    static const Data data;
    return data;
}

// The peers' parsers: sign, digits and a decimal point, into a coefficient and a scale.
struct ParsedText {
    U128 coefficient = 0;
    int scale = 0;
    bool negative = false;
    bool ok = false;
};

// Turns "-12.50" into coefficient 1250, scale 2, negative. The first character that does not fit,
// a second point included, ends the parse with ok still false and the fields as they stood. The
// coefficient is not range-checked, so texts must stay within 128 bits, as those made from
// 18-digit operands do.
inline ParsedText ParseSimple(const std::string& text) {
    ParsedText p;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        p.negative = true;
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            p.coefficient = p.coefficient * 10 + static_cast<unsigned>(c - '0');
            digits = true;
            // Only digits after the point raise the scale.
            p.scale += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return p;
        }
    }
    // Needs at least one digit, so an empty text, "-" and "." all end with ok false.
    p.ok = digits;
    return p;
}

// Ours and the peers go through the same kind of call, so its cost is part of every figure and
// draws the ratios slightly towards 1.
#define NOINLINE __attribute__((noinline))

NOINLINE Decimal AddOurs(Decimal a, Decimal b) {
    return a + b;
}
NOINLINE decimal128 AddDecimal128(decimal128 a, decimal128 b) {
    return a + b;
}
NOINLINE U128 AddInt128(U128 a, U128 b) {
    return a + b;
}

NOINLINE Decimal MultiplyOurs(Decimal a, Decimal b) {
    return a * b;
}
NOINLINE decimal128 MultiplyDecimal128(decimal128 a, decimal128 b) {
    return a * b;
}
// Cannot wrap on these operands: a coefficient below 10^18 times a factor below 10^9 stays below
// 10^27, and 128 bits reach about 3.4 * 10^38.
NOINLINE U128 MultiplyInt128(U128 a, U128 b) {
    return a * b;
}

NOINLINE Decimal DivideOurs(Decimal a, Decimal b) {
    return a / b;
}
NOINLINE decimal128 DivideDecimal128(decimal128 a, decimal128 b) {
    return a / b;
}
// Truncates, so 7 / 2 gives 3, while decimal128 works out a quotient of up to 34 digits.
NOINLINE U128 DivideInt128(U128 a, U128 b) {
    return a / b;
}

NOINLINE bool CompareOurs(Decimal a, Decimal b) {
    return a < b;
}
NOINLINE bool CompareDecimal128(decimal128 a, decimal128 b) {
    return a < b;
}
// Compares coefficients without aligning scales: 1.50 against 2 is compared as 150 against 2.
NOINLINE bool CompareInt128(U128 a, U128 b) {
    return a < b;
}

NOINLINE Decimal ParseOurs(const std::string& text) {
    return Decimal::Parse(text);
}
// Building the decimal128 from the parsed parts belongs to the measured work. The narrowing cast
// keeps the whole coefficient, as the texts come from operands of at most 18 digits.
NOINLINE decimal128 ParseDecimal128(const std::string& text) {
    const ParsedText p = ParseSimple(text);
    const decimal128 v =
        std::decimal::make_decimal128(static_cast<unsigned long long>(p.coefficient), -p.scale);
    return p.negative ? -v : v;
}
NOINLINE U128 ParseInt128(const std::string& text) {
    return ParseSimple(text).coefficient;
}

// Each iteration is one operation, so the time per iteration is the time per operation, with the
// operand loads and the index step included. DoNotOptimize keeps the unused result from being
// removed.
template <class T, class R>
void RunBinary(benchmark::State& state, const std::vector<T>& x, const std::vector<T>& y, R (*op)(T, T)) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(x[i], y[i]));
        // After 1023 the index becomes 1024 & 1023 = 0 and the operands start over, without a
        // branch or a division in the timed loop.
        i = (i + 1) & (Count - 1);
    }
}

template <class R>
void RunParse(benchmark::State& state, R (*parse)(const std::string&)) {
    const auto& texts = Operands().texts;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse(texts[i]));
        i = (i + 1) & (Count - 1);
    }
}

// Blocks of Block operations, ours then the peer's and the other way round in turn; counters "ours" and
// "peer" (ns per operation, medians) and "ratio" (median of ours / peer over the pairs of blocks).
template <class T, class U, class R, class S>
void RunPaired(benchmark::State& state, const std::vector<T>& x, const std::vector<T>& y, R (*ours)(T, T),
               const std::vector<U>& px, const std::vector<U>& py, S (*peer)(U, U)) {
    // Spreads the cost of two clock reads over 128 operations. It divides Count evenly, so eight
    // iterations go once through all operands.
    constexpr size_t Block = 128;
    using Clock = std::chrono::steady_clock;
    // Local to the call: when the library calls the benchmark again with more iterations, the
    // samples start afresh.
    std::vector<double> oursNs;
    std::vector<double> peerNs;
    std::vector<double> ratios;
    size_t i = 0;
    bool oursFirst = true;
    // ns per operation of one block of `op` over the operands from index i.
    const auto timeBlock = [&i](auto op, const auto& left, const auto& right) {
        // i is captured by reference, so each call sees the start of the current block.
        const auto start = Clock::now();
        for (size_t k = 0; k < Block; ++k) {
            benchmark::DoNotOptimize(op(left[(i + k) & (Count - 1)], right[(i + k) & (Count - 1)]));
        }
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / Block;
    };
    // One iteration times a block of each side, 256 operations in all, so the benchmark's own time
    // is not a time per operation; the counters carry those figures.
    for (auto _ : state) {
        double a;
        double b;
        // Taking turns at going first keeps an effect of the order, such as warmed caches, from
        // always favouring the same side.
        if (oursFirst) {
            a = timeBlock(ours, x, y);
            b = timeBlock(peer, px, py);
        } else {
            b = timeBlock(peer, px, py);
            a = timeBlock(ours, x, y);
        }
        oursFirst = !oursFirst;
        // Moves on only after both blocks, so the two sides of a pair work on the same operands.
        i = (i + Block) & (Count - 1);
        oursNs.push_back(a);
        peerNs.push_back(b);
        // The two blocks run back to back, so a slow moment tends to cancel out: 20 ns against 50
        // ns gives 0.4, and so does 40 against 100 at half the speed.
        ratios.push_back(a / b);
    }
    // With an even count this takes the upper of the two middle values: 1, 2, 3, 4 gives 3. It
    // reorders the vector, which does no harm because the ratios were already formed pair by pair.
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // The median would read past the end of an empty vector. Without the counters the summary
    // falls back to the separate runs.
    if (!ratios.empty()) {
        state.counters["ours"] = median(oursNs);
        state.counters["peer"] = median(peerNs);
        // Not the same as dividing the two medians: 10/20, 20/100 and 90/30 have the median ratio
        // 0.5, while the medians 20 and 30 give 0.67. SummaryReporter looks this counter up by its
        // name.
        state.counters["ratio"] = median(ratios);
    }
}

void BM_AddOurs(benchmark::State& s) {
    RunBinary(s, Operands().da, Operands().db, AddOurs);
}
void BM_AddDecimal128(benchmark::State& s) {
    RunBinary(s, Operands().ga, Operands().gb, AddDecimal128);
}
void BM_AddInt128(benchmark::State& s) {
    RunBinary(s, Operands().ua, Operands().ub, AddInt128);
}
// Multiplies by the shorter factors, not by b, which keeps products within 27 digits and so exact
// in decimal128's 34.
void BM_MultiplyOurs(benchmark::State& s) {
    RunBinary(s, Operands().da, Operands().df, MultiplyOurs);
}
void BM_MultiplyDecimal128(benchmark::State& s) {
    RunBinary(s, Operands().ga, Operands().gf, MultiplyDecimal128);
}
void BM_MultiplyInt128(benchmark::State& s) {
    RunBinary(s, Operands().ua, Operands().uf, MultiplyInt128);
}
void BM_DivideOurs(benchmark::State& s) {
    RunBinary(s, Operands().da, Operands().dd, DivideOurs);
}
void BM_DivideDecimal128(benchmark::State& s) {
    RunBinary(s, Operands().ga, Operands().gd, DivideDecimal128);
}
void BM_DivideInt128(benchmark::State& s) {
    RunBinary(s, Operands().ua, Operands().ud, DivideInt128);
}
// Uses the operands of the addition, whose mixed signs and scales give the comparison varied
// cases.
void BM_CompareOurs(benchmark::State& s) {
    RunBinary(s, Operands().da, Operands().db, CompareOurs);
}
void BM_CompareDecimal128(benchmark::State& s) {
    RunBinary(s, Operands().ga, Operands().gb, CompareDecimal128);
}
void BM_CompareInt128(benchmark::State& s) {
    RunBinary(s, Operands().ua, Operands().ub, CompareInt128);
}
void BM_ParseOurs(benchmark::State& s) {
    RunParse(s, ParseOurs);
}
void BM_ParseDecimal128(benchmark::State& s) {
    RunParse(s, ParseDecimal128);
}
void BM_ParseInt128(benchmark::State& s) {
    RunParse(s, ParseInt128);
}

// The paired runs take decimal128 as their peer, the one the relative goals are set against.
void BM_AddPaired(benchmark::State& s) {
    RunPaired(s, Operands().da, Operands().db, AddOurs, Operands().ga, Operands().gb, AddDecimal128);
}
void BM_MultiplyPaired(benchmark::State& s) {
    RunPaired(s, Operands().da, Operands().df, MultiplyOurs, Operands().ga, Operands().gf,
              MultiplyDecimal128);
}
void BM_DividePaired(benchmark::State& s) {
    RunPaired(s, Operands().da, Operands().dd, DivideOurs, Operands().ga, Operands().gd, DivideDecimal128);
}

// Keeps the per-operation time of every run, and the paired runs' counters, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates are skipped; the single runs are enough to find the fastest one.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The multiplier is the number of units in a second, so 2.5 us becomes 2.5 * 1e9 /
                // 1e6 = 2500 ns. This is CPU time, while the paired blocks are timed with the
                // steady clock.
                const double perOp =
                    run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                const std::string name = run.benchmark_name();
                auto found = nanoseconds.find(name);
                // With repetitions the fastest run stands, since other load on the machine mostly
                // adds time.
                nanoseconds[name] = found == nanoseconds.end() ? perOp : std::min(found->second, perOp);
                if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end()) {
                    // Here the last repetition stands, not the smallest ratio.
                    pairedRatio[name] = ratio->second.value;
                }
            }
        }
    }
    // Keyed by the full names that main registers, such as "add/ours"; the summary builds the same
    // strings to look them up.
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> pairedRatio;
};

}  // namespace

int main(int argc, char** argv) {
    // One row describes an operation for both the registration and the summary, so the names used
    // in the two places agree.
    struct Operation {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*decimal128)(benchmark::State&);
        void (*int128)(benchmark::State&);
        void (*paired)(benchmark::State&);  // nullptr: no paired run
        double goalNs;                      // 0: no goal
        double goalVsDecimal128;            // ours must be at least this many times faster; 0: no goal
    };
    const Operation operations[] = {
        {"add", BM_AddOurs, BM_AddDecimal128, BM_AddInt128, BM_AddPaired, 10, 2},
        {"multiply", BM_MultiplyOurs, BM_MultiplyDecimal128, BM_MultiplyInt128, BM_MultiplyPaired, 10, 2},
        {"divide", BM_DivideOurs, BM_DivideDecimal128, BM_DivideInt128, BM_DividePaired, 40, 3},
        {"compare", BM_CompareOurs, BM_CompareDecimal128, BM_CompareInt128, nullptr, 0, 0},
        {"parse", BM_ParseOurs, BM_ParseDecimal128, BM_ParseInt128, nullptr, 0, 0},
    };
    // Registration has to come before RunSpecifiedBenchmarks, which runs only what is registered
    // by then.
    for (const Operation& op : operations) {
        benchmark::RegisterBenchmark((std::string(op.name) + "/ours").c_str(), op.ours);
        benchmark::RegisterBenchmark((std::string(op.name) + "/decimal128").c_str(), op.decimal128);
        benchmark::RegisterBenchmark((std::string(op.name) + "/int128").c_str(), op.int128);
        if (op.paired != nullptr) {
            benchmark::RegisterBenchmark((std::string(op.name) + "/paired").c_str(), op.paired);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf(
        "\nSummary: ns per operation; ratio = ours / peer (below 1 means ours is faster); paired =\n"
        "the median ratio of alternating blocks of ours and decimal128, which the goals are judged by\n");
    std::printf("%-9s %10s %12s %10s %17s %14s %8s  %s\n", "operation", "ours", "decimal128", "__int128",
                "ours/decimal128", "ours/__int128", "paired", "goal");
    for (const Operation& op : operations) {
        // Gives -1, which no measured time can be, when the benchmark was filtered out or failed.
        const auto get = [&](const char* peer) {
            const auto found = reporter.nanoseconds.find(std::string(op.name) + "/" + peer);
            return found == reporter.nanoseconds.end() ? -1.0 : found->second;
        };
        const double ours = get("ours");
        const double dec = get("decimal128");
        const double native = get("int128");
        // A row needs all three figures, so running with a filter leaves out the operations it
        // only partly covers.
        if (ours < 0 || dec < 0 || native < 0) {
            continue;
        }
        const auto paired = reporter.pairedRatio.find(std::string(op.name) + "/paired");
        // Without a paired run, as for compare and parse, the ratio of the two separate runs takes
        // its place, in the "paired" column too.
        const double ratio = paired == reporter.pairedRatio.end() ? ours / dec : paired->second;
        std::string goal = "-";
        if (op.goalNs > 0) {
            // Both halves must hold. The ratio is ours / peer, so its inverse is the speed-up: 0.4
            // means 2.5 times faster and meets a goal of 2, while 0.6 means about 1.67 and does
            // not.
            const bool met = ours <= op.goalNs && 1 / ratio >= op.goalVsDecimal128;
            // The casts to int print the goals as 10 and 2 instead of 10.000000 and 2.000000, so
            // goals are expected to be whole numbers.
            goal = std::string(met ? "met" : "NOT MET") +
                   " (<= " + std::to_string(static_cast<int>(op.goalNs)) +
                   " ns, >= " + std::to_string(static_cast<int>(op.goalVsDecimal128)) +
                   "x faster than decimal128)";
        }
        std::printf("%-9s %10.2f %12.2f %10.2f %17.3f %14.2f %8.3f  %s\n", op.name, ours, dec, native,
                    ours / dec, ours / native, ratio, goal.c_str());
    }
    return 0;
}
