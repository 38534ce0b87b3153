// The rules a record layout keeps to be run.
#include <gtest/gtest.h>

#include <cstring>

#include <kelvarin/record_layout.h>

namespace kelvarin {
namespace {

// Checks LayoutProblem against a table of layouts, some accepted and others expected to be
// refused. Each row of kRules becomes a test of its own through the parameterized suite, which
// wants a null result or a message that begins with the row's text. AnyCount ignores its arguments
// and gives 1; rows use it where a layout has to come with a counter.
std::optional<std::uint64_t> AnyCount(std::span<const std::byte>, std::uint64_t) {
  return 1;
}

struct LayoutRule {
  const char* name;
  RecordLayout layout;
  const char* problem;  // the start of LayoutProblem's words; null: none
};

// Only one message comes back per layout, so a refused row keeps clear of the other rules:
// CountedFirst ends with a rest step, and CountedWithoutCounter has a copy before its counted
// step.
const LayoutRule kRules[] = {
    {"WholeInput", WholeInput(), nullptr},
    {"HeadAndRecord", {{Copy(3600)}, {Copy(240), Convert(1000)}, {}}, nullptr},
    {"CountedAfterCopy", {{Copy(3600)}, {Copy(240), ConvertCounted()}, AnyCount}, nullptr},
    {"RestInRecord", {{Copy(4)}, {Copy(4), ConvertRest()}, {}}, nullptr},
    {"Empty", {{}, {}, {}}, "the layout ends with neither"},
    {"HeadWithoutRest", {{Copy(3600), Convert(10)}, {}, {}}, "the layout ends with neither"},
    {"RestNotLast", {{ConvertRest()}, {Copy(4)}, {}}, "only the last step"},
    {"CountedFirst", {{ConvertCounted(), ConvertRest()}, {}, AnyCount}, "a counted step must"},
    {"CountedAfterConvert",
     {{}, {Copy(4), Convert(1), ConvertCounted()}, AnyCount},
     "a counted step must"},
    {"CountedWithoutCounter", {{}, {Copy(240), ConvertCounted()}, {}}, "a counted step needs"},
    {"RecordOfNoBytes", {{}, {Copy(0), Convert(0)}, {}}, "a record needs"},
    {"RecordOfCountsOnly", {{}, {Copy(0), CopyCounted()}, AnyCount}, "a record needs"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutRule.
void PrintTo(const LayoutRule& c, std::ostream* os) {
  *os << c.name;
}

class LayoutRules : public testing::TestWithParam<LayoutRule> {};

TEST_P(LayoutRules, Problem) {
  const LayoutRule& rule = GetParam();
  const char* problem = LayoutProblem(rule.layout);
  if (!rule.problem) {
    // The message is streamed only when the check fails, and then the pointer is not null.
    EXPECT_EQ(problem, nullptr) << problem;
  } else {
    // A fatal check, because strncmp below must not be given null.
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(std::strncmp(problem, rule.problem, std::strlen(rule.problem)), 0) << problem;
  }
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(RecordLayout, LayoutRules, testing::ValuesIn(kRules),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kelvarin
