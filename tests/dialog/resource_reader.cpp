// Readers of dialog templates, string blocks, icon groups and version blocks.
#include "resource_reader.h"

#include <cstdio>
#include <stdexcept>

namespace dialog_test {
namespace {

// Reads little-endian fields in order and refuses to run past the end of the resource.
class Cursor {
 public:
  // The cursor keeps only the pointer, so the resource must outlive it. The offset starts at 0 and
  // is changed only by Seek and Take, which both keep it from passing the size.
  Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t offset() const { return offset_; }
  void Seek(std::size_t offset) {
    // An offset equal to the size is allowed: it is the position after the last byte.
    if (offset > size_) throw std::runtime_error("resource: offset past the end");
    offset_ = offset;
  }
  // Rounds up, counting from the start of the resource: 13 becomes 16 and 16 stays. It throws if
  // the rounded offset lies past the end.
  void AlignTo(std::size_t boundary) { Seek((offset_ + boundary - 1) / boundary * boundary); }

  std::uint8_t Byte() { return Take(1)[0]; }
  std::uint16_t Word() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t Dword() {
    // The low half is read in a statement of its own because the operands of | have no fixed order
    // of evaluation, and each Word() moves the cursor.
    const std::uint32_t low = Word();
    return low | static_cast<std::uint32_t>(Word()) << 16;
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::wstring Text() {
    std::wstring text;
    // The terminating zero is consumed but not stored. Without one, the read ends in Take's
    // exception.
    for (std::uint16_t c = Word(); c != 0; c = Word()) text.push_back(static_cast<wchar_t>(c));
    return text;
  }
  NameOrId NameOrOrdinal() {
    const std::uint16_t first = Word();
    // 0xFFFF announces an ordinal in the next word. A first word of 0 gives an empty text and uses
    // up that one word only.
    if (first == 0xFFFF) return NameOrId::Id(Word());
    std::wstring text;
    for (std::uint16_t c = first; c != 0; c = Word()) text.push_back(static_cast<wchar_t>(c));
    return NameOrId::Text(std::move(text));
  }
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    const std::uint8_t* p = Take(count);
    return {p, p + count};
  }

 private:
  const std::uint8_t* Take(std::size_t count) {
    // Written as a subtraction, which cannot wrap because the offset never exceeds the size;
    // offset_ + count could overflow for a huge count.
    if (count > size_ - offset_) throw std::runtime_error("resource: field past the end");
    const std::uint8_t* p = data_ + offset_;
    offset_ += count;
    return p;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDsShellFont = 0x48;

}  // namespace

std::string Describe(const NameOrId& value) {
  char piece[16];
  if (value.id) {
    std::snprintf(piece, sizeof piece, "#%u", static_cast<unsigned>(*value.id));
    return piece;
  }
  std::string text(1, '"');
  for (wchar_t c : value.text) {
    if (c >= 0x20 && c < 0x7F) {
      text.push_back(static_cast<char>(c));
    } else {
      std::snprintf(piece, sizeof piece, "\\u%04X", static_cast<unsigned>(c));
      text.append(piece);
    }
  }
  text.push_back('"');
  return text;
}

DialogTemplate ReadDialogTemplate(const std::uint8_t* data, std::size_t size) {
  Cursor in(data, size);
  DialogTemplate dialog;
  std::uint16_t count = 0;
  // In a plain template these two bytes are the high half of the style: 0x80C800C0 is stored as C0
  // 00 C8 80, so they are C8 80. Two FF bytes there are the signature of the extended form.
  if (size >= 4 && data[2] == 0xFF && data[3] == 0xFF) {
    // DLGTEMPLATEEX: dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
    dialog.extended = true;
    dialog.version = in.Word();
    dialog.signature = in.Word();
    dialog.helpId = in.Dword();
    dialog.exStyle = in.Dword();
    dialog.style = in.Dword();
  } else {
    // DLGTEMPLATE: style, dwExtendedStyle, cdit, x, y, cx, cy.
    dialog.style = in.Dword();
    dialog.exStyle = in.Dword();
  }
  count = in.Word();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.cx = in.Short();
  dialog.cy = in.Short();
  dialog.menu = in.NameOrOrdinal();
  dialog.windowClass = in.NameOrOrdinal();
  dialog.caption = in.Text();
  // The font fields are present only if the style says so; read without that, they would swallow
  // the first bytes of the controls.
  if ((dialog.style & kDsSetFont) != 0 || (dialog.style & kDsShellFont) == kDsShellFont) {
    dialog.hasFont = true;
    dialog.pointSize = in.Word();
    if (dialog.extended) {
      dialog.weight = in.Word();
      dialog.italic = in.Byte();
      dialog.charset = in.Byte();
    }
    dialog.typeface = in.Text();
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    // Each control starts on a 4-byte boundary, so after one that ends at offset 70 the next is
    // read from 72.
    in.AlignTo(4);
    ControlTemplate control;
    if (dialog.extended) {
      control.helpId = in.Dword();
      control.exStyle = in.Dword();
      control.style = in.Dword();
    } else {
      control.style = in.Dword();
      control.exStyle = in.Dword();
    }
    control.x = in.Short();
    control.y = in.Short();
    control.cx = in.Short();
    control.cy = in.Short();
    // The id is 32 bits wide in an extended template and 16 in a plain one, so an id of -1 is read
    // as 0xFFFFFFFF or as 0xFFFF.
    control.id = dialog.extended ? in.Dword() : in.Word();
    control.windowClass = in.NameOrOrdinal();
    control.text = in.NameOrOrdinal();
    const std::uint16_t extra = in.Word();  // bytes of creation data after this word
    control.creationData = in.Bytes(extra);
    dialog.controls.push_back(std::move(control));
  }
  dialog.size = in.offset();
  return dialog;
}

std::vector<std::wstring> ReadStringBlock(const std::uint8_t* data, std::size_t size) {
  Cursor in(data, size);
  std::vector<std::wstring> strings;
  for (int i = 0; i < 16; ++i) {
    // These strings carry a length in front and no terminating zero. An unused place has length 0
    // and still yields an empty string, so the index in the result stays the place in the block.
    const std::uint16_t length = in.Word();
    std::wstring text;
    for (std::uint16_t k = 0; k < length; ++k) text.push_back(static_cast<wchar_t>(in.Word()));
    strings.push_back(std::move(text));
  }
  if (in.offset() != size) {
    // Resource compilers may pad the block; anything but zeros after the sixteenth is a fault.
    for (std::size_t k = in.offset(); k < size; ++k) {
      if (data[k] != 0) throw std::runtime_error("string block: data after the sixteenth string");
    }
  }
  return strings;
}

IconGroup ReadIconGroup(const std::uint8_t* data, std::size_t size) {
  Cursor in(data, size);
  IconGroup group;
  group.reserved = in.Word();
  group.type = in.Word();
  const std::uint16_t count = in.Word();
  // The entries follow the 6-byte header without padding, 14 bytes each, so a group of two takes 6
  // + 28 = 34 bytes.
  for (std::uint16_t i = 0; i < count; ++i) {
    IconGroupEntry entry;
    entry.width = in.Byte();
    entry.height = in.Byte();
    entry.colorCount = in.Byte();
    entry.reserved = in.Byte();
    entry.planes = in.Word();
    entry.bitCount = in.Word();
    entry.bytesInRes = in.Dword();
    entry.iconId = in.Word();
    group.entries.push_back(entry);
  }
  return group;
}

std::wstring VersionNode::TextValue() const {
  std::wstring text;
  // Text ends at the first zero unit or at the end of the value; an odd last byte is ignored.
  for (std::size_t k = 0; k + 1 < value.size(); k += 2) {
    const auto c = static_cast<wchar_t>(value[k] | value[k + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

namespace {

// wLength, wValueLength, wType, szKey, padding, Value, padding, Children.
VersionNode ReadVersionNode(Cursor& in, std::size_t end) {
  const std::size_t start = in.offset();
  VersionNode node;
  const std::uint16_t length = in.Word();
  // Six bytes are the three words of the header. This minimum makes each nested call move forward,
  // and the check against end keeps a child inside its parent.
  if (length < 6 || start + length > end) throw std::runtime_error("version: node length");
  const std::size_t nodeEnd = start + length;
  node.valueLength = in.Word();
  node.type = in.Word();
  node.key = in.Text();
  // With the key VS_VERSION_INFO, the header and the terminated key take 6 + 32 = 38 bytes, so the
  // value starts at 40.
  in.AlignTo(4);
  // A text value's length counts UTF-16 units; a binary value's counts bytes.
  std::size_t valueBytes = node.type == 1 ? node.valueLength * 2u : node.valueLength;
  // A stated length that runs past the node is cut down to it: at offset 40 in a node ending at
  // 50, 16 bytes become 10.
  if (in.offset() + valueBytes > nodeEnd) valueBytes = nodeEnd - in.offset();
  node.value = in.Bytes(valueBytes);
  in.AlignTo(4);
  while (in.offset() < nodeEnd) {
    node.children.push_back(ReadVersionNode(in, nodeEnd));
    if (in.offset() < nodeEnd) in.AlignTo(4);
  }
  // The alignment after the value may step into the padding behind the node, from 54 to 56 for
  // example. Going back to the exact end leaves that padding to the parent.
  in.Seek(nodeEnd);
  return node;
}

}  // namespace

VersionNode ReadVersionBlock(const std::uint8_t* data, std::size_t size) {
  Cursor in(data, size);
  // The whole resource is the limit for the root node; bytes after that node are not examined.
  return ReadVersionNode(in, size);
}

}  // namespace dialog_test
