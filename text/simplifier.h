// Simplifier: traditional to simplified Chinese through OpenCC, so that a
// traditional novel keeps characters the reader can show.
#ifndef VELLUMTIDE_TEXT_SIMPLIFIER_H_
#define VELLUMTIDE_TEXT_SIMPLIFIER_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"

namespace opencc {
class SimpleConverter;
}

namespace vellumtide {

class Simplifier {
 public:
  // Loads OpenCC's traditional-to-simplified configuration ("t2s.json",
  // which OpenCC finds in its data folder, /usr/share/opencc on Debian).
  // Fails, saying why, when OpenCC or its data are missing.
  static Status Open(std::unique_ptr<Simplifier>* simplifier);
  ~Simplifier();
  Simplifier(const Simplifier&) = delete;
  Simplifier& operator=(const Simplifier&) = delete;

  // Appends `utf8` in simplified characters to `*out`, NUL bytes
  // included. Words are converted as words (乾隆 stays, 乾燥 becomes 干燥),
  // so a text is best passed in whole lines. REQUIRES: `utf8` is
  // well-formed UTF-8.
  Status Convert(std::string_view utf8, std::string* out) const;

  // Returns whether the Han characters of `utf8` are mainly traditional:
  // at least 20 of them, and at least one in ten (counting repeats) a
  // character that the conversion changes. Simplified text has next to
  // none such; traditional text has a quarter or more. REQUIRES: `utf8` is
  // well-formed UTF-8.
  bool IsMainlyTraditional(std::string_view utf8) const;

 private:
  explicit Simplifier(std::unique_ptr<opencc::SimpleConverter> converter);

  std::unique_ptr<opencc::SimpleConverter> converter_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_SIMPLIFIER_H_
