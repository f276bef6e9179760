// Numbers of the desktop program's icons and controls. A control's number
// is also its widget's object name, by which tests find it.
#ifndef VELLUMTIDE_GUI_CONTROL_IDS_H_
#define VELLUMTIDE_GUI_CONTROL_IDS_H_

namespace vellumtide {

// Icons (gui/resources/icons/<number>.png).
inline constexpr int kIconProgram = 128;   // the program file's picture
inline constexpr int kIconWindow = 130;    // window icon and About picture
inline constexpr int kIconSplitTab = 137;  // tab icon of the split page

// Split page.
inline constexpr int kIdcPath = 1000;
inline constexpr int kIdcBrowse = 1001;
inline constexpr int kIdcSizeEdit = 1005;
inline constexpr int kIdcLinesEdit = 1006;
inline constexpr int kIdcCountEdit = 1007;
inline constexpr int kIdcSizeCheck = 1010;
inline constexpr int kIdcLinesCheck = 1011;
inline constexpr int kIdcCountCheck = 1012;

// Information page.
inline constexpr int kIdcInfoFileName = 1014;
inline constexpr int kIdcInfoPath = 1015;
inline constexpr int kIdcInfoSizeKb = 1016;
inline constexpr int kIdcInfoLineCount = 1017;
inline constexpr int kIdcInfoMinParts = 1018;
inline constexpr int kIdcInfoEncoding = 1021;
inline constexpr int kIdcInfoChapters = 1022;

// Generator page.
inline constexpr int kIdcFileList = 1009;
inline constexpr int kIdcPartCount = 1020;
inline constexpr int kIdcGenerate = 1031;
inline constexpr int kIdcNewFile = 1034;

// Book page.
inline constexpr int kIdcBookNovel = 1100;
inline constexpr int kIdcBookBrowse = 1101;
inline constexpr int kIdcBookEncoding = 1102;
inline constexpr int kIdcBookRule = 1103;
inline constexpr int kIdcBookChapterCount = 1104;
inline constexpr int kIdcBookChapters = 1105;
inline constexpr int kIdcBookPlan = 1106;
inline constexpr int kIdcBookFolder = 1107;
inline constexpr int kIdcBookChangeFolder = 1108;
inline constexpr int kIdcBookProgress = 1109;
inline constexpr int kIdcBookMake = 1110;
inline constexpr int kIdcBookCancel = 1111;

// About box.
inline constexpr int kIdcAboutOk = 1;

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_CONTROL_IDS_H_
