#include "text/transcoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/utf8.h"

namespace vellumtide {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

std::size_t Utf16UnitLength(std::string_view bytes, bool big_endian) {
  if (bytes.size() < 2) return bytes.size();
  auto unit_at = [&](std::size_t i) {
    const unsigned first = static_cast<unsigned char>(bytes[i]);
    const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (first << 8) | second : (second << 8) | first;
  };
  const unsigned unit = unit_at(0);
  if (unit >= 0xD800 && unit <= 0xDBFF && bytes.size() >= 4) {
    const unsigned next = unit_at(2);
    if (next >= 0xDC00 && next <= 0xDFFF) return 4;
  }
  return 2;
}

std::size_t GbUnitLength(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!InRange(p[0], 0x81, 0xFE) || bytes.size() < 2) return 1;
  if (InRange(p[1], 0x30, 0x39)) {
    // A four-byte sequence, or as much of one as there is.
    if (bytes.size() < 3 || !InRange(p[2], 0x81, 0xFE)) return 1;
    if (bytes.size() < 4) return 3;
    return InRange(p[3], 0x30, 0x39) ? 4 : 1;
  }
  return (InRange(p[1], 0x40, 0x7E) || InRange(p[1], 0x80, 0xFE)) ? 2 : 1;
}

std::size_t Big5UnitLength(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!InRange(p[0], 0x81, 0xFE) || bytes.size() < 2) return 1;
  return (InRange(p[1], 0x40, 0x7E) || InRange(p[1], 0xA1, 0xFE)) ? 2 : 1;
}

}  // namespace

std::size_t UnitLength(Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::kUtf8:
      return ScanUtf8(bytes).length;
    case Encoding::kUtf16Le:
      return Utf16UnitLength(bytes, false);
    case Encoding::kUtf16Be:
      return Utf16UnitLength(bytes, true);
    case Encoding::kBig5:
      return Big5UnitLength(bytes);
    case Encoding::kGbk:
    case Encoding::kGb18030:
      return GbUnitLength(bytes);
  }
  return 1;
}

const char* IconvName(Encoding encoding) {
  // Big5 as Windows and most Big5 files have it; the rest by their usual
  // names.
  return encoding == Encoding::kBig5 ? "CP950" : EncodingLabel(encoding).data();
}

TextTranscoder::TextTranscoder(Encoding from, Encoding to)
    : from_(from), to_(to), converter_(IconvName(to), IconvName(from)) {}

TextTranscoder::~TextTranscoder() = default;

Status TextTranscoder::Open(Encoding from, Encoding to, std::unique_ptr<TextTranscoder>* transcoder) {
  std::unique_ptr<TextTranscoder> opened(new TextTranscoder(from, to));
  if (!opened->converter_.valid()) {
    return Status::InvalidArgument("", std::string("the system cannot convert ") + IconvName(from) + " into " +
                                           IconvName(to));
  }
  *transcoder = std::move(opened);
  return Status::OK();
}

std::size_t TextTranscoder::Feed(std::string_view input, bool last, std::string* out, TextLosses* losses) {
  std::string_view rest = input;
  while (!rest.empty()) {
    // The C library's iconv converts in two steps (into UCS-4, then into
    // the target); when the second fails, it converts again what the first
    // did to find where. So after a failure the input goes in small slices
    // at first, lest a text with many characters GBK lacks cost a
    // conversion of the whole piece for each of them.
    const bool whole = rest.size() <= slice_;
    std::string_view slice = rest.substr(0, slice_);
    const int error = converter_.Convert(&slice, out);
    const std::size_t used = (whole ? rest.size() : slice_) - slice.size();
    rest.remove_prefix(used);
    if (error == 0) {
      slice_ = std::min(2 * slice_, kMaxSlice);
      continue;
    }
    if (error == EINVAL) {
      if (!whole) {
        // The slice cut a sequence: the next one takes it whole.
        if (used == 0) slice_ *= 2;
        continue;
      }
      if (!last) break;  // the next piece finishes it
    }
    // What a failed character is made of may depend on the bytes after
    // it (up to a unit's length): near the end of a piece, wait for them.
    if (!last && rest.size() < kLongestUnit) break;
    ReplaceUnit(&rest, out, losses);
    slice_ = kMinSlice;
  }
  return input.size() - rest.size();
}

void TextTranscoder::ReplaceUnit(std::string_view* rest, std::string* out, TextLosses* losses) {
  const std::size_t length = UnitLength(from_, *rest);
  std::string_view unit = rest->substr(0, length);
  rest->remove_prefix(length);
  out->append(to_ == Encoding::kUtf8 ? kUtf8Placeholder : kGbkPlaceholder);

  // What GBK lacks is a character that decodes; anything else is invalid
  // in the source. UTF-8 lacks no character.
  if (to_ != Encoding::kUtf8) {
    if (!decoder_) decoder_ = std::make_unique<IconvConverter>("UTF-8", IconvName(from_));
    decoded_.clear();
    if (decoder_->valid() && decoder_->Convert(&unit, &decoded_) == 0 && !decoded_.empty()) {
      ++losses->not_in_gbk;
      losses->AddExample(decoded_);
      return;
    }
  }
  ++losses->invalid;
}

std::uint64_t ReplaceFourByteSequences(std::string* text, std::size_t from, TextLosses* losses) {
  std::uint64_t replaced = 0;
  std::unique_ptr<IconvConverter> decoder;
  char* data = text->data();
  std::size_t read = from, write = from;
  for (;;) {
    const std::string_view rest(data + read, text->size() - read);
    const std::size_t found = FindFourByteSequence(rest);
    const std::size_t keep = found == std::string_view::npos ? rest.size() : found;
    if (write != read) std::memmove(data + write, data + read, keep);
    write += keep;
    read += keep;
    if (found == std::string_view::npos) break;

    ++replaced;
    ++losses->not_in_gbk;
    if (losses->examples.size() < TextLosses::kMaxExamples) {
      if (!decoder) decoder = std::make_unique<IconvConverter>("UTF-8", "GB18030");
      std::string_view sequence(data + read, 4);
      std::string utf8;
      if (decoder->valid() && decoder->Convert(&sequence, &utf8) == 0) losses->AddExample(utf8);
    }
    std::memcpy(data + write, kGbkPlaceholder.data(), kGbkPlaceholder.size());
    write += kGbkPlaceholder.size();
    read += 4;
  }
  text->resize(write);
  return replaced;
}

}  // namespace vellumtide
