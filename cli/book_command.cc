// vellumtide-cli book NOVEL|FOLDER... [--out DIR] [--size KB] [--encoding E]
//                    [--chapters R] [--simplify S] [--dry-run] [--jobs N] [--json]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/path_rules.h"
#include "book/book_folder.h"
#include "book/book_names.h"
#include "cli/book_batch.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/text_options.h"
#include "kyd/gbk_text.h"

namespace vellumtide::cli {
namespace {

// CLI11 fills these from the arguments. `size` and `jobs` are kept as text so that SizeOf and
// JobsOf can check them and throw a UsageError; an empty `jobs` means one job per processor.
struct BookCommandOptions {
  std::vector<std::string> inputs;
  TextOptions text;
  std::string out;
  std::string size = std::to_string(kMaxBookKb);
  std::string jobs;
  bool dry_run = false;
  bool json = false;
};

// `stat` follows links; a path it cannot stat counts as not a folder, so it becomes a novel run
// whose loading then reports the failure.
bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HasTxtExtension(std::string_view name) {
  // The name must be longer than the four-character extension, so ".txt" alone is refused; the
  // check ignores case, so "a.TXT" is accepted.
  if (name.size() < 5) return false;  // a name besides ".txt"
  std::string extension(name.substr(name.size() - 4));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".txt";
}

// A run made with the default OK status will be made; any other status marks it failed before the
// batch starts.
NovelRun RunOf(std::string input, Status status = Status::OK()) {
  NovelRun run;
  run.input = std::move(input);
  run.status = std::move(status);
  return run;
}

// Returns the novels the arguments name: a file as it is, a folder as the
// .txt files directly inside it (in name order). A folder without any is a
// run that fails.
std::vector<NovelRun> NovelsOf(const std::vector<std::string>& inputs) {
  std::vector<NovelRun> runs;
  for (const std::string& input : inputs) {
    if (!IsFolder(input)) {
      runs.push_back(RunOf(input));
      continue;
    }
    std::vector<std::string> names;
    std::error_code error;
    // The error_code form reports a folder that cannot be opened through `error` instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(input, error)) {
      const std::string name = entry.path().filename().string();
      std::error_code ignored;
      // `is_regular_file` follows links; if it fails, the error is dropped and the entry is
      // skipped.
      if (HasTxtExtension(name) && entry.is_regular_file(ignored)) names.push_back(name);
    }
    // Sorted by plain string comparison, so the batch, and the order in which results are
    // reported, follows the file names.
    std::sort(names.begin(), names.end());
    // A folder that cannot be read gives one failed run; a readable folder without a .txt file
    // gives a different failed run.
    if (error) {
      runs.push_back(RunOf(input, Status::FromErrno(input, error.value())));
    } else if (names.empty()) {
      runs.push_back(RunOf(input, Status::InvalidArgument(input, "no .txt file in the folder")));
    }
    for (const std::string& name : names) runs.push_back(RunOf(PathInFolder(input, name)));
  }
  return runs;
}

// Returns the folder `path` names, made absolute and without links, to tell
// whether two folders are the same.
std::string CanonicalFolder(const std::string& folder) {
  // A folder that `realpath` cannot resolve, such as a missing one, is compared as spelt; the
  // empty folder is resolved as ".".
  char resolved[PATH_MAX];
  const std::string path = folder.empty() ? "." : folder;
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Sets where each novel's books go, and fails the later of two novels whose
// books would take the same names in the same folder.
void AssignFolders(const std::string& out, std::vector<NovelRun>* runs) {
  // The key is the resolved folder plus the name the books are based on, and the first run to
  // claim a key keeps it. With no --out, "a/x.txt" and "a/../a/x.txt" resolve to the same key, so
  // the second one fails and its message names the first.
  std::map<std::pair<std::string, std::string>, std::string> taken;  // (folder, name) -> input
  for (NovelRun& run : *runs) {
    // Runs that have already failed claim no name and get no folder.
    if (!run.status.ok()) continue;
    // Without --out the books go beside the novel; a bare file name gives an empty folder, which
    // the rest of the code takes as the current folder.
    run.folder = out.empty() ? std::string(FolderOf(run.input)) : out;
    const std::string name(FileNameOf(PathBase(run.input)));
    const auto [it, inserted] = taken.emplace(std::make_pair(CanonicalFolder(run.folder), name), run.input);
    if (!inserted) {
      run.status = Status::InvalidArgument(run.input, "its books would take the names of the books of " + it->second);
    }
  }
}

// Returns "chapters 3-7", "chapter 3", or what a book without chapters
// holds.
std::string ChapterRange(const PlannedBook& book, std::int32_t chapters) {
  // A first chapter of 0 marks a book holding no numbered chapter: either a novel without chapters
  // or the text before chapter 1. First 3 and last 7 give "chapters 3-7".
  if (book.first_chapter == 0) return chapters == 0 ? "no chapters" : "text before chapter 1";
  if (book.first_chapter == book.last_chapter) return "chapter " + std::to_string(book.first_chapter);
  return "chapters " + std::to_string(book.first_chapter) + "-" + std::to_string(book.last_chapter);
}

void PrintRun(const NovelRun& run, bool dry_run, std::ostream& out) {
  const std::size_t count = run.plan.books.size();
  out << run.input << ": " << run.chapters << (run.chapters == 1 ? " chapter, " : " chapters, ") << count
      << (count == 1 ? " book" : " books") << (dry_run ? " (dry run: nothing written)" : "") << '\n';
  const std::string summary = TextSummary(run.text, run.chapter_rule, static_cast<std::size_t>(run.chapters), true);
  if (!summary.empty()) out << "  " << summary << '\n';
  // A dry run takes the replaced files from the survey and a real run from the write result. Paths
  // are matched as exact strings against paths built with PathInFolder.
  const std::vector<std::string>& replaced = dry_run ? run.survey.replaced : run.written.replaced;
  for (const PlannedBook& book : run.plan.books) {
    const std::string path = PathInFolder(run.folder, book.file_name);
    out << "  " << path << "  " << ChapterRange(book, run.chapters) << "  " << book.file_bytes << " bytes";
    if (std::find(replaced.begin(), replaced.end(), path) != replaced.end()) {
      out << (dry_run ? "  (would replace a file)" : "  (replaced a file)");
    }
    out << '\n';
  }
  // The stale files of a dry run are printed as "would remove", and the removed files of a real
  // run as "removed".
  for (const std::string& path : dry_run ? run.survey.stale : run.written.removed) {
    out << (dry_run ? "  would remove " : "  removed ") << path << '\n';
  }
}

nlohmann::json RunJson(const NovelRun& run) {
  nlohmann::json outputs = nlohmann::json::array();
  for (const PlannedBook& book : run.plan.books) {
    // Titles are GBK, so they are converted to UTF-8 for JSON, with unconvertible bytes replaced.
    outputs.push_back({{"path", PathInFolder(run.folder, book.file_name)},
                       {"title", GbkToUtf8Lossy(book.title)},
                       {"first_chapter", book.first_chapter},
                       {"last_chapter", book.last_chapter},
                       {"bytes", book.file_bytes}});
  }
  return {{"novel", run.input},
          {"encoding", EncodingName(run.text.encoding)},
          {"chapter_rule", ChapterRuleName(run.chapter_rule)},
          {"chapters", run.chapters},
          {"lost", LostJson(run.text.losses)},
          {"outputs", outputs}};
}

// The progress line on a terminal: shown once the batch has taken longer
// than a moment, rewritten in place, cleared at the end.
class ProgressLine {
 public:
  ProgressLine(bool enabled, std::size_t novels) : enabled_(enabled), novels_(novels) {}
  ~ProgressLine() {
    // The destructor also erases the line when RunBookCommand leaves early through an exception.
    if (shown_) std::cerr << "\r\033[K" << std::flush;
  }
  void Update(std::size_t done, std::size_t books) {
    // Nothing is drawn during the first 500 ms, so a quick batch never shows a line; "\r\033[K"
    // moves to the start of the line and erases it, so each update overwrites the last.
    if (!enabled_ || std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500)) return;
    shown_ = true;
    std::cerr << "\r\033[K" << done << '/' << novels_ << " novels, " << books << " books written" << std::flush;
  }
  // Clears the line so that a message can be printed.
  void Clear() {
    if (shown_) std::cerr << "\r\033[K" << std::flush;
  }

 private:
  const bool enabled_;
  const std::size_t novels_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool shown_ = false;
};

std::size_t JobsOf(const std::string& text, const CLI::App* app) {
  // `hardware_concurrency` may return 0, so the default is at least 1.
  if (text.empty()) return std::max(1u, std::thread::hardware_concurrency());
  const std::optional<std::int32_t> jobs = ParseCount(text);
  // ParseCount takes only digits, so "0", "-1", "+2" and "x" all end as this usage error.
  if (!jobs || *jobs < 1) throw UsageError{"--jobs: '" + text + "' is not a number of novels at a time (1 or more)", app};
  return static_cast<std::size_t>(*jobs);
}

std::int32_t SizeOf(const std::string& text, const CLI::App* app) {
  const std::optional<std::int32_t> kb = ParseCount(text);
  // Sizes outside 1 to kMaxBookKb are refused here, before any novel is read.
  if (!kb || *kb < 1 || *kb > kMaxBookKb) {
    throw UsageError{"--size: '" + text + "' is not a size of 1 to " + std::to_string(kMaxBookKb) + " KB", app};
  }
  return *kb;
}

// Every option is checked, and may throw a UsageError, before any folder is listed or novel read.
int RunBookCommand(const BookCommandOptions& options, const CLI::App* app) {
  BatchOptions batch;
  batch.decode = DecodeOptionsOf(options.text);
  batch.rule = ChapterRuleOf(options.text, app);
  batch.book.kb = SizeOf(options.size, app);
  batch.jobs = JobsOf(options.jobs, app);
  batch.dry_run = options.dry_run;
  batch.clock = ClockFromEnvironment(app);
  // An empty --out means beside each novel, so only a given value must name an existing folder.
  if (!options.out.empty() && !IsFolder(options.out)) {
    throw UsageError{"--out: '" + options.out + "' is not a folder", app};
  }

  std::vector<NovelRun> runs = NovelsOf(options.inputs);
  AssignFolders(options.out, &runs);
  // Messages go to stdout unless stdout is reserved for the JSON.
  std::ostream& messages = options.json ? std::cerr : std::cout;
  // The progress line appears only for text output with stderr on a terminal, so piped or JSON
  // runs print no control codes.
  ProgressLine line(!options.json && ::isatty(STDERR_FILENO) != 0, runs.size());
  nlohmann::json books = nlohmann::json::array();
  nlohmann::json failed = nlohmann::json::array();
  RunBatch(
      &runs, batch,
      [&](const NovelRun& run) {
        // The progress line is erased before each report so that the report starts at the
        // beginning of a clean line.
        line.Clear();
        if (!run.status.ok()) {
          // A failed novel goes to stderr and to the "failed" array; a made novel goes to
          // `messages` and to the "books" array.
          std::cerr << kMsgCreateFailed << ' ' << run.input << " (" << run.status.message() << ")\n";
          failed.push_back(
              {{"input", run.input}, {"code", StatusCodeName(run.status.code())}, {"reason", run.status.message()}});
          return;
        }
        PrintRun(run, options.dry_run, messages);
        for (const Status& status : run.written.not_removed) {
          std::cerr << "warning: " << run.input << ": cannot remove " << status.message() << '\n';
        }
        books.push_back(RunJson(run));
      },
      [&](std::size_t done, std::size_t written) { line.Update(done, written); });
  // After the last report the line is erased once more, and the messages are flushed before the
  // JSON is printed.
  line.Clear();
  messages.flush();
  if (options.json) PrintJson({{"books", books}, {"failed", failed}});
  // One failed novel makes the exit status kExitFailed even when every other novel was made.
  return failed.empty() ? kExitOk : kExitFailed;
}

}  // namespace

Command AddBookCommand(CLI::App& app) {
  // Shared so that the options outlive this call: CLI11 writes into them while parsing, and the
  // returned run function reads them afterwards.
  auto options = std::make_shared<BookCommandOptions>();
  CLI::App* sub = app.add_subcommand(
      "book", "Make a novel into .kyd books at chapter boundaries, each below the size cap (SOURCE_DATE_EPOCH fixes the time)");
  sub->add_option("NOVEL", options->inputs, "Novel text files, or folders whose .txt files are novels")->required();
  AddTextOptions(sub, &options->text, true, true);
  sub->add_option("--out", options->out, "Folder to write the books into (default: beside each novel)");
  sub->add_option("--size", options->size, "Largest book in KB, 1 to 1020 (default 1020)");
  sub->add_flag("--dry-run", options->dry_run, "Print the books that would be written, replaced and removed; write nothing");
  sub->add_option("--jobs", options->jobs, "Novels made at a time (default: the number of processors)");
  sub->add_flag("--json", options->json, "Print one JSON object");
  return {sub, [options, sub]() { return RunBookCommand(*options, sub); }};
}

}  // namespace vellumtide::cli
