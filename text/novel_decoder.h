// NovelDecoder: turns the bytes of a novel in any common encoding into the
// GBK text the rest of the core reads, and says what it did.
//
// Typical use (one decoder for a batch of files, so that its converters
// and tables are made once):
//
//   NovelDecoder decoder({});                 // auto everything
//   DecodedText text = decoder.DecodeFile(path);
//   if (!text.ok()) ...text.status.message()...
//   SomethingThatReadsGbk(text.gbk);          // lines, chapters, .kyd
//
// A GBK file comes out byte for byte as it is. Any other text is decoded
// (and, when asked or when it is mainly traditional, simplified) and
// written as GBK; every character GBK lacks and every invalid byte sequence
// becomes the placeholder "□" and is counted, as is every character the
// reader's font rule will blank.
#ifndef VELLUMTIDE_TEXT_NOVEL_DECODER_H_
#define VELLUMTIDE_TEXT_NOVEL_DECODER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "kyd/rare_chars.h"
#include "text/byte_source.h"
#include "text/encoding.h"
#include "text/line_ends.h"
#include "text/losses.h"

namespace vellumtide {

class Simplifier;

// Traditional to simplified Chinese.
enum class SimplifyMode {
  kAuto,  // decoded text (never GBK or GB18030) whose Han characters are
          // mainly traditional
  kYes,   // every text, GBK included
  kNo,
};

// Returns "auto", "yes" or "no"; and the mode of such a name.
std::string_view SimplifyModeName(SimplifyMode mode);
std::optional<SimplifyMode> SimplifyModeFromName(std::string_view name);

struct DecodeOptions {
  // The file's encoding; nothing to detect it.
  std::optional<Encoding> encoding;
  SimplifyMode simplify = SimplifyMode::kAuto;
};

struct DecodedText {
  // OK, or why there is no text: the file cannot be read, it is binary
  // data (kCorruption; found by detection only), memory ran out, a
  // converter is missing.
  Status status;
  // The text in GBK. For a GBK file, the file's bytes.
  std::string gbk;
  // The file's encoding, as given or detected. Detection says GB18030 for
  // a GB text only when it holds a four-byte sequence.
  Encoding encoding = Encoding::kGbk;
  bool detected = false;    // the encoding was detected, not given
  std::size_t bom_length = 0;  // bytes of byte-order mark left out
  bool simplified = false;
  // Simplification was wanted (or to be tested for) but OpenCC could not
  // be loaded; the text is not simplified.
  bool simplifier_missing = false;
  // The line ends of `gbk`. A decoded text without any LF whose lines end
  // with CR has had them turned into LF (and says kCr), since the rest of
  // the core ends lines at LF; a GBK text keeps its bytes, and a lone CR
  // stays a byte of its line.
  LineEnds line_ends = LineEnds::kNone;
  TextLosses losses;

  bool ok() const { return status.ok(); }
  // Returns whether `gbk` differs from the file's bytes in more than a
  // left-out byte-order mark: decoded, simplified or with four-byte
  // sequences replaced.
  bool transcoded() const { return encoding != Encoding::kGbk || simplified; }
};

class NovelDecoder {
 public:
  explicit NovelDecoder(DecodeOptions options);
  ~NovelDecoder();
  NovelDecoder(const NovelDecoder&) = delete;
  NovelDecoder& operator=(const NovelDecoder&) = delete;

  // Decodes the file at `path`, reading it piece by piece. A failure's
  // message names the file.
  DecodedText DecodeFile(const std::string& path);
  // Decodes `bytes`, a whole file held in memory.
  DecodedText Decode(std::string_view bytes);

 private:
  DecodedText DecodeSource(ByteSource& source);
  // Decides the encoding and leaves `source` past any byte-order mark; the
  // ASCII bytes read while no byte above 0x7F settled the encoding go to
  // result->gbk.
  Status ChooseEncoding(ByteSource& source, DecodedText* result);
  // Returns whether to simplify the text that follows in `source`.
  Status ShouldSimplify(ByteSource& source, DecodedText* result, bool* simplify);
  // The three ways through: a GB text's bytes, decoding into GBK, and
  // decoding through simplification.
  Status PassGbText(ByteSource& source, DecodedText* result);
  Status Transcode(ByteSource& source, DecodedText* result);
  Status TranscodeSimplified(ByteSource& source, DecodedText* result);
  // Loads OpenCC the first time. Returns null when it cannot be loaded,
  // setting *status to why.
  const Simplifier* GetSimplifier(Status* status);

  DecodeOptions options_;
  const RareCharMap map_;
  std::unique_ptr<Simplifier> simplifier_;
  Status simplifier_status_;
  bool simplifier_tried_ = false;
};

// Decodes `bytes` with `options`, for a single use.
DecodedText DecodeNovel(std::string_view bytes, const DecodeOptions& options);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_NOVEL_DECODER_H_
