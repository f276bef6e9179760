#include "kyd/gbk_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace vellumtide {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// An iconv conversion descriptor, closed when the object goes away.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `*in` as it can, appending to `*out`. Returns 0 when
  // all of it was converted, else the errno that stopped the conversion
  // (EILSEQ or EINVAL) with `*in` advanced to the offending bytes.
  int Convert(std::string_view* in, std::string* out) {
    char* src = const_cast<char*>(in->data());
    std::size_t src_left = in->size();
    int error = 0;
    while (src_left > 0) {
      char buffer[4096];
      char* dst = buffer;
      std::size_t dst_left = sizeof(buffer);
      const std::size_t done = ::iconv(cd_, &src, &src_left, &dst, &dst_left);
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
        error = errno;
        break;
      }
    }
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    *in = std::string_view(src, src_left);
    return error;
  }

 private:
  iconv_t cd_;
};

// Returns the length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

// Returns how many bytes of `gbk` (which starts with a byte that does not
// decode) make up the character to show as one U+FFFD.
std::size_t UndecodableLength(std::string_view gbk) {
  const unsigned char lead = static_cast<unsigned char>(gbk[0]);
  if (lead < 0x81 || lead > 0xFE || gbk.size() < 2) return 1;
  const unsigned char trail = static_cast<unsigned char>(gbk[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned char min = 0x80, max = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) min = 0xA0;  // no overlong forms
      if (b == 0xED) max = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) min = 0x90;
      if (b == 0xF4) max = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (n - i < length) return false;
    if (p[i + 1] < min || p[i + 1] > max) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

std::string NameToGbk(std::string_view name) {
  if (!IsValidUtf8(name)) return std::string(name);
  Converter converter("GBK", "UTF-8");
  if (!converter.valid()) return std::string(name);
  std::string gbk;
  std::string_view rest = name;
  while (!rest.empty()) {
    if (converter.Convert(&rest, &gbk) == 0) break;
    // The input is valid UTF-8, so what stopped the conversion is a
    // character that GBK lacks.
    gbk.push_back('?');
    rest.remove_prefix(std::min(rest.size(), Utf8SequenceLength(static_cast<unsigned char>(rest[0]))));
  }
  return gbk;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  Converter converter("UTF-8", "GBK");
  if (!converter.valid()) return std::nullopt;
  std::string utf8;
  if (converter.Convert(&gbk, &utf8) != 0) return std::nullopt;
  return utf8;
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  std::string utf8;
  Converter converter("UTF-8", "GBK");
  if (!converter.valid()) {
    for (char c : gbk) {
      if (static_cast<unsigned char>(c) < 0x80) {
        utf8.push_back(c);
      } else {
        utf8 += kReplacement;
      }
    }
    return utf8;
  }
  utf8.reserve(gbk.size() + gbk.size() / 2);
  while (!gbk.empty()) {
    if (converter.Convert(&gbk, &utf8) == 0) break;
    utf8 += kReplacement;
    gbk.remove_prefix(UndecodableLength(gbk));
  }
  return utf8;
}

std::size_t WholeGbkPrefix(std::string_view gbk, std::size_t most) {
  std::size_t at = 0;
  while (at < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[at]);
    const std::size_t width = lead >= 0x81 && lead <= 0xFE && at + 1 < gbk.size() ? 2 : 1;
    if (at + width > most) break;
    at += width;
  }
  return at;
}

}  // namespace vellumtide
