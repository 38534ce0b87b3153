// Benchmarks of the conversion command on a form state, beside the C library calls it stands for.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <kelvarin/conversion.h>
#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include <kelvarin/word_text.h>

using namespace kelvarin;

namespace {

// Values() returns this many numbers and Forms() makes one form from each, so an index wrapped
// modulo kCycle stays inside both forms and work.
constexpr std::size_t kCycle = 4096;

struct Case {
  const char* name;
  int inputType;
  int inputBits;
  bool random = false;  // uniformly random binary64 patterns in place of everyday values
};

constexpr Case kCases[] = {
    {"decimal", kInputDecimal, kBits64},
    {"intel64", kInputIntel, kBits64},
    {"intel32", kInputIntel, kBits32},
    {"non-intel64", kInputNonIntel, kBits64},
    {"non-intel32", kInputNonIntel, kBits32},
    {"intel64-random", kInputIntel, kBits64, true},  // "%lf" of every magnitude up to 309 digits
};

// Values of everyday size: log-uniform magnitudes from 1e-9 to 1e15 of both signs.
std::vector<double> Values() {
  // The fixed seed gives each case the same numbers on every call, so the rows of different input
  // types convert the same values.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> magnitude(-9, 15);
  std::vector<double> values(kCycle);
  for (std::size_t i = 0; i < kCycle; ++i) {
    // The exponent is drawn evenly, so each decade is equally likely: a draw of 3 gives 1000 or
    // -1000. Zero never comes up.
    values[i] = ((rng() & 1) ? -1 : 1) * std::pow(10.0, magnitude(rng));
  }
  return values;
}

// Writes the value as the form's user would type it: 17 significant digits, enough to restore any
// binary64 exactly, or the hexadecimal words of its pattern.
std::string InputText(const Case& c, double value) {
  char text[64];
  CExtReal working;
  working.SetDouble(value);
  const std::uint64_t pattern =
      c.inputType == kInputIntel ? std::bit_cast<std::uint64_t>(value) : working.GetHfp64();
  if (c.inputType == kInputDecimal) {
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  // The Intel pattern is rounded by the cast to float, which cannot overflow at these magnitudes.
  // The other one is cut: the upper 32 bits of the long pattern hold its sign, exponent and
  // leading 24 fraction bits.
  if (c.inputBits == kBits32) {
    const std::uint32_t p = c.inputType == kInputIntel
                                ? std::bit_cast<std::uint32_t>(static_cast<float>(value))
                                : static_cast<std::uint32_t>(pattern >> 32);
    return FormatWords32(p, kOrderRegister);
  }
  return FormatWords64(pattern, kOrderRegister);
}

std::vector<FormState> Forms(const Case& c) {
  std::vector<FormState> forms;
  std::mt19937_64 rng(8);
  for (const double value : Values()) {
    FormState form;
    form.m_nInputType = c.inputType;
    form.m_nInputBits = c.inputBits;
    // A random case takes only the number of forms from Values(). Its text is always a 64-bit
    // pattern, so such a case must have kBits64.
    form.m_strInput = c.random ? FormatWords64(rng(), kOrderRegister) : InputText(c, value);
    forms.push_back(form);
  }
  return forms;
}

void BM_RunConversion(benchmark::State& state, Case c) {
  std::vector<FormState> forms = Forms(c);
  for (FormState& form : forms) RunConversion(form);  // results at their final capacity
  std::size_t i = 0;
  for (auto _ : state) {
    RunConversion(forms[i]);
    benchmark::DoNotOptimize(forms[i]);
    i = (i + 1) % kCycle;
  }
  state.SetItemsProcessed(state.iterations());
}

// What the command would have to do anyway with the C library: the one scan of the input text
// and the five formatting calls, on values computed beforehand.
struct LibraryWork {
  // Points into the m_strInput of a form, so the forms must outlive this and their texts stay
  // unchanged.
  const char* input;
  double decimal;
  std::uint16_t x86Double[4];
  std::uint16_t x86Single[2];
  std::uint16_t hfpLong[4];
  std::uint16_t hfpShort[2];
};

// Number 0 is the lowest 16 bits: for 0x4110000000000000, Word(pattern, 3) is 0x4110.
std::uint16_t Word(std::uint64_t pattern, int number) {
  return static_cast<std::uint16_t>(pattern >> (16 * number));
}

void BM_LibraryCalls(benchmark::State& state, Case c) {
  std::vector<FormState> forms = Forms(c);
  std::vector<LibraryWork> work;
  // By reference, since c_str() of a copy would dangle after each pass. Reading the input here
  // keeps the decoding out of the timed loop.
  for (FormState& form : forms) {
    CExtReal value;
    const InputReading in = ReadInput(form, value);
    const auto d = std::bit_cast<std::uint64_t>(value.GetDouble());
    const auto s = std::bit_cast<std::uint32_t>(value.GetSingle());
    const std::uint64_t l = value.GetHfp64();
    // Words go in from the most significant down, the order in which they are printed. The short
    // hexadecimal result is the upper half of the long one, without rounding.
    work.push_back({form.m_strInput.c_str(),
                    in.decimal,
                    {Word(d, 3), Word(d, 2), Word(d, 1), Word(d, 0)},
                    {Word(s, 1), Word(s, 0)},
                    {Word(l, 3), Word(l, 2), Word(l, 1), Word(l, 0)},
                    {Word(l, 3), Word(l, 2)}});
  }
  const char* const scan = c.inputType == kInputDecimal ? "%lf"
                           : c.inputBits == kBits32     ? "%04hX %04hX"
                                                        : "%04hX %04hX %04hX %04hX";
  // The longest "%lf" text has a sign, 309 digits, a point and 6 decimals, 317 characters, so 400
  // hold it.
  char out[5][400];
  std::size_t i = 0;
  for (auto _ : state) {
    const LibraryWork& w = work[i];
    double decimal = 0;
    std::uint16_t words[4] = {};
    if (c.inputType == kInputDecimal) {
      std::sscanf(w.input, scan, &decimal);
    } else {
      // With the two-word format the last two pointers are ignored, and words[2] and words[3] stay
      // zero.
      std::sscanf(w.input, scan, &words[0], &words[1], &words[2], &words[3]);
    }
    std::snprintf(out[0], sizeof out[0], "%lf", w.decimal);
    std::snprintf(out[1], sizeof out[1], "%04hX %04hX %04hX %04hX", w.x86Double[0], w.x86Double[1],
                  w.x86Double[2], w.x86Double[3]);
    std::snprintf(out[2], sizeof out[2], "%04hX %04hX", w.x86Single[0], w.x86Single[1]);
    std::snprintf(out[3], sizeof out[3], "%04hX %04hX %04hX %04hX", w.hfpLong[0], w.hfpLong[1],
                  w.hfpLong[2], w.hfpLong[3]);
    std::snprintf(out[4], sizeof out[4], "%04hX %04hX", w.hfpShort[0], w.hfpShort[1]);
    benchmark::DoNotOptimize(decimal);
    benchmark::DoNotOptimize(words);
    benchmark::DoNotOptimize(out);
    i = (i + 1) % kCycle;
  }
  state.SetItemsProcessed(state.iterations());
}

// The initializer runs before main, so the benchmarks are registered by the time it looks for
// them; each case's two rows are registered one after the other.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_LibraryCalls/") + c.name).c_str(),
                                 BM_LibraryCalls, c);
    benchmark::RegisterBenchmark((std::string("BM_RunConversion/") + c.name).c_str(),
                                 BM_RunConversion, c);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
