#include "cli/source_loading.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "cli/messages.h"
#include "split/source_document.h"
#include "split/stream_source.h"
#include "text/encoding.h"

namespace vellumtide::cli {
namespace {

// Tells why a source could not be used: "error file!", and whether it
// opened but its text could not be read.
bool ReportSourceFailure(const std::string& path, bool opened) {
  std::cerr << kMsgErrorFile << '\n';
  if (opened) std::cerr << path << ": the text could not be read\n";
  return false;
}

// Loads the bytes of `path` as they stand into `*doc`.
bool LoadWhole(const std::string& path, SourceDocument* doc) {
  if (doc->Load(path, std::string(FileNameOf(path))).ok()) return true;
  return ReportSourceFailure(path, doc->opened());
}

}  // namespace

bool LoadSource(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                SourceDocument* doc, NovelText* novel) {
  // A file that cannot be opened is told by "error file!" alone. A pipe
  // gives its bytes once, to one opening: it is not opened ahead.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    UniqueFd fd;
    std::uint64_t length = 0;
    if (!OpenForReading(path, &fd, &length).ok()) {
      std::cerr << kMsgErrorFile << '\n';
      return false;
    }
  }
  *novel = ReadNovel(path, options, rule);
  if (!novel->ok()) {
    std::cerr << kMsgErrorFile << '\n'
              << (novel->text.status.code() == StatusCode::kCorruption ? novel->text.status.message()
                                                                       : path + ": the text could not be read")
              << '\n';
    return false;
  }
  const Status loaded = doc->LoadText(path, std::string(FileNameOf(path)), novel->text.gbk);
  novel->text.gbk = std::string();
  if (!loaded.ok()) {
    std::cerr << kMsgErrorFile << '\n' << path << ": the text could not be read\n";
    return false;
  }
  return true;
}

bool ReadsAsGbk(const std::string& path, const DecodeOptions& options) {
  if (options.simplify == SimplifyMode::kYes) return false;
  if (options.encoding) return *options.encoding == Encoding::kGbk;
  // A pipe gives its bytes once: it is not read ahead here.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  UniqueFd fd;
  std::uint64_t length = 0;
  if (!OpenForReading(path, &fd, &length).ok()) return true;  // the split says why
  std::string window(kDetectionWindow, '\0');
  std::size_t got = 0;
  if (!ReadFully(fd.get(), window.data(), window.size(), &got, path).ok()) return true;
  window.resize(got);
  EncodingGuess guess = DetectEncoding(window, got < kDetectionWindow);
  // A text that begins in ASCII is told by its first byte above 0x7F,
  // however far in it stands.
  while (guess.undecided && !guess.binary && got == kDetectionWindow) {
    window.resize(kDetectionWindow);
    if (!ReadFully(fd.get(), window.data(), window.size(), &got, path).ok()) return true;
    window.resize(got);
    const auto high = std::find_if(window.begin(), window.end(), [](char c) { return (c & 0x80) != 0; });
    if (high == window.end()) continue;
    const std::size_t at = static_cast<std::size_t>(high - window.begin());
    std::string rest = window.substr(at);
    if (got == kDetectionWindow) {
      rest.resize(kDetectionWindow);
      std::size_t more = 0;
      if (!ReadFully(fd.get(), rest.data() + (got - at), at, &more, path).ok()) return true;
      rest.resize(got - at + more);
    }
    return ClassifyNonAscii(rest) == Encoding::kGbk;
  }
  return guess.encoding == Encoding::kGbk && !guess.binary;
}


bool SplitSource(const std::string& path, const SplitSettings& settings, SplitReport* report) {
  // A pipe or a device gives its bytes once, to one opening: it is not
  // opened here but loaded whole below, then cut.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    StreamSource source;
    if (!source.Open(path).ok()) return ReportSourceFailure(path, /*opened=*/false);
    if (source.regular_file()) {
      const Status read = NeedsLineCount(settings) ? source.CountLines() : source.Probe();
      if (!read.ok()) return ReportSourceFailure(path, /*opened=*/true);
      *report = SplitEngine::Split(source, settings);
      return true;
    }
  }
  SourceDocument doc;
  if (!LoadWhole(path, &doc)) return false;
  *report = SplitEngine::Split(doc, settings);
  return true;
}

}  // namespace vellumtide::cli
