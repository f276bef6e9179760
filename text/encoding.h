// The encodings a novel may come in, their names, and how a file's first
// bytes tell them apart.
#ifndef VELLUMTIDE_TEXT_ENCODING_H_
#define VELLUMTIDE_TEXT_ENCODING_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vellumtide {

enum class Encoding {
  kGbk,      // the reader's own encoding: bytes go through unchanged
  kGb18030,  // GBK plus four-byte sequences
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kBig5,     // read as Microsoft's code page 950
};

inline constexpr std::array kAllEncodings = {Encoding::kGbk,     Encoding::kGb18030, Encoding::kUtf8,
                                             Encoding::kUtf16Le, Encoding::kUtf16Be, Encoding::kBig5};

// Returns the name users give and see: "gbk", "gb18030", "utf-8",
// "utf-16le", "utf-16be" or "big5".
std::string_view EncodingName(Encoding encoding);

// Returns the usual spelling: "GBK", "GB18030", "UTF-8", "UTF-16LE",
// "UTF-16BE" or "Big5".
std::string_view EncodingLabel(Encoding encoding);

// Returns the encoding EncodingName calls `name` (ASCII letters in any
// case), or nothing.
std::optional<Encoding> EncodingFromName(std::string_view name);

// Returns whether `encoding` is GBK or GB18030, whose two-byte characters
// are the reader's own.
inline bool IsGbFamily(Encoding encoding) {
  return encoding == Encoding::kGbk || encoding == Encoding::kGb18030;
}

// Returns the length of the byte-order mark of `encoding` that `bytes`
// starts with (UTF-8 and UTF-16 only), or 0.
std::size_t ByteOrderMarkLength(Encoding encoding, std::string_view bytes);

// What the start of a file tells about its encoding.
struct EncodingGuess {
  Encoding encoding = Encoding::kGbk;
  std::size_t bom_length = 0;  // leading bytes that are a byte-order mark
  // No byte above 0x7F yet (and no UTF-16): any encoding but UTF-16 reads
  // these bytes alike, so the choice waits for the first byte above 0x7F
  // (see ClassifyNonAscii). `encoding` is GBK meanwhile.
  bool undecided = false;
  // Control bytes that no text holds (NUL among them), and not in the
  // pattern of UTF-16: the file is taken for binary data.
  bool binary = false;
};

// How much of a file's start DetectEncoding looks at, at most.
inline constexpr std::size_t kDetectionWindow = 64 * 1024;

// Returns the encoding of a file whose first bytes are `head` (the whole
// file when `complete`). In this order: a byte-order mark (UTF-8, UTF-16LE,
// UTF-16BE); UTF-16 without one, from where its NUL bytes fall; binary
// data; then ClassifyNonAscii from the first byte above 0x7F. Only the
// first kDetectionWindow bytes are looked at.
EncodingGuess DetectEncoding(std::string_view head, bool complete);

// Returns the encoding of a text whose bytes above 0x7F begin in `window`
// (any ASCII before them is left out; only the first kDetectionWindow
// bytes count): UTF-8 when the window is well-formed UTF-8 with a
// multi-byte sequence (one cut off by the window's end aside, which may
// also be the end of a truncated file), unless it is GBK that happens to
// be well-formed UTF-8 (GB2312 characters that are two-byte sequences,
// which as UTF-8 would mix scripts: GBK), or when uchardet takes it for
// UTF-8; Big5 when uchardet says so; else GB18030 when the window holds a
// four-byte GB18030 sequence, else GBK.
Encoding ClassifyNonAscii(std::string_view window);

// Returns the position of the first GB18030 four-byte sequence of `text`
// read as GB18030 from its start, or npos. A byte from 0x81 to 0xFE that
// begins a character takes the next byte with it, or the next three when
// they make a four-byte sequence (0x30-0x39, 0x81-0xFE, 0x30-0x39).
std::size_t FindFourByteSequence(std::string_view text);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_ENCODING_H_
