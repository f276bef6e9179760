/*
 * Wraps 8-bit PCRE2. Compile builds a pattern with UTF and Unicode-property matching, tries to JIT
 * it, and hands it to a HeadingRegex that frees it on destruction. A Matcher allocates match data
 * sized from that pattern, and Match keeps the subject so group() can slice it from PCRE2's offset
 * pairs. Each Matcher refers to its HeadingRegex, which must outlive it.
 */
#include "text/heading_regex.h"

// Must be defined before pcre2.h so the unsuffixed names mean the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>
#include <string>

namespace vellumtide {

Status HeadingRegex::Compile(std::string_view pattern, std::unique_ptr<HeadingRegex>* regex) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    // A failed message lookup leaves an empty message, so the status still carries the offset.
    if (pcre2_get_error_message(error, message, sizeof(message)) < 0) message[0] = 0;
    return Status::InvalidArgument("", std::string(reinterpret_cast<const char*>(message)) + " at offset " +
                                           std::to_string(offset));
  }
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // slower matching without it, nothing more
  regex->reset(new HeadingRegex(code));
  return Status::OK();
}

HeadingRegex::~HeadingRegex() { pcre2_code_free(static_cast<pcre2_code*>(code_)); }

HeadingRegex::Matcher::Matcher(const HeadingRegex& regex)
    : regex_(regex),
      data_(pcre2_match_data_create_from_pattern(static_cast<const pcre2_code*>(regex.code_), nullptr)) {
  if (data_ == nullptr) throw std::bad_alloc();
}

HeadingRegex::Matcher::~Matcher() { pcre2_match_data_free(static_cast<pcre2_match_data*>(data_)); }

bool HeadingRegex::Matcher::Match(std::string_view utf8) {
  subject_ = utf8;
  const int rc = pcre2_match(static_cast<const pcre2_code*>(regex_.code_), reinterpret_cast<PCRE2_SPTR>(utf8.data()),
                             utf8.size(), 0, PCRE2_NO_UTF_CHECK, static_cast<pcre2_match_data*>(data_), nullptr);
  return rc >= 0;
}

std::string_view HeadingRegex::Matcher::group(std::size_t k) const {
  auto* data = static_cast<pcre2_match_data*>(data_);
  // A group number past the pattern's offset pairs yields an empty view, not an out-of-range read.
  if (k >= pcre2_get_ovector_count(data)) return {};
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const PCRE2_SIZE start = ovector[2 * k], end = ovector[2 * k + 1];
  // Unset groups, and spans whose end precedes their start, read as empty.
  if (start == PCRE2_UNSET || end < start) return {};
  return subject_.substr(start, end - start);
}

}  // namespace vellumtide
