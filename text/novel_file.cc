#include "text/novel_file.h"

#include <utility>
#include <vector>

#include "kyd/kyd_reader.h"
#include "kyd/kyd_writer.h"

namespace vellumtide {

NovelConverter::NovelConverter(const RareCharMap& map, DecodeOptions options, ChapterRule rule, ScrambleClock clock)
    : decoder_(options), rule_(std::move(rule)), writer_(map, clock) {}

NovelConversion NovelConverter::Convert(const std::string& path) {
  NovelConversion done;
  // A book is refused before it is decoded: decoding may change its bytes
  // past recognition (or take them for binary data).
  if (!path.empty() && IsStoredKydFile(path)) {
    done.kyd = InputIsBookResult(path);
    done.text.status = done.kyd.status;
    return done;
  }
  done.text = decoder_.DecodeFile(path);
  if (!done.text.ok()) {
    done.kyd.output_path = path.empty() ? std::string() : KydOutputPath(path);
    done.kyd.failure = KydFailure::kCannotRead;
    done.kyd.status = done.text.status;
    return done;
  }
  const ChapterScan scan = FindChapters(done.text.gbk, rule_);
  done.chapter_rule = scan.rule;
  done.chapters_found = scan.headings.size();
  // "$" lines go the way they always have; any other rule names its lines
  // (none at all for no chapters, so that a "$" stays text).
  const std::vector<std::size_t> lines = scan.lines();
  done.kyd = writer_.WriteText(path, done.text.gbk, scan.rule == ChapterRuleUsed::kDollar ? nullptr : &lines);
  done.text.gbk = std::string();
  return done;
}

}  // namespace vellumtide
