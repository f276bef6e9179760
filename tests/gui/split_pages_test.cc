// The split page and the information page, driven through the main
// window: mode boxes, field checks, browsing, cutting, and what the pages
// learn of each other's work through the workspace.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "gui/control_ids.h"
#include "gui/elided_label.h"
#include "gui/info_page.h"
#include "gui/path_text.h"
#include "gui/split_page.h"
#include "gui/workspace.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/file_size_limit.h"

namespace vellumtide::testing {
namespace {

// "小说" in GBK.
const QByteArray kNovelGbk("\xd0\xa1\xcb\xb5");

// Returns `count` lines "<小说 in GBK> <i>", each ended by LF.
QByteArray NumberedLines(int count) {
  QByteArray text;
  for (int i = 1; i <= count; ++i) text += kNovelGbk + ' ' + QByteArray::number(i) + '\n';
  return text;
}

QByteArray CrLfLines(int first, int last) {
  QByteArray text;
  for (int i = first; i <= last; ++i) text += kNovelGbk + ' ' + QByteArray::number(i) + "\r\n";
  return text;
}

}  // namespace

class SplitPagesTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  SplitPage& split_page() { return window().split_page(); }
  QPushButton* cut() { return h_->cut(); }
  void ShowInfoPage() { h_->tabs()->setCurrentIndex(2); }
  // Returns the whole text of display `id` (a long one shows shortened).
  QString Display(int id) { return Find<ElidedLabel>(id)->full_text(); }
  // Returns the displays of the information page, top to bottom.
  QStringList Displays() {
    return {Display(kIdcInfoFileName),  Display(kIdcInfoPath),     Display(kIdcInfoSizeKb), Display(kIdcInfoLineCount),
            Display(kIdcInfoMinParts), Display(kIdcInfoEncoding), Display(kIdcInfoChapters)};
  }

 private slots:
  void init() {
    QVERIFY(CreateWindow());
  }

  void cleanup() { CheckAndDestroyWindow(); }

  void ModeBoxesActLikeRadioButtonsThatCanAllBeCleared_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<bool>>("on");  // size, lines, count
    QTest::newRow("start") << QList<int>{} << QList<bool>{true, false, false};
    QTest::newRow("lines") << QList<int>{kIdcLinesCheck} << QList<bool>{false, true, false};
    QTest::newRow("lines twice") << QList<int>{kIdcLinesCheck, kIdcLinesCheck} << QList<bool>{false, false, false};
    QTest::newRow("count twice") << QList<int>{kIdcCountCheck, kIdcCountCheck} << QList<bool>{false, false, false};
    QTest::newRow("size cleared") << QList<int>{kIdcSizeCheck} << QList<bool>{false, false, false};
    QTest::newRow("lines then count") << QList<int>{kIdcLinesCheck, kIdcCountCheck} << QList<bool>{false, false, true};
    QTest::newRow("count then size") << QList<int>{kIdcCountCheck, kIdcSizeCheck} << QList<bool>{true, false, false};
  }
  void ModeBoxesActLikeRadioButtonsThatCanAllBeCleared() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<bool>, on);
    for (int id : clicks) QTest::mouseClick(Find<QCheckBox>(id), Qt::LeftButton);
    const int boxes[] = {kIdcSizeCheck, kIdcLinesCheck, kIdcCountCheck};
    const int edits[] = {kIdcSizeEdit, kIdcLinesEdit, kIdcCountEdit};
    const SplitSettings& s = split_page().settings();
    const bool off[] = {s.size_off, s.lines_off, s.count_off};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(Find<QCheckBox>(boxes[i])->isChecked(), on[i]);
      QCOMPARE(Find<QLineEdit>(edits[i])->isReadOnly(), !on[i]);
      QCOMPARE(off[i], !on[i]);
    }
    // The boxes never touch the values.
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("1000"));
    QCOMPARE(s.kb_per_part, 1000);
    QVERIFY(prompter().messages.isEmpty());
  }

  void Validators_data() {
    QTest::addColumn<int>("tick");  // box clicked first, 0 for none
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("value");  // the mode's value afterwards
    const QString digits = QStringLiteral("含有非数字字符!");
    const QString size_range = QStringLiteral("请输入1到1024之间的数字!");
    QTest::newRow("12a") << 0 << kIdcSizeEdit << "12a" << QStringList{digits} << 1000;
    QTest::newRow("empty") << 0 << kIdcSizeEdit << "" << QStringList{size_range} << 0;
    QTest::newRow("blanks around 12") << 0 << kIdcSizeEdit << " 12 " << QStringList{} << 12;
    QTest::newRow("full-width digits") << 0 << kIdcSizeEdit << "１２" << QStringList{digits} << 1000;
    QTest::newRow("1024 KB") << 0 << kIdcSizeEdit << "1024" << QStringList{} << 1024;
    QTest::newRow("1025 KB") << 0 << kIdcSizeEdit << "1025" << QStringList{size_range} << 1025;
    QTest::newRow("0 lines") << kIdcLinesCheck << kIdcLinesEdit << "0"
                             << QStringList{"请输入大于1的数字!"} << 0;
    QTest::newRow("1 line") << kIdcLinesCheck << kIdcLinesEdit << "1" << QStringList{} << 1;
    QTest::newRow("12345 lines") << kIdcLinesCheck << kIdcLinesEdit << "12345" << QStringList{} << 12345;
    QTest::newRow("1234ab lines") << kIdcLinesCheck << kIdcLinesEdit << "1234ab" << QStringList{} << 1234;
    QTest::newRow("150 files") << kIdcCountCheck << kIdcCountEdit << "150"
                               << QStringList{"请输入1到100之间的数字!"} << 150;
    QTest::newRow("100 files") << kIdcCountCheck << kIdcCountEdit << "100" << QStringList{} << 100;
    QTest::newRow("size mode off") << kIdcSizeCheck << kIdcSizeEdit << "12a" << QStringList{} << 1000;
    QTest::newRow("lines mode off") << 0 << kIdcLinesEdit << "0" << QStringList{} << 0;
  }
  void Validators() {
    QFETCH(int, tick);
    QFETCH(int, edit);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(int, value);
    if (tick != 0) QTest::mouseClick(Find<QCheckBox>(tick), Qt::LeftButton);
    EnterAndLeave(edit, text);
    QCOMPARE(prompter().messages, messages);
    const SplitSettings& s = split_page().settings();
    const int stored = edit == kIdcSizeEdit ? s.kb_per_part : edit == kIdcLinesEdit ? s.lines_per_part : s.file_count;
    QCOMPARE(stored, value);
  }

  // Clicking another tab while an edit holds the focus validates it, as
  // leaving it in any other way does.
  void SwitchingTabsValidates() {
    QLineEdit* edit = Find<QLineEdit>(kIdcSizeEdit);
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("12a"));
    QTabBar* bar = h_->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(h_->tabs()->currentIndex(), 2);
    QCOMPARE(prompter().messages, QStringList({"含有非数字字符!"}));
  }

  void BrowseCancelledChangesNothing() {
    Browse(std::nullopt);
    QCOMPARE(prompter().file_requests.size(), 1);
    QCOMPARE(prompter().file_requests[0].filters, QStringList({"所有文件 (*)", "文本文件 (*.txt)"}));
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(Find<QLineEdit>(kIdcPath)->text().isEmpty());
    QVERIFY(!cut()->isEnabled());
    QVERIFY(!split_page().ready());
  }

  void BrowseErrorFileShowsThePath() {
    const QString missing = File(QStringLiteral("不在.txt"));
    Browse(missing);
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), missing);
    QVERIFY(!cut()->isEnabled());
    QCOMPARE(window().workspace().loaded().path, std::string());
  }

  // The workspace holds the loaded document's measures before "切割文档" is
  // enabled, whether or not the information page has shown; the page shows
  // them when it next becomes the page showing.
  void LoadFillsTheInformationPage() {
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"—", "—", "—", "—", "—", "—", "—"}));
    h_->tabs()->setCurrentIndex(0);

    // 40,000 lines of 73 bytes and CR LF: 3,000,000 bytes.
    QByteArray text;
    for (int i = 0; i < 40000; ++i) text += QByteArray(73, 'a') + "\r\n";
    const QString path = Write(QStringLiteral("小说.txt"), text);
    std::int32_t size_when_enabled = -1;
    connect(&split_page(), &SplitPage::ReadyChanged, this, [&](bool ready) {
      if (ready) size_when_enabled = window().workspace().loaded().size_kb;
    });
    Browse(path);
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(cut()->isEnabled());
    QCOMPARE(size_when_enabled, 2929);
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), path);
    QCOMPARE(Display(kIdcInfoSizeKb), QStringLiteral("—"));  // not yet active

    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"小说.txt", path, "2929", "40000", "3", "GBK", "0（无章节标题）"}));
    QVERIFY(Find<QLabel>(kIdcInfoFileName)->alignment() & Qt::AlignHCenter);
    QVERIFY(Find<QLabel>(kIdcInfoSizeKb)->alignment() & Qt::AlignHCenter);
    QVERIFY(Find<QLabel>(kIdcInfoPath)->alignment() & Qt::AlignLeft);

    // A second document overwrites every value.
    h_->tabs()->setCurrentIndex(0);
    const QString second = Write(QStringLiteral("短篇.txt"), NumberedLines(3));
    Browse(second);
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"短篇.txt", second, "0", "3", "1", "GBK", "0（无章节标题）"}));
  }

  // After a failed browse the information page keeps the last document that
  // loaded, the path edit shows the new path, and no cut can run until a
  // document loads again.
  void FailedBrowseAfterALoad() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(5));
    Browse(path);
    QVERIFY(cut()->isEnabled());
    const QString missing = File(QStringLiteral("别的.txt"));
    Browse(missing);
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), missing);
    QVERIFY(!cut()->isEnabled());
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"小说.txt", path, "0", "5", "1", "GBK", "0（无章节标题）"}));
  }

  // A path too long for its field shows shortened in the middle, whole in
  // its tooltip.
  void LongPathIsShortenedOnTheInformationPage() {
    QString folder = dir_->path();
    for (const char* part : {"/一个很长很长的文件夹名称", "/another-rather-long-folder-name",
                             "/第三层"}) {
      folder += QString::fromUtf8(part);
    }
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/长篇小说的名字.txt");
    QVERIFY(WriteBytes(path, NumberedLines(2)));
    Browse(path);
    ShowInfoPage();
    QCOMPARE(Display(kIdcInfoPath), path);
    const auto* shown = Find<ElidedLabel>(kIdcInfoPath);
    QVERIFY(shown->elided());
    // The start and the end of the path, around "…".
    const QStringList around = shown->text().split(QChar(0x2026));
    QCOMPARE(around.size(), 2);
    QVERIFY(path.startsWith(around[0]) && !around[0].isEmpty());
    QVERIFY(path.endsWith(around[1]) && around[1].endsWith(QStringLiteral("的名字.txt")));
    QCOMPARE(ToolTipText(*shown), path);
    SaveShot(window().info_page(), QStringLiteral("page-133-long-path"));
    SaveShot(window(), QStringLiteral("window-info-long-path"));
  }

  // A full cut from "切割文档": parts on disk, the workspace holding them for
  // the generator page before "切分完成!" shows, the button disabled again.
  void CutWritesThePartsForTheGenerator() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(10));
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("4"));
    SaveShot(split_page(), QStringLiteral("page-131-lines-mode"));
    QStringList parts_at_message;
    prompter().on_message = [&](const QString&) { parts_at_message = CutParts(); };
    QTest::mouseClick(cut(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    const QStringList parts{File(QStringLiteral("小说1.txt")), File(QStringLiteral("小说2.txt")),
                            File(QStringLiteral("小说3.txt"))};
    QCOMPARE(parts_at_message, parts);
    QCOMPARE(CutParts(), parts);
    QCOMPARE(ReadBytes(File(QStringLiteral("小说1.txt"))), CrLfLines(1, 4));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说2.txt"))), CrLfLines(5, 8));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说3.txt"))), CrLfLines(9, 10));
    QVERIFY(!QFile::exists(File(QStringLiteral("小说4.txt"))));
    QVERIFY(!cut()->isEnabled());
    QVERIFY(!split_page().ready());
    QCOMPARE(h_->tabs()->currentIndex(), 0);
  }

  // A refused cut shows why, keeps the button enabled and the page showing,
  // and leaves the generator page the parts of the cut before.
  void RefusedCutKeepsTheButton() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(10));
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("5"));
    QTest::mouseClick(cut(), Qt::LeftButton);
    const QStringList two_parts{File(QStringLiteral("小说1.txt")), File(QStringLiteral("小说2.txt"))};
    QCOMPARE(CutParts(), two_parts);

    Browse(path);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("11"));
    prompter().messages.clear();
    QTest::mouseClick(cut(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"理论可分行数为10!"}));
    QVERIFY(cut()->isEnabled());
    QVERIFY(split_page().ready());
    QCOMPARE(h_->tabs()->currentIndex(), 0);
    QCOMPARE(CutParts(), two_parts);
    // The check refuses before anything changes: the old parts stay.
    QCOMPARE(ReadBytes(File(QStringLiteral("小说1.txt"))), CrLfLines(1, 5));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说2.txt"))), CrLfLines(6, 10));

    // Pressing again after a fix cuts.
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("10"));
    prompter().messages.clear();
    QTest::mouseClick(cut(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QCOMPARE(CutParts(), QStringList({File(QStringLiteral("小说1.txt"))}));
    QVERIFY(!cut()->isEnabled());
  }

  // A part that cannot be created or written ends the cut with a message
  // naming it and the system's reason; the cut was carried out as far as
  // it went, so the button waits for the next load, and the generator page
  // lists the parts it wrote completely (the parts of the cut before are
  // gone).
  void PartThatFailsIsNamed_data() {
    QTest::addColumn<bool>("size_limit");  // else a folder stands in place of part 2
    QTest::addColumn<QString>("message");  // "%1" stands for the folder
    QTest::addColumn<QStringList>("listed");  // parts the generator page lists
    QTest::newRow("cannot create") << false << "无法创建分割文件: %1/小说2.txt: Is a directory"
                                   << QStringList({QStringLiteral("小说1.txt")});
    QTest::newRow("cannot write") << true << "写入分割文件失败: %1/小说1.txt: File too large" << QStringList();
  }
  void PartThatFailsIsNamed() {
    QFETCH(bool, size_limit);
    QFETCH(QString, message);
    QFETCH(QStringList, listed);
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(10));
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("5"));
    QTest::mouseClick(cut(), Qt::LeftButton);
    const QStringList before = CutParts();
    QCOMPARE(before.size(), 2);

    Browse(path);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("4"));
    prompter().messages.clear();
    std::optional<FileSizeLimit> limit;
    if (size_limit) {
      limit.emplace(16);
    } else {
      QVERIFY(QFile::remove(File(QStringLiteral("小说2.txt"))));
      QVERIFY(QDir().mkdir(File(QStringLiteral("小说2.txt"))));
    }
    QTest::mouseClick(cut(), Qt::LeftButton);
    limit.reset();
    QCOMPARE(prompter().messages, QStringList({message.arg(dir_->path())}));
    QVERIFY(!cut()->isEnabled());
    QStringList parts;
    for (const QString& name : listed) parts.push_back(File(name));
    QCOMPARE(CutParts(), parts);
    // No cut-off part is left to be taken for a whole one.
    if (size_limit) QVERIFY(!QFile::exists(File(QStringLiteral("小说1.txt"))));
  }

  // A file in the way of a part that no cut wrote: the question lists it;
  // "否" keeps everything and cuts nothing, "是" takes it over.
  void FileInTheWayIsAskedAbout_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("否") << false;
    QTest::newRow("是") << true;
  }
  void FileInTheWayIsAskedAbout() {
    QFETCH(bool, yes);
    const QString path = Write(QStringLiteral("斗罗大陆.txt"), NumberedLines(10));
    const QString sequel = Write(QStringLiteral("斗罗大陆2.txt"), "sequel");
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("10"));
    QTest::mouseClick(cut(), Qt::LeftButton);  // one part: nothing in the way
    QCOMPARE(CutParts(), QStringList({File(QStringLiteral("斗罗大陆1.txt"))}));

    Browse(path);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("5"));
    prompter().messages.clear();
    prompter().QueueAnswer(yes);
    QTest::mouseClick(cut(), Qt::LeftButton);
    QCOMPARE(prompter().questions.size(), 1);
    QVERIFY(prompter().questions[0].contains(sequel + QLatin1Char('\n')));
    QVERIFY(!prompter().questions[0].contains(File(QStringLiteral("斗罗大陆1.txt"))));
    if (yes) {
      QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
      QCOMPARE(ReadBytes(sequel), CrLfLines(6, 10));
      QCOMPARE(CutParts(), QStringList({File(QStringLiteral("斗罗大陆1.txt")), sequel}));
      QVERIFY(!cut()->isEnabled());
    } else {
      QVERIFY(prompter().messages.isEmpty());
      QCOMPARE(ReadBytes(sequel), QByteArray("sequel"));
      QCOMPARE(ReadBytes(File(QStringLiteral("斗罗大陆1.txt"))), CrLfLines(1, 10));
      QCOMPARE(CutParts(), QStringList({File(QStringLiteral("斗罗大陆1.txt"))}));
      QVERIFY(cut()->isEnabled());
    }
  }

  void EmptiedSizeIsRefusedAgainOnCut() {
    Browse(Write(QStringLiteral("小说.txt"), NumberedLines(3)));
    EnterAndLeave(kIdcSizeEdit, QString());
    QTest::mouseClick(cut(), Qt::LeftButton);
    const QString range = QStringLiteral("请输入1到1024之间的数字!");
    QCOMPARE(prompter().messages, QStringList({range, range}));
    QVERIFY(cut()->isEnabled());
  }

  // A path typed into the path edit names the parts of the next cut; a
  // relative one lies in the folder of the file chosen last. It is taken
  // when "切割文档" is pressed, or before that when the page is left.
  void TypedPathNamesTheParts_data() {
    QTest::addColumn<QString>("typed");  // "%1" stands for the folder
    QTest::addColumn<QString>("first_part");
    QTest::addColumn<bool>("cut_from_generator");
    QTest::newRow("absolute") << "%1/其他.txt" << "其他1.txt" << false;
    QTest::newRow("relative") << "改名.txt" << "改名1.txt" << false;
    QTest::newRow("empty") << "" << "1.txt" << false;
    QTest::newRow("page left before the cut") << "改名.txt" << "改名1.txt" << true;
  }
  void TypedPathNamesTheParts() {
    QFETCH(QString, typed);
    QFETCH(QString, first_part);
    QFETCH(bool, cut_from_generator);
    Browse(Write(QStringLiteral("小说.txt"), NumberedLines(3)));
    Find<QLineEdit>(kIdcPath)->setText(typed.contains(QStringLiteral("%1")) ? typed.arg(dir_->path()) : typed);
    if (cut_from_generator) h_->tabs()->setCurrentIndex(1);
    QTest::mouseClick(cut(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QCOMPARE(ReadBytes(File(first_part)), CrLfLines(1, 3));
    QVERIFY(!QFile::exists(File(QStringLiteral("小说1.txt"))));
    QCOMPARE(CutParts(), QStringList({File(first_part)}));
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::SplitPagesTest)
#include "split_pages_test.moc"
