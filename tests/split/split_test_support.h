// Shared fixture pieces for the split engine tests.
#ifndef VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/path_rules.h"
#include "split/source_document.h"
#include "split/split_engine.h"
#include "split/stream_source.h"
#include "tests/support/temp_dir.h"

namespace vellumtide::testing {

// Where the engine's lines come from: the loaded document, or the file read
// as it goes, its parts written on a writer thread or in the reading
// thread, with copies inside the kernel wherever it allows them or with
// reads and writes only, and through a buffer much shorter than the lines.
enum class Feeder {
  kDocument,
  kStream,
  kStreamReadWrite,
  kStreamOneThread,
  kStreamOneThreadReadWrite,
  kStreamTinyBuffer,
};

inline constexpr Feeder kAllFeeders[] = {Feeder::kDocument,        Feeder::kStream,
                                         Feeder::kStreamReadWrite, Feeder::kStreamOneThread,
                                         Feeder::kStreamOneThreadReadWrite, Feeder::kStreamTinyBuffer};

inline const char* FeederName(Feeder feeder) {
  switch (feeder) {
    case Feeder::kDocument:
      return "Document";
    case Feeder::kStream:
      return "Stream";
    case Feeder::kStreamReadWrite:
      return "StreamReadWrite";
    case Feeder::kStreamOneThread:
      return "StreamOneThread";
    case Feeder::kStreamOneThreadReadWrite:
      return "StreamOneThreadReadWrite";
    case Feeder::kStreamTinyBuffer:
      return "StreamTinyBuffer";
  }
  return "";
}

inline void PrintTo(Feeder feeder, std::ostream* os) { *os << FeederName(feeder); }

// The options of a streaming feeder.
inline StreamOptions StreamOptionsFor(Feeder feeder) {
  StreamOptions options;
  const bool read_write = feeder == Feeder::kStreamReadWrite || feeder == Feeder::kStreamOneThreadReadWrite;
  options.kernel_copy = read_write ? StreamOptions::KernelCopy::kNever : StreamOptions::KernelCopy::kWhereAllowed;
  options.writer_thread = feeder != Feeder::kStreamOneThread && feeder != Feeder::kStreamOneThreadReadWrite;
  // An odd size, so that lines end at every place relative to the buffer.
  if (feeder == Feeder::kStreamTinyBuffer) options.buffer_size = 67;
  return options;
}

// Splits the file at `path` (named `file_name`) with `settings` through
// `feeder`, as the desktop program (the document) or the command line (the
// stream) does. A source that cannot be read fails the test.
inline SplitReport SplitThrough(Feeder feeder, const std::string& path, const std::string& file_name,
                                const SplitSettings& settings, StreamOptions options) {
  if (feeder == Feeder::kDocument) {
    SourceDocument doc;
    const Status loaded = doc.Load(path, file_name);
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    return SplitEngine::Split(doc, settings);
  }
  StreamSource stream(std::move(options));
  Status status = stream.Open(path);
  if (status.ok()) status = NeedsLineCount(settings) ? stream.CountLines() : stream.Probe();
  EXPECT_TRUE(status.ok()) << status.message();
  return SplitEngine::Split(stream, settings);
}

// Settings with one mode on.
inline SplitSettings BySize(int kb) {
  SplitSettings s;
  s.size_off = false;
  s.kb_per_part = kb;
  return s;
}
inline SplitSettings ByLines(int n) {
  SplitSettings s;
  s.lines_off = false;
  s.lines_per_part = n;
  return s;
}
inline SplitSettings ByCount(int n) {
  SplitSettings s;
  s.count_off = false;
  s.file_count = n;
  return s;
}
// `settings`, taking over files in the way of the parts.
inline SplitSettings TakingOver(SplitSettings settings) {
  settings.take_over = true;
  return settings;
}

// `count` lines of `length` bytes each.
inline std::vector<std::string> Lines(int count, std::size_t length, char fill = 'x') {
  return std::vector<std::string>(static_cast<std::size_t>(count), std::string(length, fill));
}

// `count` lines of `length` bytes each, each ended by CR LF.
inline std::string CrLfText(int count, std::size_t length, char fill = 'x') {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(length, fill) + "\r\n";
  return text;
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Splits novel.txt in a temporary folder through the feeder of the test's
// parameter (kDocument for plain fixtures).
class SplitFixture : public ::testing::Test {
 protected:
  // Writes `lines` (each ended by `ending`) as novel.txt.
  void LoadLines(const std::vector<std::string>& lines, const std::string& ending = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    LoadBytes(text);
  }
  void LoadBytes(const std::string& bytes) { source_ = dir_.Write("novel.txt", bytes); }
  // Runs the split of novel.txt through the feeder and keeps its report.
  const SplitReport& Split(const SplitSettings& settings) {
    report_ = SplitThrough(feeder_, source_, "novel.txt", settings, StreamOptionsFor(feeder_));
    return report_;
  }
  std::string Part(int k) const { return PartPath(dir_.File("novel.txt"), k); }
  // Checks that report_.parts names parts 1, 2, ... in order with their
  // lengths and line counts on disk.
  void ExpectReportedPartsOnDisk() const {
    for (std::size_t k = 0; k < report_.parts.size(); ++k) {
      const WrittenPart& part = report_.parts[k];
      EXPECT_EQ(part.path, Part(static_cast<int>(k) + 1));
      const std::string bytes = ReadFileOrDie(part.path);
      EXPECT_EQ(part.bytes, bytes.size()) << part.path;
      EXPECT_EQ(part.lines, CountCrLf(bytes)) << part.path;
    }
  }
  // Checks the same, and that they are all the parts on disk.
  void ExpectReportedPartsAreAll() const {
    EXPECT_EQ(report_.parts.size(), PartLineCounts().size());
    ExpectReportedPartsOnDisk();
  }
  static int CountCrLf(const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    return lines;
  }
  // Returns the number of lines in each part file, from part 1 up to the
  // first missing one.
  std::vector<int> PartLineCounts() const {
    std::vector<int> counts;
    for (int k = 1; FileExists(Part(k)); ++k) {
      counts.push_back(CountCrLf(ReadFileOrDie(Part(k))));
    }
    return counts;
  }

  Feeder feeder_ = Feeder::kDocument;
  TempDir dir_;
  std::string source_;
  SplitReport report_;
};

// A SplitFixture run once with every feeder.
class FeederTest : public SplitFixture, public ::testing::WithParamInterface<Feeder> {
 protected:
  FeederTest() { feeder_ = GetParam(); }
};

inline std::string FeederTestName(const ::testing::TestParamInfo<Feeder>& info) { return FeederName(info.param); }

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_
