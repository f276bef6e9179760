/*
 * Registers the --encoding, --chapters and --simplify options of the text commands and turns their
 * strings into DecodeOptions and a ChapterRule. It also shows what decoding and the chapter scan
 * found in three forms: JSON fields, the Chinese rows of info, and the one-line English summary.
 * Every option string starts as "auto". CLI11 checks the encoding and simplify names while
 * parsing, but the chapter expression is compiled only when ChapterRuleOf runs, so its error
 * surfaces later as a UsageError.
 */
#include "cli/text_options.h"

#include <iostream>

#include "kyd/gbk_text.h"

namespace vellumtide::cli {
namespace {

// How many titles `info` shows.
constexpr std::size_t kTitlesShown = 5;

std::vector<std::string> EncodingChoices() {
  std::vector<std::string> names = {"auto"};
  // "auto" comes first, followed by the name of every encoding in kAllEncodings, so the accepted
  // set is built from the same names EncodingName gives.
  for (Encoding encoding : kAllEncodings) names.emplace_back(EncodingName(encoding));
  return names;
}

std::string LineEndsShown(LineEnds line_ends) {
  switch (line_ends) {
    case LineEnds::kCrLf:
      return "CR LF";
    case LineEnds::kLf:
      return "LF";
    case LineEnds::kCr:
      return "CR";
    case LineEnds::kMixed:
      return "CR LF 与 LF";
    case LineEnds::kNone:
      return "无";
  }
  // Reached only for a value outside the enumerators listed above, and gives "".
  return "";
}

std::string RuleShown(ChapterRuleUsed rule) {
  switch (rule) {
    case ChapterRuleUsed::kDollar:
      return "\"$\" 行";
    case ChapterRuleUsed::kChinese:
      return "标题行（第…章）";
    case ChapterRuleUsed::kEnglish:
      return "标题行（Chapter N）";
    case ChapterRuleUsed::kRegex:
      return "正则表达式";
    case ChapterRuleUsed::kNone:
      return "无";
  }
  return "";
}

// Joins the examples with single spaces: {"a", "b"} gives "a b", and no examples give "".
std::string ExamplesText(const TextLosses& losses) {
  std::string text;
  for (const std::string& example : losses.examples) text += (text.empty() ? "" : " ") + example;
  return text;
}

// Returns how many chapters were found, and how.
std::string ChaptersText(ChapterRuleUsed rule, std::size_t chapters) {
  // The singular is used only for exactly 1, so 0 reads "0 chapters".
  const std::string count = std::to_string(chapters) + (chapters == 1 ? " chapter" : " chapters");
  switch (rule) {
    case ChapterRuleUsed::kDollar:
      return count + " by \"$\" lines";
    case ChapterRuleUsed::kChinese:
      return count + " by headings (第…章)";
    case ChapterRuleUsed::kEnglish:
      return count + " by headings (Chapter N)";
    case ChapterRuleUsed::kRegex:
      return count + " by the --chapters expression";
    case ChapterRuleUsed::kNone:
      break;
  }
  // kNone breaks out of the switch and gets a sentence that gives no count, since the text then
  // has one chapter titled with its first line.
  return "no chapter headings (one chapter, titled with the first line)";
}

}  // namespace

// The two flags choose which commands get --chapters and --simplify; split passes false and true,
// so it has --encoding and --simplify only.
void AddTextOptions(CLI::App* command, TextOptions* options, bool chapters, bool simplify) {
  command->add_option("--encoding", options->encoding, "The file's encoding (default auto: detected)")
      ->check(CLI::IsMember(EncodingChoices()));
  if (chapters) {
    command->add_option("--chapters", options->chapters,
                        "auto (\"$\" lines, else headings such as 第N章), dollar, none, or a regular "
                        "expression that heading lines match");
  }
  if (simplify) {
    command->add_option("--simplify", options->simplify,
                        "Traditional to simplified characters: auto (decoded text that is mainly "
                        "traditional), yes, no")
        ->check(CLI::IsMember({"auto", "yes", "no"}));
  }
}

DecodeOptions DecodeOptionsOf(const TextOptions& options) {
  DecodeOptions decode;
  decode.encoding = EncodingFromName(options.encoding);  // nothing for "auto"
  // An empty result falls back to kAuto. The IsMember check at parsing already limits the names to
  // auto, yes and no.
  decode.simplify = SimplifyModeFromName(options.simplify).value_or(SimplifyMode::kAuto);
  return decode;
}

// Parsing happens here, after CLI11 has finished, so a bad expression is reported as a UsageError
// about `command` with the parser's message.
ChapterRule ChapterRuleOf(const TextOptions& options, const CLI::App* command) {
  ChapterRule rule;
  const Status status = ChapterRule::Parse(options.chapters, &rule);
  if (!status.ok()) {
    throw UsageError{"--chapters: '" + options.chapters + "' is no regular expression: " + status.message(),
                     command};
  }
  return rule;
}

nlohmann::json LostJson(const TextLosses& losses) {
  return {{"not_in_gbk", losses.not_in_gbk},
          {"invalid", losses.invalid},
          {"blanked", losses.blanked},
          {"examples", losses.examples}};
}

nlohmann::json ChaptersJson(const ChapterScan& scan) {
  nlohmann::json chapters = nlohmann::json::array();
  for (const Heading& heading : scan.headings) {
    // Heading lines count from 0, so one is added to make the JSON line numbers count from 1.
    chapters.push_back({{"line", heading.line + 1}, {"title", GbkToUtf8Lossy(heading.title)}});
  }
  return chapters;
}

std::string InfoRows(const NovelText& novel) {
  const DecodedText& text = novel.text;
  const std::vector<Heading>& headings = novel.chapters.headings;
  std::string rows = "文件编码：" + std::string(EncodingLabel(text.encoding));
  if (text.simplified) rows += "（已转为简体）";
  rows += "\n换行符：" + LineEndsShown(text.line_ends) + "\n";
  rows += "章节规则：" + RuleShown(novel.chapters.rule) + "\n";
  rows += "章节数：" + std::to_string(headings.size()) + " 章\n";
  if (!headings.empty()) {
    rows += "章节标题：";
    // At most kTitlesShown titles are shown, separated by " / ". With 7 headings, the first 5 are
    // shown and then " / …" marks the rest.
    for (std::size_t i = 0; i < headings.size() && i < kTitlesShown; ++i) {
      rows += (i > 0 ? " / " : "") + GbkToUtf8Lossy(headings[i].title);
    }
    rows += headings.size() > kTitlesShown ? " / …\n" : "\n";
  }
  const TextLosses& lost = text.losses;
  // The losses row appears only when something was lost, and its examples follow in full-width
  // parentheses.
  if (lost.any()) {
    rows += "无法显示的字符：GBK 缺少 " + std::to_string(lost.not_in_gbk) + " 个，无效字节 " +
            std::to_string(lost.invalid) + " 处，阅读器显示为空白 " + std::to_string(lost.blanked) + " 个";
    if (!lost.examples.empty()) rows += "（" + ExamplesText(lost) + "）";
    rows += "\n";
  }
  return rows;
}

std::string TextSummary(const DecodedText& text, ChapterRuleUsed rule, std::size_t chapters, bool with_chapters) {
  // "$" lines do not count as headings here; only kChinese, kEnglish and kRegex do, and only when
  // with_chapters is set.
  const bool headings = with_chapters && (rule == ChapterRuleUsed::kChinese || rule == ChapterRuleUsed::kEnglish ||
                                          rule == ChapterRuleUsed::kRegex);
  // The summary is empty only for a GBK text that was not simplified, found no headings and lost
  // nothing. Any one of these facts makes a line.
  if (text.encoding == Encoding::kGbk && !text.simplified && !headings && !text.losses.any()) return "";

  std::string summary = std::string(EncodingLabel(text.encoding)) + (text.simplified ? ", simplified" : "");
  if (with_chapters) summary += ", " + ChaptersText(rule, chapters);
  const TextLosses& lost = text.losses;
  if (lost.any()) {
    std::string parts;
    // Counts of zero are skipped. With 3 characters not in GBK, 0 invalid and 2 blanked, parts
    // reads "3 not in GBK, 2 blanked by the reader's font".
    auto add = [&parts](std::uint64_t n, const char* what) {
      if (n > 0) parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(lost.not_in_gbk, "not in GBK");
    add(lost.invalid, "invalid in the encoding");
    add(lost.blanked, "blanked by the reader's font");
    summary += "; characters lost: " + parts + (lost.examples.empty() ? "" : " (" + ExamplesText(lost) + ")");
  }
  return summary;
}

}  // namespace vellumtide::cli
