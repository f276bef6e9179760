// vellumtide-cli inspect FILE.kyd [--json] [--plain OUT] [--text]
#include <sys/stat.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "cli/cli.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_reader.h"
#include "kyd/rare_chars.h"

namespace vellumtide::cli {
namespace {

// Each byte becomes two lowercase hex digits, high nibble first: the byte 0xA3 gives "a3". The
// result is always twice the input length, and an empty input gives "".
std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xF]);
  }
  return hex;
}

// Returns `t` as "YYYY-MM-DD HH:MM:SS UTC".
std::string UtcText(std::uint32_t t) {
  const std::time_t time = static_cast<std::time_t>(t);
  std::tm parts{};
  char text[32] = "?";
  // "YYYY-MM-DD HH:MM:SS UTC" is 23 characters plus NUL, which fits in 32. If gmtime_r cannot
  // convert the time, the buffer keeps "?" and the caller gets that instead of a date.
  if (::gmtime_r(&time, &parts) != nullptr) std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// Returns a GBK title as a JSON string, or null when it does not decode.
nlohmann::json TitleJson(const std::string& gbk) {
  // A title that does not decode becomes null, while Describe also puts its raw bytes beside it as
  // title_hex, so the title can still be read from the output.
  const std::optional<std::string> utf8 = GbkToUtf8(gbk);
  return utf8 ? nlohmann::json(*utf8) : nlohmann::json(nullptr);
}

// Builds the --json object. Each chapter gives its raw title in hex, its decoded title or null,
// and its offset. content_length and plain_length give the sizes of the content and of the plain
// layout.
nlohmann::json Describe(const KydFile& file) {
  nlohmann::json chapters = nlohmann::json::array();
  for (const KydChapter& chapter : file.layout.chapters) {
    chapters.push_back({{"title_hex", HexOf(chapter.title)},
                        {"title", TitleJson(chapter.title)},
                        {"offset", chapter.offset}});
  }
  return {{"time", file.time},
          {"title_hex", HexOf(file.layout.title)},
          {"title", TitleJson(file.layout.title)},
          {"chapters", chapters},
          {"content_length", file.content().size()},
          {"plain_length", file.plain.size()}};
}

// Titles go through the lossy decoder, so a title that does not decode still prints something
// instead of failing. Chapters are numbered from 1 through the pre-increment.
void PrintSummary(const KydFile& file) {
  std::cout << "time: " << file.time << " (" << UtcText(file.time) << ")\n"
            << "title: " << GbkToUtf8Lossy(file.layout.title) << '\n'
            << "chapters: " << file.layout.chapters.size() << '\n';
  int number = 0;
  for (const KydChapter& chapter : file.layout.chapters) {
    std::cout << "  " << ++number << "  offset " << chapter.offset << "  " << GbkToUtf8Lossy(chapter.title)
              << '\n';
  }
  std::cout << "content length: " << file.content().size() << '\n';
}

// Writes the content as UTF-8 text, CR as the line end, the rare
// characters as they were before the reader's codes took their place.
void PrintText(const KydFile& file) {
  // Rare characters are put back while the content is still GBK bytes, because the lossy decoder
  // then turns the result into UTF-8.
  std::string text = GbkToUtf8Lossy(RestoreRareChars(file.content()));
  for (char& c : text) {
    // In UTF-8 every byte of a multi-byte character is 0x80 or above, so a 0x0D byte is always a
    // real CR and can be replaced in place.
    if (c == '\r') c = '\n';
  }
  // A trailing newline is added only if it is missing; empty content prints nothing at all.
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  std::cout << text;
}

}  // namespace

Command AddInspectCommand(CLI::App& app) {
  struct Options {
    std::string file;
    std::string plain;
    bool json = false;
    bool text = false;
  };
  // CLI11 writes the parsed values into the fields of this struct, and the returned callback reads
  // them after parsing. The shared_ptr keeps the struct alive for both.
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand("inspect", "Check a .kyd file and show its time, title and chapters");
  sub->add_option("FILE", options->file, ".kyd file")->required();
  CLI::Option* json = sub->add_flag("--json", options->json, "Print one JSON object");
  sub->add_option("--plain", options->plain, "Also write the descrambled plain layout to this file");
  CLI::Option* text = sub->add_flag("--text", options->text, "Print the content as UTF-8 text instead");
  // --json and --text cannot be given together, while --plain combines with either of them.
  json->excludes(text);

  // Steps run in order: read the file, write the plain layout if asked, then print. A failure in
  // either of the first two returns before any description is printed.
  return {sub, [options]() {
            KydFile file;
            const Status status = ReadKydFile(options->file, &file);
            const nlohmann::json input{{"input", options->file}};
            if (!status.ok()) {
              // A file that was read but is no .kyd file says so itself.
              const std::string error =
                  status.code() == StatusCode::kCorruption ? status.message() : "cannot read " + status.message();
              return ReportFailure(error, status, options->json, input);
            }
            if (!options->plain.empty()) {
              // The book itself, however named, is never replaced by its layout.
              struct stat in, out;
              // Device and inode are compared, so a different path naming the same file, such as a
              // hard link or "./x" against "x", is still caught. If either stat fails, for example
              // because the output does not exist yet, the write goes ahead.
              if (::stat(options->file.c_str(), &in) == 0 && ::stat(options->plain.c_str(), &out) == 0 &&
                  in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
                const Status same = Status::InvalidArgument(options->plain, "is the input file");
                return ReportFailure(same.message() + "; the plain layout is not written", same, options->json, input);
              }
              // The layout is written before anything is printed, so a failed write is reported
              // instead of the description.
              const Status written = ReplaceFileAtomically(options->plain, file.plain);
              if (!written.ok()) return ReportFailure("cannot write " + written.message(), written, options->json, input);
            }
            if (options->json) {
              PrintJson(Describe(file));
            } else if (options->text) {
              PrintText(file);
            } else {
              PrintSummary(file);
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
