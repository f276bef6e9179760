// Every text the desktop program shows in a message box or a file dialog's
// filter list, and the messages it makes from what the core returns. The
// core itself makes no text.
#ifndef VELLUMTIDE_GUI_MESSAGES_H_
#define VELLUMTIDE_GUI_MESSAGES_H_

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "base/status.h"
#include "book/book_writer.h"
#include "kyd/kyd_writer.h"
#include "split/split_report.h"
#include "text/chapters.h"
#include "text/encoding.h"
#include "text/losses.h"

namespace vellumtide {

// The window's title, which every message box carries too.
inline constexpr char kAppTitle[] = "电子书切割器";

// The file dialogs' filters.
inline constexpr char kFilterText[] = "文本文件 (*.txt)";
inline constexpr char kFilterAll[] = "所有文件 (*)";

// The split page's field checks.
inline constexpr char kMsgNotDigits[] = "含有非数字字符!";
inline constexpr char kMsgSizeRange[] = "请输入1到1024之间的数字!";
inline constexpr char kMsgLinesRange[] = "请输入大于1的数字!";
inline constexpr char kMsgCountRange[] = "请输入1到100之间的数字!";

// A document that did not load.
inline constexpr char kMsgErrorFile[] = "error file!";

// Returns the messages that tell how a cut went, in the order they show:
// "切分完成!" for every splitter run that completed, then, when the cut
// stopped, why: the check that refused it ("请输入1到1024之间的数字!",
// "理论可分行数为<limit>!", "文件数目不能少于<limit>个!") or the part that
// failed ("无法创建分割文件: <path>: <reason>", "写入分割文件失败: <path>:
// <reason>"), or the files in the way of its parts (one per line after
// "未切分，下列文件不是此前切分生成的:"); last, when the list of the parts
// written could not be kept, "无法记录分割文件清单: <path>: <reason>".
QStringList CutMessages(const SplitReport& report);

// How a text was read, as the pages show it: the encoding's name, and
// "（已转为简体）" after it when the text was simplified.
QString EncodingText(Encoding encoding, bool simplified);
// The chapters the automatic rule found and the rule that found them:
// "12（“$”行）", "12（第…章）", "12（Chapter N）", "12（正则表达式）", or
// "0（无章节标题）" when there are none.
QString ChapterCountText(ChapterRuleUsed rule, std::size_t count);
// Returns the question asked before a cut takes over the files in the way
// of its parts that no cut of the source wrote (report.taken), one path a
// line: "下列文件不是此前切分生成的，切分将覆盖它们:", the paths, "是否覆盖?".
QString TakenQuestion(const SplitReport& report);

// The generator page.
inline constexpr char kMsgCreateFailed[] = "创建失败!";
inline constexpr char kMsgConverted[] = "转换成功!";
inline constexpr char kMsgSelectFiles[] = "请选定要转换的文件!";
// "转换成功!", and on the next line "阅读器无法显示的字符: <n> 个（<examples>）"
// when the conversions lost any.
QString ConvertedMessage(const TextLosses& losses);

// Returns the messages one "生成" ends with, from its conversions in order
// and what the converted files lost: when any failed, one "创建失败!"
// followed by a line for each failed file with its reason; then, when any
// succeeded, ConvertedMessage(losses) followed by a line for each book
// whose chapter table left chapters out ("<file>: <n> 个章节未列入目录…").
QStringList GenerateMessages(const std::vector<KydWriteResult>& results, const TextLosses& losses);

// The book page.
// "无法读取小说: <path>: <reason>" for a novel that could not be read.
QString BookLoadFailedMessage(const Status& status);
// "无法分册: <path>: <reason>" for a novel that cannot be cut into books.
QString BookPlanFailedMessage(const Status& status);
// What a write of books did: "电子书制作完成!" with the folder, the books
// written and the old books removed; "已取消，文件夹未作改动。" after a
// cancel; "电子书制作失败: <path>: <reason>" and that the folder is
// unchanged after a failure.
// After a success, "阅读器无法显示的字符: <n> 个（<examples>）" follows when
// `losses` holds any.
QString BookResultMessage(const BookWriteResult& result, const TextLosses& losses);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_MESSAGES_H_
