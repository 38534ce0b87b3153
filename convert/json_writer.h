// JSON objects and arrays written into a string as they are built, with one string escaper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

// A JSON string: quotes, backslashes and control characters escaped, and each byte or broken
// sequence that is not UTF-8 written as U+FFFD, so that the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

class JsonArray;

// Writes "{" when made and "}" when it goes; members are separated as they are added. A nested
// object or array must go before its parent's next member is added.
class JsonObject {
 public:
  explicit JsonObject(std::string& out);
  ~JsonObject();
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void String(std::string_view key, std::string_view value);
  void Number(std::string_view key, long long value);
  void Boolean(std::string_view key, bool value);
  void Null(std::string_view key);
  // A string or a number, or null when there is none.
  void StringOrNull(std::string_view key, const std::optional<std::string>& value);
  void NumberOrNull(std::string_view key, const std::optional<long long>& value);
  JsonObject Object(std::string_view key);
  JsonArray Array(std::string_view key);

 private:
  std::string& Key(std::string_view key);

  std::string& out_;
  bool first_ = true;
};

class JsonArray {
 public:
  explicit JsonArray(std::string& out);
  ~JsonArray();
  JsonArray(const JsonArray&) = delete;
  JsonArray& operator=(const JsonArray&) = delete;

  void String(std::string_view value);
  void Number(long long value);
  JsonObject Object();

 private:
  std::string& Next();

  std::string& out_;
  bool first_ = true;
};

}  // namespace kelvarin
