/* A C program of the C interface: compiled as C, it converts System/360 patterns known from the
 * format's definition and one text, saturates binary64 to binary32, and checks the registry's
 * names and the rules' statuses. */
#include <stdio.h>
#include <string.h>

#include <kelvarin/kelvarin.h>

/* Added to by Check and read by main, which turns it into the exit code. */
static int failures = 0;

/* Reports and goes on, so that one run shows every failed check and not just the first. */
static void Check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

/* -118.625, 1 and +0 as System/360 short (big-endian), and as binary32 (little-endian). */
static const unsigned char kShorts[] = {0xC2, 0x76, 0xA0, 0x00, 0x41, 0x10,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
/* The first element by hand: C276A000 has the sign set, exponent 42 hex, which is 66 - 64 = 2, and
   fraction 0.76A hex. Times 16 squared that is 76.A hex, or 118.625. In binary32 the value is
   C2ED4000, stored lowest byte first as 00 40 ED C2. */
static const unsigned char kSingles[] = {0x00, 0x40, 0xED, 0xC2, 0x00, 0x00,
                                         0x80, 0x3F, 0x00, 0x00, 0x00, 0x00};

static void Recode(void) {
  kv_recode_spec spec = {0};
  unsigned char out[sizeof kShorts];
  kv_counts counts;
  /* The counts are added to, not set, so leftover bytes would spoil the checks below. */
  memset(&counts, 0, sizeof counts);
  spec.from_format = kv_format_by_name("hfp-short");
  spec.from_order = KV_ORDER_USUAL;
  spec.to_format = kv_format_by_name("binary32");
  spec.to_order = KV_ORDER_LITTLE;
  spec.rounding = KV_ROUND_NEAREST;
  Check(kv_recode(&spec, kShorts, sizeof kShorts, out, sizeof out, &counts) == KV_OK, "recode");
  Check(memcmp(out, kSingles, sizeof out) == 0, "the binary32 bytes");
  Check(counts.elements == 3, "three elements");
  /* All three values have few significant bits and fit both formats, so nothing is lost and each
     element counts as exact. */
  Check(counts.kinds[kv_kind_index("exact")] == 3, "three exact");
  Check(counts.kinds[kv_kind_index("rounded")] == 0, "none rounded");

  /* And back, in place: the same size on both sides. */
  memcpy(out, kSingles, sizeof out);
  /* Only the formats and orders change; the rounding stays as set above. Input and output may be
     the same array here because both elements have 4 bytes, so no result overwrites an element not
     yet read. */
  spec.from_format = kv_format_by_name("binary32");
  spec.from_order = KV_ORDER_LITTLE;
  spec.to_format = kv_format_by_name("hfp-short");
  spec.to_order = KV_ORDER_BIG;
  Check(kv_recode(&spec, out, sizeof out, out, sizeof out, NULL) == KV_OK, "recode in place");
  Check(memcmp(out, kShorts, sizeof out) == 0, "the System/360 bytes");

  /* Elements of 4 bytes: 6 bytes hold one and a half. */
  Check(kv_recode(&spec, kShorts, 6, out, sizeof out, NULL) == KV_PARTIAL_ELEMENT,
        "a partial element");
  Check(strcmp(kv_status_text(KV_PARTIAL_ELEMENT), "the input does not end with a whole element") ==
            0,
        "the partial element's words");
}

/* 1e300 in binary64, positive and negative, saturated to binary32's largest magnitudes. */
static const unsigned char kLarge[] = {0x9C, 0x75, 0x00, 0x88, 0x3C, 0xE4, 0x37, 0x7E,
                                       0x9C, 0x75, 0x00, 0x88, 0x3C, 0xE4, 0x37, 0xFE};
/* 7F7FFFFF and FF7FFFFF, lowest byte first: the largest finite binary32, about 3.4e38, with either
   sign. 1e300 lies far above it. */
static const unsigned char kLargest[] = {0xFF, 0xFF, 0x7F, 0x7F, 0xFF, 0xFF, 0x7F, 0xFF};

static void Saturate(void) {
  kv_recode_spec spec = {0};
  unsigned char out[sizeof kLargest];
  spec.from_format = kv_format_by_name("binary64");
  spec.from_order = KV_ORDER_LITTLE;
  spec.to_format = kv_format_by_name("binary32");
  spec.to_order = KV_ORDER_LITTLE;
  spec.rounding = KV_ROUND_NEAREST;
  Check(kv_recode_with(&spec, KV_SATURATE, kLarge, sizeof kLarge, out, sizeof out, NULL) == KV_OK,
        "recode saturated");
  Check(memcmp(out, kLargest, sizeof out) == 0, "the largest binary32 magnitudes");
  /* An unknown flag bit is refused with a status and not ignored. */
  Check(kv_recode_with(&spec, 4, kLarge, sizeof kLarge, out, sizeof out, NULL) == KV_UNKNOWN_FORMAT,
        "a flag that is none");
}

/* Walks the registry through the C functions alone, without fixing its exact size, so added
   formats do not break the test. */
static void Registry(void) {
  int format;
  kv_format_info info;
  Check(kv_format_count() >= 4, "the four formats of the dialog at least");
  for (format = 0; format < kv_format_count(); ++format) {
    Check(kv_format_info_of(format, &info) == KV_OK, "a row");
    Check(kv_format_by_name(info.name) == format, "a row's name names it");
    Check(info.size > 0 && info.size <= 16, "a row's size");
  }
  /* kv_counts has KV_KIND_SLOTS places, so more kinds than that could not be counted. */
  Check(kv_kind_count() > 0 && kv_kind_count() <= KV_KIND_SLOTS, "the kinds fit");
  Check(strlen(kv_version()) > 0, "a version");
}

static void Convert(void) {
  kv_convert_options options = {KV_INPUT_DECIMAL, 64, KV_WORDS_REGISTER, 1};
  kv_convert_results results;
  const char* text = "-118.625";
  Check(kv_convert(text, strlen(text), &options, &results) == KV_OK, "convert");
  /* The same System/360 pattern that Recode uses, here as text in groups of four digits with the
     highest first. */
  Check(strcmp(results.hfp_short, "C276 A000") == 0, "hfp_short");
  Check(strcmp(results.x86_single, "C2ED 4000") == 0, "x86_single");
  Check(strcmp(results.decimal, "-118.625000") == 0, "decimal");
  text = "1 2";
  Check(kv_convert(text, strlen(text), &options, &results) == KV_REJECTED, "rejected");
  /* The number ends at the space, but the column is that of the 2, the third character counted
     from 1. */
  Check(results.column == 3, "the column of the rejection");
}

int main(void) {
  Recode();
  Saturate();
  Registry();
  Convert();
  if (failures == 0) printf("c_program: all checks passed\n");
  /* A test runner sees only the exit code: 0 when no check failed, otherwise 1, however many did. */
  return failures == 0 ? 0 : 1;
}
