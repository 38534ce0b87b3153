// segyio-recode IN OUT: a SEG-Y file's IBM float samples converted as segyio's users do it, trace
// by trace with its C library (segy_traceheader, segy_readtrace, segy_to_native), and written
// with the headers to OUT: the peer of kelvarin-cli segy recode in the benchmarks.
#include <segyio/segy.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: segyio-recode IN OUT\n", stderr);
    return 2;
  }
  segy_file* in = segy_open(argv[1], "rb");
  std::FILE* raw = std::fopen(argv[1], "rb");
  std::FILE* out = std::fopen(argv[2], "wb");
  if (in == nullptr || raw == nullptr || out == nullptr) {
    std::perror("segyio-recode");
    return 1;
  }
  // The file header as it is: segyio's own reading of the textual header turns it to ASCII.
  std::vector<char> head(SEGY_TEXT_HEADER_SIZE + SEGY_BINARY_HEADER_SIZE);
  if (std::fread(head.data(), 1, head.size(), raw) != head.size()) return 1;
  std::fclose(raw);
  char binary[SEGY_BINARY_HEADER_SIZE];
  if (segy_binheader(in, binary) != SEGY_OK) return 1;
  const int format = segy_format(binary);
  const int samples = segy_samples(binary);
  const long trace0 = segy_trace0(binary);
  const int traceBytes = segy_trsize(format, samples);
  int traces = 0;
  if (segy_traces(in, &traces, trace0, traceBytes) != SEGY_OK) return 1;
  bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
  char header[SEGY_TRACE_HEADER_SIZE];
  std::vector<float> trace(static_cast<std::size_t>(samples));
  for (int t = 0; ok && t < traces; ++t) {
    ok = segy_traceheader(in, t, header, trace0, traceBytes) == SEGY_OK &&
         segy_readtrace(in, t, trace.data(), trace0, traceBytes) == SEGY_OK &&
         segy_to_native(format, samples, trace.data()) == SEGY_OK &&
         std::fwrite(header, 1, sizeof header, out) == sizeof header &&
         std::fwrite(trace.data(), sizeof(float), trace.size(), out) == trace.size();
  }
  segy_close(in);
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
