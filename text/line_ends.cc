/*
 * Line-end counting and rewriting, all cut at the first 0x1A byte. LineEndsOf counts LF and CR LF
 * in one pass, and MakeCarriageReturnsLineEnds turns lone CRs into LF.
 */
#include "text/line_ends.h"

#include <algorithm>
#include <cstring>

namespace vellumtide {

std::string_view LineEndsName(LineEnds line_ends) {
  switch (line_ends) {
    case LineEnds::kNone:
      return "none";
    case LineEnds::kCrLf:
      return "crlf";
    case LineEnds::kLf:
      return "lf";
    case LineEnds::kCr:
      return "cr";
    case LineEnds::kMixed:
      return "mixed";
  }
  return "none";
}

std::string_view CutAtEndOfText(std::string_view text) {
  // memchr is not given a null pointer, even with a zero length.
  const void* end = text.empty() ? nullptr : std::memchr(text.data(), 0x1A, text.size());
  if (end == nullptr) return text;
  return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - text.data()));
}

LineEnds LineEndsOf(std::string_view text) {
  text = CutAtEndOfText(text);
  // Counted in one pass over plain bytes (the compiler makes it wide):
  // every LF, and every LF right after a CR.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (text.empty()) return LineEnds::kNone;
  // Byte 0 has no predecessor, so it is counted apart and the loop can always look back at i-1.
  std::size_t feeds = p[0] == '\n', crlfs = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const bool feed = p[i] == '\n';
    feeds += feed;
    crlfs += feed & (p[i - 1] == '\r');
  }
  // For "a\r\nb\nc", feeds is 2 and crlfs is 1, so this returns kMixed.
  if (crlfs > 0 && crlfs < feeds) return LineEnds::kMixed;
  if (crlfs > 0) return LineEnds::kCrLf;
  // CRs with no LF give kNone here; kCr comes only from MakeCarriageReturnsLineEnds.
  return feeds > 0 ? LineEnds::kLf : LineEnds::kNone;
}

bool MakeCarriageReturnsLineEnds(std::string* text) {
  const std::string_view body = CutAtEndOfText(*text);
  if (body.find('\n') != std::string_view::npos) return false;
  const std::size_t first = body.find('\r');
  if (first == std::string_view::npos) return false;
  // Only the body is rewritten: bytes from the 0x1A on keep their CRs.
  std::replace(text->begin() + static_cast<std::ptrdiff_t>(first),
               text->begin() + static_cast<std::ptrdiff_t>(body.size()), '\r', '\n');
  return true;
}

}  // namespace vellumtide
