#include "cli/source_loading.h"

#include <sys/stat.h>

#include <iostream>

#include "base/path_rules.h"
#include "cli/messages.h"
#include "split/source_document.h"
#include "split/stream_source.h"

namespace vellumtide::cli {
namespace {

// Tells why a source could not be used: "error file!", and whether it
// opened but its text could not be read.
bool ReportSourceFailure(const std::string& path, bool opened) {
  std::cerr << kMsgErrorFile << '\n';
  if (opened) std::cerr << path << ": the text could not be read\n";
  return false;
}

}  // namespace

bool LoadSource(const std::string& path, SourceDocument* doc) {
  if (doc->Load(path, std::string(FileNameOf(path))).ok()) return true;
  return ReportSourceFailure(path, doc->opened());
}

bool CountSource(const std::string& path, StreamSource* source) {
  if (!source->Open(path).ok()) return ReportSourceFailure(path, /*opened=*/false);
  if (!source->CountLines().ok()) return ReportSourceFailure(path, /*opened=*/true);
  return true;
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
  if (!LoadSource(path, &doc)) return false;
  *report = SplitEngine::Split(doc, settings);
  return true;
}

}  // namespace vellumtide::cli
