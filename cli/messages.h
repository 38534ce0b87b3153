// Messages of kelvarin-cli on standard error, one line each.
#pragma once

#include <cstdio>
#include <string>

namespace kelvarin::cli {

inline void Complain(const std::string& message) {
  std::fputs(("kelvarin-cli: " + message + "\n").c_str(), stderr);
}

}  // namespace kelvarin::cli
