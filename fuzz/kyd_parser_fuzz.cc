// The .kyd parser that inspect uses, on arbitrary bytes: it must accept
// exactly the well-formed plain layouts (judged here by a plain check of
// the header's rules), reject the rest with a reason, and what it accepts
// must encode back to the bytes it read. The same bytes go through the
// stored-file path (scrambled into a file and read back), and, taken as a
// stored file themselves, through descrambling.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_reader.h"
#include "kyd/scramble.h"

namespace {

using vellumtide::fuzz::Check;

unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::uint32_t Position(std::string_view s, std::size_t at) {
  return At(s, at) | At(s, at + 1) << 8 | static_cast<std::uint32_t>(At(s, at + 2)) << 16;
}

// Whether `plain` follows the rules of the plain layout's header: the
// magic, a chapter count of 1 or more, the title list position 36, that many
// titles (0x0D after each but the last, 0x00 after the last), a 3-byte
// position each, pointing into the content in ascending order.
bool WellFormed(std::string_view plain) {
  if (plain.size() < 44 || plain.substr(0, 8) != std::string_view("HP611  \x96", 8)) return false;
  const std::size_t count = At(plain, 40);
  if (count == 0 || Position(plain, 41) != 36) return false;
  std::size_t at = 44;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = plain.find_first_of(std::string_view("\r\0", 2), at);
    if (end == std::string_view::npos) return false;
    if (plain[end] != (i + 1 < count ? '\r' : '\0')) return false;
    at = end + 1;
  }
  if (plain.size() < at + 3 * count) return false;
  const std::size_t content_start = at + 3 * count;
  std::uint64_t previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t file_offset = Position(plain, at + 3 * i) + 8;
    if (file_offset < content_start || file_offset > plain.size() || file_offset < previous) return false;
    previous = file_offset;
  }
  return true;
}

bool IsClearReason(const std::string& message) {
  for (const char* start : {"not a .kyd file", "truncated", "corrupt"}) {
    if (message.rfind(start, 0) == 0) return true;
  }
  return false;
}

// Checks an accepted layout against the bytes it came from.
void CheckAccepted(std::string_view plain, const vellumtide::KydLayout& layout) {
  Check(layout.chapters.size() == At(plain, 40), "chapter count");
  const std::string_view field = plain.substr(8, 32);
  Check(layout.title == field.substr(0, field.find('\0')), "title field");
  Check(layout.content_start <= plain.size(), "content within the file");
  std::string head;
  for (std::size_t i = 0; i < layout.chapters.size(); ++i) {
    const vellumtide::KydChapter& chapter = layout.chapters[i];
    Check(chapter.title.find_first_of(std::string_view("\r\0", 2)) == std::string::npos, "no delimiter in a title");
    head += chapter.title;
    head.push_back(i + 1 < layout.chapters.size() ? '\r' : '\0');
    Check(chapter.position + 8 == layout.content_start + chapter.offset, "position and offset agree");
    Check(chapter.offset <= plain.size() - layout.content_start, "chapter within the content");
    Check(i == 0 || layout.chapters[i - 1].offset <= chapter.offset, "chapters ascending");
    // Every accepted title decodes for display without trouble.
    Check(vellumtide::IsValidUtf8(vellumtide::GbkToUtf8Lossy(chapter.title)), "title shown as UTF-8");
  }
  for (const vellumtide::KydChapter& chapter : layout.chapters) {
    for (int k = 0; k < 3; ++k) head.push_back(static_cast<char>((chapter.position >> (8 * k)) & 0xFF));
  }
  Check(plain.substr(44, layout.content_start - 44) == head, "titles and positions encode back");
  Check(vellumtide::IsValidUtf8(vellumtide::GbkToUtf8Lossy(layout.title)), "file title shown as UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vellumtide::fuzz::MemoryFile file("kyd");
  const std::string_view plain(reinterpret_cast<const char*>(data), size);

  vellumtide::KydLayout layout;
  const vellumtide::Status parsed = vellumtide::ParseKydLayout(plain, &layout);
  Check(parsed.ok() == WellFormed(plain), "accepts exactly the well-formed layouts");
  if (parsed.ok()) {
    CheckAccepted(plain, layout);
  } else {
    Check(IsClearReason(parsed.message()), "a rejection says why");
  }

  // The same layout as a stored file, read the way inspect reads it.
  const std::uint32_t t = size > 0 ? At(plain, 0) * 0x01000193u + static_cast<std::uint32_t>(size) : 0;
  file.Set(vellumtide::ScrambleBytes(plain, t));
  vellumtide::KydFile stored;
  const vellumtide::Status read = vellumtide::ReadKydFile(file.path(), &stored);
  Check(read.ok() == parsed.ok(), "stored form: same verdict");
  if (read.ok()) {
    Check(stored.time == t && stored.plain == plain, "stored form: time and bytes");
    Check(stored.layout.content_start == layout.content_start &&
              stored.layout.chapters.size() == layout.chapters.size(),
          "stored form: same layout");
  } else {
    Check(read.message().rfind(file.path() + ": ", 0) == 0, "stored form: the reason names the file");
  }

  // The bytes taken as a stored file: descrambled into something else, or
  // too short even for the header.
  file.Set(plain);
  const vellumtide::Status raw = vellumtide::ReadKydFile(file.path(), &stored);
  if (size < vellumtide::kScrambleHeaderSize) Check(!raw.ok(), "shorter than the header: rejected");
  if (raw.ok()) CheckAccepted(stored.plain, stored.layout);
  return 0;
}
