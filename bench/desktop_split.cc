// Splits a file as the desktop program does: loads it once as a
// SourceDocument (all its lines in one buffer), then cuts the loaded lines
// by size. For bench/split_bench.sh, which measures its time and peak
// memory beside the command line's streaming split.
//   desktop_split FILE [KB_PER_PART]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/path_rules.h"
#include "split/source_document.h"
#include "split/split_engine.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [KB_PER_PART]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  vellumtide::SourceDocument doc;
  const vellumtide::Status loaded = doc.Load(path, std::string(vellumtide::FileNameOf(path)));
  if (!loaded.ok()) {
    std::fprintf(stderr, "%s\n", loaded.message().c_str());
    return 1;
  }
  vellumtide::SplitSettings settings;
  settings.size_off = false;
  settings.kb_per_part = argc > 2 ? std::atoi(argv[2]) : 1020;
  const vellumtide::SplitReport report = vellumtide::SplitEngine::Split(doc, settings);
  if (!report.ok()) {
    std::fprintf(stderr, "%s: split failed\n", report.failed_part.c_str());
    return 1;
  }
  std::printf("%zu parts\n", report.parts.size());
  return 0;
}
