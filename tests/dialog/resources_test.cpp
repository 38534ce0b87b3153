// The resources of Kelvarin.exe, loaded as a data file: both dialog templates field by field, the
// string table, the icon group, the version block, and the language of each.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kelvarin_process.h"
#include "kelvarin_resources.h"
#include "resource_reader.h"
#include "utf8_text.h"
#include "wine_host.h"

namespace dialog_test {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Resource types by number, for the wide-character resource functions.
const LPCWSTR kTypeIcon = MAKEINTRESOURCEW(3);
const LPCWSTR kTypeDialog = MAKEINTRESOURCEW(5);
const LPCWSTR kTypeString = MAKEINTRESOURCEW(6);
const LPCWSTR kTypeGroupIcon = MAKEINTRESOURCEW(14);
const LPCWSTR kTypeVersion = MAKEINTRESOURCEW(16);

// Works on its own copy. ExpectDialog passes both class names through here, so Button and BUTTON
// compare equal.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

// Predefined control classes may be written as ordinals; both spellings name the same class.
std::wstring ClassName(const NameOrId& windowClass) {
  // Folded to lower case so that it can match the lower-case names returned for ordinals below.
  if (!windowClass.id) return Lower(windowClass.text);
  switch (*windowClass.id) {
    case 0x0080:
      return L"button";
    case 0x0081:
      return L"edit";
    case 0x0082:
      return L"static";
    case 0x0083:
      return L"listbox";
    case 0x0084:
      return L"scrollbar";
    case 0x0085:
      return L"combobox";
    default:
      // An ordinal outside the six keeps its number, so 0x0086 becomes #134 and cannot pass for
      // one of the names above.
      return L"#" + std::to_wstring(*windowClass.id);
  }
}

// Applies the rule the expectation carries. The checks are EXPECT, so a mismatch is recorded and
// the caller goes on to its remaining fields; what only labels the message.
void ExpectText(const NameOrId& actual, const ExpectedText& expected, const char* what) {
  switch (expected.rule) {
    case TextRule::kExact:
      EXPECT_EQ(actual, NameOrId::Text(expected.text))
          << what << ": " << Describe(actual) << " for " << Narrow(expected.text);
      break;
    case TextRule::kNonEmpty:
      // The wording is left open here, but it must be a text: an ordinal fails even though it is a
      // value.
      EXPECT_FALSE(actual.id.has_value()) << what;
      EXPECT_FALSE(actual.text.empty()) << what;
      break;
    case TextRule::kOrdinal:
      EXPECT_EQ(actual, NameOrId::Id(expected.ordinal)) << what << ": " << Describe(actual);
      break;
  }
}

// Loads the program once for the whole suite and shares the handle through a static member, so the
// tests must only read from it.
class KelvarinResources : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Mapped as data, the program runs no code and its imports are not resolved, yet the handle
    // still serves the resource functions.
    module_ = LoadLibraryExW(KelvarinPath().c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test looks up resources
    // through a null handle.
    ASSERT_NE(module_, nullptr) << "cannot load " << Narrow(KelvarinPath()) << " as data, error "
                                << GetLastError();
  }

  // The resource in Japanese; empty when the program has none in that language.
  static Bytes Resource(LPCWSTR type, LPCWSTR name) {
    HRSRC found = FindResourceExW(module_, type, name, kLanguageJapanese);
    // Callers must check for the empty span before they parse, as a missing resource is not
    // reported here.
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    // The bytes belong to the loaded module and need no release. The span is a view of them, valid
    // until TearDownTestSuite frees the module.
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    return {data, SizeofResource(module_, found)};
  }

  static HMODULE module_;
};
HMODULE KelvarinResources::module_ = nullptr;

// Parses one dialog and compares it with its table entry. A failed ASSERT leaves this function
// only, and a template that runs past its end throws out of the reader, which GoogleTest reports
// as a failure of the test.
void ExpectDialog(Bytes resource, const ExpectedDialog& expected) {
  ASSERT_FALSE(resource.empty()) << "no dialog " << expected.resourceId << " in Japanese";
  const DialogTemplate dialog = ReadDialogTemplate(resource.data(), resource.size());
  EXPECT_EQ(dialog.extended, expected.extended);
  // Only the extended format stores these three fields; for a classic template they have nothing
  // to be compared with.
  if (expected.extended) {
    EXPECT_EQ(dialog.version, 1);
    EXPECT_EQ(dialog.signature, 0xFFFF);
    EXPECT_EQ(dialog.helpId, 0u);
  }
  EXPECT_EQ(dialog.caption, expected.caption) << Narrow(dialog.caption);
  EXPECT_EQ(dialog.x, expected.x);
  EXPECT_EQ(dialog.y, expected.y);
  EXPECT_EQ(dialog.cx, expected.cx);
  EXPECT_EQ(dialog.cy, expected.cy);
  EXPECT_EQ(dialog.style, expected.style) << std::hex << dialog.style;
  EXPECT_EQ(dialog.exStyle, expected.exStyle) << std::hex << dialog.exStyle;
  // An empty text without an ordinal means the template names no menu, and likewise no window
  // class of its own below.
  EXPECT_EQ(dialog.menu, NameOrId::Text(L"")) << "menu " << Describe(dialog.menu);
  EXPECT_EQ(dialog.windowClass, NameOrId::Text(L"")) << "class " << Describe(dialog.windowClass);
  EXPECT_TRUE(dialog.hasFont);
  EXPECT_EQ(dialog.pointSize, expected.pointSize);
  EXPECT_EQ(dialog.typeface, expected.typeface) << Narrow(dialog.typeface);
  if (expected.extended) {
    EXPECT_EQ(dialog.weight, expected.weight);
    EXPECT_EQ(dialog.italic, expected.italic);
    EXPECT_EQ(dialog.charset, expected.charset);
  }
  // Fatal, because the loop uses one index for both lists and would run past the shorter one.
  ASSERT_EQ(dialog.controls.size(), expected.controls.size());
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& actual = dialog.controls[i];
    const ExpectedControl& want = expected.controls[i];
    SCOPED_TRACE(testing::Message() << "control " << i + 1 << ", id " << want.id);
    EXPECT_EQ(ClassName(actual.windowClass), Lower(want.windowClass))
        << Describe(actual.windowClass);
    // A classic template holds 16-bit ids, an extended one 32-bit ids.
    const auto id = expected.extended ? static_cast<std::uint32_t>(want.id)
                                      : static_cast<std::uint16_t>(want.id);
    // A wanted id of -1, for instance, is 65535 in a classic template and 4294967295 in an
    // extended one; comparing without the cast would fail for the classic form.
    EXPECT_EQ(actual.id, id);
    ExpectText(actual.text, want.text, "text");
    EXPECT_EQ(actual.x, want.x);
    EXPECT_EQ(actual.y, want.y);
    EXPECT_EQ(actual.cx, want.cx);
    EXPECT_EQ(actual.cy, want.cy);
    EXPECT_EQ(actual.style, want.style) << std::hex << actual.style << " for " << want.style;
    EXPECT_EQ(actual.exStyle, 0u);
    EXPECT_EQ(actual.helpId, 0u);
    EXPECT_TRUE(actual.creationData.empty());
  }
  // Not an equality: the resource may have bytes left after the last control, but the template
  // cannot use more than the resource holds.
  EXPECT_LE(dialog.size, resource.size());
}

TEST_F(KelvarinResources, ConvertDialogTemplate) {
  ExpectDialog(Resource(kTypeDialog, MAKEINTRESOURCEW(IDD_CONVERT_DIALOG)), kConvertDialogTemplate);
}

// The version line at the foot of the main dialog, whose text the template table leaves open:
// the resource script builds it from the generated version header.
TEST_F(KelvarinResources, ConvertDialogVersionLine) {
  const Bytes resource = Resource(kTypeDialog, MAKEINTRESOURCEW(IDD_CONVERT_DIALOG));
  ASSERT_FALSE(resource.empty());
  const DialogTemplate dialog = ReadDialogTemplate(resource.data(), resource.size());
  // back() on an empty vector is undefined, so the test has to stop here.
  ASSERT_FALSE(dialog.controls.empty());
  // The line is found by position, not by id: a control added after it in the template would be
  // taken for it.
  const ControlTemplate& line = dialog.controls.back();
  EXPECT_EQ(line.x, 5);
  EXPECT_EQ(line.y, 185);
  EXPECT_EQ(line.text, NameOrId::Text(L"Kelvarin Version 1.0.0.1")) << Describe(line.text);
}

TEST_F(KelvarinResources, AboutBoxTemplate) {
  ExpectDialog(Resource(kTypeDialog, MAKEINTRESOURCEW(IDD_ABOUTBOX)), kAboutBoxTemplate);
}

TEST_F(KelvarinResources, StringTableHoldsTheAboutItemAlone) {
  // A string block holds sixteen consecutive ids and blocks count from 1. Id 100, for example,
  // lies in block 100 / 16 + 1 = 7.
  constexpr std::uint16_t kBlock = IDS_ABOUTBOX / 16 + 1;
  const Bytes block = Resource(kTypeString, MAKEINTRESOURCEW(kBlock));
  ASSERT_FALSE(block.empty());
  const std::vector<std::wstring> strings = ReadStringBlock(block.data(), block.size());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    // The reverse of the block formula: block 7 starts at id 96, so index 4 in it is id 100.
    const std::size_t id = (kBlock - 1u) * 16u + i;
    if (id == IDS_ABOUTBOX) {
      EXPECT_EQ(strings[i], kAboutMenuText) << Narrow(strings[i]);
    } else {
      // A block always has sixteen slots, and an unused one is stored with length zero, so any
      // further string in this block shows up here.
      EXPECT_EQ(strings[i], L"") << "string " << id;
    }
  }
  // Through the loader too, as the dialog reads it.
  wchar_t text[64] = {};
  // LoadStringW finds the block from the id itself. It returns the characters copied without the
  // terminator, so 26 also shows that the buffer of 64 did not cut the text.
  EXPECT_EQ(LoadStringW(module_, IDS_ABOUTBOX, text, 64), 26);
  EXPECT_STREQ(text, kAboutMenuText);
}

TEST_F(KelvarinResources, IconGroupHoldsTwoSixteenColourImages) {
  const Bytes resource = Resource(kTypeGroupIcon, MAKEINTRESOURCEW(IDR_MAINFRAME));
  ASSERT_FALSE(resource.empty());
  const IconGroup group = ReadIconGroup(resource.data(), resource.size());
  EXPECT_EQ(group.reserved, 0);
  EXPECT_EQ(group.type, 1);  // icons, not cursors
  // Fatal, since the expected images are indexed by the same i.
  ASSERT_EQ(group.entries.size(), std::size(kIconImages));
  for (std::size_t i = 0; i < group.entries.size(); ++i) {
    const IconGroupEntry& entry = group.entries[i];
    SCOPED_TRACE(testing::Message() << "image " << i);
    EXPECT_EQ(entry.width, kIconImages[i].width);
    EXPECT_EQ(entry.height, kIconImages[i].height);
    EXPECT_EQ(entry.colorCount, kIconColours);
    EXPECT_EQ(entry.reserved, 0);
    EXPECT_EQ(entry.planes, 1);
    EXPECT_EQ(entry.bitCount, kIconBitsPerPixel);

    // The image itself: a 4-bit DIB of double height (colours over the mask), 16 palette entries,
    // the colour rows and then the 1-bit transparency rows, each row a whole number of DWORDs.
    const Bytes image = Resource(kTypeIcon, MAKEINTRESOURCEW(entry.iconId));
    // The group is only a directory: iconId names the separate icon resource that holds the
    // pixels.
    ASSERT_FALSE(image.empty()) << "icon " << entry.iconId;
    EXPECT_EQ(image.size(), entry.bytesInRes);
    // Guards the copy below, which reads a whole header from the resource.
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    // Copied rather than cast, so the header does not depend on the alignment of the resource
    // bytes.
    std::memcpy(&header, image.data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof header);
    EXPECT_EQ(header.biWidth, entry.width);
    EXPECT_EQ(header.biHeight, 2 * entry.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    // Bits per row rounded up to 32, then turned into bytes: a width of 16 gives (64 + 31) / 32 *
    // 4 = 8, a width of 32 gives 16.
    const std::size_t colourRow = (entry.width * 4u + 31u) / 32u * 4u;
    // The same rounding at one bit per pixel: widths 16 and 32 both give 4 bytes.
    const std::size_t maskRow = (entry.width + 31u) / 32u * 4u;
    // For 32 by 32 pixels this is 40 + 64 + (16 + 4) * 32 = 744 bytes. The height is the entry's,
    // not the doubled biHeight, because each line counts its colour row and mask row together.
    EXPECT_EQ(image.size(), sizeof header + 16u * 4u + (colourRow + maskRow) * entry.height);
  }
}

TEST_F(KelvarinResources, VersionBlock) {
  const Bytes resource = Resource(kTypeVersion, MAKEINTRESOURCEW(VS_VERSION_INFO));
  ASSERT_FALSE(resource.empty());
  const VersionNode root = ReadVersionBlock(resource.data(), resource.size());
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  // The exact size must hold before the copy below reads the structure.
  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionMS, kFileVersionMs);
  EXPECT_EQ(fixed.dwFileVersionLS, kFileVersionLs);
  EXPECT_EQ(fixed.dwProductVersionMS, kFileVersionMs);
  EXPECT_EQ(fixed.dwProductVersionLS, kFileVersionLs);
  EXPECT_EQ(fixed.dwFileFlagsMask, kFileFlagsMask);
  EXPECT_EQ(fixed.dwFileFlags, kFileFlags);
  EXPECT_EQ(fixed.dwFileOS, kFileOs);
  EXPECT_EQ(fixed.dwFileType, kFileType);
  EXPECT_EQ(fixed.dwFileSubtype, kFileSubtype);
  EXPECT_EQ(fixed.dwFileDateMS, 0u);
  EXPECT_EQ(fixed.dwFileDateLS, 0u);

  // Looked up by key, so the two blocks may come in either order. The pointers refer into
  // root.children, which stays unchanged for the rest of the test.
  std::map<std::wstring, const VersionNode*> parts;
  for (const VersionNode& child : root.children) {
    EXPECT_TRUE(parts.emplace(child.key, &child).second) << "two " << Narrow(child.key);
  }
  EXPECT_EQ(parts.size(), 2u);
  // Without these checks, operator[] below would insert a null pointer for a missing block and the
  // code would dereference it.
  ASSERT_TRUE(parts.count(L"StringFileInfo"));
  ASSERT_TRUE(parts.count(L"VarFileInfo"));

  const VersionNode& strings = *parts[L"StringFileInfo"];
  ASSERT_EQ(strings.children.size(), 1u);
  const VersionNode& table = strings.children[0];
  EXPECT_EQ(table.key, kStringTableName) << Narrow(table.key);
  // The strings are compared index by index, so their order counts as well as their number.
  ASSERT_EQ(table.children.size(), kVersionStrings.size());
  for (std::size_t i = 0; i < kVersionStrings.size(); ++i) {
    const VersionNode& entry = table.children[i];
    const ExpectedVersionString& want = kVersionStrings[i];
    SCOPED_TRACE(Narrow(want.key));
    EXPECT_EQ(entry.key, want.key) << Narrow(entry.key);
    EXPECT_EQ(entry.type, 1);
    // Wrapped as a NameOrId so that the same text rules apply as for the controls.
    ExpectText(NameOrId::Text(entry.TextValue()), want.value, "value");
  }

  const VersionNode& vars = *parts[L"VarFileInfo"];
  ASSERT_EQ(vars.children.size(), 1u);
  const VersionNode& translation = vars.children[0];
  EXPECT_EQ(translation.key, L"Translation");
  EXPECT_EQ(translation.type, 0);
  ASSERT_EQ(translation.value.size(), 4u);
  // Two little-endian words, language first: bytes 11 04 in hex read as 0x0411.
  EXPECT_EQ(translation.value[0] | translation.value[1] << 8, kTranslationLanguage);
  EXPECT_EQ(translation.value[2] | translation.value[3] << 8, kTranslationCodePage);
}

// Every resource the program holds, each in Japanese alone; nothing beyond those named.
TEST_F(KelvarinResources, EveryResourceIsJapanese) {
  struct Found {
    std::map<std::wstring, std::set<std::wstring>> names;  // by type
    std::map<std::wstring, std::set<WORD>> languages;      // by "type/name"
  } found;
  // A resource name is either a number in the pointer's low 16 bits or a real string. The number
  // must not be dereferenced, so 5 becomes the text #5.
  auto key = [](LPCWSTR value) {
    return IS_INTRESOURCE(value) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(value))
                                 : std::wstring(value);
  };
  // The callbacks must be captureless to convert to function pointers, so they reach the results
  // and key through this structure, passed along as the LONG_PTR. It points at locals, which
  // outlive the enumeration.
  struct Context {
    Found* found;
    decltype(key)* key;
  } context{&found, &key};
  // Walks types, then names, then languages, each callback starting the next level. Returning TRUE
  // keeps an enumeration going; FALSE would end it early and leave resources unseen.
  EnumResourceTypesW(
      module_,
      [](HMODULE module, LPWSTR type, LONG_PTR param) -> BOOL {
        EnumResourceNamesW(
            module, type,
            [](HMODULE m, LPCWSTR t, LPWSTR name, LONG_PTR p) -> BOOL {
              auto* c = reinterpret_cast<Context*>(p);
              c->found->names[(*c->key)(t)].insert((*c->key)(name));
              EnumResourceLanguagesW(
                  m, t, name,
                  [](HMODULE, LPCWSTR t2, LPCWSTR n2, WORD language, LONG_PTR p2) -> BOOL {
                    auto* c2 = reinterpret_cast<Context*>(p2);
                    c2->found->languages[(*c2->key)(t2) + L"/" + (*c2->key)(n2)].insert(language);
                    return TRUE;
                  },
                  p);
              return TRUE;
            },
            param);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&context));

  std::set<std::wstring> types;
  for (const auto& [type, names] : found.names) types.insert(type);
  const auto id = [](unsigned value) { return L"#" + std::to_wstring(value); };
  EXPECT_EQ(types, (std::set<std::wstring>{id(3), id(5), id(6), id(14), id(16)}));
  // operator[] yields an empty set for a type that was not found, so the comparison fails cleanly;
  // types was collected beforehand and is not affected.
  EXPECT_EQ(found.names[id(5)], (std::set<std::wstring>{id(IDD_ABOUTBOX), id(IDD_CONVERT_DIALOG)}));
  EXPECT_EQ(found.names[id(6)], (std::set<std::wstring>{id(IDS_ABOUTBOX / 16 + 1)}));
  EXPECT_EQ(found.names[id(14)], (std::set<std::wstring>{id(IDR_MAINFRAME)}));
  EXPECT_EQ(found.names[id(3)].size(), 2u);  // the group's two images
  EXPECT_EQ(found.names[id(16)], (std::set<std::wstring>{id(VS_VERSION_INFO)}));
  for (const auto& [resource, languages] : found.languages) {
    // Compared as a whole set, so a second language beside Japanese fails too.
    EXPECT_EQ(languages, std::set<WORD>{kLanguageJapanese}) << Narrow(resource);
  }
}

}  // namespace
}  // namespace dialog_test
