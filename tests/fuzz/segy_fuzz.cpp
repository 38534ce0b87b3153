// Fuzz target of the SEG-Y layout reader: the options from the first byte, a file from the rest.
// Whatever the bytes, the file header is read or refused with a byte and a field, read whole or
// piece by piece alike; the walk over the traces and the conversion agree; a conversion keeps
// the headers and the trailer stanzas.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/segy.h>

using namespace kelvarin;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "segy fuzz: %s\n", what.c_str());
  std::abort();
}

void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// A source of unknown size, which gives a few bytes at a time, as a pipe does.
class Trickle final : public ByteSource {
 public:
  explicit Trickle(std::span<const std::byte> bytes) : m_in(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    return m_in.Read(buffer, std::min<std::size_t>(size, 997));
  }

 private:
  MemorySource m_in;
};

// Bits 0-1: the byte order given (none, big, little); 2: the code written (1 or 5); 3: the
// rounding; 4-5: the format code given (none, 1, 5, 6).
segy::RecodeRequest RequestOf(std::uint8_t options) {
  segy::RecodeRequest request;
  if ((options & 3) == 1) request.read.order = ByteOrder::kBig;
  if ((options & 3) == 2) request.read.order = ByteOrder::kLittle;
  request.toCode = (options & 4) != 0 ? 5 : 1;
  request.rounding = (options & 8) != 0 ? Rounding::kNearest : Rounding::kTruncate;
  constexpr int kGiven[] = {0, 1, 5, 6};
  if (const int code = kGiven[options >> 4 & 3]; code != 0) request.read.formatCode = code;
  return request;
}

std::string Described(const segy::HeadRead& read) {
  if (read.problem) return segy::ProblemText(*read.problem);
  if (!read.header) return "nothing";
  const segy::FileHeader& h = *read.header;
  return "header: first trace " + std::to_string(h.firstTrace) + ", code " +
         std::to_string(h.formatCode) + ", samples " + std::to_string(h.samplesPerTrace) +
         ", order " + OrderName(h.order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const segy::RecodeRequest request = RequestOf(data[0]);
  // A copy of its exact size, so that a read past the end is seen.
  const std::vector<std::byte> file(reinterpret_cast<const std::byte*>(data) + 1,
                                    reinterpret_cast<const std::byte*>(data) + size);

  const segy::HeadRead whole = segy::ReadFileHeader(file, true, file.size(), request.read);
  Check(whole.needBytes == 0 && (whole.header.has_value() != whole.problem.has_value()),
        "the whole file gives neither a header nor a problem");
  if (whole.problem) {
    Check(!whole.problem->field.empty() && !whole.problem->what.empty(), "a problem unnamed");
    Check(whole.problem->offset <= std::max<std::uint64_t>(file.size(), segy::kFileHeaderBytes),
          "a problem past the end: " + segy::ProblemText(*whole.problem));
  }
  MemorySource pieces(file);
  std::vector<std::byte> head;
  const segy::HeadRead read = segy::ReadFileHeader(pieces, request.read, head);
  Check(Described(read) == Described(whole),
        "read in pieces: " + Described(read) + "; whole: " + Described(whole));
  Check(head.size() <= file.size(), "more bytes read than the file has");

  for (const bool sized : {true, false}) {
    MemorySource memory(file);
    Trickle trickle(file);
    ByteSource& in = sized ? static_cast<ByteSource&>(memory) : trickle;
    MemorySink out;
    RecodeCounts counts;
    const segy::RecodeResult result = segy::RecodeFile(request, in, out, counts);
    if (result.problem) {
      Check(!result.problem->field.empty(), "a problem unnamed");
      Check(result.problem->offset <= std::max<std::uint64_t>(file.size(), segy::kFileHeaderBytes),
            "a problem past the end: " + segy::ProblemText(*result.problem));
      continue;
    }
    Check(result.end.outcome == StreamOutcome::kDone, "a memory source or sink failed");
    Check(whole.header.has_value(), "converted a file whose header was refused");
    const segy::FileHeader& h = *result.header;
    const std::string& bytes = out.Bytes();
    // Headers and trailers kept, but for the format code.
    Check(bytes.size() >= h.firstTrace + h.TrailerBytes(), "output shorter than its headers");
    for (std::uint64_t i = 0; i < h.firstTrace; ++i) {
      if (i == segy::kFormatCodeOffset || i == segy::kFormatCodeOffset + 1) continue;
      Check(static_cast<std::byte>(bytes[i]) == file[i], "header byte " + std::to_string(i));
    }
    Check(std::memcmp(bytes.data() + bytes.size() - h.TrailerBytes(),
                      file.data() + file.size() - h.TrailerBytes(), h.TrailerBytes()) == 0,
          "trailer stanzas changed");
    const std::uint64_t inSize = h.SampleBytes();
    Check(file.size() - bytes.size() == counts.elements * (inSize - 4),
          "output size does not follow from the samples converted");
    // The walk finds the traces the conversion did.
    MemorySource again(file);
    std::vector<std::byte> walkHead;
    const segy::HeadRead walkRead = segy::ReadFileHeader(again, request.read, walkHead);
    const segy::TraceWalk walk = segy::WalkTraces(*walkRead.header, walkHead, again);
    Check(!walk.problem && walk.traces == result.traces,
          "the walk found " + std::to_string(walk.traces) + " traces" +
              (walk.problem ? ", " + segy::ProblemText(*walk.problem) : std::string()) +
              "; the conversion " + std::to_string(result.traces));
  }
  return 0;
}
