// Numbers of the desktop program's dialog templates, icons and controls.
// A control's number is also its widget's object name.
#ifndef VELLUMTIDE_RESOURCES_RESOURCE_IDS_H_
#define VELLUMTIDE_RESOURCES_RESOURCE_IDS_H_

namespace vellumtide {

// Dialog templates.
inline constexpr int kIddSplitSettings = 131;   // CPFileOpen
inline constexpr int kIddSplitInfo = 133;       // CPFileMsg
inline constexpr int kIddFileGenerator = 134;   // CPFileList
inline constexpr int kIddAbout = 139;           // CAboutDlg

// Icons.
inline constexpr int kIconProgram = 128;   // the program file's picture
inline constexpr int kIconWindow = 130;    // window icon and About picture
inline constexpr int kIconSplitTab = 137;  // tab icon of the split settings page

// Split settings page (template 131).
inline constexpr int kIdcPath = 1000;
inline constexpr int kIdcBrowse = 1001;
inline constexpr int kIdcSizeEdit = 1005;
inline constexpr int kIdcLinesEdit = 1006;
inline constexpr int kIdcCountEdit = 1007;
inline constexpr int kIdcSizeCheck = 1010;
inline constexpr int kIdcLinesCheck = 1011;
inline constexpr int kIdcCountCheck = 1012;

// Split information page (template 133).
inline constexpr int kIdcInfoFileName = 1014;
inline constexpr int kIdcInfoPath = 1015;
inline constexpr int kIdcInfoSizeKb = 1016;
inline constexpr int kIdcInfoLineCount = 1017;
inline constexpr int kIdcInfoMinParts = 1018;

// File generator page (template 134).
inline constexpr int kIdcFileList = 1009;
inline constexpr int kIdcPartCount = 1020;
inline constexpr int kIdcGenerate = 1031;
inline constexpr int kIdcNewFile = 1034;

}  // namespace vellumtide

#endif  // VELLUMTIDE_RESOURCES_RESOURCE_IDS_H_
