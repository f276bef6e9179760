// The novel decoder on any bytes. The first byte chooses the options (an
// encoding given or detected, simplification off or automatic) and where
// to cut the rest into two pieces. A GBK text comes out untouched, decoded
// text is well-formed GBK whose placeholders account for every loss, and
// two pieces convert as one. The search for four-byte sequences finds what
// a plain walk finds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kyd/gbk_text.h"
#include "text/encoding.h"
#include "text/novel_decoder.h"
#include "text/transcoder.h"

namespace {

using vellumtide::DecodedText;
using vellumtide::Encoding;
using vellumtide::fuzz::Check;

// The first four-byte sequence by a plain walk over the characters.
std::size_t ModelFourByteSequence(std::string_view text) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  for (std::size_t i = 0; i < text.size();) {
    if (!lead(at(i))) {
      ++i;
    } else if (i + 4 <= text.size() && digit(at(i + 1)) && lead(at(i + 2)) && digit(at(i + 3))) {
      return i;
    } else {
      i += 2;
    }
  }
  return std::string_view::npos;
}

std::size_t CountPlaceholders(std::string_view gbk) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < gbk.size();) {
    if (static_cast<unsigned char>(gbk[i]) <= 0x80) {
      ++i;
      continue;
    }
    if (gbk.compare(i, 2, vellumtide::kGbkPlaceholder) == 0) ++count;
    i += 2;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  Check(vellumtide::FindFourByteSequence(bytes) == ModelFourByteSequence(bytes), "four-byte sequences as walked");

  vellumtide::DecodeOptions options;
  if (choice % 7 != 0) options.encoding = vellumtide::kAllEncodings[choice % 7 - 1];
  options.simplify = (choice & 0x80) != 0 ? vellumtide::SimplifyMode::kAuto : vellumtide::SimplifyMode::kNo;
  // One decoder for each choice, kept from input to input as a batch
  // keeps it (OpenCC loads once).
  static std::unique_ptr<vellumtide::NovelDecoder> decoders[14];
  std::unique_ptr<vellumtide::NovelDecoder>& decoder = decoders[choice % 7 + ((choice & 0x80) != 0 ? 7 : 0)];
  if (!decoder) decoder = std::make_unique<vellumtide::NovelDecoder>(options);
  const DecodedText text = decoder->Decode(bytes);
  if (!text.ok()) {
    Check(!options.encoding, "only detection refuses a text");
    return 0;
  }
  Check(text.losses.examples.size() <= vellumtide::TextLosses::kMaxExamples, "at most ten examples");
  if (text.encoding == Encoding::kGbk && !text.simplified) {
    Check(text.gbk == bytes, "GBK comes out as it went in");
  }
  if (!vellumtide::IsGbFamily(text.encoding)) {
    // Decoded text is GBK that decodes, except that an LF may stand for a
    // CR (a text whose lines end with CR only).
    Check(vellumtide::GbkToUtf8(text.gbk).has_value(), "decoded text is well-formed GBK");
    Check(CountPlaceholders(text.gbk) >= text.losses.not_in_gbk + text.losses.invalid,
          "a placeholder for every loss");
  }

  // Two pieces convert as one.
  if (!vellumtide::IsGbFamily(text.encoding)) {
    const std::string_view body = bytes.substr(text.bom_length);
    const std::size_t cut = body.empty() ? 0 : (choice * 31u) % (body.size() + 1);
    std::unique_ptr<vellumtide::TextTranscoder> whole, pieces;
    Check(vellumtide::TextTranscoder::Open(text.encoding, Encoding::kGbk, &whole).ok(), "open");
    Check(vellumtide::TextTranscoder::Open(text.encoding, Encoding::kGbk, &pieces).ok(), "open");
    std::string one, two;
    vellumtide::TextLosses lost_one, lost_two;
    Check(whole->Feed(body, true, &one, &lost_one) == body.size(), "the last piece is used up");
    const std::size_t used = pieces->Feed(body.substr(0, cut), false, &two, &lost_two);
    Check(used <= cut && cut - used < 4, "only an unfinished sequence waits");
    pieces->Feed(body.substr(used), true, &two, &lost_two);
    Check(one == two, "two pieces convert as one");
    Check(lost_one.not_in_gbk == lost_two.not_in_gbk && lost_one.invalid == lost_two.invalid,
          "two pieces lose as one");
  }
  return 0;
}
