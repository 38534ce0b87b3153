// Readers of the binary resource formats: dialog templates (classic and extended), string-table
// blocks, icon groups and version blocks, field by field as the resource compiler wrote them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dialog_test {

// A template field that holds either a 16-bit ordinal (0xFFFF marker) or a text.
struct NameOrId {
  std::optional<std::uint16_t> id;
  std::wstring text;

  static NameOrId Id(std::uint16_t value) { return {value, {}}; }
  static NameOrId Text(std::wstring value) { return {std::nullopt, std::move(value)}; }
  bool operator==(const NameOrId&) const = default;
};
std::string Describe(const NameOrId& value);
inline void PrintTo(const NameOrId& value, std::ostream* out) {
  *out << Describe(value);
}

struct ControlTemplate {
  std::uint32_t helpId = 0;  // extended templates only
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t id = 0;  // 16 bits wide in a classic template, 32 in an extended one
  NameOrId windowClass;
  NameOrId text;
  std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
  bool extended = false;
  std::uint16_t version = 0;  // extended: dlgVer and signature
  std::uint16_t signature = 0;
  std::uint32_t helpId = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrId menu;
  NameOrId windowClass;
  std::wstring caption;
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  std::uint16_t weight = 0;  // extended only
  std::uint8_t italic = 0;   // extended only
  std::uint8_t charset = 0;  // extended only
  std::wstring typeface;
  std::vector<ControlTemplate> controls;
  std::size_t size = 0;  // bytes used by the template, to compare with the resource's size
};

// Throws std::runtime_error on a template that runs past its end.
DialogTemplate ReadDialogTemplate(const std::uint8_t* data, std::size_t size);

// The sixteen counted UTF-16 strings of one RT_STRING block.
std::vector<std::wstring> ReadStringBlock(const std::uint8_t* data, std::size_t size);

struct IconGroupEntry {
  std::uint8_t width = 0, height = 0, colorCount = 0, reserved = 0;
  std::uint16_t planes = 0, bitCount = 0;
  std::uint32_t bytesInRes = 0;
  std::uint16_t iconId = 0;
};
struct IconGroup {
  std::uint16_t reserved = 0, type = 0;
  std::vector<IconGroupEntry> entries;
};
IconGroup ReadIconGroup(const std::uint8_t* data, std::size_t size);

// One node of a version block: key, value and the nodes below it, in their order.
struct VersionNode {
  std::wstring key;
  std::uint16_t type = 0;  // 1: text value, 0: binary value
  std::uint16_t valueLength = 0;
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;

  std::wstring TextValue() const;  // up to the first terminator
};
VersionNode ReadVersionBlock(const std::uint8_t* data, std::size_t size);

}  // namespace dialog_test
