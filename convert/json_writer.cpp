// JSON objects and arrays written into a string as they are built, with one string escaper.
#include "json_writer.h"

namespace kelvarin {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr const char* kReplacement = "\\uFFFD";

// The length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 with `bad` set to how many bytes the
// replacement character stands for: the longest start of a sequence that could still have been
// well formed, or the one byte that can begin none.
std::size_t Utf8Sequence(std::string_view text, std::size_t& bad) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    const bool fits = i == 1 ? byte >= low && byte <= high : byte >= 0x80 && byte <= 0xBF;
    if (!fits) {
      bad = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      std::size_t bad = 0;
      const std::size_t length = Utf8Sequence(text.substr(i), bad);
      if (length == 0) {
        out += kReplacement;
        i += bad;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHexDigits[u >> 4];
      out += kHexDigits[u & 0xF];
    } else {
      out += c;
    }
    ++i;
  }
  out += '"';
}

JsonObject::JsonObject(std::string& out) : out_(out) {
  out_ += '{';
}

JsonObject::~JsonObject() {
  out_ += '}';
}

std::string& JsonObject::Key(std::string_view key) {
  if (!first_) out_ += ", ";
  first_ = false;
  AppendJsonString(out_, key);
  out_ += ": ";
  return out_;
}

void JsonObject::String(std::string_view key, std::string_view value) {
  AppendJsonString(Key(key), value);
}

void JsonObject::Number(std::string_view key, long long value) {
  Key(key) += std::to_string(value);
}

void JsonObject::Boolean(std::string_view key, bool value) {
  Key(key) += value ? "true" : "false";
}

void JsonObject::Null(std::string_view key) {
  Key(key) += "null";
}

void JsonObject::StringOrNull(std::string_view key, const std::optional<std::string>& value) {
  if (value) {
    String(key, *value);
  } else {
    Null(key);
  }
}

void JsonObject::NumberOrNull(std::string_view key, const std::optional<long long>& value) {
  if (value) {
    Number(key, *value);
  } else {
    Null(key);
  }
}

JsonObject JsonObject::Object(std::string_view key) {
  return JsonObject(Key(key));
}

JsonArray JsonObject::Array(std::string_view key) {
  return JsonArray(Key(key));
}

JsonArray::JsonArray(std::string& out) : out_(out) {
  out_ += '[';
}

JsonArray::~JsonArray() {
  out_ += ']';
}

std::string& JsonArray::Next() {
  if (!first_) out_ += ", ";
  first_ = false;
  return out_;
}

void JsonArray::String(std::string_view value) {
  AppendJsonString(Next(), value);
}

void JsonArray::Number(long long value) {
  Next() += std::to_string(value);
}

JsonObject JsonArray::Object() {
  return JsonObject(Next());
}

}  // namespace kelvarin
