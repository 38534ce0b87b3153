// JSON objects and arrays written into a string as they are built, with one string escaper.
#include "json_writer.h"

namespace {

// Builds JSON straight into the caller's string: constructors write the opening bracket,
// destructors the closing one, and Key and Next place the commas. Nested writers share that
// string, so a child must be destroyed before its parent writes again or closes.
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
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
  }
  out += '"';
}

JsonObject::JsonObject(std::string& out) : out_(out) {
  out_ += '{';
}

JsonObject::~JsonObject() {
  out_ += '}';
}

// Leaves the string just after the colon, so the caller must append exactly one value.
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
  // The returned object is built in place, with no temporary whose destructor would write an early
  // closing brace.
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
