#include "gui/messages.h"

#include <string>

namespace vellumtide {
namespace {

constexpr char kMsgSplitComplete[] = "切分完成!";
constexpr char kMsgPartCreateFailed[] = "无法创建分割文件: ";
constexpr char kMsgPartWriteFailed[] = "写入分割文件失败: ";

// Returns why a cut stopped. REQUIRES: !report.ok().
QString StopMessage(const SplitReport& report) {
  switch (report.outcome) {
    case SplitOutcome::kRefusedSize:
      return QString::fromUtf8(kMsgSizeRange);
    case SplitOutcome::kRefusedLines:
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
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case SplitOutcome::kPartFailed:
    case SplitOutcome::kDone:
      break;
  }
  // The part's path and the system's reason, as bytes.
  const std::string text =
      (report.failed_creating ? kMsgPartCreateFailed : kMsgPartWriteFailed) + report.failure.message();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QStringList CutMessages(const SplitReport& report) {
  QStringList messages;
  for (std::int32_t run = 0; run < report.completed_runs; ++run) messages.push_back(QString::fromUtf8(kMsgSplitComplete));
  if (!report.ok()) messages.push_back(StopMessage(report));
  return messages;
}

}  // namespace vellumtide
