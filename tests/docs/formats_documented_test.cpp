// Every format of the registry has its row in docs/formats.md and its name in the README's table
// of recode's formats: a format added without its documentation fails here.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <kelvarin/formats.h>

namespace kelvarin {
namespace {

std::string Text(const char* relative) {
  std::ifstream file(std::string(KELVARIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(FormatsDocumented, EveryRowHasATableRowAndAReadmeEntry) {
  const std::string formats = Text("docs/formats.md");
  const std::string readme = Text("README.md");
  ASSERT_FALSE(formats.empty());
  ASSERT_FALSE(readme.empty());
  for (const Format& format : kFormats) {
    const std::string name = std::string("`") + format.name + "`";
    EXPECT_NE(formats.find("| " + name + " | " + std::to_string(format.size) + " |"),
              std::string::npos)
        << format.name << " has no row of " << format.size << " bytes in docs/formats.md";
    EXPECT_NE(readme.find(name), std::string::npos) << format.name << " is not in the README";
  }
}

}  // namespace
}  // namespace kelvarin
