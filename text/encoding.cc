#include "text/encoding.h"

#include <uchardet/uchardet.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/utf8.h"

namespace vellumtide {
namespace {

constexpr std::string_view kNames[] = {"gbk", "gb18030", "utf-8", "utf-16le", "utf-16be", "big5"};
constexpr std::string_view kLabels[] = {"GBK", "GB18030", "UTF-8", "UTF-16LE", "UTF-16BE", "Big5"};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Returns whether the UTF-16 code unit `unit` is one a text is likely to
// hold: ASCII text and white space, Latin, Greek and Cyrillic letters,
// punctuation and symbols, CJK and Hangul, full-width forms.
bool PlausibleUnit(std::uint16_t unit) {
  if (unit < 0x80) return unit >= 0x20 ? unit != 0x7F : unit == '\t' || unit == '\n' || unit == '\r';
  return (unit >= 0x00A0 && unit <= 0x04FF) || (unit >= 0x2000 && unit <= 0x27BF) ||
         (unit >= 0x3000 && unit <= 0x30FF) || (unit >= 0x3400 && unit <= 0x4DBF) ||
         (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xAC00 && unit <= 0xD7A3) ||
         (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xFE30 && unit <= 0xFE4F) ||
         (unit >= 0xFF00 && unit <= 0xFFEF);
}

// How `bytes` reads as UTF-16 in one byte order.
struct Utf16Reading {
  std::size_t plausible = 0;  // code units plausible in a text (a pair is two)
  std::size_t ascii = 0;      // of them, ASCII
};

Utf16Reading ReadUtf16(std::string_view bytes, bool big_endian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  auto unit_at = [&](std::size_t k) -> std::uint16_t {
    const unsigned first = p[2 * k], second = p[2 * k + 1];
    return static_cast<std::uint16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  Utf16Reading reading;
  for (std::size_t k = 0; k < units; ++k) {
    const std::uint16_t unit = unit_at(k);
    if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
      const std::uint16_t next = unit_at(k + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        reading.plausible += 2;
        ++k;
      }
    } else if (PlausibleUnit(unit)) {
      ++reading.plausible;
      if (unit < 0x80) ++reading.ascii;
    }
  }
  return reading;
}

// Returns whether `byte` is a control byte that text files do not hold.
// Tab, LF, VT, FF, CR, 0x1A (which ends old texts) and ESC are text.
bool IsBinaryControl(unsigned char byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' && byte != '\r' &&
         byte != 0x1A && byte != 0x1B;
}

// Returns whether `window` reads as UTF-8: well-formed with at least one
// multi-byte sequence (one cut off by the window's end counts as
// well-formed), or with many multi-byte sequences and at most one invalid
// sequence in a hundred (a few bad bytes in a UTF-8 text; GBK read as
// UTF-8 is invalid nearly throughout).
bool IsUtf8Text(std::string_view window) {
  std::size_t good = 0, bad = 0;
  std::size_t i = 0;
  while (i < window.size()) {
    if (static_cast<unsigned char>(window[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ScanUtf8(window.substr(i));
    if (sequence.valid) {
      ++good;
    } else if (!sequence.truncated || i + sequence.length < window.size()) {
      ++bad;
    }
    i += sequence.length;
  }
  return good > 0 && (bad == 0 || (good >= 16 && bad * 100 <= good));
}

bool IsGbLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }

// Returns whether a GB18030 four-byte sequence starts at p[i].
bool IsFourByteAt(const unsigned char* p, std::size_t n, std::size_t i) {
  return n - i >= 4 && IsGbLead(p[i]) && IsDigit(p[i + 1]) && IsGbLead(p[i + 2]) && IsDigit(p[i + 3]);
}

// Returns the first position from `from` on where the bytes look like a
// four-byte sequence, character boundaries aside, or npos. GBK text holds
// such bytes next to never, so this goes sixteen positions at a time.
std::size_t NextFourBytePattern(const unsigned char* p, std::size_t n, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i below_digits = _mm_set1_epi8(0x2F);
  const __m128i above_digits = _mm_set1_epi8(0x3A);
  auto high = [&](__m128i v) {  // 0x81 to 0xFF
    return _mm_andnot_si128(_mm_cmpeq_epi8(v, top), _mm_cmplt_epi8(v, _mm_setzero_si128()));
  };
  auto digit = [&](__m128i v) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, below_digits), _mm_cmplt_epi8(v, above_digits));
  };
  for (; n >= 19 && i <= n - 19; i += 16) {
    auto at = [&](std::size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)); };
    const __m128i pattern =
        _mm_and_si128(_mm_and_si128(high(at(0)), digit(at(1))), _mm_and_si128(high(at(2)), digit(at(3))));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(pattern));
    for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
      const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(bits));
      if (IsFourByteAt(p, n, k)) return k;
    }
  }
#endif
  for (; i + 4 <= n; ++i) {
    if (IsFourByteAt(p, n, i)) return i;
  }
  return std::string_view::npos;
}

struct UchardetDeleter {
  void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

// Returns uchardet's name for the encoding of `window` ("" when it has no
// answer).
std::string UchardetName(std::string_view window) {
  std::unique_ptr<uchardet, UchardetDeleter> detector(uchardet_new());
  if (!detector) return {};
  if (uchardet_handle_data(detector.get(), window.data(), window.size()) != 0) return {};
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  return name != nullptr ? std::string(name) : std::string();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string_view EncodingName(Encoding encoding) { return kNames[static_cast<int>(encoding)]; }

std::string_view EncodingLabel(Encoding encoding) { return kLabels[static_cast<int>(encoding)]; }

std::optional<Encoding> EncodingFromName(std::string_view name) {
  for (Encoding encoding : kAllEncodings) {
    if (EqualsIgnoringCase(name, EncodingName(encoding))) return encoding;
  }
  return std::nullopt;
}

std::size_t ByteOrderMarkLength(Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::kUtf8:
      return bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    case Encoding::kUtf16Le:
      return bytes.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0;
    case Encoding::kUtf16Be:
      return bytes.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0;
    default:
      return 0;
  }
}

EncodingGuess DetectEncoding(std::string_view head, bool complete) {
  if (head.size() > kDetectionWindow) {
    head = head.substr(0, kDetectionWindow);
    complete = false;
  }
  EncodingGuess guess;
  for (Encoding encoding : {Encoding::kUtf8, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
    if (const std::size_t bom = ByteOrderMarkLength(encoding, head); bom > 0) {
      guess.encoding = encoding;
      guess.bom_length = bom;
      return guess;
    }
  }

  // Text in GBK or UTF-8 holds no NUL; UTF-16 holds one in every ASCII
  // character (and in some others), and nearly all its code units are
  // plausible in a text. Read in the wrong byte order, ASCII becomes
  // U+xx00 characters, plausible too (many are CJK), so ASCII decides.
  if (!head.empty() && std::memchr(head.data(), '\0', head.size()) != nullptr) {
    const std::string_view units = head.substr(0, head.size() & ~std::size_t{1});
    const Utf16Reading little = ReadUtf16(units, false);
    const Utf16Reading big = ReadUtf16(units, true);
    const bool little_first = little.plausible + little.ascii >= big.plausible + big.ascii;
    const Utf16Reading& best = little_first ? little : big;
    if (!units.empty() && best.plausible * 10 >= units.size() / 2 * 9) {
      guess.encoding = little_first ? Encoding::kUtf16Le : Encoding::kUtf16Be;
      return guess;
    }
  }

  const std::size_t controls = static_cast<std::size_t>(std::count_if(
      head.begin(), head.end(), [](char c) { return IsBinaryControl(static_cast<unsigned char>(c)); }));
  if (controls > 0 && controls * 32 >= head.size()) {
    guess.binary = true;
    return guess;
  }

  const auto first_high =
      std::find_if(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (first_high == head.end()) {
    guess.undecided = !complete;
    return guess;
  }
  guess.encoding = ClassifyNonAscii(head.substr(static_cast<std::size_t>(first_high - head.begin())));
  return guess;
}

Encoding ClassifyNonAscii(std::string_view window) {
  window = window.substr(0, kDetectionWindow);
  if (IsUtf8Text(window)) return Encoding::kUtf8;
  const std::string name = UchardetName(window);
  if (EqualsIgnoringCase(name, "UTF-8")) return Encoding::kUtf8;
  if (EqualsIgnoringCase(name, "BIG5")) return Encoding::kBig5;
  return FindFourByteSequence(window) != std::string_view::npos ? Encoding::kGb18030 : Encoding::kGbk;
}

std::size_t FindFourByteSequence(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // A character boundary known so far, and where to look on.
  std::size_t boundary = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t candidate = NextFourBytePattern(p, n, from);
    if (candidate == std::string_view::npos) return candidate;
    if (candidate < boundary) {  // inside a character already walked over
      from = candidate + 1;
      continue;
    }
    // A byte below 0x30 ends a character (alone, or as the trail byte a
    // lead byte took), so the walk can start after the last one.
    std::size_t i = candidate;
    while (i > boundary && p[i - 1] >= 0x30) --i;
    while (i < candidate) i += IsGbLead(p[i]) ? (IsFourByteAt(p, n, i) ? 4 : 2) : 1;
    if (i == candidate) return candidate;
    boundary = i;
    from = candidate + 1;
  }
}

}  // namespace vellumtide
