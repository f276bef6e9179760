// HeadingRegex: a compiled PCRE2 expression in UTF-8 mode (Unicode
// properties for \s, \w, \d too), matched against one line at a time.
#ifndef VELLUMTIDE_TEXT_HEADING_REGEX_H_
#define VELLUMTIDE_TEXT_HEADING_REGEX_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vellumtide {

class HeadingRegex {
 public:
  // Compiles `pattern` (UTF-8). Fails with PCRE2's message and the offset
  // where it found the fault.
  static Status Compile(std::string_view pattern, std::unique_ptr<HeadingRegex>* regex);
  ~HeadingRegex();
  HeadingRegex(const HeadingRegex&) = delete;
  HeadingRegex& operator=(const HeadingRegex&) = delete;

  // Matches one expression against many lines; holds the match state, so
  // one per thread.
  class Matcher {
   public:
    explicit Matcher(const HeadingRegex& regex);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Returns whether the expression matches somewhere in `utf8` (which
    // must be well-formed UTF-8). After a match, group(k) is what group k
    // matched (empty when it took no part).
    bool Match(std::string_view utf8);
    std::string_view group(std::size_t k) const;

   private:
    const HeadingRegex& regex_;
    void* data_;  // pcre2_match_data_8
    std::string_view subject_;
  };

 private:
  explicit HeadingRegex(void* code) : code_(code) {}
  void* code_;  // pcre2_code_8
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_HEADING_REGEX_H_
