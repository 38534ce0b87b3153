// The working value loaded from a pattern of any format.
#include "pattern_input.h"

#include <bit>
#include <cstdint>

#include "codec.h"
#include "pattern_text.h"
#include "result_forms.h"

namespace kelvarin {

// Turns a register image into the working value and its decimal, and describes and writes patterns
// for the form. LoadPattern hands binary64, binary32 and the two HFP formats to the setter of
// their own width and sends every other format through an exact decode and one rounding.
// DialogInputOf accepts the same four formats, and WriteResultsAsBytes reads a value that is
// already loaded.
double LoadPattern(const Format& format, recode::RegisterImage image, CExtReal& value) {
  switch (format.id) {
    case ArrayFormat::kBinary64: {
      const auto d = std::bit_cast<double>(static_cast<std::uint64_t>(image));
      value.SetDouble(d);
      return d;
    }
    case ArrayFormat::kBinary32: {
      const auto s = std::bit_cast<float>(static_cast<std::uint32_t>(image));
      value.SetSingle(s);
      return static_cast<double>(s);
    }
    case ArrayFormat::kHfpLong:
      value.SetHfp64(static_cast<std::uint64_t>(image));
      return value.GetDouble();
    case ArrayFormat::kHfpShort:
      value.SetHfp32(static_cast<std::uint32_t>(image));
      return value.GetDouble();
    default:
      break;
  }
  std::uint32_t flags = 0;
  // Decode keeps the exact value, so the nearest-even step to binary64 is the only rounding; going
  // through a narrower type first could round twice. The flags are needed for the call but are not
  // passed on.
  const recode::RegisterImage bits =
      recode::Encode(FormatOf(ArrayFormat::kBinary64), recode::Direction::kNearestEven,
                     recode::Decode(format, image), flags);
  const auto d = std::bit_cast<double>(static_cast<std::uint64_t>(bits));
  value.SetDouble(d);
  return d;
}

bool DialogInputOf(const Format& format, FormState& form) {
  switch (format.id) {
    case ArrayFormat::kBinary64:
    case ArrayFormat::kBinary32:
      form.m_nInputType = kInputIntel;
      break;
    case ArrayFormat::kHfpLong:
    case ArrayFormat::kHfpShort:
      form.m_nInputType = kInputNonIntel;
      break;
    default:
      // The form is left untouched here, so a caller must test the result before relying on its
      // input type or bit length.
      return false;
  }
  form.m_nInputBits = format.size == 4 ? kBits32 : kBits64;
  return true;
}

void WriteResultsAsBytes(FormState& form, const CExtReal& value) {
  // Each getter's pattern widens to the register image, and FormatOf supplies the size that
  // decides how many bytes are written.
  const auto text = [](ArrayFormat format, recode::RegisterImage image) {
    return PatternText(FormatOf(format), PatternOrder::kBytes, image);
  };
  form.m_strX86Double =
      text(ArrayFormat::kBinary64, std::bit_cast<std::uint64_t>(value.GetDouble()));
  form.m_strX86Single =
      text(ArrayFormat::kBinary32, std::bit_cast<std::uint32_t>(value.GetSingle()));
  form.m_strHfpLong = text(ArrayFormat::kHfpLong, value.GetHfp64());
  form.m_strHfpShort = text(ArrayFormat::kHfpShort, value.GetHfp32());
}

}  // namespace kelvarin
