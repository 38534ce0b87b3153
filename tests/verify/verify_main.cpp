// verify: checks the working value against the reference model, exhaustively and at random.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ext_real.h"
#include "reference_model.h"

namespace {

using reference::Reads;

constexpr std::uint64_t kPatterns32 = UINT64_C(1) << 32;
constexpr std::uint64_t kChunk = 1 << 16;
constexpr std::size_t kMismatchesShown = 10;

struct Options {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t stride = 1;
  std::uint64_t count = 1000000000;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::vector<std::string> sweeps{"single", "short", "double", "long"};
};

struct Mismatch {
  std::uint64_t item;
  std::uint64_t input;
  Reads got;
  Reads want;
};

struct SweepResult {
  std::string name;
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  double seconds = 0;
  std::vector<Mismatch> first;  // the lowest-numbered items that failed
};

bool Same(const Reads& a, const Reads& b) {
  return a.binary64 == b.binary64 && a.binary32 == b.binary32 && a.hfpLong == b.hfpLong &&
         a.hfpShort == b.hfpShort;
}

Reads ReadsOf(const CExtReal& value) {
  return Reads{std::bit_cast<std::uint64_t>(value.GetDouble()),
               std::bit_cast<std::uint32_t>(value.GetSingle()), value.GetHfp64(), value.GetHfp32()};
}

// Counter-based randomness: item i of a sweep draws the same numbers whatever thread runs it.
class ItemRandom {
 public:
  ItemRandom(std::uint64_t seed, std::uint64_t stream, std::uint64_t item)
      : m_state(Mix(seed ^ Mix(stream + 1)) + item * UINT64_C(0x9E3779B97F4A7C15)) {}
  std::uint64_t Next() { return Mix(m_state += UINT64_C(0x9E3779B97F4A7C15)); }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }

 private:
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
  }
  std::uint64_t m_state;
};

std::uint64_t Mask(int bits) {
  return bits >= 64 ? ~UINT64_C(0) : (UINT64_C(1) << bits) - 1;
}

// A fraction of `bits` bits with a shape that random words seldom have.
std::uint64_t FractionShape(ItemRandom& rng, int bits) {
  const std::uint64_t all = Mask(bits);
  switch (rng.Below(10)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return all;
    case 3:
      return UINT64_C(1) << rng.Below(static_cast<std::uint64_t>(bits));
    case 4:
      return rng.Next() & rng.Next() & rng.Next() & all;  // sparse
    case 5:
      return (rng.Next() | rng.Next() | rng.Next()) & all;  // dense
    case 6:
      return rng.Next() & Mask(rng.Between(1, bits));  // leading zeros
    case 7:
      return rng.Next() & all & ~Mask(rng.Between(0, bits - 1));  // trailing zeros
    default:
      return rng.Next() & all;
  }
}

// Binary64 patterns near the points where a read rounds, clamps or changes form.
std::uint64_t RandomBinary64(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & (UINT64_C(1) << 63);
  int exponent = 0;
  std::uint64_t fraction = FractionShape(rng, 52);
  switch (rng.Below(16)) {
    case 0:
    case 1:
    case 2:
    case 3:
      return rng.Next();
    case 4:
      exponent = 0;  // zeros and subnormals
      break;
    case 5:
      exponent = 0x7FF;  // infinities and NaN payloads, signalling ones included
      break;
    case 6:  // binary32 underflow and overflow
      exponent = 1023 + (rng.Below(2) ? rng.Between(-152, -124) : rng.Between(125, 129));
      break;
    case 7:  // the long format's range: 2^252 and 2^-260, characteristic 0 below 2^-256
      exponent = 1023 + (rng.Below(2) ? rng.Between(249, 254) : rng.Between(-263, -254));
      break;
    case 8: {  // binary32 rounding: the 29 dropped bits at, just below and just above a tie
      exponent = 1023 + rng.Between(-160, 130);
      static constexpr std::uint64_t kLow[] = {0,          1,          0x0FFFFFFF,
                                               0x10000000, 0x10000001, 0x1FFFFFFF};
      fraction = (fraction & ~Mask(29)) | kLow[rng.Below(std::size(kLow))];
      break;
    }
    default:
      exponent = rng.Between(0, 0x7FF);
      break;
  }
  return sign | (static_cast<std::uint64_t>(exponent) << 52) | fraction;
}

// Long patterns of every characteristic, unnormalized ones and fraction 0 weighted in.
std::uint64_t RandomHfpLong(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & (UINT64_C(1) << 63);
  int characteristic = rng.Between(0, 127);
  std::uint64_t fraction = FractionShape(rng, 56);
  switch (rng.Below(12)) {
    case 0:
    case 1:
    case 2:
      return rng.Next();
    case 3:  // unnormalized: leading zero digits
      fraction = (rng.Next() & Mask(56)) >> (4 * rng.Between(1, 13) + rng.Between(0, 3));
      break;
    case 4:  // the ends of the range, where unnormalized values fall below 2^-260
      characteristic = rng.Below(2) ? rng.Between(0, 4) : rng.Between(123, 127);
      break;
    case 5:
      fraction = 0;
      break;
    case 6: {  // first digits at the binary exponent's boundaries
      static constexpr std::uint64_t kFirst[] = {1, 2, 4, 7, 8, 0xF};
      fraction = (kFirst[rng.Below(std::size(kFirst))] << 52) | (fraction & Mask(52));
      break;
    }
    default:
      break;
  }
  return sign | (static_cast<std::uint64_t>(characteristic) << 56) | fraction;
}

// Every exponent field with fractions that matter, both signs: checked on every run.
std::vector<std::uint64_t> EdgeBinary64() {
  std::vector<std::uint64_t> fractions{
      0, 1, 2, Mask(52), Mask(51), UINT64_C(1) << 51, (UINT64_C(1) << 51) | 1};
  for (const std::uint64_t low :
       {UINT64_C(0x0FFFFFFF), UINT64_C(0x10000000), UINT64_C(0x10000001), UINT64_C(0x1FFFFFFF),
        UINT64_C(0x20000000), UINT64_C(0x30000000)}) {
    fractions.push_back(low);
    fractions.push_back((Mask(52) & ~Mask(30)) | low);
    fractions.push_back((UINT64_C(1) << 29) | low);
  }
  std::vector<std::uint64_t> edges;
  for (std::uint64_t sign = 0; sign < 2; ++sign) {
    for (std::uint64_t exponent = 0; exponent <= 0x7FF; ++exponent) {
      for (const std::uint64_t fraction : fractions) {
        edges.push_back((sign << 63) | (exponent << 52) | fraction);
      }
    }
  }
  return edges;
}

std::vector<std::uint64_t> EdgeHfpLong() {
  std::vector<std::uint64_t> fractions{0, Mask(56)};
  for (int bit = 0; bit < 56; ++bit) {
    fractions.push_back(UINT64_C(1) << bit);
    fractions.push_back(Mask(bit + 1));
  }
  std::vector<std::uint64_t> edges;
  for (std::uint64_t sign = 0; sign < 2; ++sign) {
    for (std::uint64_t characteristic = 0; characteristic <= 127; ++characteristic) {
      for (const std::uint64_t fraction : fractions) {
        edges.push_back((sign << 63) | (characteristic << 56) | fraction);
      }
    }
  }
  return edges;
}

class Progress {
 public:
  explicit Progress(bool terminal) : m_terminal(terminal) {}
  void Show(const std::string& name, std::uint64_t done, std::uint64_t total, double seconds) {
    const double percent =
        total ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    std::fprintf(stderr, "%s%-7s %12" PRIu64 " / %-12" PRIu64 " %5.1f%%  %7.1f s%s",
                 m_terminal ? "\r" : "", name.c_str(), done, total, percent, seconds,
                 m_terminal ? "" : "\n");
    std::fflush(stderr);
  }
  void End() {
    if (m_terminal) std::fputc('\n', stderr);
  }
  bool Terminal() const { return m_terminal; }

 private:
  bool m_terminal;
};

// Runs check(item, engine) -> {input, got, want} for items 0 to total - 1 on all threads.
template <class Check>
SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     Progress& progress, Check check) {
  SweepResult result;
  result.name = name;
  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> mismatched{0};
  std::mutex firstLock;
  const auto start = std::chrono::steady_clock::now();

  auto worker = [&] {
    CExtReal engine;  // reused: every load must replace the whole value
    for (;;) {
      const std::uint64_t begin = nextChunk.fetch_add(1) * kChunk;
      if (begin >= total) return;
      const std::uint64_t end = std::min(total, begin + kChunk);
      std::uint64_t bad = 0;
      for (std::uint64_t item = begin; item < end; ++item) {
        Mismatch m{item, 0, {}, {}};
        check(item, engine, m);
        if (Same(m.got, m.want)) continue;
        ++bad;
        std::lock_guard<std::mutex> hold(firstLock);
        auto& first = result.first;
        first.insert(
            std::upper_bound(first.begin(), first.end(), m,
                             [](const Mismatch& a, const Mismatch& b) { return a.item < b.item; }),
            m);
        if (first.size() > kMismatchesShown) first.pop_back();
      }
      mismatched += bad;
      done += end - begin;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);

  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto pause = std::chrono::milliseconds(progress.Terminal() ? 500 : 10000);
  auto lastShown = std::chrono::steady_clock::now();
  while (done.load() < total) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (std::chrono::steady_clock::now() - lastShown >= pause) {
      progress.Show(name, done.load(), total, seconds());
      lastShown = std::chrono::steady_clock::now();
    }
  }
  for (auto& t : pool) t.join();
  result.seconds = seconds();
  progress.Show(name, done.load(), total, result.seconds);
  progress.End();
  result.checked = done.load();
  result.mismatched = mismatched.load();
  return result;
}

void PrintMismatch(const SweepResult& r, const Mismatch& m) {
  const bool wide = r.name == "double" || r.name == "long";
  std::printf("  %s input 0x%0*" PRIX64 ":", r.name.c_str(), wide ? 16 : 8, m.input);
  auto field = [](const char* what, int digits, std::uint64_t got, std::uint64_t want) {
    if (got == want) return;
    std::printf(" %s got 0x%0*" PRIX64 " want 0x%0*" PRIX64 ";", what, digits, got, digits, want);
  };
  field("binary64", 16, m.got.binary64, m.want.binary64);
  field("binary32", 8, m.got.binary32, m.want.binary32);
  field("long", 16, m.got.hfpLong, m.want.hfpLong);
  field("short", 8, m.got.hfpShort, m.want.hfpShort);
  std::printf("\n");
}

[[noreturn]] void Usage(const char* reason) {
  std::fprintf(stderr,
               "verify: %s\n"
               "usage: verify [--short] [--threads N] [--stride N] [--count N] [--seed S]\n"
               "              [--sweeps single,short,double,long]\n"
               "  --short    every 257th 32-bit pattern and 16,000,000 random patterns a sweep\n"
               "  --stride   check every Nth of the 2^32 patterns (default 1: all of them)\n"
               "  --count    random binary64 and long patterns (default 1,000,000,000 each)\n",
               reason);
  std::exit(2);
}

std::uint64_t Number(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long n = std::strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0') Usage("not a number");
  return n;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage("an option lacks its value");
      return argv[++i];
    };
    if (arg == "--short") {
      o.stride = 257;
      o.count = 16000000;
    } else if (arg == "--threads") {
      o.threads = static_cast<unsigned>(std::max<std::uint64_t>(1, Number(value())));
    } else if (arg == "--stride") {
      o.stride = std::max<std::uint64_t>(1, Number(value()));
    } else if (arg == "--count") {
      o.count = Number(value());
    } else if (arg == "--seed") {
      o.seed = Number(value());
      o.seedGiven = true;
    } else if (arg == "--sweeps") {
      o.sweeps.clear();
      std::string list = value();
      for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string name = list.substr(at, comma - at);
        if (name != "single" && name != "short" && name != "double" && name != "long") {
          Usage("unknown sweep");
        }
        o.sweeps.push_back(name);
        at = comma + 1;
      }
    } else {
      Usage("unknown option");
    }
  }
  if (!o.seedGiven) o.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  Progress progress(isatty(STDERR_FILENO) != 0);
  std::printf("verify: seed 0x%016" PRIX64 ", %u threads, stride %" PRIu64 ", %" PRIu64
              " random patterns a sweep\n",
              o.seed, o.threads, o.stride, o.count);
  std::fflush(stdout);

  const std::uint64_t strided = (kPatterns32 + o.stride - 1) / o.stride;
  const std::vector<std::uint64_t> edges64 = EdgeBinary64();
  const std::vector<std::uint64_t> edgesLong = EdgeHfpLong();
  std::vector<SweepResult> results;
  for (const std::string& name : o.sweeps) {
    if (name == "single") {
      results.push_back(RunSweep(name, strided, o.threads, progress,
                                 [&](std::uint64_t item, CExtReal& engine, Mismatch& m) {
                                   const auto p = static_cast<std::uint32_t>(item * o.stride);
                                   engine.SetSingle(std::bit_cast<float>(p));
                                   m.input = p;
                                   m.got = ReadsOf(engine);
                                   m.want = reference::ReadsOf(reference::FromBinary32(p));
                                 }));
    } else if (name == "short") {
      results.push_back(RunSweep(name, strided, o.threads, progress,
                                 [&](std::uint64_t item, CExtReal& engine, Mismatch& m) {
                                   const auto p = static_cast<std::uint32_t>(item * o.stride);
                                   engine.SetHfp32(p);
                                   m.input = p;
                                   m.got = ReadsOf(engine);
                                   m.want = reference::ReadsOf(reference::FromHfpShort(p));
                                 }));
    } else if (name == "double") {
      results.push_back(RunSweep(name, edges64.size() + o.count, o.threads, progress,
                                 [&](std::uint64_t item, CExtReal& engine, Mismatch& m) {
                                   std::uint64_t p = 0;
                                   if (item < edges64.size()) {
                                     p = edges64[item];
                                   } else {
                                     ItemRandom rng(o.seed, 1, item);
                                     p = RandomBinary64(rng);
                                   }
                                   engine.SetDouble(std::bit_cast<double>(p));
                                   m.input = p;
                                   m.got = ReadsOf(engine);
                                   m.want = reference::ReadsOf(reference::FromBinary64(p));
                                 }));
    } else {
      results.push_back(RunSweep(name, edgesLong.size() + o.count, o.threads, progress,
                                 [&](std::uint64_t item, CExtReal& engine, Mismatch& m) {
                                   std::uint64_t p = 0;
                                   if (item < edgesLong.size()) {
                                     p = edgesLong[item];
                                   } else {
                                     ItemRandom rng(o.seed, 2, item);
                                     p = RandomHfpLong(rng);
                                   }
                                   engine.SetHfp64(p);
                                   m.input = p;
                                   m.got = ReadsOf(engine);
                                   m.want = reference::ReadsOf(reference::FromHfpLong(p));
                                 }));
    }
  }

  std::printf("%-7s %14s %11s %9s\n", "sweep", "checked", "mismatched", "seconds");
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  double seconds = 0;
  for (const SweepResult& r : results) {
    std::printf("%-7s %14" PRIu64 " %11" PRIu64 " %9.1f\n", r.name.c_str(), r.checked, r.mismatched,
                r.seconds);
    checked += r.checked;
    mismatched += r.mismatched;
    seconds += r.seconds;
  }
  std::printf("%-7s %14" PRIu64 " %11" PRIu64 " %9.1f\n", "total", checked, mismatched, seconds);
  for (const SweepResult& r : results) {
    if (r.first.empty()) continue;
    std::printf("first mismatches of %s:\n", r.name.c_str());
    for (const Mismatch& m : r.first) PrintMismatch(r, m);
  }
  std::printf("verify: seed 0x%016" PRIX64 ": %s\n", o.seed,
              mismatched ? "MISMATCHES" : "all match");
  return mismatched ? 1 : 0;
}
