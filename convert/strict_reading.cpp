// Checks that an input text is one whole number as written, for the command line's --strict.
#include <kelvarin/strict_reading.h>

#include "c_locale.h"

namespace kelvarin {

namespace {

using c_locale::IsDigit;
using c_locale::IsHexDigit;
using c_locale::IsSpace;
using c_locale::Lower;
using c_locale::WordAt;

// Checks a text more strictly than the reading does and reports the first place that does not fit.
// Decimal text is scanned again here from its start, while pattern text is judged by the spans its
// reading recorded. Both paths end in CheckRest, which allows only white space after the number,
// and failures are built by StoppedAt.
constexpr std::size_t kWordDigits = 4;

std::size_t SkipSpace(const std::string& text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

StrictCheck StoppedAt(std::size_t offset, std::string reason) {
  // Offsets count from 0 and columns from 1; a text that ends too early is reported one column
  // past its last character.
  return {false, offset + 1, std::move(reason)};
}

StrictCheck CheckRest(const std::string& text, std::size_t at, const char* what) {
  const std::size_t rest = SkipSpace(text, at);
  if (rest < text.size()) return StoppedAt(rest, std::string("unexpected text after ") + what);
  return {};
}

std::size_t SkipDigits(const std::string& s, std::size_t at, bool hex) {
  while (at < s.size() && (hex ? IsHexDigit(s[at]) : IsDigit(s[at]))) ++at;
  return at;
}

// A complete exponent from `at`, if its letter is there: the letter, a sign, digits. Returns the
// end, or a failed check.
StrictCheck Exponent(const std::string& s, std::size_t& at, char letter) {
  // A missing exponent is no failure: the check comes back whole and `at` stays where it was.
  if (at >= s.size() || Lower(s[at]) != letter) return {};
  std::size_t p = at + 1;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  const std::size_t digits = SkipDigits(s, p, false);
  // With "1e+" the scan stops at offset 3, so column 4 is reported; `at` moves only once digits
  // are found.
  if (digits == p) return StoppedAt(p, "expected a digit of the exponent");
  at = digits;
  return {};
}

StrictCheck CheckDecimal(const std::string& s) {
  std::size_t p = SkipSpace(s, 0);
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  // The longer word is tried first because "inf" also begins "infinity", and matching it first
  // could leave "inity" as unexpected text.
  if (WordAt(s, p, "infinity")) return CheckRest(s, p + 8, "the number");
  if (WordAt(s, p, "inf")) return CheckRest(s, p + 3, "the number");
  if (WordAt(s, p, "nan")) {
    p += 3;
    if (p < s.size() && s[p] == '(') {
      // The characters in the parentheses may be letters, digits or underscores, or none at all,
      // so "nan()" passes.
      std::size_t q = p + 1;
      while (q < s.size() && (c_locale::IsLetterOrDigit(s[q]) || s[q] == '_')) ++q;
      if (q == s.size() || s[q] != ')') return StoppedAt(q, "expected ) to end nan(");
      p = q + 1;
    }
    return CheckRest(s, p, "the number");
  }
  // The prefix alone selects hexadecimal, so "0x" without digits fails at the place after the x
  // instead of being read as a 0 followed by text.
  const bool hex = p + 1 < s.size() && s[p] == '0' && Lower(s[p + 1]) == 'x';
  const std::size_t digitsStart = hex ? p + 2 : p;
  std::size_t q = SkipDigits(s, digitsStart, hex);
  bool digits = q != digitsStart;
  if (q < s.size() && s[q] == '.') {
    const std::size_t fraction = q + 1;
    q = SkipDigits(s, fraction, hex);
    // Digits on either side of the point are enough: "5." and ".5" pass, while "." fails at the
    // point.
    digits = digits || q != fraction;
  }
  if (!digits) {
    return StoppedAt(hex ? digitsStart : p,
                     hex ? "expected a hexadecimal digit" : "expected a decimal number");
  }
  // Hexadecimal numbers take 'p' because 'e' is one of their digits. Exponent moves q past what it
  // accepts, so CheckRest starts after it.
  if (StrictCheck exponent = Exponent(s, q, hex ? 'p' : 'e'); !exponent.whole) return exponent;
  return CheckRest(s, q, "the number");
}

// Derived from the groups that the reading took: each one only of digits, each one after a blank
// unless it and the one before it are whole words.
StrictCheck CheckGroups(const std::string& text, const GroupsRead& read, int groups,
                        std::size_t groupDigits) {
  for (int i = 0; i < read.count; ++i) {
    const TextSpan span = read.groups[static_cast<std::size_t>(i)].span;
    for (std::size_t at = span.begin; at < span.end; ++at) {
      if (!IsHexDigit(text[at])) return StoppedAt(at, "expected a hexadecimal digit");
    }
    const std::size_t digits = span.end - span.begin;
    // Equal offsets mean nothing separates the two groups. With four-digit words, spans 0-4 and
    // 4-8 pass, but 0-4 and 4-5 fail at column 5.
    if (i > 0 && span.begin == read.groups[static_cast<std::size_t>(i - 1)].span.end) {
      const TextSpan before = read.groups[static_cast<std::size_t>(i - 1)].span;
      if (before.end - before.begin != groupDigits || digits != groupDigits) {
        return StoppedAt(span.begin, groupDigits == kWordDigits
                                         ? "expected four digits in each word written together"
                                         : "expected two digits in each byte written together");
      }
    }
  }
  // Groups that were read are checked first, so a bad digit is reported before a missing group.
  // After 2 of 4 the message names group 3, at the next text that is not blank or at the end.
  if (read.count < groups) {
    return StoppedAt(SkipSpace(text, read.end), "expected hexadecimal group " +
                                                    std::to_string(read.count + 1) + " of " +
                                                    std::to_string(groups));
  }
  return CheckRest(text, read.end, "the last group");
}

}  // namespace

StrictCheck CheckWholeGroups(const std::string& text, const GroupsRead& read, int groups,
                             int digits) {
  return CheckGroups(text, read, groups, static_cast<std::size_t>(digits));
}

StrictCheck CheckWholeDecimal(const std::string& text) {
  return CheckDecimal(text);
}

// The spans index into the form's input text, so `reading` must come from this same form; for
// decimal input it is not used.
StrictCheck CheckWholeReading(const FormState& form, const InputReading& reading) {
  if (form.m_nInputType == kInputDecimal) return CheckDecimal(form.m_strInput);
  return CheckGroups(form.m_strInput, reading.groups, InputWordCount(form), kWordDigits);
}

}  // namespace kelvarin
