// Writes kelvarin-cli's bash completion script to standard output, at build time.
#include <cstdio>

#include "bash_completion.h"

int main() {
  return std::fputs(kelvarin::cli::BashCompletion().c_str(), stdout) < 0 ? 1 : 0;
}
