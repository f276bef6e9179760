// TextTranscoder: turns a text from its own encoding into GBK or UTF-8
// piece by piece, so that a file streams through it. Nothing is ever
// dropped in silence: a character the target lacks, and a byte sequence
// that is invalid in the source, each become the placeholder "□" and are
// counted.
#ifndef VELLUMTIDE_TEXT_TRANSCODER_H_
#define VELLUMTIDE_TEXT_TRANSCODER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/iconv_converter.h"
#include "base/status.h"
#include "text/encoding.h"
#include "text/losses.h"

namespace vellumtide {

class TextTranscoder {
 public:
  // Opens the conversion from `from` into `to`. Fails when the system's
  // iconv lacks it. REQUIRES: `to` is GBK or UTF-8.
  static Status Open(Encoding from, Encoding to, std::unique_ptr<TextTranscoder>* transcoder);
  ~TextTranscoder();

  // Converts `input`, appending to `*out` and counting losses in `*losses`
  // (with the first characters lost as examples). Returns how many bytes
  // of `input` were used: all of them, except when `input` is not the
  // `last` piece and ends inside a sequence, or within 4 bytes of a
  // failed one (what it spans depends on the bytes after it); then the
  // rest is to be passed again at the start of the next piece. Pieces cut
  // anywhere convert as one. On the last piece an unfinished sequence is
  // invalid.
  std::size_t Feed(std::string_view input, bool last, std::string* out, TextLosses* losses);

 private:
  TextTranscoder(Encoding from, Encoding to);

  // Writes the placeholder for the character or error at the start of
  // `*rest` (a character `to` lacks, or bytes invalid in `from`), counts
  // it, and moves `*rest` past it.
  void ReplaceUnit(std::string_view* rest, std::string* out, TextLosses* losses);

  // Input handed to iconv at a time: kMinSlice after a failure, doubling
  // up to kMaxSlice while none follows.
  static constexpr std::size_t kMinSlice = 256;
  // The most bytes UnitLength looks at.
  static constexpr std::size_t kLongestUnit = 4;
  static constexpr std::size_t kMaxSlice = std::size_t{1} << 20;

  Encoding from_;
  Encoding to_;
  IconvConverter converter_;
  std::size_t slice_ = kMaxSlice;
  // From `from_` into UTF-8, to tell a character the target lacks from
  // invalid bytes, and to show it as an example. Opened at the first need.
  std::unique_ptr<IconvConverter> decoder_;
  std::string decoded_;
};

// Replaces in place every GB18030 four-byte sequence of `*text` from
// `from` on (a character boundary) by the GBK placeholder, counting each
// in losses->not_in_gbk (GBK lacks all of them). Everything else stays as
// it is. Returns how many were replaced.
std::uint64_t ReplaceFourByteSequences(std::string* text, std::size_t from, TextLosses* losses);

// Returns how many bytes at the start of `bytes`, in `encoding`, belong to
// the one character or the one invalid sequence there: a whole character
// when it is complete, else the bytes that looked like its start (at least
// one). REQUIRES: !bytes.empty().
std::size_t UnitLength(Encoding encoding, std::string_view bytes);

// Returns iconv's name for `encoding`.
const char* IconvName(Encoding encoding);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_TRANSCODER_H_
