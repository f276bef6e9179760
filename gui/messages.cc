/*
 * Turns what the core returns (split reports, conversion and book-write results, text losses,
 * chapter rules) into the Chinese texts the pages show. Byte strings from the core, such as status
 * messages, paths and lost-character examples, are decoded as UTF-8 through FromBytes, or
 * PathFromBytes for paths. CutMessages and GenerateMessages return a list of messages in showing
 * order; the other public functions return one text. Private helpers (StopMessage, TakenList,
 * LostCharactersLine, RuleText, ConversionFailure) pick the wording for each outcome.
 */
#include "gui/messages.h"

#include <string>
#include <string_view>

#include "base/path_rules.h"
#include "gui/path_text.h"

namespace vellumtide {
namespace {

constexpr char kMsgSplitComplete[] = "切分完成!";
constexpr char kMsgPartCreateFailed[] = "无法创建分割文件: ";
constexpr char kMsgPartWriteFailed[] = "写入分割文件失败: ";

// The files in `report.taken`, one a line after `heading`.
QString TakenList(const char* heading, const SplitReport& report) {
  QString text = QString::fromUtf8(heading);
  // Each path goes on its own line under the heading, so the heading alone comes back when
  // `report.taken` is empty.
  for (const std::string& path : report.taken) text += QLatin1Char('\n') + PathFromBytes(path);
  return text;
}

// Returns why a cut stopped. REQUIRES: !report.ok().
QString StopMessage(const SplitReport& report) {
  // Refusals and source failures return here; kPartFailed and kDone leave the switch and get the
  // part-failure text below, so kDone only reaches it when the precondition is broken.
  switch (report.outcome) {
    case SplitOutcome::kRefusedSize:
      return QString::fromUtf8(kMsgSizeRange);
    case SplitOutcome::kRefusedLines:
      // `report.limit` fills in the number: a limit of 3 gives "理论可分行数为3!".
      return QStringLiteral("理论可分行数为%1!").arg(report.limit);
    case SplitOutcome::kRefusedCount:
      return QStringLiteral("文件数目不能少于%1个!").arg(report.limit);
    case SplitOutcome::kSourceFailed:
    case SplitOutcome::kSourceChanged: {
      // Only a cut that reads the file as it goes meets these; the window
      // cuts the lines it loaded, but says so all the same.
      const std::string text =
          (report.outcome == SplitOutcome::kSourceChanged ? "源文件在切割时被修改: " : "无法读取源文件: ") +
          report.failure.message();
      // The explicit length makes the decoding cover the whole std::string, embedded NULs
      // included.
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case SplitOutcome::kRefusedTaken:
      return TakenList("未切分，下列文件不是此前切分生成的:", report);
    case SplitOutcome::kPartFailed:
    case SplitOutcome::kDone:
      break;
  }
  // The part's path and the system's reason, as bytes.
  const std::string text =
      (report.failed_creating ? kMsgPartCreateFailed : kMsgPartWriteFailed) + report.failure.message();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromBytes(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// "阅读器无法显示的字符: <n> 个（<examples>）". REQUIRES: losses.any().
QString LostCharactersLine(const TextLosses& losses) {
  // The examples follow only when there are any, separated by spaces inside full-width
  // parentheses: a total of 3 with examples "a" and "b" gives "阅读器无法显示的字符: 3 个（a b）".
  QString line = QStringLiteral("阅读器无法显示的字符: %1 个").arg(losses.total());
  if (!losses.examples.empty()) {
    QStringList examples;
    for (const std::string& example : losses.examples) examples.push_back(FromBytes(example));
    line += QStringLiteral("（") + examples.join(QLatin1Char(' ')) + QStringLiteral("）");
  }
  return line;
}

QString RuleText(ChapterRuleUsed rule) {
  switch (rule) {
    case ChapterRuleUsed::kDollar:
      return QStringLiteral("“$”行");
    case ChapterRuleUsed::kChinese:
      return QStringLiteral("第…章");
    case ChapterRuleUsed::kEnglish:
      return QStringLiteral("Chapter N");
    case ChapterRuleUsed::kRegex:
      return QStringLiteral("正则表达式");
    case ChapterRuleUsed::kNone:
      break;
  }
  // kNone, and any value the switch does not name, reads "无章节标题".
  return QStringLiteral("无章节标题");
}

}  // namespace

QString EncodingText(Encoding encoding, bool simplified) {
  const std::string_view label = EncodingLabel(encoding);
  QString shown = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
  if (simplified) shown += QStringLiteral("（已转为简体）");
  return shown;
}

QString ChapterCountText(ChapterRuleUsed rule, std::size_t count) {
  // A count of 12 found by kChinese gives "12（第…章）"; a count of 0 with kNone gives "0（无章节标题）".
  return QStringLiteral("%1（%2）").arg(count).arg(RuleText(rule));
}

QString ConvertedMessage(const TextLosses& losses) {
  const QString converted = QString::fromUtf8(kMsgConverted);
  // The loss line is added only when losses.any() holds, which keeps LostCharactersLine's
  // precondition.
  return losses.any() ? converted + QLatin1Char('\n') + LostCharactersLine(losses) : converted;
}

QString BookLoadFailedMessage(const Status& status) {
  return QStringLiteral("无法读取小说: ") + FromBytes(status.message());
}

QString BookPlanFailedMessage(const Status& status) { return QStringLiteral("无法分册: ") + FromBytes(status.message()); }

QString BookResultMessage(const BookWriteResult& result, const TextLosses& losses) {
  // A cancel is checked before the status, so a cancelled write reports the cancel whatever its
  // status holds.
  if (result.cancelled) return QStringLiteral("已取消，文件夹未作改动。");
  if (!result.status.ok()) {
    return QStringLiteral("电子书制作失败: ") + FromBytes(result.status.message()) + QStringLiteral("\n文件夹未作改动。");
  }
  QStringList lines{QStringLiteral("电子书制作完成!")};
  // The folder line comes from the first book written alone, and is left out when none was
  // written.
  if (!result.written.empty()) {
    lines.push_back(QStringLiteral("保存在: ") + FromBytes(std::string(FolderOf(result.written.front()))));
  }
  for (const std::string& path : result.written) lines.push_back(FromBytes(std::string(FileNameOf(path))));
  if (!result.removed.empty()) {
    lines.push_back(QStringLiteral("已删除旧的电子书:"));
    for (const std::string& path : result.removed) lines.push_back(FromBytes(std::string(FileNameOf(path))));
  }
  // Each old book that could not be removed adds its own line, with its status message.
  for (const Status& status : result.not_removed) {
    lines.push_back(QStringLiteral("无法删除旧的电子书: ") + FromBytes(status.message()));
  }
  if (losses.any()) lines.push_back(LostCharactersLine(losses));
  return lines.join(QLatin1Char('\n'));
}

namespace {

// Returns why a conversion failed, naming the file. REQUIRES: !result.ok().
QString ConversionFailure(const KydWriteResult& result) {
  // The file name is used only for kInputIsBook and kNoMemory; the read and write cases take the
  // status message as it stands.
  const QString file = PathFromBytes(result.status.path());
  switch (result.failure) {
    case KydFailure::kCannotRead:
      return QStringLiteral("无法读取 ") + FromBytes(result.status.message());
    case KydFailure::kCannotWrite:
      return QStringLiteral("无法写入 ") + FromBytes(result.status.message());
    case KydFailure::kInputIsBook:
      return file + QStringLiteral(": 是 .kyd 电子书，不是文本");
    case KydFailure::kNoMemory:
      return file + QStringLiteral(": 内存不足");
    case KydFailure::kNoInput:
    case KydFailure::kNone:
      break;
  }
  // kNoInput and kNone fall back to the bare status message.
  return FromBytes(result.status.message());
}

}  // namespace

QStringList GenerateMessages(const std::vector<KydWriteResult>& results, const TextLosses& losses) {
  // The list starts with its heading, so a size above 1 at the end means at least one conversion
  // failed.
  QStringList failed{QString::fromUtf8(kMsgCreateFailed)};
  QStringList converted{ConvertedMessage(losses)};
  // Tracked apart because `converted` always holds its first line, even when nothing converted.
  bool any_converted = false;
  for (const KydWriteResult& result : results) {
    if (!result.ok()) {
      failed.push_back(ConversionFailure(result));
      continue;
    }
    any_converted = true;
    if (result.chapters_left_out > 0) {
      converted.push_back(PathFromBytes(std::string(FileNameOf(result.output_path))) +
                          QStringLiteral(": %1 个章节未列入目录（目录最多 255 章），正文完整").arg(result.chapters_left_out));
    }
  }
  QStringList messages;
  if (failed.size() > 1) messages.push_back(failed.join(QLatin1Char('\n')));
  if (any_converted) messages.push_back(converted.join(QLatin1Char('\n')));
  return messages;
}

QStringList CutMessages(const SplitReport& report) {
  QStringList messages;
  // One "切分完成!" per completed run: two runs followed by a refusal give three messages.
  for (std::int32_t run = 0; run < report.completed_runs; ++run) messages.push_back(QString::fromUtf8(kMsgSplitComplete));
  if (!report.ok()) messages.push_back(StopMessage(report));
  // The manifest status is checked on its own, so its message can follow a completed cut as well
  // as a stopped one.
  if (!report.manifest.ok()) messages.push_back(QStringLiteral("无法记录分割文件清单: ") + FromBytes(report.manifest.message()));
  return messages;
}

QString TakenQuestion(const SplitReport& report) {
  return TakenList("下列文件不是此前切分生成的，切分将覆盖它们:", report) + QStringLiteral("\n是否覆盖?");
}

}  // namespace vellumtide
