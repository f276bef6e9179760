#include "text/text_survey.h"

#include <cstring>
#include <utility>

#include "text/coverage.h"

namespace vellumtide {

TextSurveyor::TextSurveyor(const RareCharMap& map, ChapterRule rule) : map_(map), scanner_(std::move(rule)) {}

bool TextSurveyor::Add(std::string_view piece) {
  if (ended_) return false;
  const std::string_view text = CutAtEndOfText(piece);
  ended_ = text.size() < piece.size();
  line_ends_.Add(text);
  CountBlanks(text, false);
  ScanLines(text);
  return !ended_;
}

void TextSurveyor::CountBlanks(std::string_view piece, bool last) {
  // A byte of 0x80 or less is never a lead byte, so a character ends right
  // after it: up to there the walk needs nothing that follows.
  std::size_t end = piece.size();
  if (!last) {
    while (end > 0 && static_cast<unsigned char>(piece[end - 1]) > 0x80) --end;
    if (end == 0) {  // no such byte yet: wait for one
      blank_carry_.append(piece);
      return;
    }
  }
  if (blank_carry_.empty()) {
    CountBlankedCharacters(piece.substr(0, end), map_, &losses_);
  } else {
    blank_carry_.append(piece.substr(0, end));
    CountBlankedCharacters(blank_carry_, map_, &losses_);
    blank_carry_.clear();
  }
  blank_carry_.append(piece.substr(end));
}

void TextSurveyor::KeepOfLine(std::string_view bytes) {
  if (!line_begun_) {
    line_begun_ = true;
    line_.clear();
    line_length_ = 0;
  }
  // A "$" line is kept whole (its title); of any other line, enough to
  // tell that it is long, and a CR after that.
  const bool dollar = line_length_ > 0 ? line_[0] == '$' : !bytes.empty() && bytes[0] == '$';
  const std::size_t keep = kMaxScannedLineBytes + 2;
  line_.append(dollar ? bytes : bytes.substr(0, keep - std::min(line_.size(), keep)));
  line_length_ += bytes.size();
}

void TextSurveyor::ScanLines(std::string_view piece) {
  while (!piece.empty()) {
    const void* lf = std::memchr(piece.data(), '\n', piece.size());
    if (lf == nullptr) {
      KeepOfLine(piece);
      return;
    }
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data());
    KeepOfLine(piece.substr(0, end));
    EndLine(true);
    piece.remove_prefix(end + 1);
  }
}

void TextSurveyor::EndLine(bool line_feed) {
  std::string_view line = line_;
  const bool whole = line.size() == line_length_;
  // The CR of a CR LF goes with it.
  if (line_feed && whole && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!whole) line = line.substr(0, kMaxScannedLineBytes + 1);
  scanner_.Line(line_number_++, line);
  line_begun_ = false;
}

TextSurvey TextSurveyor::Finish() {
  if (line_begun_) EndLine(false);  // a last line without a line end counts
  CountBlanks({}, true);
  TextSurvey survey;
  survey.line_ends = line_ends_.Result();
  survey.losses = std::move(losses_);
  survey.chapters = scanner_.Finish();
  return survey;
}

}  // namespace vellumtide
