// The values of the options that verify and verify-text share.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kelvarin {

namespace verify {

// A number as C writes it (decimal, 0x hexadecimal, 0 octal), or nothing.
inline std::optional<std::uint64_t> NumberValue(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long n = std::strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0') return std::nullopt;
  return n;
}

// The names of a comma-separated list of sweeps, or nothing when one of them is not known.
inline std::optional<std::vector<std::string>> SweepList(
    const std::string& list, const std::function<bool(const std::string&)>& known) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    std::string name = list.substr(at, comma - at);
    if (!known(name)) return std::nullopt;
    names.push_back(std::move(name));
    at = comma + 1;
  }
  return names;
}

// A seed from the system's randomness, for a run that was given none.
inline std::uint64_t RandomSeed() {
  return (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
}

}  // namespace verify

}  // namespace kelvarin
