#include "kyd/kyd_layout.h"

#include <algorithm>
#include <cstring>

#include "kyd/line_normaliser.h"

namespace vellumtide {
namespace {

constexpr char kEndOfText = 0x1A;

// Builds the content in a buffer whose size is its capacity, so that lines
// are converted straight into it without filling it first.
class ContentBuilder {
 public:
  ContentBuilder(std::string* buffer, std::size_t expected) : buffer_(buffer) {
    buffer_->clear();
    buffer_->resize(expected);
  }

  // Makes room for `more` bytes after the used ones and returns where they
  // go.
  char* Reserve(std::size_t more) {
    if (buffer_->size() - used_ < more) {
      buffer_->resize(std::max(used_ + more, buffer_->size() + buffer_->size() / 2));
    }
    return buffer_->data() + used_;
  }
  void Commit(std::size_t n) { used_ += n; }
  std::size_t size() const { return used_; }
  void Finish() { buffer_->resize(used_); }

 private:
  std::string* buffer_;
  std::size_t used_ = 0;
};

void PutPosition(std::uint64_t position, std::string* out) {
  out->push_back(static_cast<char>(position & 0xFF));
  out->push_back(static_cast<char>((position >> 8) & 0xFF));
  out->push_back(static_cast<char>((position >> 16) & 0xFF));
}

// Appends `title` to the title list, a delimiter byte inside it turned into
// a space.
void PutTitle(std::string_view title, std::string* out) {
  const std::size_t start = out->size();
  out->append(title);
  std::replace_if(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(),
                  [](char c) { return c == kKydTitleSeparator || c == kKydTitleEnd; }, ' ');
}

}  // namespace

void ConvertText(std::string_view text, const RareCharMap& map, KydContent* book) {
  const void* eot = text.empty() ? nullptr : std::memchr(text.data(), kEndOfText, text.size());
  if (eot != nullptr) text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(eot) - text.data()));

  book->chapters.clear();
  // Line ends give way to single CRs, so most texts need no more room than
  // their own size; a line with phonetic runs may need more.
  ContentBuilder content(&book->content, text.size() + text.size() / 16 + 64);
  std::size_t start = 0;
  while (start < text.size()) {
    const char* lf = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
    std::size_t end = lf != nullptr ? static_cast<std::size_t>(lf - text.data()) : text.size();
    const std::size_t next = lf != nullptr ? end + 1 : text.size();
    if (lf != nullptr && end > start && text[end - 1] == '\r') --end;
    std::string_view line = text.substr(start, end - start);
    start = next;

    // A leading "$" comes through both conversions unchanged, and the rest
    // of the line converts as if it stood alone, so the "$" is dropped
    // before converting.
    const bool chapter = !line.empty() && line[0] == '$';
    if (chapter) line.remove_prefix(1);

    char* out = content.Reserve(1 + 2 * line.size());
    if (content.size() > 0) {
      *out++ = '\r';
      content.Commit(1);
    }
    const std::size_t n = NormaliseLineTo(line, out);
    ReplaceRareChars(out, n, map);
    if (chapter && n > 0) book->chapters.push_back({content.size(), n});
    content.Commit(n);
  }
  content.Finish();
}

std::string EncodeLayoutHead(const KydContent& book, std::string_view title,
                             ChapterTableInfo* info) {
  // Positions grow with every chapter kept (its title and its own position
  // come before the content), so the chapters that fit form a leading run.
  std::vector<ChapterSpan> table;
  std::uint64_t title_list = 0;
  for (const ChapterSpan& chapter : book.chapters) {
    if (table.size() == kKydMaxChapters) break;
    const std::uint64_t list = title_list + chapter.length + 1;
    const std::uint64_t count = table.size() + 1;
    const std::uint64_t position = chapter.offset + kKydTitleListOffset + list + 3 * count - kKydPositionBase;
    if (position > kKydMaxPosition) break;
    table.push_back(chapter);
    title_list = list;
  }
  *info = ChapterTableInfo{};
  info->left_out = static_cast<int>(book.chapters.size() - table.size());
  if (table.empty()) {
    // One chapter for the whole text, titled with its first line.
    const void* cr = book.content.empty() ? nullptr : std::memchr(book.content.data(), '\r', book.content.size());
    std::size_t length =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - book.content.data()) : book.content.size();
    // Its position is 40 plus the title's length.
    const std::size_t max_length = kKydMaxPosition - (kKydTitleListOffset + 1 + 3 - kKydPositionBase);
    table.push_back({0, std::min(length, max_length)});
    info->left_out = static_cast<int>(book.chapters.size());
    info->fallback = true;
  }
  info->written = static_cast<int>(table.size());

  std::string head;
  std::size_t titles = 0;
  for (const ChapterSpan& chapter : table) titles += chapter.length + 1;
  head.reserve(kKydTitleListOffset + titles + 3 * table.size());
  head.append(kKydMagic, sizeof(kKydMagic));
  head.append(title.substr(0, kKydTitleFieldSize));
  head.resize(kKydCountOffset, '\0');
  head.push_back(static_cast<char>(table.size()));
  PutPosition(kKydTitleListPosition, &head);
  for (std::size_t i = 0; i < table.size(); ++i) {
    PutTitle(std::string_view(book.content).substr(table[i].offset, table[i].length), &head);
    head.push_back(i + 1 < table.size() ? kKydTitleSeparator : kKydTitleEnd);
  }
  const std::size_t content_start = head.size() + 3 * table.size();
  for (const ChapterSpan& chapter : table) {
    PutPosition(chapter.offset + content_start - kKydPositionBase, &head);
  }
  return head;
}

std::string BuildPlainLayout(std::string_view text, std::string_view title, const RareCharMap& map,
                             ChapterTableInfo* info) {
  KydContent book;
  ConvertText(text, map, &book);
  ChapterTableInfo ignored;
  std::string layout = EncodeLayoutHead(book, title, info != nullptr ? info : &ignored);
  layout += book.content;
  return layout;
}

}  // namespace vellumtide
