/* Kelvarin's C interface, for C, ctypes, cffi and Fortran (iso_c_binding): whole arrays converted
 * between the registry's formats, one text converted to its five results, and the names and
 * words behind them. Plain C types only; no call ends the program or keeps state.
 *
 * Formats are numbers that kv_format_by_name gives (or 0 .. kv_format_count() - 1, the rows of
 * the registry, which kv_format_info describes); the kinds of outcome likewise are the indices
 * 0 .. kv_kind_count() - 1 of kv_counts.kinds, named by kv_kind_key as recode's JSON names them. */
#ifndef KELVARIN_KELVARIN_H
#define KELVARIN_KELVARIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum kv_status {
  KV_OK = 0,
  KV_PARTIAL_ELEMENT = 1,  /* the input does not hold a whole number of elements */
  KV_OUTPUT_TOO_SMALL = 2, /* the output holds fewer elements than the input */
  KV_OVERLAP = 3,          /* the input and the output overlap otherwise than as the same bytes */
  KV_UNKNOWN_FORMAT = 10,  /* a format, order, rounding or option value that is not one */
  KV_NULL_ARGUMENT = 11,   /* a pointer that must not be null is */
  KV_EMPTY = 20,           /* kv_convert: an empty text, nothing to convert */
  KV_REJECTED = 21         /* kv_convert, strict: the text is not one whole number */
} kv_status;

/* Byte orders of an element in memory; KV_ORDER_USUAL takes the format's usual one. */
enum { KV_ORDER_LITTLE = 0, KV_ORDER_BIG = 1, KV_ORDER_USUAL = -1 };
enum { KV_ROUND_TRUNCATE = 0, KV_ROUND_NEAREST = 1 };
enum { KV_FAMILY_IEEE = 0, KV_FAMILY_HFP = 1, KV_FAMILY_X87 = 2, KV_FAMILY_VAX = 3 };

/* What a conversion is from and to. */
typedef struct kv_recode_spec {
  int from_format;
  int from_order; /* KV_ORDER_* */
  int to_format;
  int to_order;
  int rounding; /* KV_ROUND_* */
} kv_recode_spec;

/* Room for more kinds than there are, so that a program built today runs with a later library. */
#define KV_KIND_SLOTS 32

/* The elements converted and, by kind, how many elements each kind applies to. */
typedef struct kv_counts {
  uint64_t elements;
  uint64_t kinds[KV_KIND_SLOTS];
} kv_counts;

typedef struct kv_format_info {
  const char* name;  /* as users type it: "hfp-short" */
  const char* title; /* in explanations: "System/360 short" */
  int family;        /* KV_FAMILY_* */
  int size;          /* bytes of an element */
  int usual_order;   /* KV_ORDER_LITTLE or KV_ORDER_BIG */
} kv_format_info;

/* The number of formats, and the one that `name` names (-1 when none). */
int kv_format_count(void);
int kv_format_by_name(const char* name);
/* Fills `info` for a format; KV_UNKNOWN_FORMAT when `format` is not one. */
kv_status kv_format_info_of(int format, kv_format_info* info);

/* The kinds of outcome, the key of one ("rounded"; null when there is no such kind) and the
 * index of a key (-1 when none). */
int kv_kind_count(void);
const char* kv_kind_key(int kind);
int kv_kind_index(const char* key);

/* Converts in_bytes / size elements of spec->from_format from `in` into `out`, which holds
 * out_bytes; `in` and `out` may be the same bytes when both formats have the same size. Adds to
 * `counts` (which may be null). Arrays that break the rules are left as they are and the status
 * says which rule. */
kv_status kv_recode(const kv_recode_spec* spec, const void* in, size_t in_bytes, void* out,
                    size_t out_bytes, kv_counts* counts);

enum { KV_INPUT_DECIMAL = 0, KV_INPUT_INTEL = 1, KV_INPUT_NON_INTEL = 2 };
enum { KV_WORDS_REGISTER = 0, KV_WORDS_MEMORY = 1 };

typedef struct kv_convert_options {
  int input;  /* KV_INPUT_*: decimal text, IEEE or System/360 patterns */
  int bits;   /* 64 or 32: of a hexadecimal input */
  int order;  /* KV_WORDS_*: of intel patterns, in and out */
  int strict; /* not 0: reject a text that is not one whole number as written */
} kv_convert_options;

/* Texts end with a NUL; a decimal result is at most 317 characters, a 64-bit pattern 19. */
typedef struct kv_convert_results {
  char decimal[320];
  char x86_double[20];
  char x86_single[12];
  char hfp_long[20];
  char hfp_short[12];
  size_t column;    /* KV_REJECTED: 1-based column of the first character that does not fit */
  char reason[128]; /* KV_REJECTED: what was expected there */
} kv_convert_results;

/* Converts the `length` bytes of `text` as the conversion command does. */
kv_status kv_convert(const char* text, size_t length, const kv_convert_options* options,
                     kv_convert_results* results);

/* What a status means, in words for a message; never null. */
const char* kv_status_text(kv_status status);
/* The library's version, dotted: "1.0.0.1". */
const char* kv_version(void);

#ifdef __cplusplus
}
#endif

#endif /* KELVARIN_KELVARIN_H */
