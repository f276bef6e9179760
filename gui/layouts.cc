#include "gui/layouts.h"

#include "gui/control_ids.h"

namespace vellumtide {
namespace {

using K = ControlKind;
constexpr int kNone = kUnnumbered;

// Rectangles: x, y, width, height in dialog units. The controls with
// kTabStop take the Tab key in table order. A line of a table holds what
// stands side by side on the page. A label's mnemonic ("&") gives the focus
// to the next control with kTabStop, and presses it when it is a button or
// a check box; no two mnemonics of a page, nor a page's and the window's
// ("切割文档(&C)", "退出(&X)"), are alike.
constexpr ControlSpec kSplitPageControls[] = {
    {kNone, K::kLabel, "路径(&P):", 4, 15, 35, 8}, {kIdcPath, K::kEdit, "", 40, 13, 187, 12, kBorder | kTabStop},
    {kIdcBrowse, K::kPushButton, "浏览(&B)", 230, 12, 31, 13, kTabStop},
    {kNone, K::kGroupBox, "分割参数设置：", 12, 31, 240, 104},
    {kNone, K::kLabel, "按文件大小分割(&S)：", 20, 53, 67, 11},
    {kIdcSizeCheck, K::kCheckBox, "", 88, 52, 9, 10, kTabStop},
    {kIdcSizeEdit, K::kEdit, "", 109, 50, 99, 12, kBorder | kTabStop}, {kNone, K::kLabel, "KB/文件", 213, 52, 31, 10},
    {kNone, K::kLabel, "按文件行数分割(&L)：", 20, 82, 67, 10},
    {kIdcLinesCheck, K::kCheckBox, "", 88, 81, 9, 10, kTabStop},
    {kIdcLinesEdit, K::kEdit, "", 109, 79, 99, 12, kBorder | kTabStop}, {kNone, K::kLabel, "行/文件", 213, 81, 31, 10},
    {kNone, K::kLabel, "按文件数目分割(&N)：", 20, 112, 67, 10},
    {kIdcCountCheck, K::kCheckBox, "", 88, 111, 9, 10, kTabStop},
    {kIdcCountEdit, K::kEdit, "", 109, 109, 99, 12, kBorder | kTabStop}, {kNone, K::kLabel, "个文件", 213, 111, 31, 10},
};

// Each row reads label, value and unit on one line: all three share the
// row's top and height, so their texts share one baseline. A value too long
// for its field is shortened in the middle. The rows stand 17 units apart;
// how the text was read (encoding, chapters) follows the measures.
constexpr unsigned kInfoValue = kElideMiddle | kAlignCenter;
constexpr ControlSpec kInfoPageControls[] = {
    {kNone, K::kGroupBox, "分割文件信息：", 7, 3, 249, 134},
    {kNone, K::kLabel, "文件名称：", 18, 18, 64, 10}, {kIdcInfoFileName, K::kLabel, "", 86, 18, 161, 10, kInfoValue},
    {kNone, K::kLabel, "文件路径：", 18, 35, 64, 10}, {kIdcInfoPath, K::kLabel, "", 86, 35, 162, 10, kElideMiddle},
    {kNone, K::kLabel, "文件大小：", 18, 52, 64, 10}, {kIdcInfoSizeKb, K::kLabel, "", 86, 52, 105, 10, kInfoValue},
    {kNone, K::kLabel, "KB", 196, 52, 22, 10},
    {kNone, K::kLabel, "文件总行数：", 18, 69, 64, 10},
    {kIdcInfoLineCount, K::kLabel, "", 86, 69, 105, 10, kInfoValue}, {kNone, K::kLabel, "行", 196, 69, 22, 10},
    {kNone, K::kLabel, "最少分割文件数：", 18, 86, 64, 10},
    {kIdcInfoMinParts, K::kLabel, "", 86, 86, 105, 10, kInfoValue}, {kNone, K::kLabel, "个", 196, 86, 22, 10},
    {kNone, K::kLabel, "文件编码：", 18, 103, 64, 10},
    {kIdcInfoEncoding, K::kLabel, "", 86, 103, 161, 10, kInfoValue},
    {kNone, K::kLabel, "章节数目：", 18, 120, 64, 10},
    {kIdcInfoChapters, K::kLabel, "", 86, 120, 161, 10, kInfoValue},
};

// "文件列表(&F)：" stands before the list, whose focus its mnemonic gives.
constexpr ControlSpec kGeneratorPageControls[] = {
    {kNone, K::kLabel, "文件数目：", 6, 137, 42, 8, kAlignRight},
    {kIdcPartCount, K::kLabel, "", 50, 137, 34, 8, kAlignRight},
    {kIdcGenerate, K::kPushButton, "生成(&G)", 224, 136, 34, 13, kDefaultButton | kTabStop},
    {kNone, K::kLabel, "文件列表(&F)：", 8, 3, 42, 9},
    {kIdcFileList, K::kListView, nullptr, 7, 15, 254, 117,
     kMultiSelect | kShowSelAlways | kBorder | kSunken | kTabStop},
    {kIdcNewFile, K::kPushButton, "新文件(&N)", 178, 136, 34, 13, kTabStop},
};

// The chapter rule's items stand in the order of BookPage::Rule.
constexpr ControlSpec kBookPageControls[] = {
    {kNone, K::kLabel, "小说(&N):", 4, 6, 30, 8}, {kIdcBookNovel, K::kEdit, "", 36, 4, 186, 12, kBorder | kTabStop},
    {kIdcBookBrowse, K::kPushButton, "浏览(&B)...", 226, 3, 37, 13, kTabStop},
    {kNone, K::kLabel, "编码：", 4, 21, 24, 8}, {kIdcBookEncoding, K::kLabel, "", 28, 21, 62, 8},
    {kNone, K::kLabel, "章节规则(&R):", 96, 21, 48, 8},
    {kIdcBookRule, K::kComboBox, "自动\n仅“$”行\n无", 146, 19, 60, 12, kTabStop},
    {kIdcBookChapterCount, K::kLabel, "", 210, 21, 53, 8, kAlignRight},
    {kNone, K::kLabel, "章节(&T)：", 4, 34, 60, 8},
    {kIdcBookChapters, K::kTreeView, "章节\n大小", 4, 44, 150, 76, kTabStop},
    {kNone, K::kLabel, "电子书(&E)：", 158, 34, 60, 8},
    {kIdcBookPlan, K::kTreeView, "电子书\n章节\n大小", 158, 44, 105, 76, kTabStop},
    {kNone, K::kLabel, "输出(&D):", 4, 126, 30, 8}, {kIdcBookFolder, K::kLabel, "", 36, 126, 186, 8, kElideMiddle},
    {kIdcBookChangeFolder, K::kPushButton, "更改(&H)...", 226, 123, 37, 13, kTabStop},
    {kIdcBookProgress, K::kProgressBar, nullptr, 4, 139, 140, 10},
    {kIdcBookMake, K::kPushButton, "制作电子书(&M)", 150, 137, 73, 13, kDefaultButton | kTabStop},
    {kIdcBookCancel, K::kPushButton, "取消(&Q)", 229, 137, 34, 13, kTabStop},
};

constexpr ControlSpec kAboutControls[] = {
    {kIdcAboutOk, K::kPushButton, "确定", 141, 3, 37, 12, kDefaultButton | kTabStop},
    {kNone, K::kIcon, "130", 9, 8, 20, 20},
    {kNone, K::kLabel, "Vellumtide 1.1 版", 34, 7, 79, 9, kNoPrefix},
    {kNone, K::kLabel, "版权所有 (C) 2024", 37, 20, 79, 9},
};

constexpr DialogLayout kSplitPage = {"文件分割", 267, 152, "System", 10, kSplitPageControls};
constexpr DialogLayout kInfoPage = {"分割文件信息", 265, 144, "System", 10, kInfoPageControls};
constexpr DialogLayout kGeneratorPage = {"文件生成器", 265, 151, "System", 10, kGeneratorPageControls};
constexpr DialogLayout kBookPage = {"一键制作", 267, 152, "System", 10, kBookPageControls};
constexpr DialogLayout kAbout = {"About Vellumtide...", 187, 44, "华文新魏", 10, kAboutControls};

}  // namespace

const DialogLayout& SplitPageLayout() { return kSplitPage; }
const DialogLayout& InfoPageLayout() { return kInfoPage; }
const DialogLayout& GeneratorPageLayout() { return kGeneratorPage; }
const DialogLayout& BookPageLayout() { return kBookPage; }
const DialogLayout& AboutLayout() { return kAbout; }

}  // namespace vellumtide
