// verify-text: the program's own decimal and group readers and "%lf" writer over random texts and
// values, with a digest of the results to compare builds by and, where the C library is glibc,
// each result compared with glibc's.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <kelvarin/decimal_text.h>
#include <kelvarin/word_text.h>
#include "exact_hex.h"
#include "patterns/item_random.h"
#include "option_values.h"
#include "parallel_chunks.h"
#include "random_inputs.h"

using namespace kelvarin;

namespace {

// Held in 64 bits because 2^32 is one more than a 32-bit integer can count.
constexpr std::uint64_t kPatterns32 = UINT64_C(1) << 32;
// Items a worker takes at a time: 4,096. RunSweep takes its lock for the digest once a chunk, so a
// much smaller value would make the threads wait on each other more.
constexpr std::uint64_t kChunk = 1 << 12;
constexpr std::size_t kShown = 10;  // first mismatches and glibc faults reported a sweep

// Randomness streams of the sweeps, apart from those of verify.
constexpr std::uint64_t kReadStream = 11;
// The stream number goes into ItemRandom together with the seed and the item, so changing it
// changes the sweep's inputs, and digests for the same seed can no longer be compared with earlier
// ones.
constexpr std::uint64_t kGroupStream = 12;
constexpr std::uint64_t kWriteStream = 13;

#ifdef __GLIBC__
// The comparisons with glibc sit behind if constexpr in ordinary functions, not templates. Their
// bodies are therefore still compiled where this is false, and the Glibc helpers must build on
// other C libraries too.
constexpr bool kWithGlibc = true;
#else
constexpr bool kWithGlibc = false;
#endif

// Both the default list, in the order the sweeps run, and the set of names that --sweeps accepts.
// A new name also needs its own branch in main, since the last branch there treats what is left as
// write-double.
const std::vector<std::string> kSweeps{"read", "groups", "write-single", "write-double"};

// The command line as Parse leaves it. The describers in main hold a reference to it, since they
// rebuild an item's input from the seed or the stride after the sweeps are done.
struct Options {
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one thread.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  // Parse keeps this at 1 or more, because main divides by it.
  std::uint64_t stride = 1;
  std::uint64_t count = 100'000'000;
  std::uint64_t seed = 0;
  // Needed because 0 is a valid seed and cannot stand for "none given".
  bool seedGiven = false;
  std::vector<std::string> sweeps = kSweeps;
};

// How an item came out. A glibc fault is a result of glibc's that differs from ours where ours
// is the exact one.
enum class Verdict { kSame, kMismatch, kGlibcFault };

// The hash covers our result alone, so it counts in the digest whatever the verdict is.
struct Outcome {
  std::uint64_t hash = 0;
  Verdict verdict = Verdict::kSame;
};

// The hash of one item's result, tied to the item's number so that results cannot change places
// unnoticed in a digest that is their sum.
class ItemHash {
 public:
  explicit ItemHash(std::uint64_t item) : m_hash(Mix64(item)) {}
  ItemHash& Add(std::uint64_t value) {
    // The running hash is mixed again on each Add, so the order of the Adds matters as well as
    // their values. Reordering, adding or dropping one in a checker changes that sweep's digest.
    m_hash = Mix64(m_hash ^ Mix64(value + UINT64_C(0x9E3779B97F4A7C15)));
    return *this;
  }
  // Folds a text of any length into two values, a hash of its bytes and its length.
  ItemHash& Add(std::string_view text) {
    std::uint64_t fnv = UINT64_C(0xCBF29CE484222325);  // FNV-1a
    // Without the cast, a byte such as 0xE9 would be sign-extended where char is signed, and the
    // digest would depend on the platform.
    for (const char c : text) fnv = (fnv ^ static_cast<unsigned char>(c)) * UINT64_C(0x100000001B3);
    return Add(fnv).Add(text.size());
  }
  std::uint64_t Get() const { return m_hash; }

 private:
  std::uint64_t m_hash;
};

// The totals of one sweep. The counts are complete, while the two lists of items stop at kShown
// entries. Only item numbers are kept, as an item's input can be made again from its number.
struct SweepResult {
  std::string name;
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  // Reported in the table, but they do not make the run fail.
  std::uint64_t glibcFaults = 0;
  std::uint64_t digest = 0;  // sum of the items' hashes: the same for any order of the threads
  double seconds = 0;
  std::vector<std::uint64_t> firstMismatches;  // the lowest-numbered items
  std::vector<std::uint64_t> firstFaults;
};

// Keeps the list sorted and drops its largest entry once it is over kShown. With 5, 10, ... 50
// held, item 7 goes in second and 50 falls out, while item 60 goes in last and falls out at once.
// The outcome does not depend on the order in which threads report. The caller must hold the
// sweep's lock.
void KeepLowest(std::vector<std::uint64_t>& items, std::uint64_t item) {
  items.insert(std::upper_bound(items.begin(), items.end(), item), item);
  if (items.size() > kShown) items.pop_back();
}

// Runs items 0 to total - 1 on all threads; each thread makes its own checker (with its own
// buffers) and calls it as check(item) -> Outcome.
template <class MakeChecker>
SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     verify::Progress& progress, MakeChecker makeChecker) {
  SweepResult result;
  result.name = name;
  // Guards result, which the workers of all threads update.
  std::mutex lock;
  result.seconds =
      verify::RunChunks(name, total, kChunk, threads, progress, [&]() -> verify::ChunkWorker {
        // makeChecker runs once for each worker made, in the capture, so buffers inside the
        // checker are not shared. The lambda is mutable because a check writes to those buffers.
        return [&, check = makeChecker()](std::uint64_t begin, std::uint64_t end) mutable {
          // Summed locally so that an item that matches needs no lock.
          std::uint64_t digest = 0;
          for (std::uint64_t item = begin; item < end; ++item) {
            const Outcome o = check(item);
            // Added before the verdict is looked at, so mismatched items are in the digest too.
            // The sum wraps modulo 2^64, which keeps it independent of the order of adding.
            digest += o.hash;
            if (o.verdict == Verdict::kSame) continue;
            // This guard ends with the loop's turn. It has to be gone before the lock after the
            // loop is taken, as a std::mutex cannot be locked twice by one thread.
            std::lock_guard<std::mutex> hold(lock);
            if (o.verdict == Verdict::kMismatch) {
              ++result.mismatched;
              KeepLowest(result.firstMismatches, item);
            } else {
              ++result.glibcFaults;
              KeepLowest(result.firstFaults, item);
            }
          }
          std::lock_guard<std::mutex> hold(lock);
          result.digest += digest;
        };
      });
  result.checked = total;
  return result;
}

// A text as C source would spell it, long ones shortened in the middle.
std::string Quoted(std::string_view text) {
  // A text of up to 80 characters is shown whole, a longer one as its first 60 and last 20. The
  // limits count characters before escaping, and the full length is printed after the quotes: a
  // text of 100 characters loses 20 in the middle.
  constexpr std::size_t kHead = 60;
  constexpr std::size_t kTail = 20;
  std::string out = "\"";
  auto put = [&out](std::string_view part) {
    for (const char c : part) {
      // As unsigned, bytes from 0x80 up fail the printable test and print as two hex digits. A
      // negative char would be widened to an int and print as eight.
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (u >= 0x20 && u < 0x7F) {
        out += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", u);
        out += hex;
      }
    }
  };
  if (text.size() <= kHead + kTail) {
    put(text);
  } else {
    put(text.substr(0, kHead));
    // Closes the first literal and opens a second, so that the dots cannot be taken for characters
    // of the text.
    out += "\" ... \"";
    put(text.substr(text.size() - kTail));
  }
  out += "\" (" + std::to_string(text.size()) + " characters)";
  return out;
}

std::string Hex64(std::uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, bits);
  return text;
}

// Comparing bits instead of values tells -0 from +0 and lets a NaN equal a NaN of the same
// pattern, neither of which == on doubles does.
std::uint64_t BitsOf(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// --- read: ReadDecimal against sscanf("%lf") and, for hexadecimal floats, the exact value.

struct ReadSweep {
  std::uint64_t seed;
  // Not owned: main keeps the vector alive until the last item has been described.
  const std::vector<std::string>& edges;

  // The text depends on the seed and the item alone, so any thread, and later DescribeReadItem,
  // gets the same one. Edge texts take the lowest numbers. Random items keep their full number
  // instead of counting from 0 after the edges, so adding an edge text shifts the edges after it
  // and replaces the first random text.
  void Text(std::uint64_t item, std::string& text) const {
    if (item < edges.size()) {
      text = edges[item];
      return;
    }
    ItemRandom rng(seed, kReadStream, item);
    RandomDecimalText(rng, text);
  }
};

// The read of glibc's sscanf, in the same terms as ReadDecimal's.
DecimalRead GlibcRead(const std::string& text) {
  DecimalRead read;
  int begin = -1;
  int end = -1;
  double value = 0;
  // " %n" finds where the number starts: "%lf" skips the same blanks.
  if (std::sscanf(text.c_str(), " %n%lf%n", &begin, &value, &end) == 1) {
    // sscanf does not count "%n" in what it returns, so 1 means that the number was read and that
    // both offsets were set. The offsets count from the start of the text, the end being one past
    // the last character taken.
    read.read = true;
    read.value = value;
    read.span = {static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
  }
  return read;
}

// Spans and values are compared only when both sides read a number; two failed reads are the same
// whatever else they hold.
bool SameRead(const DecimalRead& a, const DecimalRead& b) {
  return a.read == b.read &&
         (!a.read || (a.span.begin == b.span.begin && a.span.end == b.span.end &&
                      BitsOf(a.value) == BitsOf(b.value)));
}

// Where a read took a hexadecimal float, the exact value of its characters.
bool ExactHexOf(const std::string& text, const DecimalRead& read, std::uint64_t& exact) {
  // Returns false, leaving exact untouched, when nothing was read or when the characters taken are
  // not a hexadecimal float.
  if (!read.read) return false;
  std::size_t at = read.span.begin;
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  // The test against the span's end comes first: for a read that took only "0", the next character
  // is not part of the number, even if it is an x.
  if (at + 1 >= read.span.end || text[at] != '0' || (text[at + 1] != 'x' && text[at + 1] != 'X')) {
    return false;
  }
  // For "-0x1.8p1" with the span 0 to 8, at is 1 after the sign, so the five characters "1.8p1"
  // are passed on with negative set, and the expected pattern is that of -3.
  exact = ExactHexBits(std::string_view(text).substr(at + 2, read.span.end - at - 2), negative);
  return true;
}

// Judges a read in two steps: first against the exact value, if the text was a hexadecimal float,
// then against glibc where there is one. The first step needs no C library, so it also runs in
// builds that otherwise only make digests.
Outcome CheckRead(std::uint64_t item, const std::string& text) {
  const DecimalRead ours = ReadDecimal(text);
  Outcome o;
  // Only our own read is hashed, so builds with and without glibc can be compared. The read flag
  // separates a failed read from a value whose bits are 0.
  o.hash = ItemHash(item)
               .Add(ours.read ? 1 : 0)
               .Add(ours.span.begin)
               .Add(ours.span.end)
               .Add(ours.read ? BitsOf(ours.value) : 0)
               .Get();
  std::uint64_t exact = 0;
  const bool hex = ExactHexOf(text, ours, exact);
  if (hex && BitsOf(ours.value) != exact) {
    o.verdict = Verdict::kMismatch;
    return o;
  }
  if constexpr (kWithGlibc) {
    const DecimalRead glibc = GlibcRead(text);
    if (SameRead(ours, glibc)) return o;
    // At this point a hexadecimal value of ours has already matched the exact one. If the spans
    // agree as well, the remaining difference lies in glibc's value and is counted as its fault. A
    // different span, a failed read on one side or a difference in a decimal text stays a
    // mismatch.
    const bool onlyTheValue = glibc.read && ours.read && glibc.span.begin == ours.span.begin &&
                              glibc.span.end == ours.span.end;
    o.verdict = hex && onlyTheValue ? Verdict::kGlibcFault : Verdict::kMismatch;
  }
  return o;
}

std::string DescribeRead(const DecimalRead& r) {
  if (!r.read) return "not read";
  return "characters " + std::to_string(r.span.begin) + " to " + std::to_string(r.span.end) + ", " +
         Hex64(BitsOf(r.value));
}

// Makes the item's text again and reads it anew, as the sweep kept only the number.
std::string DescribeReadItem(const ReadSweep& sweep, std::uint64_t item) {
  std::string text;
  sweep.Text(item, text);
  const DecimalRead ours = ReadDecimal(text);
  std::string out =
      "item " + std::to_string(item) + " " + Quoted(text) + ": ours " + DescribeRead(ours);
  if constexpr (kWithGlibc) out += "; glibc " + DescribeRead(GlibcRead(text));
  std::uint64_t exact = 0;
  if (ExactHexOf(text, ours, exact)) out += "; exact " + Hex64(exact);
  return out;
}

// --- groups: ReadGroups against sscanf("%04hX") group by group.

void GroupText(std::uint64_t seed, std::uint64_t item, std::string& text) {
  // Drawn from the seed, the stream and the item alone, so the text in a report is the one that
  // was checked.
  ItemRandom rng(seed, kGroupStream, item);
  RandomGroupText(rng, text);
}

// Each sscanf starts where the last group ended, and its "%n" offsets are relative to that point,
// so read.end is added to both. For " 12AB34" the first call gives characters 1 to 5 and 0x12AB,
// the second 5 to 7 and 0x34.
GroupsRead GlibcGroups(const std::string& text) {
  GroupsRead read;
  for (; read.count < kWords64; ++read.count) {
    int begin = -1;
    int end = -1;
    unsigned short value = 0;
    // On a failed read the loop leaves before read.end moves, so it still marks the end of the
    // last good group and blanks after it are not counted.
    if (std::sscanf(text.c_str() + read.end, " %n%04hX%n", &begin, &value, &end) != 1) break;
    GroupRead& group = read.groups[static_cast<std::size_t>(read.count)];
    group.span = {read.end + static_cast<std::size_t>(begin),
                  read.end + static_cast<std::size_t>(end)};
    group.value = value;
    read.end = group.span.end;
  }
  return read;
}

// Entries past the count are not compared, as neither reader has filled them with a group.
bool SameGroups(const GroupsRead& a, const GroupsRead& b) {
  if (a.count != b.count || a.end != b.end) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.count); ++i) {
    const GroupRead& x = a.groups[i];
    const GroupRead& y = b.groups[i];
    if (x.span.begin != y.span.begin || x.span.end != y.span.end || x.value != y.value) {
      return false;
    }
  }
  return true;
}

Outcome CheckGroups(std::uint64_t item, const std::string& text) {
  const GroupsRead ours = ReadGroups(text, kWords64);
  ItemHash hash(item);
  // The count goes in ahead of the groups, so a text with no groups still adds to the hash.
  hash.Add(static_cast<std::uint64_t>(ours.count));
  for (std::size_t i = 0; i < static_cast<std::size_t>(ours.count); ++i) {
    const GroupRead& g = ours.groups[i];
    hash.Add(g.span.begin).Add(g.span.end).Add(g.value);
  }
  // There is no exact reference for groups, so a difference from glibc counts as a mismatch and
  // never as a fault of glibc's.
  Outcome o{hash.Get(), Verdict::kSame};
  if constexpr (kWithGlibc) {
    if (!SameGroups(ours, GlibcGroups(text))) o.verdict = Verdict::kMismatch;
  }
  return o;
}

std::string DescribeGroups(const GroupsRead& r) {
  std::string out = std::to_string(r.count) + " groups";
  for (std::size_t i = 0; i < static_cast<std::size_t>(r.count); ++i) {
    const GroupRead& g = r.groups[i];
    char one[48];
    std::snprintf(one, sizeof one, " [%zu, %zu) 0x%04X", g.span.begin, g.span.end,
                  static_cast<unsigned>(g.value));
    out += one;
  }
  return out;
}

std::string DescribeGroupItem(std::uint64_t seed, std::uint64_t item) {
  std::string text;
  GroupText(seed, item, text);
  std::string out = "item " + std::to_string(item) + " " + Quoted(text) + ": ours " +
                    DescribeGroups(ReadGroups(text, kWords64));
  if constexpr (kWithGlibc) out += "; glibc " + DescribeGroups(GlibcGroups(text));
  return out;
}

// --- write-single and write-double: FormatDecimal against snprintf("%lf").

std::string GlibcFixed(double value) {
  // The longest finite double has 309 digits before the point; with a sign, the point and six
  // decimals that makes 317 characters, so 400 leaves room to spare.
  char text[400];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// text is the checker's own buffer, passed in so that its memory serves one item after another.
// The whole string is hashed and compared, so FormatDecimalInto must replace what the item before
// left there.
Outcome CheckFixed(std::uint64_t item, double value, std::string& text) {
  FormatDecimalInto(text, value);
  Outcome o{ItemHash(item).Add(text).Get(), Verdict::kSame};
  if constexpr (kWithGlibc) {
    if (text != GlibcFixed(value)) o.verdict = Verdict::kMismatch;
  }
  return o;
}

// The product fits 32 bits because main limits the number of items. With a stride of 4099 there
// are 1,047,809 items, and the last gives the pattern 4,294,964,992, just under 2^32.
double SingleValue(const Options& o, std::uint64_t item) {
  return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(item * o.stride)));
}

double DoubleValue(const Options& o, std::uint64_t item) {
  ItemRandom rng(o.seed, kWriteStream, item);
  return std::bit_cast<double>(RandomFixedPattern(rng));
}

// The pattern shown is that of the binary64 value, also for write-single, where the binary32 value
// has been widened first.
std::string DescribeFixed(std::uint64_t item, double value) {
  std::string out = "item " + std::to_string(item) + " " + Hex64(BitsOf(value)) + ": ours \"" +
                    FormatDecimal(value) + "\"";
  if constexpr (kWithGlibc) out += "; glibc \"" + GlibcFixed(value) + "\"";
  return out;
}

// --- options and the report.

[[noreturn]] void Usage(const char* reason) {
  std::fprintf(stderr,
               "verify-text: %s\n"
               "usage: verify-text [--short] [--threads N] [--stride N] [--count N] [--seed S]\n"
               "                   [--sweeps read,groups,write-single,write-double]\n"
               "  --short    every 4099th binary32 value and 400,000 random items a sweep\n"
               "  --stride   write every Nth of the 2^32 binary32 values (default 1: all)\n"
               "  --count    random texts and binary64 values a sweep (default 100,000,000)\n"
               "The same seed and count give the same digests on every build.\n",
               reason);
  // Kept apart from the 1 that main returns for mismatches, so that a script can tell a bad
  // command line from a failed check.
  std::exit(2);
}

// Usage does not return, so the value is taken only when there is one.
std::uint64_t Number(const char* text) {
  const std::optional<std::uint64_t> n = verify::NumberValue(text);
  if (!n) Usage("not a number");
  return *n;
}

// Options apply from left to right and a later one wins: "--short --count 10" checks 10 random
// items, "--count 10 --short" checks 400,000.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the option's value, which the loop then skips. Call it once for each option
    // that takes a value.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage("an option lacks its value");
      return argv[++i];
    };
    if (arg == "--short") {
      o.stride = 4099;
      o.count = 400'000;
    } else if (arg == "--threads") {
      o.threads = static_cast<unsigned>(std::max<std::uint64_t>(1, Number(value())));
    } else if (arg == "--stride") {
      // 0 is raised to 1, as main divides by the stride.
      o.stride = std::max<std::uint64_t>(1, Number(value()));
    } else if (arg == "--count") {
      o.count = Number(value());
    } else if (arg == "--seed") {
      o.seed = Number(value());
      o.seedGiven = true;
    } else if (arg == "--sweeps") {
      std::optional<std::vector<std::string>> names =
          verify::SweepList(value(), [](const std::string& name) {
            return std::find(kSweeps.begin(), kSweeps.end(), name) != kSweeps.end();
          });
      if (!names) Usage("unknown sweep");
      o.sweeps = std::move(*names);
    } else {
      Usage("unknown option");
    }
  }
  // Drawn only when no seed was given. main prints the seed either way, so a random run can be
  // repeated with --seed.
  if (!o.seedGiven) o.seed = verify::RandomSeed();
  return o;
}

// Runs after the sweeps, on the main thread. Each describe call does the item's work a second
// time, which is cheap for lists of at most kShown items.
void PrintItems(const char* what, const SweepResult& r, const std::vector<std::uint64_t>& items,
                const std::function<std::string(std::uint64_t)>& describe) {
  if (items.empty()) return;
  std::printf("first %s of %s:\n", what, r.name.c_str());
  for (const std::uint64_t item : items) std::printf("  %s\n", describe(item).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  verify::Progress progress(isatty(STDERR_FILENO) != 0);
  std::printf("verify-text: seed 0x%016" PRIX64 ", %u threads, stride %" PRIu64 ", %" PRIu64
              " random items a sweep, %s\n",
              o.seed, o.threads, o.stride, o.count,
              kWithGlibc ? "compared with glibc" : "digests only (no glibc here)");
  // Puts the seed out before the long sweeps start, even when standard output is a pipe or a file
  // and so is buffered.
  std::fflush(stdout);

  const std::vector<std::string> edges = EdgeDecimalTexts();
  const ReadSweep read{o.seed, edges};
  std::vector<SweepResult> results;
  // Filled in step with results, one entry a sweep, because the report at the end pairs the two by
  // index. Each branch below must push to both.
  std::vector<std::function<std::string(std::uint64_t)>> describers;
  for (const std::string& name : o.sweeps) {
    if (name == "read") {
      // The edge texts come on top of the count, so "--count 0" still checks them.
      results.push_back(RunSweep(name, edges.size() + o.count, o.threads, progress, [&] {
        // The string lives in the checker, one for each worker, and keeps its memory from item to
        // item.
        return [&read, text = std::string()](std::uint64_t item) mutable {
          read.Text(item, text);
          return CheckRead(item, text);
        };
      }));
      describers.emplace_back([&read](std::uint64_t item) { return DescribeReadItem(read, item); });
    } else if (name == "groups") {
      results.push_back(RunSweep(name, o.count, o.threads, progress, [&] {
        return [&o, text = std::string()](std::uint64_t item) mutable {
          GroupText(o.seed, item, text);
          return CheckGroups(item, text);
        };
      }));
      describers.emplace_back([&o](std::uint64_t item) { return DescribeGroupItem(o.seed, item); });
    } else if (name == "write-single") {
      // Rounded up so that the last partial step is still checked. A stride of 3 gives
      // 1,431,655,766 items, the last of them the pattern 0xFFFFFFFF.
      const std::uint64_t strided = (kPatterns32 + o.stride - 1) / o.stride;
      results.push_back(RunSweep(name, strided, o.threads, progress, [&] {
        return [&o, text = std::string()](std::uint64_t item) mutable {
          return CheckFixed(item, SingleValue(o, item), text);
        };
      }));
      describers.emplace_back(
          [&o](std::uint64_t item) { return DescribeFixed(item, SingleValue(o, item)); });
    } else {
      // Reached only for write-double, since Parse refuses names outside kSweeps.
      results.push_back(RunSweep(name, o.count, o.threads, progress, [&] {
        return [&o, text = std::string()](std::uint64_t item) mutable {
          return CheckFixed(item, DoubleValue(o, item), text);
        };
      }));
      describers.emplace_back(
          [&o](std::uint64_t item) { return DescribeFixed(item, DoubleValue(o, item)); });
    }
  }

  std::printf("%-12s %14s %11s %12s %9s  %s\n", "sweep", "checked", "mismatched", "glibc faults",
              "seconds", "digest");
  std::uint64_t mismatched = 0;
  for (const SweepResult& r : results) {
    std::printf("%-12s %14" PRIu64 " %11" PRIu64 " %12" PRIu64 " %9.1f  0x%016" PRIX64 "\n",
                r.name.c_str(), r.checked, r.mismatched, r.glibcFaults, r.seconds, r.digest);
    mismatched += r.mismatched;
  }
  // One line a sweep that does not depend on the build, to compare builds by.
  for (const SweepResult& r : results) {
    std::printf("digest %s seed 0x%016" PRIX64 " stride %" PRIu64 " count %" PRIu64
                " items %" PRIu64 ": 0x%016" PRIX64 "\n",
                r.name.c_str(), o.seed, o.stride, o.count, r.checked, r.digest);
  }
  // The describers use o, read and edges by reference, so this has to stay inside main while those
  // are alive.
  for (std::size_t i = 0; i < results.size(); ++i) {
    PrintItems("mismatches", results[i], results[i].firstMismatches, describers[i]);
    PrintItems("glibc faults", results[i], results[i].firstFaults, describers[i]);
  }
  std::printf("verify-text: seed 0x%016" PRIX64 ": %s\n", o.seed,
              mismatched ? "MISMATCHES" : "all match");
  // Faults of glibc's alone leave the status at 0.
  return mismatched ? 1 : 0;
}
