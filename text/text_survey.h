// TextSurveyor: what `info` tells about a GBK text (its line ends, the
// characters the reader blanks, its chapters), gathered from the text in
// pieces, so that a file of any size is surveyed in little memory.
//
//   TextSurveyor survey(map, rule);
//   while (ReadSome(&piece) && survey.Add(piece)) {}
//   TextSurvey result = survey.Finish();
#ifndef VELLUMTIDE_TEXT_TEXT_SURVEY_H_
#define VELLUMTIDE_TEXT_TEXT_SURVEY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "kyd/rare_chars.h"
#include "text/chapters.h"
#include "text/line_ends.h"
#include "text/losses.h"

namespace vellumtide {

struct TextSurvey {
  LineEnds line_ends = LineEnds::kNone;
  TextLosses losses;  // blanked and examples only: a GBK text loses no more
  ChapterScan chapters;
};

class TextSurveyor {
 public:
  // REQUIRES: `map` outlives the surveyor.
  TextSurveyor(const RareCharMap& map, ChapterRule rule);

  // Takes the text's next bytes. Returns false once the text has ended (a
  // byte 0x1A came): later bytes are no part of it.
  bool Add(std::string_view piece);

  // Returns what the bytes added tell, as LineEndsOf,
  // CountBlankedCharacters and FindChapters tell of them as one text.
  TextSurvey Finish();

 private:
  // Counts the blanks in `piece` (with the bytes kept from before), up to
  // the last place where a character surely ends.
  void CountBlanks(std::string_view piece, bool last);
  // Hands the complete lines in `piece` (with the line begun before) to the
  // chapter scanner.
  void ScanLines(std::string_view piece);
  // Adds `bytes` to the line begun (or begins one), keeping what the
  // scanner needs of it.
  void KeepOfLine(std::string_view bytes);
  // Hands the line begun to the scanner; `line_feed`: a LF ended it.
  void EndLine(bool line_feed);

  const RareCharMap& map_;
  ChapterScanner scanner_;
  LineEndCounter line_ends_;
  TextLosses losses_;
  std::string blank_carry_;  // bytes whose characters may go on in the next piece
  std::string line_;              // what is kept of the line begun
  std::size_t line_length_ = 0;  // its length
  bool line_begun_ = false;       // a line has begun and not ended
  std::size_t line_number_ = 0;
  bool ended_ = false;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_TEXT_SURVEY_H_
