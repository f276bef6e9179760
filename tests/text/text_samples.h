// A small novel for the text tests, and its forms in other encodings.
#ifndef VELLUMTIDE_TESTS_TEXT_TEXT_SAMPLES_H_
#define VELLUMTIDE_TESTS_TEXT_TEXT_SAMPLES_H_

#include <string>
#include <string_view>

namespace vellumtide::testing {

// Four chapters headed "第一章 …" (no "$"), dialogue, ideographic-space
// indents, LF line ends; every character is in GB2312. 业 (U+4E1A) puts a
// byte 0x1A into UTF-16.
inline constexpr std::string_view kNovel =
    "第一章 雨夜来客\n"
    "　　那天夜里下着大雨，老张坐在门口抽烟，看着远处的山路。\n"
    "　　“有人来了。”他对屋里的女儿说。\n"
    "　　女儿走出来，手里还拿着没有织完的毛衣，问道：“这么晚了，会是谁呢？”\n"
    "第二章 旧日书信\n"
    "　　第二天早上，雨停了。来客留下一封信，信封上写着一个陌生的名字。\n"
    "　　老张把信放在桌上，想了很久，终于决定打开它。\n"
    "第三章 远方的城市\n"
    "　　信里说，二十年前离开村子的弟弟，如今在南方的一座城市里开了一家书店。\n"
    "　　“我们去看看他吧。”女儿说，“他一定很想念你。”\n"
    "　　女儿刚从大学毕业，还没有去过南方。\n"
    "第四章 启程\n"
    "　　他们收拾好行李，坐上了开往南方的火车。窗外的风景一点一点地变了。\n";

// The same novel in traditional characters, all of them in Big5.
inline constexpr std::string_view kTraditionalNovel =
    "第一章 雨夜來客\n"
    "　　那天夜裡下著大雨，老張坐在門口抽煙，看著遠處的山路。\n"
    "　　“有人來了。”他對屋裡的女兒說。\n"
    "　　女兒走出來，手裡還拿著沒有織完的毛衣，問道：“這麼晚了，會是誰呢？”\n"
    "第二章 舊日書信\n"
    "　　第二天早上，雨停了。來客留下一封信，信封上寫著一個陌生的名字。\n"
    "　　老張把信放在桌上，想了很久，終於決定打開它。\n"
    "第三章 遠方的城市\n"
    "　　信裡說，二十年前離開村子的弟弟，如今在南方的一座城市裡開了一家書店。\n"
    "　　“我們去看看他吧。”女兒說，“他一定很想念你。”\n"
    "　　女兒剛從大學畢業，還沒有去過南方。\n"
    "第四章 啟程\n"
    "　　他們收拾好行李，坐上了開往南方的火車。窗外的風景一點一點地變了。\n";

// Returns `utf8` converted by iconv into `encoding` (iconv's name); fails
// the test when any of it does not convert.
std::string Encode(std::string_view utf8, const char* encoding);

// Returns `gbk` decoded to UTF-8 for messages.
std::string Shown(std::string_view gbk);

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_TEXT_TEXT_SAMPLES_H_
