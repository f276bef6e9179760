// What vellumtide-cli tells the user: the fixed texts it shares with the
// desktop program and the sentences it makes from the core's results.
#ifndef VELLUMTIDE_CLI_MESSAGES_H_
#define VELLUMTIDE_CLI_MESSAGES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "kyd/kyd_writer.h"
#include "split/split_report.h"

namespace vellumtide::cli {

inline constexpr char kMsgSplitComplete[] = "切分完成!";
inline constexpr char kMsgErrorFile[] = "error file!";
inline constexpr char kMsgCreateFailed[] = "创建失败!";
inline constexpr char kMsgConvertSucceeded[] = "转换成功!";

// Returns what the user is told about a split that is not ok(): the check
// that refused it ("请输入1到1024之间的数字!", "理论可分行数为<limit>!",
// "文件数目不能少于<limit>个!"), the files in the way of its parts (one per
// line after "not split: ..."), or the part that failed and why
// ("无法创建分割文件: <path>: <reason>", "写入分割文件失败: <path>: <reason>"),
// or the source that could not be read to its end ("<path>: the text could
// not be read: <reason>") or changed meanwhile ("<path>: the file changed
// while it was being split").
// REQUIRES: !report.ok().
std::string SplitFailureMessage(const SplitReport& report);

// Returns "error file! <path>: <reason>" for a source that could not be
// opened or read.
std::string ErrorFileMessage(const Status& status);

// Returns the failure of a split that is not ok() as a status: a refusal
// is kInvalidArgument about `source`; a failure is the report's.
Status SplitFailureStatus(const SplitReport& report, const std::string& source);

// Returns the warnings about the bytes of a file that made no text: the
// bytes after a 0x1A that ended the text ("the text ends at the byte 0x1A
// at offset <n>; the <m> bytes after it are ignored"), and an empty text
// ("the text is empty; <empty>", `empty` saying what came of it).
// `input_length` and `text_length` as in SplitReport.
std::vector<std::string> TextEndWarnings(std::uint64_t input_length, std::uint64_t text_length, const char* empty);

// Returns why the conversion of `input` failed ("cannot read <path>:
// <reason>", "cannot write <path>: <reason>", ...). REQUIRES: !result.ok().
std::string ConvertFailureReason(const std::string& input, const KydWriteResult& result);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_MESSAGES_H_
