/*
 * Reads stored .kyd files back. DescrambleKyd recovers the time from the header and turns the rest
 * into the plain layout, and ParseKydLayout checks that layout and parses it into a title,
 * chapters and the content start. ReadKydFile chains reading, descrambling and parsing, and fills
 * its output only on success. IsStoredKyd and IsStoredKydFile first descramble just the first
 * bytes and test them for the magic. They descramble and parse everything only when that test
 * passes.
 */
#include "kyd/kyd_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/file_io.h"
#include "kyd/kyd_layout.h"
#include "kyd/scramble.h"

namespace vellumtide {
namespace {

// Callers make sure `at + width` bytes exist. For example, bytes 24 00 00 with width 3 give 36.
std::uint32_t GetLittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// The path is left empty here; ReadKydFile adds it with WithPath.
Status Reject(std::string reason) { return Status::Corruption("", std::move(reason)); }

}  // namespace

Status DescrambleKyd(std::string_view stored, std::uint32_t* time, std::string* plain) {
  if (stored.size() < kScrambleHeaderSize) {
    return Reject("truncated: " + std::to_string(stored.size()) + " bytes, shorter than the " +
                  std::to_string(kScrambleHeaderSize) + "-byte scramble header");
  }
  *time = TimeFromScrambleHeader(GetLittleEndian(stored, 0, kScrambleHeaderSize));
  // Everything after the header is copied into `*plain` and descrambled there, so `stored` itself
  // is not modified.
  plain->assign(stored.substr(kScrambleHeaderSize));
  XorWithGenerator(plain->data(), plain->size(), *time);
  return Status::OK();
}

Status ParseKydLayout(std::string_view plain, KydLayout* layout) {
  // A file cut short within the magic counts as truncated, not foreign.
  const std::size_t magic = std::min(plain.size(), sizeof(kKydMagic));
  // Only the bytes present are compared, so a 5-byte file that matches the magic's first five
  // bytes passes here and is then rejected as truncated.
  if (magic > 0 && std::memcmp(plain.data(), kKydMagic, magic) != 0) {
    return Reject("not a .kyd file: no kyd magic after descrambling");
  }
  if (plain.size() < kKydTitleListOffset) {
    return Reject("truncated: " + std::to_string(plain.size()) + " plain bytes, shorter than the " +
                  std::to_string(kKydTitleListOffset) + "-byte header");
  }
  const std::string_view field = plain.substr(sizeof(kKydMagic), kKydTitleFieldSize);
  // When the field holds no 0x00, find gives npos and the title takes all 32 bytes.
  const std::size_t title_end = field.find('\0');
  const std::size_t count = static_cast<unsigned char>(plain[kKydCountOffset]);
  const std::uint32_t list_position = GetLittleEndian(plain, kKydCountOffset + 1, 3);
  if (count == 0) return Reject("corrupt: the chapter count is 0");
  if (list_position != kKydTitleListPosition) {
    return Reject("corrupt: the title list position is " + std::to_string(list_position) + ", not " +
                  std::to_string(kKydTitleListPosition));
  }

  // Results are built in `parsed` and reach `*layout` only after every check passes, so a rejected
  // file leaves `*layout` unchanged.
  KydLayout parsed;
  parsed.title = std::string(field.substr(0, title_end));
  parsed.chapters.resize(count);
  std::size_t at = kKydTitleListOffset;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t end = at;
    while (end < plain.size() && plain[end] != kKydTitleSeparator && plain[end] != kKydTitleEnd) ++end;
    if (end == plain.size()) return Reject("truncated: the file ends inside the title list");
    // Every title but the last must end in 0x0D and the last must end in 0x00, so the delimiters
    // also confirm the chapter count.
    const bool last = i + 1 == count;
    if (!last && plain[end] == kKydTitleEnd) {
      return Reject("corrupt: the title list ends after " + std::to_string(i + 1) + " of " +
                    std::to_string(count) + " titles");
    }
    if (last && plain[end] == kKydTitleSeparator) {
      return Reject("corrupt: the title list holds more than " + std::to_string(count) + " titles");
    }
    parsed.chapters[i].title = std::string(plain.substr(at, end - at));
    at = end + 1;
  }
  // Here `at` is at most plain.size(), since each title ended at a byte inside `plain`, so the
  // subtraction cannot wrap.
  if (plain.size() - at < 3 * count) return Reject("truncated: the file ends inside the chapter positions");
  parsed.content_start = at + 3 * count;
  const std::size_t content_length = plain.size() - parsed.content_start;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    KydChapter& chapter = parsed.chapters[i];
    chapter.position = GetLittleEndian(plain, at + 3 * i, 3);
    const std::size_t file_offset = chapter.position + kKydPositionBase;
    // A position at the content's very end is accepted as an empty chapter. For example, a single
    // title "T" puts the positions at 44+2=46..48 and the content at 49, so stored position 41 is
    // file offset 49, which is chapter offset 0.
    if (file_offset < parsed.content_start || file_offset - parsed.content_start > content_length) {
      return Reject("corrupt: chapter " + std::to_string(i + 1) + " is at position " +
                    std::to_string(chapter.position) + ", outside the content");
    }
    chapter.offset = file_offset - parsed.content_start;
    // Equal offsets pass; only a decrease is rejected.
    if (chapter.offset < previous) {
      return Reject("corrupt: chapter " + std::to_string(i + 1) + " starts before chapter " +
                    std::to_string(i));
    }
    previous = chapter.offset;
  }
  *layout = std::move(parsed);
  return Status::OK();
}

Status ReadKydFile(const std::string& path, KydFile* file) {
  std::string stored;
  Status status = ReadWholeFile(path, &stored);
  if (!status.ok()) return status;
  KydFile parsed;
  status = DescrambleKyd(stored, &parsed.time, &parsed.plain);
  if (status.ok()) status = ParseKydLayout(parsed.plain, &parsed.layout);
  // Only descrambling and parsing failures get the path attached; a read failure is returned as
  // ReadWholeFile gave it.
  if (!status.ok()) return status.WithPath(path);
  *file = std::move(parsed);
  return Status::OK();
}

namespace {

// Bytes enough for the scramble header and the magic.
constexpr std::size_t kKydProbeBytes = 256;

bool StartsLikeKyd(std::string_view start) {
  std::uint32_t time = 0;
  std::string plain;
  // compare gives nonzero when fewer than eight plain bytes exist, so a short start counts as not
  // a .kyd file.
  return DescrambleKyd(start, &time, &plain).ok() &&
         plain.compare(0, sizeof(kKydMagic), kKydMagic, sizeof(kKydMagic)) == 0;
}

}  // namespace

bool IsStoredKyd(std::string_view bytes) {
  // Probing at most 256 bytes first means most other input is never descrambled whole.
  if (!StartsLikeKyd(bytes.substr(0, std::min(bytes.size(), kKydProbeBytes)))) return false;
  std::uint32_t time = 0;
  std::string plain;
  KydLayout layout;
  return DescrambleKyd(bytes, &time, &plain).ok() && ParseKydLayout(plain, &layout).ok();
}

bool IsStoredKydFile(const std::string& path) {
  // A pipe or a device gives its bytes once, to whoever reads them first.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  UniqueFd fd;
  std::uint64_t length = 0;
  if (!OpenForReading(path, &fd, &length).ok()) return false;
  char start[kKydProbeBytes];
  std::size_t got = 0;
  // The probe is read through `fd`. The file is read again, whole and by path, only when the probe
  // passes.
  if (!ReadFully(fd.get(), start, sizeof(start), &got, path).ok() || !StartsLikeKyd(std::string_view(start, got))) {
    return false;
  }
  std::string stored;
  return ReadWholeFile(path, &stored).ok() && IsStoredKyd(stored);
}

}  // namespace vellumtide
