// Every text the desktop program shows in a message box, and the messages it
// makes from what the core returns. The core itself makes no text.
#ifndef VELLUMTIDE_GUI_MESSAGES_H_
#define VELLUMTIDE_GUI_MESSAGES_H_

namespace vellumtide {

// The split page's field checks.
inline constexpr char kMsgNotDigits[] = "含有非数字字符!";
inline constexpr char kMsgSizeRange[] = "请输入1到1024之间的数字!";
inline constexpr char kMsgLinesRange[] = "请输入大于1的数字!";
inline constexpr char kMsgCountRange[] = "请输入1到100之间的数字!";

// A document that did not load.
inline constexpr char kMsgErrorFile[] = "error file!";

// The generator page.
inline constexpr char kMsgCreateFailed[] = "创建失败!";
inline constexpr char kMsgConverted[] = "转换成功!";
inline constexpr char kMsgSelectFiles[] = "请选定要转换的文件!";

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_MESSAGES_H_
