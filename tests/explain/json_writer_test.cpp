// JSON objects and arrays as the writer builds them: separators, nesting, null and escapes.
#include <gtest/gtest.h>

#include <string>

#include "json_writer.h"

namespace {

TEST(JsonWriter, NestedObjectsAndArrays) {
  std::string out;
  {
    // The closing brackets are written when the writers go out of scope, so the text is complete
    // only after this block.
    JsonObject o(out);
    o.String("a", "x");
    o.Number("b", -3);
    {
      JsonArray list = o.Array("c");
      list.Number(1);
      list.String("two");
      // Declared after the list, so it is destroyed first and its brace closes before the list's
      // bracket.
      JsonObject inner = list.Object();
      inner.Null("n");
    }
    // The unnamed result is destroyed at the end of the statement, which leaves an empty object.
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

}  // namespace
