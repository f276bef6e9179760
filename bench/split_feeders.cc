// Splits a file by size through one feeder of the split engine, for
// bench/split_bench.sh to time and measure beside vellumtide-cli:
//   desktop            load it whole as a SourceDocument, then cut the loaded
//                      lines (the desktop program)
//   stream             read it as it is cut, parts written on a writer thread
//                      (vellumtide-cli split)
//   stream-one-thread  the same, parts written in the reading thread
//   stream-read-write  the same as stream, without copies inside the kernel
//
//   split_feeders FEEDER FILE [KB_PER_PART]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/path_rules.h"
#include "split/source_document.h"
#include "split/split_engine.h"
#include "split/stream_source.h"

namespace {

int Fail(const vellumtide::Status& status) {
  std::fprintf(stderr, "%s\n", status.message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s desktop|stream|stream-one-thread|stream-read-write FILE [KB_PER_PART]\n", argv[0]);
    return 2;
  }
  const std::string feeder = argv[1];
  const std::string path = argv[2];
  vellumtide::SplitSettings settings;
  settings.size_off = false;
  settings.kb_per_part = argc > 3 ? std::atoi(argv[3]) : 1020;

  vellumtide::SplitReport report;
  if (feeder == "desktop") {
    vellumtide::SourceDocument doc;
    const vellumtide::Status loaded = doc.Load(path, std::string(vellumtide::FileNameOf(path)));
    if (!loaded.ok()) return Fail(loaded);
    report = vellumtide::SplitEngine::Split(doc, settings);
  } else {
    vellumtide::StreamOptions options;
    options.writer_thread = feeder != "stream-one-thread";
    options.kernel_copy = feeder != "stream-read-write";
    vellumtide::StreamSource stream(options);
    vellumtide::Status status = stream.Open(path);
    if (status.ok()) status = stream.Probe();
    if (!status.ok()) return Fail(status);
    report = vellumtide::SplitEngine::Split(stream, settings);
  }
  if (!report.ok()) return Fail(report.failure);
  std::printf("%zu parts\n", report.parts.size());
  return 0;
}
