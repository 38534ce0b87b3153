// How the bytes of a file of records lie: the rules a layout must keep to be run.
#include <kelvarin/record_layout.h>

#include <algorithm>

namespace kelvarin {

namespace {

bool TakesRest(const LayoutStep& step) {
  return !step.counted && step.count == LayoutStep::kRest;
}

const char* StepsProblem(const std::vector<LayoutStep>& steps, const RecordLayout& layout,
                         const LayoutStep& last) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const LayoutStep& step = steps[i];
    if (step.counted && (i == 0 || steps[i - 1].action != LayoutStep::Action::kCopy)) {
      return "a counted step must follow a copy step";
    }
    if (step.counted && !layout.counter) return "a counted step needs a counter";
    if (TakesRest(step) && &step != &last) {
      return "only the last step may take the rest of the input";
    }
  }
  return nullptr;
}

}  // namespace

const char* LayoutProblem(const RecordLayout& layout) {
  const std::vector<LayoutStep>& head = layout.head;
  const std::vector<LayoutStep>& record = layout.record;
  if (record.empty() && (head.empty() || !TakesRest(head.back()))) {
    return "the layout ends with neither the rest of the input nor a record";
  }
  const LayoutStep& last = record.empty() ? head.back() : record.back();
  if (const char* problem = StepsProblem(head, layout, last)) return problem;
  if (const char* problem = StepsProblem(record, layout, last)) return problem;
  // A record of no bytes would repeat for ever at the end of the input.
  if (!record.empty() && std::none_of(record.begin(), record.end(), [](const LayoutStep& step) {
        return !step.counted && step.count > 0;
      })) {
    return "a record needs a step of a fixed count that is not 0";
  }
  return nullptr;
}

}  // namespace kelvarin
