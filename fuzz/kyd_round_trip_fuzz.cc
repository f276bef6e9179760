// The .kyd writer and the parser that inspect uses, end to end through real
// files: a text is converted, the stored file read back, and its plain
// layout, title, chapters and content must equal what the plain model in
// kyd_model.h builds for the same text.
//
// Input: the text, or "/NAME/" followed by the text to convert it under the
// file name NAME (a "/" ends the name; NUL bytes in it become "_").
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/kyd_model.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_layout.h"
#include "kyd/kyd_reader.h"
#include "kyd/kyd_writer.h"

namespace {

using vellumtide::fuzz::Check;

// A folder of its own for the files of one run, removed at exit.
const std::string& Folder() {
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumtide-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    auto* path = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*folder, ec);
    });
    return path;
  }();
  return *folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "create the input");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write the input");
  ::close(fd);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  Check(vellumtide::ReadWholeFile(path, &bytes).ok(), "read back");
  return bytes;
}

std::set<std::string> FolderEntries() {
  std::set<std::string> names;
  DIR* dir = ::opendir(Folder().c_str());
  Check(dir != nullptr, "opendir");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(dir);
  return names;
}

// The file name less its extension: a "." at the start does not begin one.
std::string_view NameBase(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vellumtide::RareCharMap map;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string name = "book.txt";
  std::string_view text = input;
  if (!input.empty() && input[0] == '/') {
    const std::size_t end = std::min<std::size_t>(input.find('/', 1), std::min<std::size_t>(input.size(), 101));
    name = std::string(input.substr(1, end - 1));
    for (char& c : name) c = c == '\0' ? '_' : c;
    text = input.substr(std::min(end + 1, input.size()));
    if (name.empty() || name == "." || name == "..") name = "book.txt";
  }
  const std::string path = Folder() + "/" + name;
  const std::string base(NameBase(name));
  const std::string output_name = base + ".kyd";
  const std::string output = Folder() + "/" + output_name;
  const std::uint32_t t = Hash(input);
  WriteFile(path, text);

  const std::string title = vellumtide::NameToGbk(base);
  const vellumtide::model::ModelBook model = vellumtide::model::ModelPlainLayout(text, title);

  vellumtide::ChapterTableInfo info;
  Check(vellumtide::BuildPlainLayout(text, title.substr(0, 32), map, &info) == model.plain,
        "BuildPlainLayout: the model's layout");

  const vellumtide::KydWriteResult result =
      vellumtide::KydWriter(path, map, vellumtide::ScrambleClock::Fixed(t));
  Check(result.ok(), "the conversion succeeds");
  Check(result.output_path == output, "output path");
  Check(result.time == t, "time");
  const int left_out = static_cast<int>(model.found.size() - (model.fallback ? 0 : model.table.size()));
  Check(result.chapters == static_cast<int>(model.table.size()), "chapters in the table");
  Check(result.chapters_left_out == left_out, "chapters left out");
  Check(info.written == result.chapters && info.left_out == left_out && info.fallback == model.fallback,
        "BuildPlainLayout: table info");

  // Only the input and the stored file are left in the folder.
  const std::set<std::string> expected_entries = {name, output_name};
  Check(FolderEntries() == expected_entries, "no temporary or plain file left");
  if (output != path) Check(ReadFile(path) == text, "the input is left unchanged");

  vellumtide::KydFile file;
  Check(vellumtide::ReadKydFile(output, &file).ok(), "the parser accepts the writer's file");
  Check(file.time == t, "time read back");
  Check(file.plain == model.plain, "plain layout read back");
  Check(file.content() == model.content, "content read back");
  const std::string field = title.substr(0, 32);
  Check(file.layout.title == field.substr(0, field.find('\0')), "file title read back");
  Check(file.layout.chapters.size() == model.table.size(), "chapter count read back");
  for (std::size_t i = 0; i < model.table.size(); ++i) {
    std::string shown = model.table[i].title;
    for (char& c : shown) c = c == '\r' || c == '\0' ? ' ' : c;
    Check(file.layout.chapters[i].title == shown, "chapter title read back");
    Check(file.layout.chapters[i].offset == model.table[i].offset, "chapter offset read back");
  }

  // A batch writer that has converted other texts before (its buffers
  // reused) gives the same layout.
  constexpr std::uint32_t kBatchTime = 1000000000;
  static vellumtide::KydBatchWriter batch(map, vellumtide::ScrambleClock::Fixed(kBatchTime));
  if (output == path) WriteFile(path, text);
  Check(batch.Write(path).ok(), "batch: the conversion succeeds");
  vellumtide::KydFile again;
  Check(vellumtide::ReadKydFile(output, &again).ok(), "batch: the parser accepts the file");
  Check(again.time == kBatchTime && again.plain == model.plain, "batch: the model's layout");
  Check(FolderEntries() == expected_entries, "batch: no temporary or plain file left");

  ::unlink(path.c_str());
  ::unlink(output.c_str());
  return 0;
}
