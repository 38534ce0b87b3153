// verify: checks the working value and Recode against the reference model, exhaustively and at
// random.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <kelvarin/ext_real.h>
#include "option_values.h"
#include "pair_sweeps.h"
#include "patterns/patterns.h"
#include "recode_sweeps.h"
#include "reference_model.h"
#include "sweep.h"

using namespace kelvarin;

namespace {

using reference::Reads;
using verify::Mismatches;
using verify::SweepResult;

// 64 bits wide, as the count itself does not fit in 32.
constexpr std::uint64_t kPatterns32 = UINT64_C(1) << 32;
// Named by the format that is loaded. Parse puts them in the default list and KnownSweep accepts
// them. main takes "long" in its last branch, so a name added here without a branch of its own
// would run as that sweep.
const char* const kWorkingValueSweeps[] = {"single", "short", "double", "long"};

// Three pairs of stride and count, one for each family of sweeps. A stride thins out the 32-bit
// patterns that are counted through, and a count sets how many random patterns are drawn.
struct Options {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t stride = 1;
  std::uint64_t count = 1000000000;
  // The recode sweeps check each pattern twice, against a slower model: --short gives them
  // fewer patterns of their own.
  std::uint64_t recodeStride = 1;
  std::uint64_t recodeCount = 1000000000;
  // The sweeps of every pair of the registry's formats: fewer again in --short, there being
  // hundreds of pairs.
  std::uint64_t pairStride = 1;
  std::uint64_t pairCount = 1000000000;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  // Holds names of single sweeps only: Parse replaces the name of a group by its members, so main
  // need not know about groups.
  std::vector<std::string> sweeps;
};

// Compares the patterns as integers, so the sign of a zero and the payload of a NaN have to agree
// as well.
bool Same(const Reads& a, const Reads& b) {
  return a.binary64 == b.binary64 && a.binary32 == b.binary32 && a.hfpLong == b.hfpLong &&
         a.hfpShort == b.hfpShort;
}

// The two IEEE reads come back as floating-point values and are turned into their bits; the two
// HFP reads are stored as they come.
Reads ReadsOf(const CExtReal& value) {
  return Reads{std::bit_cast<std::uint64_t>(value.GetDouble()),
               std::bit_cast<std::uint32_t>(value.GetSingle()), value.GetHfp64(), value.GetHfp32()};
}

std::string Describe(const std::string& sweep, std::uint64_t input, const Reads& got,
                     const Reads& want) {
  // These two sweeps load 64-bit patterns, shown with 16 digits; the other two load 32-bit ones,
  // shown with 8.
  const bool wide = sweep == "double" || sweep == "long";
  // With all four reads wrong and a 64-bit input the line has 214 characters, so it fits.
  char text[256];
  int n = std::snprintf(text, sizeof text, "input 0x%0*" PRIX64 ":", wide ? 16 : 8, input);
  auto field = [&](const char* what, int digits, std::uint64_t g, std::uint64_t w) {
    // Skips a read that agrees, so the line names only what differs. snprintf returns the length
    // it wanted to write, so n could pass the size of the buffer; this test then stops further
    // writes, and the subtraction below cannot wrap.
    if (g == w || n < 0 || static_cast<std::size_t>(n) >= sizeof text) return;
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                       " %s got 0x%0*" PRIX64 " want 0x%0*" PRIX64 ";", what, digits, g, digits, w);
  };
  field("binary64", 16, got.binary64, want.binary64);
  field("binary32", 8, got.binary32, want.binary32);
  field("long", 16, got.hfpLong, want.hfpLong);
  field("short", 8, got.hfpShort, want.hfpShort);
  return text;
}

// A sweep of the working value: load each item's pattern, compare the four reads with the model.
template <class Load>
SweepResult RunWorkingValueSweep(const std::string& name, std::uint64_t total, unsigned threads,
                                 verify::Progress& progress, Load load) {
  // The lambda is called by several threads at once and they share one load, so load must only
  // read what it captures. What changes for each item, the engine, the input and the expected
  // reads, is passed in from here.
  return verify::RunSweep(name, total, threads, progress,
                          [&](std::uint64_t begin, std::uint64_t end, Mismatches& mismatches) {
                            CExtReal engine;  // reused: every load must replace the whole value
                            std::uint64_t bad = 0;
                            for (std::uint64_t item = begin; item < end; ++item) {
                              std::uint64_t input = 0;
                              Reads want{};
                              load(item, engine, input, want);
                              const Reads got = ReadsOf(engine);
                              if (Same(got, want)) continue;
                              // Each failure is counted here, while Mismatches is there to keep
                              // the lowest-numbered ones for the report. Describe is called only
                              // for a failure, so matching items build no string.
                              ++bad;
                              mismatches.Add(item, Describe(name, input, got, want));
                            }
                            return bad;
                          });
}

[[noreturn]] void Usage(const char* reason) {
  std::fprintf(stderr,
               "verify: %s\n"
               "usage: verify [--short] [--threads N] [--stride N] [--count N] [--seed S]\n"
               "              [--pair-stride N] [--pair-count N] [--sweeps NAME,...]\n"
               "  --short    every 257th 32-bit pattern and 16,000,000 random patterns a sweep of\n"
               "             the working value; every 4099th and 250,000 a sweep of Recode\n"
               "  --stride   check every Nth of the 2^32 patterns (default 1: all of them)\n"
               "  --count    random 64-bit-side patterns a sweep (default 1,000,000,000)\n"
               "  --pair-stride, --pair-count  the same for the sweeps of pairs alone, after\n"
               "             --stride and --count\n"
               "  --sweeps   of the working value, by the format loaded: single, short, double,\n"
               "             long; of Recode, by source and target: short-single, single-short,\n"
               "             double-single, double-long, double-short, single-double,\n"
               "             single-long, long-double, long-single, long-short, short-double,\n"
               "             short-long, or recode for the twelve; of every pair of formats, by\n"
               "             their names: FROM:TO (vax-f:binary32), pairs for all of them,\n"
               "             pattern-pairs for those of every pattern, random-pairs for those\n"
               "             of random patterns, random-pairs-I-of-K for every Kth of these\n"
               "             from the Ith (default: all sweeps)\n"
               "  The pairs: every pattern of a 1- or 2-byte format to every format and back,\n"
               "  every 2^32 pattern of a 4-byte format to the other 4-byte formats and\n"
               "  binary64, edges and random patterns of every other pair; --short checks\n"
               "  every 16411th of the 2^32 and 4,096 random patterns a pair\n",
               reason);
  // A status of its own for a bad command line, since main returns 1 for mismatches.
  std::exit(2);
}

// Because Usage ends the program, the dereference is reached only with a value present.
std::uint64_t Number(const char* text) {
  const std::optional<std::uint64_t> n = verify::NumberValue(text);
  if (!n) Usage("not a number");
  return *n;
}

// The pointer leads into what RecodeSweeps() returns, so that has to be a lasting table returned
// by reference and not a temporary. Null means that no sweep has this name.
const verify::RecodeSweep* FindRecodeSweep(const std::string& name) {
  for (const verify::RecodeSweep& s : verify::RecodeSweeps()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// Null for a name that is not a pair's, which main uses to move on to the next kind of sweep. The
// pointer relies on PairSweeps() in the same way as the one above relies on its table.
const verify::PairSweep* FindPairSweep(const std::string& name) {
  for (const verify::PairSweep& s : verify::PairSweeps()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// The sweeps that a group's name stands for: pairs, random-pairs (edges and random patterns),
// random-pairs-I-of-K (every Kth of those from the Ith, so that K runs share them evenly),
// pattern-pairs (every pattern or every stride-th) and recode (the twelve of Recode); nothing
// for another name.
std::optional<std::vector<std::string>> GroupSweeps(const std::string& name) {
  // Slice 0 of 1 is the unsliced case: any number modulo 1 is 0, so no random pair is left out.
  std::uint64_t slice = 0;
  std::uint64_t slices = 1;
  const std::string kSliced = "random-pairs-";
  // True only when the name starts with the prefix; plain "random-pairs" has no final dash and is
  // handled below.
  if (name.rfind(kSliced, 0) == 0) {
    const std::size_t of = name.find("-of-", kSliced.size());
    if (of == std::string::npos) return std::nullopt;
    const std::optional<std::uint64_t> i =
        verify::NumberValue(name.substr(kSliced.size(), of - kSliced.size()).c_str());
    const std::optional<std::uint64_t> k = verify::NumberValue(name.substr(of + 4).c_str());
    // Requiring 1 <= I <= K also keeps K from being 0, by which the loop below would otherwise
    // divide.
    if (!i || !k || *i < 1 || *i > *k) return std::nullopt;
    slice = *i - 1;
    slices = *k;
  } else if (name != "pairs" && name != "random-pairs" && name != "pattern-pairs" &&
             name != "recode") {
    return std::nullopt;
  }
  std::vector<std::string> names;
  if (name == "recode") {
    for (const verify::RecodeSweep& s : verify::RecodeSweeps()) names.push_back(s.name);
    return names;
  }
  // Counts random pairs only, so pattern pairs in between do not make the slices uneven.
  std::uint64_t random = 0;
  for (const verify::PairSweep& s : verify::PairSweeps()) {
    const bool isRandom = s.reach == verify::PairReach::kRandom;
    // Reads as a choice between two tests: "pattern-pairs" skips the random pairs, any other name
    // skips the pattern pairs unless it is "pairs", which skips nothing here.
    if (name == "pattern-pairs" ? isRandom : name != "pairs" && !isRandom) continue;
    // "random-pairs-2-of-3" has slice 1 of 3 and keeps the random pairs numbered 1, 4, 7 and so
    // on, counting from 0. K runs cover each pair exactly once as long as PairSweeps() lists them
    // in the same order in each run.
    if (isRandom && random++ % slices != slice) continue;
    names.push_back(s.name);
  }
  // With K above the number of random pairs, some slices come out empty. That is still a known
  // name, unlike the nullopt for a name that is no group's.
  return names;
}

// Passed to SweepList to accept or refuse each name. It takes the names of groups too, as Parse
// expands them only afterwards.
bool KnownSweep(const std::string& name) {
  return GroupSweeps(name).has_value() || FindPairSweep(name) != nullptr ||
         std::find(std::begin(kWorkingValueSweeps), std::end(kWorkingValueSweeps), name) !=
             std::end(kWorkingValueSweeps) ||
         FindRecodeSweep(name) != nullptr;
}

// Starts from the full list of sweeps and then applies the options from left to right, a later one
// overriding an earlier one.
Options Parse(int argc, char** argv) {
  Options o;
  for (const char* name : kWorkingValueSweeps) o.sweeps.push_back(name);
  for (const verify::RecodeSweep& s : verify::RecodeSweeps()) o.sweeps.push_back(s.name);
  for (const verify::PairSweep& s : verify::PairSweeps()) o.sweeps.push_back(s.name);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i past the option's value, so it must be called exactly once for an option that has
    // one.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage("an option lacks its value");
      return argv[++i];
    };
    if (arg == "--short") {
      o.stride = 257;
      o.count = 16000000;
      o.recodeStride = 4099;
      o.recodeCount = 250000;
      o.pairStride = 16411;
      o.pairCount = 4096;
    } else if (arg == "--threads") {
      o.threads = static_cast<unsigned>(std::max<std::uint64_t>(1, Number(value())));
    } else if (arg == "--stride") {
      // Sets the strides of all three families, so "--pair-stride 5 --stride 3" ends with 3 for
      // the pairs; --pair-stride has to come after it to take effect. A stride of 0 becomes 1, as
      // main divides by it.
      o.stride = o.recodeStride = o.pairStride = std::max<std::uint64_t>(1, Number(value()));
    } else if (arg == "--count") {
      // Likewise overwrites a --pair-count given earlier.
      o.count = o.recodeCount = o.pairCount = Number(value());
    } else if (arg == "--pair-stride") {
      o.pairStride = std::max<std::uint64_t>(1, Number(value()));
    } else if (arg == "--pair-count") {
      o.pairCount = Number(value());
    } else if (arg == "--seed") {
      o.seed = Number(value());
      o.seedGiven = true;
    } else if (arg == "--sweeps") {
      std::optional<std::vector<std::string>> names = verify::SweepList(value(), KnownSweep);
      if (!names) Usage("unknown sweep");
      // Drops the default list, or that of an earlier --sweeps, so the last one given decides
      // alone.
      o.sweeps.clear();
      for (std::string& name : *names) {
        // A group's sweeps go in where its name stood, so the order of the command line is kept.
        // Repeats are not removed: "pairs,random-pairs" runs the random pairs twice.
        if (const std::optional<std::vector<std::string>> group = GroupSweeps(name)) {
          o.sweeps.insert(o.sweeps.end(), group->begin(), group->end());
        } else {
          o.sweeps.push_back(std::move(name));
        }
      }
    } else {
      Usage("unknown option");
    }
  }
  // Only drawn without --seed, since a given seed of 0 is as good as any other. main prints it at
  // the start and the end so that a failure can be run again.
  if (!o.seedGiven) o.seed = verify::RandomSeed();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  verify::Progress progress(isatty(STDERR_FILENO) != 0);
  std::printf("verify: seed 0x%016" PRIX64 ", %u threads, stride %" PRIu64 ", %" PRIu64
              " random patterns a sweep; Recode: stride %" PRIu64 ", %" PRIu64
              " random; pairs: stride %" PRIu64 ", %" PRIu64 " random\n",
              o.seed, o.threads, o.stride, o.count, o.recodeStride, o.recodeCount, o.pairStride,
              o.pairCount);
  // Makes the seed visible before the sweeps begin, also where standard output is buffered, in
  // case the run is cut short.
  std::fflush(stdout);

  // Rounded up to include a last partial step; used by "single" and "short". A stride of 257 gives
  // 16,711,936 items, the last with the pattern 0xFFFFFFFF.
  const std::uint64_t strided = (kPatterns32 + o.stride - 1) / o.stride;
  std::vector<SweepResult> results;
  for (const std::string& name : o.sweeps) {
    // The two tables are searched first; the four sweeps of the working value are in the branches
    // after them.
    if (const verify::PairSweep* pair = FindPairSweep(name)) {
      results.push_back(
          verify::RunPairSweep(*pair, o.pairStride, o.pairCount, o.seed, o.threads, progress));
    } else if (const verify::RecodeSweep* sweep = FindRecodeSweep(name)) {
      results.push_back(verify::RunRecodeSweep(*sweep, o.recodeStride, o.recodeCount, o.seed,
                                               o.threads, progress));
    } else if (name == "single") {
      results.push_back(RunWorkingValueSweep(
          name, strided, o.threads, progress,
          [&](std::uint64_t item, CExtReal& engine, std::uint64_t& input, Reads& want) {
            // The product stays below 2^32 because of how strided is computed, so the cast loses
            // nothing.
            const auto p = static_cast<std::uint32_t>(item * o.stride);
            // The engine gets the value as a float, the model gets the bare pattern, so the
            // expected reads do not pass through the code under test.
            engine.SetSingle(std::bit_cast<float>(p));
            input = p;
            want = reference::ReadsOf(reference::FromBinary32(p));
          }));
    } else if (name == "short") {
      results.push_back(RunWorkingValueSweep(
          name, strided, o.threads, progress,
          [&](std::uint64_t item, CExtReal& engine, std::uint64_t& input, Reads& want) {
            const auto p = static_cast<std::uint32_t>(item * o.stride);
            engine.SetHfp32(p);
            input = p;
            want = reference::ReadsOf(reference::FromHfpShort(p));
          }));
    } else if (name == "double") {
      // Static, so the list is built once even if the sweep is named twice, and the lambda can use
      // it without a capture.
      static const std::vector<std::uint64_t> kEdges = patterns::EdgeBinary64();
      results.push_back(RunWorkingValueSweep(
          name, kEdges.size() + o.count, o.threads, progress,
          [&](std::uint64_t item, CExtReal& engine, std::uint64_t& input, Reads& want) {
            std::uint64_t p = 0;
            if (item < kEdges.size()) {
              p = kEdges[item];
            } else {
              // A generator for each item makes its pattern depend on the seed, the stream and the
              // item only, not on which thread or chunk it falls to. Item numbers go on from the
              // edges and do not start again at 0.
              ItemRandom rng(o.seed, 1, item);
              p = patterns::RandomBinary64(rng);
            }
            engine.SetDouble(std::bit_cast<double>(p));
            input = p;
            want = reference::ReadsOf(reference::FromBinary64(p));
          }));
    } else {
      // What is left is "long", as KnownSweep let through no other name. It works as "double"
      // does, on HFP patterns.
      static const std::vector<std::uint64_t> kEdges = patterns::EdgeHfpLong();
      results.push_back(RunWorkingValueSweep(
          name, kEdges.size() + o.count, o.threads, progress,
          [&](std::uint64_t item, CExtReal& engine, std::uint64_t& input, Reads& want) {
            std::uint64_t p = 0;
            if (item < kEdges.size()) {
              p = kEdges[item];
            } else {
              // Stream 2, where "double" uses 1, so that the same item of the two sweeps does not
              // draw the same random numbers.
              ItemRandom rng(o.seed, 2, item);
              p = patterns::RandomHfpLong(rng);
            }
            engine.SetHfp64(p);
            input = p;
            want = reference::ReadsOf(reference::FromHfpLong(p));
          }));
    }
  }

  std::printf("%-31s %14s %11s %9s\n", "sweep", "checked", "mismatched", "seconds");
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  double seconds = 0;
  for (const SweepResult& r : results) {
    std::printf("%-31s %14" PRIu64 " %11" PRIu64 " %9.1f\n", r.name.c_str(), r.checked,
                r.mismatched, r.seconds);
    checked += r.checked;
    mismatched += r.mismatched;
    // The sweeps run one after another, so their times can be added up.
    seconds += r.seconds;
  }
  std::printf("%-31s %14" PRIu64 " %11" PRIu64 " %9.1f\n", "total", checked, mismatched, seconds);
  for (const SweepResult& r : results) {
    // The lines were written when the mismatches were found, so no pattern has to be made again
    // here.
    if (r.first.empty()) continue;
    std::printf("first mismatches of %s:\n", r.name.c_str());
    for (const verify::Mismatch& m : r.first) std::printf("  %s\n", m.text.c_str());
  }
  std::printf("verify: seed 0x%016" PRIX64 ": %s\n", o.seed,
              mismatched ? "MISMATCHES" : "all match");
  // The status follows the total over all sweeps: one mismatch in any of them makes it 1.
  return mismatched ? 1 : 0;
}
