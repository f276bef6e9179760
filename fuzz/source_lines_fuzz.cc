// The source document's lines against the model's (fuzz/kyd_model.h): the
// lines, joined with CR LF, give back the text before the first 0x1A with
// every line end made CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/kyd_model.h"
#include "split/source_document.h"

namespace {

// The model's lines, each followed by CR LF.
std::string Expected(std::string_view data) {
  std::string joined;
  for (const std::string_view line : vellumtide::model::ModelLines(data)) {
    joined.append(line);
    joined.append("\r\n");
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
