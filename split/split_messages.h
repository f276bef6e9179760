// Texts the split engine shows through SplitObserver::ShowMessage.
#ifndef VELLUMTIDE_SPLIT_SPLIT_MESSAGES_H_
#define VELLUMTIDE_SPLIT_SPLIT_MESSAGES_H_

namespace vellumtide {

inline constexpr char kMsgSplitComplete[] = "切分完成!";
inline constexpr char kMsgSizeRange[] = "请输入1到1024之间的数字!";
inline constexpr char kMsgLinesLimitPrefix[] = "理论可分行数为";
inline constexpr char kMsgLinesLimitSuffix[] = "!";
inline constexpr char kMsgCountMinPrefix[] = "文件数目不能少于";
inline constexpr char kMsgCountMinSuffix[] = "个!";
// Followed by the part's path and the system's reason.
inline constexpr char kMsgPartCreateFailed[] = "无法创建分割文件: ";
inline constexpr char kMsgPartWriteFailed[] = "写入分割文件失败: ";

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SPLIT_MESSAGES_H_
