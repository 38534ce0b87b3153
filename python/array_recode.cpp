// recode() of the Python module: any buffer of whole elements in, a numpy array out, the
// conversion on as many threads as asked for with the interpreter's lock released.
#include "array_recode.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include <kelvarin/recode.h>
#include "words.h"

namespace py = pybind11;

namespace kelvarin::python {

namespace {

// Below this many bytes a chunk costs more to hand to a thread than to convert.
constexpr std::size_t kLeastChunkBytes = std::size_t{1} << 20;

constexpr ByteOrder kNativeOrder =
    std::endian::native == std::endian::little ? ByteOrder::kLittle : ByteOrder::kBig;

// A buffer held for as long as the conversion runs, as one run of bytes.
class HeldBuffer {
 public:
  HeldBuffer(const py::object& object, bool writable, const char* name) {
    const int flags = PyBUF_C_CONTIGUOUS | (writable ? PyBUF_WRITABLE : 0);
    if (PyObject_GetBuffer(object.ptr(), &m_view, flags) != 0) {
      PyErr_Clear();
      throw py::type_error(std::string(name) +
                           (writable ? " must be a writable contiguous buffer (a numpy array, "
                                       "bytearray, memoryview)"
                                     : " must be a contiguous buffer (bytes, bytearray, "
                                       "memoryview, a numpy array or memmap)"));
    }
  }
  ~HeldBuffer() { PyBuffer_Release(&m_view); }
  HeldBuffer(const HeldBuffer&) = delete;
  HeldBuffer& operator=(const HeldBuffer&) = delete;

  std::byte* data() const { return static_cast<std::byte*>(m_view.buf); }
  std::size_t size() const { return static_cast<std::size_t>(m_view.len); }

 private:
  Py_buffer m_view{};
};

// numpy's float types, by the IEEE format of each size that numpy holds.
bool NumpyHasFloat(const Format& format) {
  if (format.family != FormatFamily::kIeee) return false;
  struct Float {
    std::size_t size;
    int exponentBits, fractionBits;
  };
  constexpr Float kNumpyFloats[] = {{2, 5, 10}, {4, 8, 23}, {8, 11, 52}};
  return std::any_of(std::begin(kNumpyFloats), std::end(kNumpyFloats), [&](const Float& f) {
    return f.size == format.size && f.exponentBits == format.exponentBits &&
           f.fractionBits == format.fractionBits;
  });
}

// The array the results go into: numpy's float in native order, an unsigned integer of the
// element's size and byte order, or rows of bytes for sizes numpy has no integer of.
py::array NewResults(const Format& to, ByteOrder order, std::size_t elements) {
  const std::string size = std::to_string(to.size);
  const py::ssize_t count = static_cast<py::ssize_t>(elements);
  if (order == kNativeOrder && NumpyHasFloat(to)) return py::array(py::dtype("f" + size), count);
  if (to.size == 1 || to.size == 2 || to.size == 4 || to.size == 8) {
    const char* mark = to.size == 1 ? "|" : order == ByteOrder::kBig ? ">" : "<";
    return py::array(py::dtype(mark + ("u" + size)), count);
  }
  return py::array(py::dtype("u1"),
                   std::vector<py::ssize_t>{count, static_cast<py::ssize_t>(to.size)});
}

// Arrays Recode would refuse as a whole, refused before any chunk is converted.
RecodeStatus WholeArraysStatus(const RecodeSpec& spec, std::span<const std::byte> in,
                               std::span<std::byte> out) {
  const std::size_t elements = in.size() / ElementSize(spec.from);
  if (in.size() % ElementSize(spec.from) != 0) return RecodeStatus::kPartialElement;
  const std::size_t outBytes = elements * ElementSize(spec.to);
  if (out.size() < outBytes) return RecodeStatus::kOutputTooSmall;
  const std::byte* inEnd = in.data() + in.size();
  const std::byte* outEnd = out.data() + outBytes;
  const bool meet = in.size() > 0 && in.data() < outEnd && out.data() < inEnd;
  const bool same = in.data() == out.data() && in.size() == outBytes;
  return meet && !same ? RecodeStatus::kOverlap : RecodeStatus::kDone;
}

// Chunks of whole elements, one a thread, converted side by side: each element's result and
// outcome depend on that element alone, so the bytes and counts are those of one call.
RecodeCounts RecodeInChunks(const RecodeSpec& spec, std::span<const std::byte> in,
                            std::span<std::byte> out, int threads) {
  const std::size_t fromSize = ElementSize(spec.from);
  const std::size_t toSize = ElementSize(spec.to);
  const std::size_t elements = in.size() / fromSize;
  const std::size_t least = std::max<std::size_t>(1, kLeastChunkBytes / fromSize);
  const std::size_t chunks =
      std::clamp<std::size_t>(elements / least, 1, static_cast<std::size_t>(threads));
  const std::size_t perChunk = (elements + chunks - 1) / std::max<std::size_t>(chunks, 1);
  std::vector<RecodeCounts> counts(chunks);
  std::vector<RecodeStatus> statuses(chunks, RecodeStatus::kDone);
  auto convert = [&](std::size_t chunk) {
    const std::size_t first = std::min(elements, chunk * perChunk);
    const std::size_t count = std::min(perChunk, elements - first);
    statuses[chunk] = Recode(spec, in.subspan(first * fromSize, count * fromSize),
                             out.subspan(first * toSize, count * toSize), counts[chunk]);
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t chunk = 1; chunk < chunks; ++chunk) workers.emplace_back(convert, chunk);
    convert(0);
  }
  RecodeCounts total;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    // The arrays were checked whole; a chunk of them breaks no rule.
    if (statuses[chunk] != RecodeStatus::kDone) throw py::value_error(StatusText(statuses[chunk]));
    total += counts[chunk];
  }
  return total;
}

}  // namespace

std::string TrailingWords(const std::string& name, unsigned long long bytes,
                          const std::string& from) {
  const Format& format = FormatOf(FormatWord("from_format", from));
  const unsigned long long trailing = bytes % format.size;
  if (trailing == 0) return "";
  return name + ": " + std::to_string(trailing) +
         (trailing == 1 ? " trailing byte" : " trailing bytes") + " at offset " +
         std::to_string(bytes - trailing) + " (" + format.name + " elements are " +
         std::to_string(format.size) + " bytes)";
}

RecodeSpec SpecOf(const RecodeArguments& arguments) {
  RecodeSpec spec;
  spec.from = FormatWord("from_format", arguments.from);
  spec.to = FormatWord("to_format", arguments.to);
  spec.rounding = RoundingWord("rounding", arguments.rounding);
  spec.fromOrder = arguments.fromEndian ? OrderWord("from_endian", *arguments.fromEndian)
                                        : UsualOrder(spec.from);
  spec.toOrder =
      arguments.toEndian ? OrderWord("to_endian", *arguments.toEndian) : UsualOrder(spec.to);
  spec.saturate = arguments.saturate;
  if (arguments.threads < 1) {
    throw py::value_error("threads: " + std::to_string(arguments.threads) + " is not 1 or more");
  }
  return spec;
}

py::dict CountsDict(const RecodeCounts& counts) {
  py::dict result;
  result["elements"] = counts.elements;
  for (const OutcomeKind& kind : kOutcomeKinds) result[kind.key] = counts.*kind.count;
  return result;
}

py::object RecodeBuffer(const py::object& data, const RecodeArguments& arguments) {
  const RecodeSpec spec = SpecOf(arguments);
  const HeldBuffer in(data, false, "data");
  const std::string trailing = TrailingWords("data", in.size(), arguments.from);
  if (!trailing.empty()) throw py::value_error(trailing);
  const std::size_t elements = in.size() / ElementSize(spec.from);
  py::object results = arguments.out;
  if (results.is_none()) results = NewResults(FormatOf(spec.to), spec.toOrder, elements);
  const HeldBuffer out(results, true, "out");

  const std::span<const std::byte> inBytes(in.data(), in.size());
  const std::span<std::byte> outBytes(out.data(), out.size());
  const RecodeStatus status = WholeArraysStatus(spec, inBytes, outBytes);
  if (status != RecodeStatus::kDone)
    throw py::value_error(std::string("out: ") + StatusText(status));
  RecodeCounts counts;
  {
    const py::gil_scoped_release unlocked;
    counts = RecodeInChunks(spec, inBytes, outBytes, arguments.threads);
  }
  if (!arguments.summary) return results;
  return py::make_tuple(results, CountsDict(counts));
}

py::list FormatRows() {
  py::list rows;
  for (const Format& format : kFormats) {
    py::dict row;
    row["name"] = format.name;
    row["title"] = format.title;
    row["family"] = FamilyKey(format.family);
    row["size"] = format.size;
    row["usual_order"] = OrderName(format.usualOrder);
    row["exponent_bits"] = format.exponentBits;
    row["fraction_bits"] = format.fractionBits;
    row["bias"] = format.bias;
    row["radix"] = 1 << format.radixBits;
    rows.append(row);
  }
  return rows;
}

py::list CountKeys() {
  py::list keys;
  keys.append("elements");
  for (const OutcomeKind& kind : kOutcomeKinds) keys.append(kind.key);
  return keys;
}

}  // namespace kelvarin::python
