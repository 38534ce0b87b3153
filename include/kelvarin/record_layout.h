// How the bytes of a file of records lie: steps that copy bytes unchanged or convert elements,
// a head taken once and a record taken again and again to the end of the input. A step's count
// may come from the bytes of the header just before it, as a trace's sample count does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace kelvarin {

struct LayoutStep {
  enum class Action : std::uint8_t { kCopy, kConvert };
  // A count that takes everything to the end of the input.
  static constexpr std::uint64_t kRest = std::numeric_limits<std::uint64_t>::max();

  Action action = Action::kConvert;
  std::uint64_t count = 0;  // bytes to copy, or elements to convert
  // The count is the layout's counter's answer for the bytes of the copy step just before.
  bool counted = false;
};

constexpr LayoutStep Copy(std::uint64_t bytes) {
  return {LayoutStep::Action::kCopy, bytes, false};
}
constexpr LayoutStep Convert(std::uint64_t elements) {
  return {LayoutStep::Action::kConvert, elements, false};
}
constexpr LayoutStep ConvertRest() {
  return Convert(LayoutStep::kRest);
}
constexpr LayoutStep CopyCounted() {
  return {LayoutStep::Action::kCopy, 0, true};
}
constexpr LayoutStep ConvertCounted() {
  return {LayoutStep::Action::kConvert, 0, true};
}

// The count of a counted step from `header`, the bytes of the copy step just before, which
// began at `offset` in the input: bytes for a copy, elements for a conversion. None refuses the
// header, which ends the run.
using StepCounter = std::function<std::optional<std::uint64_t>(std::span<const std::byte> header,
                                                               std::uint64_t offset)>;

// {copy 3600, repeat {copy 240, convert 1000}} is {{Copy(3600)}, {Copy(240), Convert(1000)}}.
// The input may end where a record would begin, or inside a step with the count kRest at the
// end of an element; anywhere else it ends an incomplete record.
struct RecordLayout {
  std::vector<LayoutStep> head;    // once, from the start of the input
  std::vector<LayoutStep> record;  // then again and again to the end of the input
  StepCounter counter;             // for the counted steps
};

// Every element of the input converted: what recode does with a whole file.
inline RecordLayout WholeInput() {
  return {{ConvertRest()}, {}, {}};
}

// Why `layout` cannot be run, in words for a message, or null: a count kRest anywhere but in
// the last step, a counted step without a copy step just before it or without a counter, a
// layout that ends with neither kRest nor a record, a record whose steps may hold no byte.
const char* LayoutProblem(const RecordLayout& layout);

}  // namespace kelvarin
