#include "base/iconv_converter.h"

#include <cerrno>
#include <cstddef>

namespace vellumtide {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (valid()) ::iconv_close(cd_);
}

int IconvConverter::Convert(std::string_view* in, std::string* out) {
  char* src = const_cast<char*>(in->data());
  std::size_t src_left = in->size();
  int error = 0;
  // Through a buffer of fixed size, so that a call that converts little
  // (as between two characters that do not convert) costs little.
  char buffer[16 * 1024];
  while (src_left > 0) {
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

}  // namespace vellumtide
