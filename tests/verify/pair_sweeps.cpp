// verify's sweeps of every pair of the registry's formats against the reference model.
#include "pair_sweeps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>

#include "format_patterns.h"
#include "recode_counts_text.h"
#include "recode_loops.h"
#include "recode_sweeps.h"
#include "reference_recode.h"

namespace kelvarin {

namespace verify {

namespace {

const Definition& DefinitionOf(ArrayFormat format) {
  const Definition* d = reference::DefinitionNamed(FormatName(format));
  if (d == nullptr) {
    std::fprintf(stderr, "verify: the reference model has no format %s\n", FormatName(format));
    std::exit(2);
  }
  return *d;
}

struct Mode {
  Rounding rounding;
  bool saturate;
};

std::vector<Mode> Modes(bool saturatingOnly) {
  std::vector<Mode> modes;
  for (const bool saturate : {false, true}) {
    if (!saturate && saturatingOnly) continue;
    for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest})
      modes.push_back({rounding, saturate});
  }
  return modes;
}

RecodeStatus PublicRecode(const RecodeSpec& spec, std::span<const std::byte> in,
                          std::span<std::byte> out, RecodeCounts& counts) {
  return Recode(spec, in, out, counts);
}

// The public Recode, then each loop of RecodeOn that this processor runs.
const std::vector<NamedRecoder>& Recoders() {
  static const std::vector<NamedRecoder> kRecoders = [] {
    std::vector<NamedRecoder> recoders{{"Recode", &PublicRecode}};
    for (NamedRecoder& r : LoopRecoders()) recoders.push_back(std::move(r));
    return recoders;
  }();
  return kRecoders;
}

// Each distinct path once: a loop without a kernel for the recoding runs the generic path, which
// Recode then runs too; where some loop has a kernel, the generic path and every kernel beside
// Recode.
std::vector<const NamedRecoder*> PathsOf(const RecodeSpec& spec) {
  std::vector<const NamedRecoder*> paths{&Recoders().front()};
  std::vector<const NamedRecoder*> kernels;
  const NamedRecoder* generic = nullptr;
  for (const NamedRecoder& r : Recoders()) {
    if (!r.loops) continue;
    if (*r.loops == RecodeLoops::kGeneric) generic = &r;
    if (RecodesOnKernel(*r.loops, spec)) kernels.push_back(&r);
  }
  if (kernels.empty()) return paths;
  if (generic != nullptr) paths.push_back(generic);
  paths.insert(paths.end(), kernels.begin(), kernels.end());
  return paths;
}

// The index of a mode in `modes`, or modes.size().
std::size_t ModeIndex(const std::vector<Mode>& modes, Rounding rounding, bool saturate) {
  for (std::size_t m = 0; m < modes.size(); ++m) {
    if (modes[m].rounding == rounding && modes[m].saturate == saturate) return m;
  }
  return modes.size();
}

int ValueBits(const Definition& d) {
  return d.family == reference::Family::kX87 ? 80 : 8 * d.bytes;
}

std::string Hex(const Definition& d, Uint128 pattern) {
  const int digits = (ValueBits(d) + 3) / 4;
  std::string text = "0x";
  for (int i = digits - 1; i >= 0; --i) text += "0123456789ABCDEF"[(pattern >> (4 * i)) & 0xF];
  return text;
}

std::string BytesHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += "0123456789ABCDEF"[b >> 4];
    text += "0123456789ABCDEF"[b & 0xF];
  }
  return text;
}

bool InRecodeSweeps(ArrayFormat from, ArrayFormat to) {
  return std::any_of(RecodeSweeps().begin(), RecodeSweeps().end(),
                     [&](const RecodeSweep& s) { return s.from == from && s.to == to; });
}

PairReach ReachOf(const Format& from, const Format& to) {
  if (from.size <= 2) return PairReach::kEvery;
  if (from.size == 4 && (to.size == 4 || to.id == kFormats[0].id)) return PairReach::kEvery32;
  return PairReach::kRandom;
}

struct Side {
  ArrayFormat format;
  ByteOrder order;
  bool junkPadding =
      false;  // the bytes that hold no bits of the value (x87-extended-16's six) not 0
};

// Where in an element in this order lie the bytes that hold none of the value's bits.
std::vector<std::size_t> PaddingOf(const Definition& d, bool big) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(d.bytes));
  const Uint128 all = ValueBits(d) >= 128 ? ~Uint128{0} : (Uint128{1} << ValueBits(d)) - 1;
  reference::PatternToBytes(d, big, all, bytes.data());
  std::vector<std::size_t> padding;
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    if (bytes[b] == 0) padding.push_back(b);
  }
  return padding;
}

// A format whose two orders lie the same (VAX's words) is taken in its usual one alone.
ByteOrder OrderOf(ArrayFormat format, bool big) {
  if (LayoutOf(format, ByteOrder::kLittle) == LayoutOf(format, ByteOrder::kBig)) {
    return UsualOrder(format);
  }
  return big ? ByteOrder::kBig : ByteOrder::kLittle;
}

// The model's results of a batch in one mode, and their counts.
struct ModelBatch {
  std::vector<reference::RecodedAny> results;
  RecodeCounts counts;
};

void CountKinds(ModelBatch& batch) {
  batch.counts = RecodeCounts{};
  for (const reference::RecodedAny& r : batch.results) reference::AddTo(r.kinds, batch.counts);
}

// The model's result of each pattern in one mode, from the patterns' reads. A result of the same
// pattern to nearest or without saturation, where there is one, stands for the result wherever
// the model says that the mode cannot change it.
void ModelResults(const Definition& source, const Definition& target, const Mode& mode,
                  std::span<const reference::Read> reads, const ModelBatch* nearest,
                  const ModelBatch* unsaturated, ModelBatch& batch) {
  std::vector<reference::RecodedAny>& results = batch.results;
  results.resize(reads.size());
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (nearest != nullptr && !reference::RoundingChanges(reads[i], nearest->results[i])) {
      results[i] = nearest->results[i];
    } else if (unsaturated != nullptr &&
               !reference::SaturationChanges(reads[i], unsaturated->results[i])) {
      results[i] = unsaturated->results[i];
    } else {
      // Made in place: a copy of a result just returned waits for each of its stores.
      ::new (&results[i]) reference::RecodedAny(
          reference::RecodeAny(source, target, mode.rounding, mode.saturate, reads[i]));
    }
  }
  CountKinds(batch);
}

void ReadsOf(const Definition& format, std::span<const Uint128> patterns,
             std::vector<reference::Read>& reads) {
  reads.resize(patterns.size());
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    ::new (&reads[i]) reference::Read(reference::ReadPattern(format, patterns[i]));
  }
}

// A thread's arrays for its chunks, kept from one to the next: a fresh allocation of this size
// returns its pages each time, and every thread waits for the others' TLBs.
struct BatchBuffers {
  std::vector<std::uint8_t> in;
  std::vector<std::uint8_t> want;
  std::vector<std::uint8_t> out;
};

struct ChunkBuffers {
  BatchBuffers batch;
  std::vector<std::uint64_t> items;
  std::vector<Uint128> patterns;
  std::vector<reference::Read> reads;
  std::vector<reference::Read> backReads;
  std::vector<ModelBatch> results;
  ModelBatch back;
  std::vector<Uint128> resultPatterns;
};

// One batch in one mode: what each recoder gives against the model's results.
std::uint64_t CheckBatch(Side from, Side to, const Mode& mode, const char* direction,
                         std::span<const std::uint64_t> items, std::span<const Uint128> patterns,
                         const ModelBatch& modelBatch, BatchBuffers& buffers,
                         Mismatches& mismatches) {
  const Definition& source = DefinitionOf(from.format);
  const Definition& target = DefinitionOf(to.format);
  const std::size_t inSize = ElementSize(from.format);
  const std::size_t outSize = ElementSize(to.format);
  const bool fromBig = from.order == ByteOrder::kBig;
  const bool toBig = to.order == ByteOrder::kBig;
  const std::size_t n = patterns.size();

  std::vector<std::uint8_t>& in = buffers.in;
  std::vector<std::uint8_t>& want = buffers.want;
  in.resize(n * inSize);
  want.resize(n * outSize);
  const std::span<const reference::RecodedAny> model = modelBatch.results;
  const RecodeCounts& wantCounts = modelBatch.counts;
  const std::vector<std::size_t> padding =
      from.junkPadding ? PaddingOf(source, fromBig) : std::vector<std::size_t>{};
  for (std::size_t i = 0; i < n; ++i) {
    reference::PatternToBytes(source, fromBig, patterns[i], &in[i * inSize]);
    for (const std::size_t b : padding)
      in[i * inSize + b] = static_cast<std::uint8_t>(0x5A ^ i ^ b);
    reference::PatternToBytes(target, toBig, model[i].pattern, &want[i * outSize]);
  }

  const RecodeSpec spec{from.format, from.order, to.format, to.order, mode.rounding, mode.saturate};
  // Words only for a mismatch: building them for every element would cost more than the checks.
  auto what = [&](std::size_t i) {
    return std::string(FormatName(from.format)) + " " + Hex(source, patterns[i]) + " (" +
           OrderName(from.order) + (from.junkPadding ? ", padding not 0" : "") + ") to " +
           FormatName(to.format) + " (" + OrderName(to.order) + "), " +
           RoundingName(mode.rounding) + (mode.saturate ? ", saturate" : "") + direction + ": ";
  };
  auto mode_text = [&] {
    return std::string(FormatName(from.format)) + " (" + OrderName(from.order) +
           (from.junkPadding ? ", padding not 0" : "") + ") to " + FormatName(to.format) + " (" +
           OrderName(to.order) + "), " + RoundingName(mode.rounding) +
           (mode.saturate ? ", saturate" : "") + direction;
  };

  std::uint64_t bad = 0;
  std::vector<std::uint8_t>& out = buffers.out;
  out.resize(n * outSize);
  for (const NamedRecoder* path : PathsOf(spec)) {
    const NamedRecoder& recoder = *path;
    // Bytes that the recoder leaves unwritten, padding too, show as this.
    std::fill(out.begin(), out.end(), std::uint8_t{0xA5});
    RecodeCounts counts;
    const RecodeStatus status = recoder.recode(spec, std::as_bytes(std::span(in)),
                                               std::as_writable_bytes(std::span(out)), counts);
    if (status != RecodeStatus::kDone) {
      ++bad;
      mismatches.Add(items.empty() ? 0 : items[0],
                     mode_text() + ": " + recoder.name + " says " + StatusText(status));
      continue;
    }
    const bool same = out == want;
    for (std::size_t i = 0; i < n && !same; ++i) {
      const std::span<const std::uint8_t> g(&out[i * outSize], outSize);
      const std::span<const std::uint8_t> w(&want[i * outSize], outSize);
      if (std::equal(g.begin(), g.end(), w.begin())) continue;
      ++bad;
      const Uint128 got = reference::PatternFromBytes(target, toBig, g.data());
      const std::string shown =
          got != model[i].pattern
              ? Hex(target, got) + ", the model " + Hex(target, model[i].pattern)
              : "bytes " + BytesHex(g) + ", the model " + BytesHex(w);
      mismatches.Add(items[i], what(i) + recoder.name + " gives " + shown);
    }
    if (CountsText(counts) != CountsText(wantCounts)) {
      ++bad;
      // Under the batch's last item: the elements that explain it are shown before it.
      mismatches.Add(items.empty() ? 0 : items.back(),
                     "the " + std::to_string(n) + " items from " +
                         std::to_string(items.empty() ? 0 : items[0]) + ", " + mode_text() + ": " +
                         recoder.name + " counts " + CountsText(counts) + "; the model " +
                         CountsText(wantCounts));
    }
  }
  return bad;
}

}  // namespace

const std::vector<PairSweep>& PairSweeps() {
  static const std::vector<PairSweep> kSweeps = [] {
    std::vector<PairSweep> sweeps;
    for (const Format& from : kFormats) {
      for (const Format& to : kFormats) {
        if (from.id == to.id) continue;
        const PairReach reach = ReachOf(from, to);
        const bool checkedThere = InRecodeSweeps(from.id, to.id) &&
                                  (reach == PairReach::kRandom || (from.size == 4 && to.size == 4));
        sweeps.push_back(
            {std::string(from.name) + ":" + to.name, from.id, to.id, reach, checkedThere});
      }
    }
    return sweeps;
  }();
  return kSweeps;
}

std::uint64_t PairSweepItems(const PairSweep& sweep, std::uint64_t stride, std::uint64_t count) {
  switch (sweep.reach) {
    case PairReach::kEvery:
      return UINT64_C(1) << (8 * ElementSize(sweep.from));
    case PairReach::kEvery32:
      return ((UINT64_C(1) << 32) + stride - 1) / stride;
    case PairReach::kRandom:
      break;
  }
  return FormatEdges(DefinitionOf(sweep.from)).size() + count;
}

SweepResult RunPairSweep(const PairSweep& sweep, std::uint64_t stride, std::uint64_t count,
                         std::uint64_t seed, unsigned threads, Progress& progress) {
  const std::vector<Mode> modes = Modes(sweep.saturatingOnly);
  if (modes.empty()) {
    SweepResult none;
    none.name = sweep.name;
    return none;
  }
  const Definition& source = DefinitionOf(sweep.from);
  const Definition& target = DefinitionOf(sweep.to);
  const std::vector<Uint128> edges =
      sweep.reach == PairReach::kRandom ? FormatEdges(source) : std::vector<Uint128>{};
  const std::uint64_t stream = 1000 + static_cast<std::uint64_t>(&sweep - PairSweeps().data());
  auto pattern = [&](std::uint64_t item) -> Uint128 {
    switch (sweep.reach) {
      case PairReach::kEvery:
        return item;
      case PairReach::kEvery32:
        return (item * stride) & 0xFFFFFFFF;
      case PairReach::kRandom:
        break;
    }
    if (item < edges.size()) return edges[item];
    ItemRandom rng(seed, stream, item);
    return RandomFormatPattern(source, rng);
  };
  // Chunks small enough that a 16-bit format's 65,536 patterns, or the few thousand of --short,
  // keep every thread busy.
  const std::uint64_t chunk = kChunk / 16;
  return RunSweepPerThread(
      sweep.name, PairSweepItems(sweep, stride, count), threads, progress,
      [&] {
        return [&, buffers = ChunkBuffers{}](std::uint64_t begin, std::uint64_t end,
                                             Mismatches& mismatches) mutable {
          auto& [batch, items, patterns, reads, backReads, results, back, resultPatterns] = buffers;
          results.resize(modes.size());
          items.clear();
          patterns.clear();
          for (std::uint64_t item = begin; item < end; ++item) {
            items.push_back(item);
            patterns.push_back(pattern(item));
          }
          // Each pattern read once for every mode.
          ReadsOf(source, patterns, reads);
          // The model's results of every mode, those to nearest first, for truncation to take.
          std::vector<std::size_t> shared(modes.size());
          for (const Rounding rounding : {Rounding::kNearest, Rounding::kTruncate}) {
            for (std::size_t m = 0; m < modes.size(); ++m) {
              if (modes[m].rounding != rounding) continue;
              const std::size_t nearest = ModeIndex(modes, Rounding::kNearest, modes[m].saturate);
              const std::size_t unsaturated = ModeIndex(modes, rounding, false);
              // A target that saturation leaves alone has the same results with it as without.
              shared[m] = modes[m].saturate && unsaturated < modes.size() &&
                                  !reference::SaturationWrites(target)
                              ? unsaturated
                              : m;
              if (shared[m] != m) continue;
              ModelResults(
                  source, target, modes[m], reads,
                  rounding == Rounding::kTruncate ? &results[nearest] : nullptr,
                  modes[m].saturate && unsaturated < modes.size() ? &results[unsaturated] : nullptr,
                  results[m]);
            }
          }
          std::uint64_t bad = 0;
          for (std::size_t m = 0; m < modes.size(); ++m) {
            const ModelBatch& model = results[shared[m]];
            // Each mode of a chunk in another pair of byte orders.
            const std::uint64_t orders = begin / chunk + m;
            // Half the batches with junk where the source has padding, which reading ignores.
            const Side from{sweep.from, OrderOf(sweep.from, (orders & 1) != 0), (orders & 4) != 0};
            const Side to{sweep.to, OrderOf(sweep.to, (orders & 2) != 0)};
            bad += CheckBatch(from, to, modes[m], "", items, patterns, model, batch, mismatches);
            if (sweep.reach == PairReach::kEvery) {
              resultPatterns.clear();
              for (const reference::RecodedAny& r : model.results) {
                resultPatterns.push_back(r.pattern);
              }
              ReadsOf(target, resultPatterns, backReads);
              ModelResults(target, source, modes[m], backReads, nullptr, nullptr, back);
              bad += CheckBatch(to, from, modes[m], " (back)", items, resultPatterns, back, batch,
                                mismatches);
            }
          }
          return bad;
        };
      },
      chunk);
}

}  // namespace verify

}  // namespace kelvarin
