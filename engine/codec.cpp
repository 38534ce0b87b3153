// The families' runs of elements in 128-bit integers, for whatever decodes or encodes a few
// elements at a time: the generic recoding inlines the families' elements itself.
#include "codec.h"

#include "hfp_codec.h"
#include "ieee_codec.h"
#include "vax_codec.h"
#include "x87_codec.h"

namespace kelvarin::recode {

namespace {

// The codec is built once from the format and serves the whole run. Its type is a template
// argument, so the element calls are direct and only the call through kCodecs is indirect. A count
// of 0 touches neither array.
template <class FamilyCodec>
void DecodeEach(const Format& format, const RegisterImage* images, ExactValue* values,
                std::size_t count) {
  const FamilyCodec codec(format);
  for (std::size_t i = 0; i < count; ++i) codec.Decode(images[i], values[i]);
}

// One direction and one saturate setting hold for the whole run, while each element has its own
// flags. `flags` must therefore have room for `count` entries, as `images` must, even when the
// caller has no use for them.
template <class FamilyCodec>
void EncodeEach(const Format& format, Direction direction, bool saturate, const ExactValue* values,
                RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  const FamilyCodec codec(format);
  for (std::size_t i = 0; i < count; ++i) {
    // Encode hands back the image as its result and the element's Outcome bits through the
    // reference to flags[i].
    images[i] = codec.Encode(direction, saturate, values[i], flags[i]);
  }
}

}  // namespace

// Uint128 is the integer of ExactValue, which the run signatures in codec.h require. The format's
// family is not checked here: CodecOf picks the matching entry.
void DecodeIeee(const Format& format, const RegisterImage* images, ExactValue* values,
                std::size_t count) {
  DecodeEach<IeeeCodec<Uint128>>(format, images, values, count);
}
void EncodeIeee(const Format& format, Direction direction, bool saturate, const ExactValue* values,
                RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  EncodeEach<IeeeCodec<Uint128>>(format, direction, saturate, values, images, flags, count);
}
void DecodeHfp(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  DecodeEach<HfpCodec<Uint128>>(format, images, values, count);
}
void EncodeHfp(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  EncodeEach<HfpCodec<Uint128>>(format, direction, saturate, values, images, flags, count);
}
// X87Codec takes no integer type as an argument, unlike the other three families' codecs.
void DecodeX87(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  DecodeEach<X87Codec>(format, images, values, count);
}
void EncodeX87(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  EncodeEach<X87Codec>(format, direction, saturate, values, images, flags, count);
}
void DecodeVax(const Format& format, const RegisterImage* images, ExactValue* values,
               std::size_t count) {
  DecodeEach<VaxCodec<Uint128>>(format, images, values, count);
}
// Last in kCodecs, at index 3; an entry's place there must equal its FormatFamily number, or
// CodecOf would hand a format to another family's codec.
void EncodeVax(const Format& format, Direction direction, bool saturate, const ExactValue* values,
               RegisterImage* images, std::uint32_t* flags, std::size_t count) {
  EncodeEach<VaxCodec<Uint128>>(format, direction, saturate, values, images, flags, count);
}

}  // namespace kelvarin::recode
