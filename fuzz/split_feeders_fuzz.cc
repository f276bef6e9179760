// The split engine's two feeders on the same text: the loaded document and
// the file read as it goes (with a short buffer, with or without the writer
// thread and copies inside the kernel) must write the same parts, byte for
// byte, and the same report.
//
// Input: a mode byte (size, lines or count, and its value), a byte for the
// stream's buffer size, a byte for its options, then the text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "fuzz/fuzz_support.h"
#include "split/source_document.h"
#include "split/split_engine.h"
#include "split/stream_source.h"

namespace {

using vellumtide::fuzz::Check;

// A folder for the two sources and their parts, made at the first input and
// removed at exit.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/vellumtide-fuzz-XXXXXX";
    Check(::mkdtemp(name) != nullptr, "mkdtemp");
    path_ = name;
  }
  ~Folder() {
    ::unlink(File("loaded.txt").c_str());
    ::unlink(File("streamed.txt").c_str());
    ::rmdir(path_.c_str());
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, std::string_view bytes) {
  Check(vellumtide::ReplaceFileAtomically(path, bytes).ok(), "write the source");
}

// Returns the bytes of the parts of `source` on disk, removing them.
std::vector<std::string> TakeParts(const std::string& source) {
  std::vector<std::string> parts;
  for (std::int32_t k = 1;; ++k) {
    const std::string part = vellumtide::PartPath(source, k);
    std::string bytes;
    if (!vellumtide::ReadWholeFile(part, &bytes).ok()) break;
    parts.push_back(std::move(bytes));
    ::unlink(part.c_str());
  }
  return parts;
}

vellumtide::SplitSettings SettingsFor(std::uint8_t mode) {
  vellumtide::SplitSettings settings;
  switch (mode % 3) {
    case 0:
      settings.size_off = false;
      settings.kb_per_part = 1 + (mode >> 2) % 3;
      break;
    case 1:
      settings.lines_off = false;
      settings.lines_per_part = (mode >> 2) % 8;
      break;
    default:
      settings.count_off = false;
      settings.file_count = (mode >> 2) % 40;
      break;
  }
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const vellumtide::SplitSettings settings = SettingsFor(data[0]);
  vellumtide::StreamOptions options;
  options.buffer_size = 64 + data[1];
  options.writer_thread = (data[2] & 1) != 0;
  options.kernel_copy = (data[2] & 2) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  static const Folder folder;
  const std::string loaded_path = folder.File("loaded.txt");
  const std::string streamed_path = folder.File("streamed.txt");
  WriteFile(loaded_path, text);
  WriteFile(streamed_path, text);

  vellumtide::SourceDocument doc;
  Check(doc.Load(loaded_path, "loaded.txt").ok(), "load");
  const vellumtide::SplitReport expected = vellumtide::SplitEngine::Split(doc, settings);

  vellumtide::StreamSource stream(options);
  Check(stream.Open(streamed_path).ok(), "open");
  Check((vellumtide::NeedsLineCount(settings) ? stream.CountLines() : stream.Probe()).ok(), "read");
  Check(stream.size_kb() == doc.size_kb() && stream.min_parts() == doc.min_parts(), "measures");
  Check(!stream.counted() || stream.line_count() == doc.line_count(), "line count");
  const vellumtide::SplitReport actual = vellumtide::SplitEngine::Split(stream, settings);

  Check(actual.outcome == expected.outcome, "outcome");
  Check(actual.limit == expected.limit, "limit");
  Check(actual.completed_runs == expected.completed_runs, "completed runs");
  Check(actual.parts.size() == expected.parts.size(), "number of parts");
  for (std::size_t k = 0; k < actual.parts.size(); ++k) {
    Check(actual.parts[k].bytes == expected.parts[k].bytes, "part bytes");
    Check(actual.parts[k].lines == expected.parts[k].lines, "part lines");
  }
  Check(TakeParts(streamed_path) == TakeParts(loaded_path), "parts on disk");
  return 0;
}
