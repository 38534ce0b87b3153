// JSON objects and arrays as the writer builds them: separators, nesting, null and escapes.
#include <gtest/gtest.h>

#include <string>

#include "json_writer.h"

namespace kelvarin {

namespace {

TEST(JsonWriter, NestedObjectsAndArrays) {
  std::string out;
  {
    JsonObject o(out);
    o.String("a", "x");
    o.Number("b", -3);
    {
      JsonArray list = o.Array("c");
      list.Number(1);
      list.String("two");
      JsonObject inner = list.Object();
      inner.Null("n");
    }
    o.Object("empty");
    o.Array("none");
    o.StringOrNull("s", std::nullopt);
    o.NumberOrNull("k", 7);
  }
  EXPECT_EQ(out, R"({"a": "x", "b": -3, "c": [1, "two", {"n": null}], "empty": {}, "none": [], )"
                 R"("s": null, "k": 7})");
}

TEST(JsonWriter, RepeatedValuesStillGetTheirSeparators) {
  std::string out;
  {
    JsonArray list(out);
    for (int i = 0; i < 3; ++i) list.String("same");
  }
  EXPECT_EQ(out, R"(["same", "same", "same"])");
}

TEST(JsonWriter, Escapes) {
  std::string out;
  AppendJsonString(out, "q\"b\\t\tn\n\x01\x1f ~");
  EXPECT_EQ(out, R"("q\"b\\t\u0009n\u000A\u0001\u001F ~")");
}

struct Utf8Row {
  const char* bytes;
  const char* json;
};

// Well-formed UTF-8 passes; each byte or broken sequence that is not is one U+FFFD (the longest
// start of a sequence that could have been well formed counts as one).
const Utf8Row kUtf8Rows[] = {
    {"1.5\xFF", R"("1.5\uFFFD")"},
    {"\xE5\xAE\x9F\xE6\x95\xB0", "\"\xE5\xAE\x9F\xE6\x95\xB0\""},  // 実数
    {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // U+1F600
    {"\xE2\x82"
     "A",
     R"("\uFFFDA")"},                                       // a sequence cut short
    {"\xC0\xAF", R"("\uFFFD\uFFFD")"},                      // an overlong /
    {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},            // a surrogate
    {"\xF4\x90\x80\x80", R"("\uFFFD\uFFFD\uFFFD\uFFFD")"},  // above U+10FFFF
    {"\x80\xBF", R"("\uFFFD\uFFFD")"},                      // continuation bytes alone
    {"\xF0\x9F\x98", R"("\uFFFD")"},                        // cut at the end
};

TEST(JsonWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  for (const Utf8Row& row : kUtf8Rows) {
    std::string out;
    AppendJsonString(out, row.bytes);
    EXPECT_EQ(out, row.json);
  }
}

}  // namespace

}  // namespace kelvarin
