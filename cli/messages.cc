/*
 * Turns the core's split and conversion results into the sentences the command line prints,
 * keeping the fixed Chinese texts exactly as given and adding English ones of its own.
 * SplitFailureMessage and SplitFailureStatus go together: the first gives the text for a failed
 * split, and the second wraps that same text in a status when the split was refused. No function
 * here keeps state, so they can be called in any order.
 */
#include "cli/messages.h"

namespace vellumtide::cli {

std::string SplitFailureMessage(const SplitReport& report) {
  switch (report.outcome) {
    case SplitOutcome::kRefusedSize:
      return "请输入1到1024之间的数字!";
    case SplitOutcome::kRefusedLines:
      return "理论可分行数为" + std::to_string(report.limit) + "!";
    case SplitOutcome::kRefusedCount:
      return "文件数目不能少于" + std::to_string(report.limit) + "个!";
    case SplitOutcome::kRefusedTaken: {
      std::string message = "not split: these files are in the way of its parts and were not written by a split of it"
                            " (--force takes them over):";
      for (const std::string& path : report.taken) message += "\n  " + path;
      return message;
    }
    case SplitOutcome::kPartFailed:
      // The failure's message already reads "<path>: <reason>", so failed_creating only chooses
      // which prefix comes before it: one for a part that could not be created, the other for a
      // part that could not be written.
      return (report.failed_creating ? "无法创建分割文件: " : "写入分割文件失败: ") + report.failure.message();
    case SplitOutcome::kSourceFailed:
      return report.failure.path() + ": the text could not be read: " + report.failure.reason();
    case SplitOutcome::kSourceChanged:
      return report.failure.path() + ": the file changed while it was being split";
    case SplitOutcome::kDone:
      break;
  }
  // Only kDone reaches this point, and it yields "", since the function is meant for reports that
  // are not ok.
  return "";
}

std::string ErrorFileMessage(const Status& status) { return std::string(kMsgErrorFile) + ' ' + status.message(); }

Status SplitFailureStatus(const SplitReport& report, const std::string& source) {
  // A refusal carries no system failure, so a kInvalidArgument status is built about the source
  // with the refusal's text; any other failure already carries its own path and reason in
  // report.failure.
  if (report.refused()) return Status::InvalidArgument(source, SplitFailureMessage(report));
  return report.failure;
}

std::vector<std::string> TextEndWarnings(std::uint64_t input_length, std::uint64_t text_length, const char* empty) {
  std::vector<std::string> warnings;
  // The 0x1A byte itself is one of the input bytes, hence the +1. For example, input 100 and text
  // 90 gives 91 < 100, so 9 ignored bytes are reported. Input 91 means the 0x1A was the last byte,
  // and there is no warning. Adding on the left also keeps the subtraction below from wrapping
  // when the two lengths are equal.
  if (text_length + 1 < input_length) {
    warnings.push_back("the text ends at the byte 0x1A at offset " + std::to_string(text_length) + "; the " +
                       std::to_string(input_length - text_length - 1) + " bytes after it are ignored");
  }
  if (text_length == 0) warnings.push_back(std::string("the text is empty; ") + empty);
  return warnings;
}

std::string ConvertFailureReason(const std::string& input, const KydWriteResult& result) {
  switch (result.failure) {
    case KydFailure::kCannotRead:
      return "cannot read " + result.status.message();
    case KydFailure::kCannotWrite:
      return "cannot write " + result.status.message();
    case KydFailure::kNoMemory:
      return "not enough memory to convert " + input;
    case KydFailure::kInputIsBook:
    case KydFailure::kNoInput:
    case KydFailure::kNone:
      break;
  }
  // For kInputIsBook, kNoInput and kNone the status message is shown bare, with no prefix.
  return result.status.message();
}

}  // namespace vellumtide::cli
