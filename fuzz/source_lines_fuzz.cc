// The source document's line reader against a plain restatement of the line
// rules: the lines, joined with CR LF, give back the text before the first
// 0x1A with every line end made CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "split/source_document.h"

namespace {

std::string Expected(std::string_view data) {
  const std::string_view text = data.substr(0, std::min(data.find('\x1a'), data.size()));
  std::string joined;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    joined.append(line);
    joined.append("\r\n");
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vellumtide::fuzz::Check;
  static vellumtide::fuzz::MemoryFile file("source");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file.Set(bytes);

  vellumtide::SourceDocument doc;
  Check(doc.Load(file.path(), "source.txt").ok(), "load");
  Check(doc.size_kb() == static_cast<std::int32_t>(size >> 10), "size in KB");
  Check(doc.min_parts() == static_cast<std::int32_t>((size >> 20) + 1), "minimum part count");

  std::string joined;
  for (std::int32_t i = 0; i < doc.line_count(); ++i) {
    const std::string_view line = doc.line(i);
    Check(line.find('\n') == std::string_view::npos, "no LF inside a line");
    joined.append(line);
    joined.append("\r\n");
  }
  Check(joined == Expected(bytes), "lines reproduce the text");
  return 0;
}
