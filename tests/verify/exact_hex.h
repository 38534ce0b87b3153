// The correctly rounded binary64 value of hexadecimal floating text, worked out in integers, to
// check readers (and the C library) against.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvarin {

// The bits of the binary64 nearest to the number that `text` begins with, ties to even: the
// hexadecimal digits after "0x", at most one point, and a "p" exponent that counts only with a
// digit. Results below 2^-1022 are rounded at 2^-1074 (to zero below half of it), and those that
// round to 2^1024 or more are infinite. `negative` gives the sign, zeros included.
std::uint64_t ExactHexBits(std::string_view text, bool negative);

}  // namespace kelvarin
