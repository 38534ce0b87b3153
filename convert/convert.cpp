// Convert: the conversion command on plain values, through the dialog's form state.
#include <kelvarin/conversion.h>
#include <kelvarin/convert.h>
#include <kelvarin/strict_reading.h>

namespace kelvarin {

namespace {

// The options as the form's members hold them: the indices of the dialog's radio buttons.
FormState FormOf(std::string_view text, const ConvertOptions& options) {
  FormState form;
  form.m_strInput = text;
  // Whatever is neither kIntel nor kNonIntel is read as decimal text.
  form.m_nInputType = options.input == TextInput::kIntel      ? kInputIntel
                      : options.input == TextInput::kNonIntel ? kInputNonIntel
                                                              : kInputDecimal;
  form.m_nInputBits = options.bits == PatternBits::k32 ? kBits32 : kBits64;
  form.m_nWordOrder = options.order == TextWordOrder::kMemory ? kOrderMemory : kOrderRegister;
  return form;
}

}  // namespace

ConvertResults Convert(std::string_view text, const ConvertOptions& options) {
  FormState form = FormOf(text, options);
  ConvertResults results;
  CExtReal value;
  // One call yields two things that belong together: the working value, loaded into value, and the
  // reading, whose decimal the decimal result is written from.
  const InputReading reading = ReadInput(form, value);
  // The strict check comes before the test for empty input, so in strict mode CheckWholeReading
  // also judges an empty text. A rejection returns before any result text is written.
  if (options.strict) {
    const StrictCheck check = CheckWholeReading(form, reading);
    if (!check.whole) {
      results.status = ConvertStatus::kRejected;
      results.column = check.column;
      results.reason = check.reason;
      return results;
    }
  }
  // Empty input leaves the results as constructed, status included.
  if (reading.empty) return results;
  WriteResults(form, value, reading.decimal);
  results.status = ConvertStatus::kConverted;
  // The form is local and not used again, so its strings can be moved out.
  results.decimal = std::move(form.m_strDecimal);
  results.x86Double = std::move(form.m_strX86Double);
  results.x86Single = std::move(form.m_strX86Single);
  results.hfpLong = std::move(form.m_strHfpLong);
  results.hfpShort = std::move(form.m_strHfpShort);
  return results;
}

}  // namespace kelvarin
