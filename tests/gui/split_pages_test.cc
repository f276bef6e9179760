// The split settings page and the split information page, driven through
// the main sheet: mode boxes, validators, browsing, cutting, and the values
// the sheet relays between the pages.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "resources/resource_ids.h"
#include "tests/gui/gui_test_support.h"
#include "ui_framework/path_text.h"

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

class SplitPagesTest : public QObject, public SheetFixture {
  Q_OBJECT

 private:
  CPFileOpen& open_page() { return h_->sheet.open_page(); }

  void Browse(const std::optional<QString>& answer) {
    prompter().QueueOpenFile(answer);
    QTest::mouseClick(Find<QPushButton>(kIdcBrowse), Qt::LeftButton);
  }
  // Puts `text` into edit `id` (typed when the edit is writable) and leaves
  // it with the Tab key.
  void EnterAndLeave(int id, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(id);
    edit->setFocus(Qt::OtherFocusReason);
    if (edit->isReadOnly()) {
      edit->setText(text);
    } else {
      edit->clear();
      bool latin1 = true;
      for (QChar c : text) latin1 = latin1 && c.unicode() < 0x80;
      if (latin1) {
        QTest::keyClicks(edit, text);
      } else {
        // Text beyond the keyboard arrives from the input method.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(edit, &input);
      }
    }
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  void ShowInfoPage() { h_->tabs()->setCurrentIndex(2); }
  QString Display(int id) { return Find<QLabel>(id)->text(); }
  // Returns the five displays of the information page, top to bottom.
  QStringList Displays() {
    return {Display(kIdcInfoFileName), Display(kIdcInfoPath), Display(kIdcInfoSizeKb),
            Display(kIdcInfoLineCount), Display(kIdcInfoMinParts)};
  }

 private slots:
  void init() {
    QVERIFY(CreateSheet());
    QVERIFY(h_->sheet.isActiveWindow());
  }

  void cleanup() { CheckAndDestroySheet(); }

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
    const SplitSettings& s = open_page().settings();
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
    const SplitSettings& s = open_page().settings();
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
    QCOMPARE(prompter().file_requests[0].filter, QStringLiteral("All Files (*)"));
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(Find<QLineEdit>(kIdcPath)->text().isEmpty());
    QVERIFY(!h_->apply()->isEnabled());
    QVERIFY(!open_page().modified());
  }

  void BrowseErrorFileShowsThePath() {
    const QString missing = File(QStringLiteral("不在.txt"));
    Browse(missing);
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), missing);
    QVERIFY(!h_->apply()->isEnabled());
    QCOMPARE(h_->sheet.info_page().path(), std::string());
  }

  // The relay reaches the information page before the apply button is
  // enabled, whether or not that page has shown; the page shows the values
  // when it next becomes active.
  void LoadFillsTheInformationPage() {
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"", "", "0", "0", "0"}));
    h_->tabs()->setCurrentIndex(0);

    // 40,000 lines of 73 bytes and CR LF: 3,000,000 bytes.
    QByteArray text;
    for (int i = 0; i < 40000; ++i) text += QByteArray(73, 'a') + "\r\n";
    const QString path = Write(QStringLiteral("小说.txt"), text);
    std::int32_t size_when_enabled = -1;
    connect(&open_page(), &PropertyPage::ModifiedChanged, this, [&](bool modified) {
      if (modified) size_when_enabled = h_->sheet.info_page().size_kb();
    });
    Browse(path);
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(h_->apply()->isEnabled());
    QCOMPARE(size_when_enabled, 2929);
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), path);
    QCOMPARE(Display(kIdcInfoSizeKb), QStringLiteral("0"));  // not yet active

    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"小说.txt", path, "2929", "40000", "3"}));
    QVERIFY(Find<QLabel>(kIdcInfoFileName)->alignment() & Qt::AlignHCenter);
    QVERIFY(Find<QLabel>(kIdcInfoSizeKb)->alignment() & Qt::AlignHCenter);
    QVERIFY(Find<QLabel>(kIdcInfoPath)->alignment() & Qt::AlignLeft);

    // A second document overwrites all five values.
    h_->tabs()->setCurrentIndex(0);
    const QString second = Write(QStringLiteral("短篇.txt"), NumberedLines(3));
    Browse(second);
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"短篇.txt", second, "0", "3", "1"}));
  }

  // After a failed browse the information page keeps the last document that
  // loaded, the path edit shows the new path, and no cut can run until a
  // document loads again.
  void FailedBrowseAfterALoad() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(5));
    Browse(path);
    QVERIFY(h_->apply()->isEnabled());
    const QString missing = File(QStringLiteral("别的.txt"));
    Browse(missing);
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    QCOMPARE(Find<QLineEdit>(kIdcPath)->text(), missing);
    QVERIFY(!h_->apply()->isEnabled());
    ShowInfoPage();
    QCOMPARE(Displays(), QStringList({"小说.txt", path, "0", "5", "1"}));
  }

  void LongPathWrapsOnTheInformationPage() {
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
    SaveShot(h_->sheet.info_page(), QStringLiteral("page-133-long-path"));
    SaveShot(h_->sheet, QStringLiteral("sheet-info-long-path"));
  }

  // A full cut from the apply button: parts on disk, the generator page
  // told before "切分完成!" shows, the button disabled again.
  void CutWritesThePartsAndRelays() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(10));
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("4"));
    SaveShot(h_->sheet.open_page(), QStringLiteral("page-131-lines-mode"));
    std::string path_at_message;
    std::int32_t count_at_message = -1;
    prompter().on_message = [&](const QString&) {
      path_at_message = h_->sheet.list_page().source_path();
      count_at_message = h_->sheet.list_page().part_count();
    };
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QCOMPARE(path_at_message, PathToBytes(path));
    QCOMPARE(count_at_message, 3);
    QCOMPARE(open_page().part_count(), 3);
    QCOMPARE(ReadBytes(File(QStringLiteral("小说1.txt"))), CrLfLines(1, 4));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说2.txt"))), CrLfLines(5, 8));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说3.txt"))), CrLfLines(9, 10));
    QVERIFY(!QFile::exists(File(QStringLiteral("小说4.txt"))));
    QVERIFY(!h_->apply()->isEnabled());
    QCOMPARE(h_->tabs()->currentIndex(), 0);
  }

  // A refused cut shows the engine's message, keeps the button enabled and
  // the page showing, and tells the generator page nothing.
  void RefusedCutKeepsTheButton() {
    const QString path = Write(QStringLiteral("小说.txt"), NumberedLines(10));
    Browse(path);
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("5"));
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(h_->sheet.list_page().part_count(), 2);

    Browse(path);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("11"));
    prompter().messages.clear();
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"理论可分行数为10!"}));
    QVERIFY(h_->apply()->isEnabled());
    QVERIFY(open_page().modified());
    QCOMPARE(h_->tabs()->currentIndex(), 0);
    QCOMPARE(h_->sheet.list_page().part_count(), 2);
    QCOMPARE(h_->sheet.list_page().source_path(), PathToBytes(path));
    // The check refuses before anything changes: the old parts stay.
    QCOMPARE(ReadBytes(File(QStringLiteral("小说1.txt"))), CrLfLines(1, 5));
    QCOMPARE(ReadBytes(File(QStringLiteral("小说2.txt"))), CrLfLines(6, 10));

    // Pressing again after a fix cuts.
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("10"));
    prompter().messages.clear();
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QCOMPARE(h_->sheet.list_page().part_count(), 1);
    QVERIFY(!h_->apply()->isEnabled());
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
    QTest::mouseClick(h_->apply(), Qt::LeftButton);  // one part: nothing in the way
    QCOMPARE(h_->sheet.list_page().part_count(), 1);

    Browse(path);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("5"));
    prompter().messages.clear();
    prompter().QueueAnswer(yes);
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(prompter().questions.size(), 1);
    QVERIFY(prompter().questions[0].contains(sequel + QLatin1Char('\n')));
    QVERIFY(!prompter().questions[0].contains(File(QStringLiteral("斗罗大陆1.txt"))));
    if (yes) {
      QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
      QCOMPARE(ReadBytes(sequel), CrLfLines(6, 10));
      QCOMPARE(h_->sheet.list_page().part_count(), 2);
      QVERIFY(!h_->apply()->isEnabled());
    } else {
      QVERIFY(prompter().messages.isEmpty());
      QCOMPARE(ReadBytes(sequel), QByteArray("sequel"));
      QCOMPARE(ReadBytes(File(QStringLiteral("斗罗大陆1.txt"))), CrLfLines(1, 10));
      QCOMPARE(h_->sheet.list_page().part_count(), 1);
      QVERIFY(h_->apply()->isEnabled());
    }
  }

  void EmptiedSizeIsRefusedAgainOnCut() {
    Browse(Write(QStringLiteral("小说.txt"), NumberedLines(3)));
    EnterAndLeave(kIdcSizeEdit, QString());
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    const QString range = QStringLiteral("请输入1到1024之间的数字!");
    QCOMPARE(prompter().messages, QStringList({range, range}));
    QVERIFY(h_->apply()->isEnabled());
  }

  // A path typed into the path edit names the parts of the next cut; a
  // relative one lies in the folder of the file chosen last.
  void TypedPathNamesTheParts_data() {
    QTest::addColumn<QString>("typed");    // "%1" stands for the folder
    QTest::addColumn<QString>("relayed");  // the source path the generator page gets
    QTest::addColumn<QString>("first_part");
    QTest::newRow("absolute") << "%1/其他.txt" << "%1/其他.txt" << "其他1.txt";
    QTest::newRow("relative") << "改名.txt" << "%1/改名.txt" << "改名1.txt";
    QTest::newRow("empty") << "" << "%1/" << "1.txt";
  }
  void TypedPathNamesTheParts() {
    QFETCH(QString, typed);
    QFETCH(QString, relayed);
    QFETCH(QString, first_part);
    auto in_folder = [this](const QString& text) {
      return text.contains(QStringLiteral("%1")) ? text.arg(dir_->path()) : text;
    };
    Browse(Write(QStringLiteral("小说.txt"), NumberedLines(3)));
    Find<QLineEdit>(kIdcPath)->setText(in_folder(typed));
    QTest::mouseClick(h_->apply(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QCOMPARE(ReadBytes(File(first_part)), CrLfLines(1, 3));
    QVERIFY(!QFile::exists(File(QStringLiteral("小说1.txt"))));
    QCOMPARE(h_->sheet.list_page().source_path(), PathToBytes(in_folder(relayed)));
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::SplitPagesTest)
#include "split_pages_test.moc"
