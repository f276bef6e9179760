// The rare-character table and map: two-byte GBK characters outside the
// GB2312 area are re-coded into the user-defined area F8A3-FAFD that the
// reader's font fills, or blanked when the table lacks them.
#ifndef VELLUMTIDE_KYD_RARE_CHARS_H_
#define VELLUMTIDE_KYD_RARE_CHARS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumtide {

// One pair of the table. Both are two-byte GBK codes written lead byte
// first: 0x81C8 is the byte 0x81 followed by the byte 0xC8.
struct RareCharPair {
  std::uint16_t key;
  std::uint16_t code;
};

inline constexpr std::size_t kRareCharPairCount = 277;

// The table in its fixed order: the key in place k owns the k-th code of
// the ascending sequence F8A3-F8A5, F8A8-F8FE, F9A1-F9FE, FAA1-FAFD.
extern const std::array<RareCharPair, kRareCharPairCount> kRareCharTable;

// The map that ReplaceRareChars reads: built once, read-only afterwards.
// A direct-indexed table over all two-byte codes, so a lookup is one load.
// Cheap to move; copying is not needed and not offered.
class RareCharMap {
 public:
  // Builds the map from kRareCharTable.
  RareCharMap();
  // Builds the map from `pairs`. REQUIRES: no key occurs twice and no code
  // is 0.
  explicit RareCharMap(std::span<const RareCharPair> pairs);
  ~RareCharMap();
  RareCharMap(RareCharMap&&) noexcept;
  RareCharMap& operator=(RareCharMap&&) noexcept;
  RareCharMap(const RareCharMap&) = delete;
  RareCharMap& operator=(const RareCharMap&) = delete;

  // Returns the code of the character `lead` `trail`, or 0 when the map
  // does not hold it.
  std::uint16_t Find(unsigned char lead, unsigned char trail) const {
    return codes_[(static_cast<std::size_t>(lead) << 8) | trail];
  }
  // Returns the number of pairs the map holds.
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint16_t[]> codes_;  // 65536 entries, 0 = absent
  std::size_t size_ = 0;
};

// Rewrites the `size` bytes at `data` in place: every two-byte character
// (a byte above 0x80 and the byte after it, whatever that byte is) with a
// byte of 0xA0 or less is replaced by its code from `map`, or by two spaces
// when `map` lacks it; a lead byte that is the last byte becomes one space.
// Single bytes (0x80 and below) and characters with both bytes 0xA1 or more
// are left as they are. The length never changes.
void ReplaceRareChars(char* data, std::size_t size, const RareCharMap& map);

// Same as above, on a whole line without its line end.
void ReplaceRareChars(std::string* line, const RareCharMap& map);

// Same as above on many lines at once: the `size` bytes at `data` are lines
// separated by LF bytes, and each line is rewritten exactly as
// ReplaceRareChars rewrites it alone. The LF bytes stay.
void ReplaceRareCharsInLines(char* data, std::size_t size, const RareCharMap& map);

// What ReplaceRareCharsInLines would blank.
struct BlankedChars {
  // Characters that would become two spaces, and lead bytes without a
  // trail byte that would become one.
  std::uint64_t count = 0;
  // The distinct codes (lead byte first) of the first characters counted,
  // in the order met.
  std::vector<std::uint16_t> examples;
};

// Returns what ReplaceRareCharsInLines with `map` would blank in `text`
// (lines separated by LF), keeping at most `max_examples` examples. Reads
// `text` only.
BlankedChars CountBlankedChars(std::string_view text, const RareCharMap& map, std::size_t max_examples);

// Returns `gbk` (a book's content) with every code of kRareCharTable that
// ReplaceRareChars puts in place of its key (a key with a byte of 0xA0 or
// less) put back as that key, so that the text reads as it did before. Characters are walked from the start (a
// byte above 0x80 and the byte after it are one character); everything
// else stays as it is.
std::string RestoreRareChars(std::string_view gbk);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_RARE_CHARS_H_
