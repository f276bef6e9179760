// IconvConverter: one conversion between two encodings through the C
// library's iconv, kept open for many calls.
#ifndef VELLUMTIDE_BASE_ICONV_CONVERTER_H_
#define VELLUMTIDE_BASE_ICONV_CONVERTER_H_

#include <iconv.h>

#include <string>
#include <string_view>

namespace vellumtide {

class IconvConverter {
 public:
  // Opens the conversion from `from` to `to` (iconv's names, "UTF-8",
  // "GBK", ...). valid() tells whether the system offers it.
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `*in` as it can, appending to `*out`. Returns 0 when
  // all of it was converted, else the errno that stopped the conversion:
  // EILSEQ (bytes that are invalid, or a character `to` lacks) or EINVAL
  // (`*in` ends inside a sequence), with `*in` advanced to the bytes that
  // stopped it. REQUIRES: valid().
  int Convert(std::string_view* in, std::string* out);

 private:
  iconv_t cd_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_ICONV_CONVERTER_H_
