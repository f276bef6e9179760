// UTF-8 sequences: how long the character at a position is, and whether a
// text is well-formed.
#ifndef VELLUMTIDE_BASE_UTF8_H_
#define VELLUMTIDE_BASE_UTF8_H_

#include <cstddef>
#include <string_view>

namespace vellumtide {

// What starts at some position of a UTF-8 text.
struct Utf8Sequence {
  // Bytes of the character when `valid`; otherwise the bytes to treat as
  // one error: the longest start of a well-formed sequence, at least 1
  // byte (so "E4 B8 41" gives 2, "80" gives 1).
  std::size_t length = 0;
  bool valid = false;
  // The bytes end inside a sequence that was well-formed so far; `length`
  // is then all of them. More bytes might complete it.
  bool truncated = false;
};

// Returns the sequence at the start of `bytes`. REQUIRES: !bytes.empty().
// Well-formed means the shortest form, no surrogates, nothing above
// U+10FFFF.
Utf8Sequence ScanUtf8(std::string_view bytes);

// Returns whether `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of `code_point` to `*out`. REQUIRES: code_point is
// a Unicode scalar value.
template <typename String>
void AppendUtf8(char32_t code_point, String* out) {
  if (code_point < 0x80) {
    out->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// Returns the code point of the well-formed sequence of `length` bytes at
// `bytes`. REQUIRES: ScanUtf8 found it valid.
char32_t DecodeUtf8(const char* bytes, std::size_t length);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_UTF8_H_
