// Decode and encode of each format family, between register images and exact values: the hub
// that converts any pair of formats, parameterised by the registry's row of each format.
#pragma once

#include <cstddef>
#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"

namespace kelvarin::recode {

// A run of elements at once, so that a call through the table is made once a run.
using DecodeRun = void (*)(const Format& format, const RegisterImage* images, ExactValue* values,
                           std::size_t count);
// flags: the Outcome bits of each element, the read's notes with what the writing did.
// saturate: an overflow or an infinity written as the largest finite magnitude of its sign.
using EncodeRun = void (*)(const Format& format, Direction direction, bool saturate,
                           const ExactValue* values, RegisterImage* images, std::uint32_t* flags,
                           std::size_t count);

// A family's runs.
struct Codec {
  DecodeRun decode;
  EncodeRun encode;
};

// The families' codecs, whose elements' decode and encode are in <family>_codec.h.
void DecodeIeee(const Format& format, const RegisterImage* images, ExactValue* values,
                std::size_t count);
void EncodeIeee(const Format& format, Direction direction, bool saturate, const ExactValue* values,
                RegisterImage* images, std::uint32_t* flags, std::size_t count);
void DecodeHfp(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count);
void EncodeHfp(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count);
void DecodeX87(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count);
void EncodeX87(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count);
void DecodeVax(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count);
void EncodeVax(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count);

// By FormatFamily.
inline constexpr Codec kCodecs[] = {{&DecodeIeee, &EncodeIeee},
                                    {&DecodeHfp, &EncodeHfp},
                                    {&DecodeX87, &EncodeX87},
                                    {&DecodeVax, &EncodeVax}};
static_assert(static_cast<int>(FormatFamily::kIeee) == 0 &&
              static_cast<int>(FormatFamily::kHfp) == 1 &&
              static_cast<int>(FormatFamily::kX87) == 2 &&
              static_cast<int>(FormatFamily::kVax) == 3);

constexpr const Codec& CodecOf(const Format& format) {
  return kCodecs[static_cast<std::size_t>(format.family)];
}

// One element, for the tests and for whatever explains a pattern.
inline ExactValue Decode(const Format& format, RegisterImage image) {
  ExactValue value;
  CodecOf(format).decode(format, &image, &value, 1);
  return value;
}
inline RegisterImage Encode(const Format& format, Direction direction, const ExactValue& value,
                            std::uint32_t& flags, bool saturate = false) {
  RegisterImage image;
  CodecOf(format).encode(format, direction, saturate, &value, &image, &flags, 1);
  return image;
}

}  // namespace kelvarin::recode
