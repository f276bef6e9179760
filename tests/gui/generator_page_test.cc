// The generator page, driven through the main window: the part list after
// a cut, "新文件", "生成" with its messages, and the files it writes, read
// back with the core's parser.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/control_ids.h"
#include "gui/generator_page.h"
#include "gui/path_text.h"
#include "gui/workspace.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

// GBK bytes of "单篇".
const QByteArray kSingleGbk("\xb5\xa5\xc6\xaa");

constexpr std::uint32_t kFixedTime = 1'700'000'000;

QStringList PartNames(const QString& name, int count) {
  QStringList names;
  for (int k = 1; k <= count; ++k) names.push_back(name + QString::number(k));
  return names;
}

}  // namespace

class GeneratorPageTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  GeneratorPage& page() { return window().generator_page(); }
  // Returns the paths of parts 1 to `count` named `name` in the test folder.
  QStringList PartFiles(const QString& name, int count) {
    QStringList files;
    for (const QString& part : PartNames(name, count)) files.push_back(File(part + QStringLiteral(".txt")));
    return files;
  }
  void ShowGenerator() { h_->tabs()->setCurrentIndex(1); }
  QListWidget* List() { return Find<QListWidget>(kIdcFileList); }
  QStringList Items() {
    QStringList items;
    for (int row = 0; row < List()->count(); ++row) items.push_back(List()->item(row)->text());
    return items;
  }
  QList<int> SelectedRows() {
    QList<int> rows;
    for (int row = 0; row < List()->count(); ++row) {
      if (List()->item(row)->isSelected()) rows.push_back(row);
    }
    return rows;
  }
  QPoint ItemCentre(int row) { return List()->visualItemRect(List()->item(row)).center(); }
  // Selects `rows` with the mouse: a click on the first, Ctrl and a click on
  // each further one.
  void Select(const QList<int>& rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
      const Qt::KeyboardModifiers keys = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
      QTest::mouseClick(List()->viewport(), Qt::LeftButton, keys, ItemCentre(rows[i]));
    }
  }
  void Generate() { QTest::mouseClick(Find<QPushButton>(kIdcGenerate), Qt::LeftButton); }
  void NewFile(const std::optional<QString>& answer) {
    prompter().QueueOpenFile(answer);
    QTest::mouseClick(Find<QPushButton>(kIdcNewFile), Qt::LeftButton);
  }
  QString CountShown() { return Find<QLabel>(kIdcPartCount)->text(); }
  QStringList KydFiles() {
    return QDir(dir_->path()).entryList({QStringLiteral("*.kyd")}, QDir::Files | QDir::Dirs, QDir::Name);
  }

 private slots:
  void init() {
    QVERIFY(CreateWindow());
    page().SetScrambleClock(ScrambleClock::Fixed(kFixedTime));
  }

  void cleanup() { CheckAndDestroyWindow(); }

  void StartsWithTheTableAndAnEmptyList() {
    QCOMPARE(page().rare_char_map().size(), kRareCharPairCount);
    ShowGenerator();
    QCOMPARE(List()->count(), 0);
    QCOMPARE(CountShown(), QStringLiteral("0"));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kParts);
  }

  // Twelve parts list as 小说1 … 小说12, never in text order, and 1020
  // shows the count.
  void ListsThePartsOfTheLastCutInPartOrder() {
    const QString source = Write(QStringLiteral("小说.txt"), ChapteredNovel(24));
    CutByLines(source, 2);
    QCOMPARE(CutParts(), PartFiles(QStringLiteral("小说"), 12));
    ShowGenerator();
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 12));
    for (const QString& item : Items()) QVERIFY2(QFile::exists(File(item + ".txt")), qPrintable(item));
    QCOMPARE(CountShown(), QStringLiteral("12"));
    QVERIFY(Find<QLabel>(kIdcPartCount)->alignment() & Qt::AlignRight);
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kParts);
    QVERIFY(SelectedRows().isEmpty());
    Select({1, 10});
    SaveShot(page(), QStringLiteral("page-134-parts"));
    SaveShot(window(), QStringLiteral("window-generator-parts"));

    // A second cut replaces the list when the page next shows.
    CutByLines(source, 12);
    QCOMPARE(Items().size(), 12);
    h_->tabs()->setCurrentIndex(2);
    ShowGenerator();
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 2));
    QCOMPARE(CountShown(), QStringLiteral("2"));
  }

  // The items are the parts' file names less ".txt", whatever dots the
  // source's name or folder hold.
  void ItemsNameTheFilesTheSplitWrote_data() {
    QTest::addColumn<QString>("source");  // inside the test folder
    QTest::addColumn<QString>("name");    // the items are name1 … name3
    QTest::newRow("小说.txt") << "小说.txt" << "小说";
    QTest::newRow("two dots") << "my.novel.txt" << "my.novel";
    QTest::newRow("dot in the folder, none in the name") << "my.books/novel" << "novel";
    QTest::newRow("upper-case extension") << "Novel.TXT" << "Novel";
  }
  void ItemsNameTheFilesTheSplitWrote() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    const QString path = Write(source, ChapteredNovel(6));
    CutByLines(path, 2);
    ShowGenerator();
    QCOMPARE(Items(), PartNames(name, 3));
    const QString folder = QFileInfo(path).path();
    for (const QString& item : Items()) {
      QVERIFY2(QFile::exists(folder + '/' + item + ".txt"), qPrintable(item));
    }
  }

  void GenerateConvertsTheSelectedParts_data() {
    QTest::addColumn<QList<int>>("clicked");   // rows in click order
    QTest::addColumn<QList<int>>("converted");  // part numbers
    QTest::newRow("one") << QList<int>{1} << QList<int>{2};
    QTest::newRow("several") << QList<int>{0, 2, 4} << QList<int>{1, 3, 5};
    QTest::newRow("clicked backwards") << QList<int>{4, 3} << QList<int>{4, 5};
  }
  void GenerateConvertsTheSelectedParts() {
    QFETCH(QList<int>, clicked);
    QFETCH(QList<int>, converted);
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(15)), 3);
    ShowGenerator();
    Select(clicked);
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!"}));
    QStringList expected;
    for (int k : converted) {
      const QString part = File(QStringLiteral("小说%1.txt").arg(k));
      QCOMPARE(KydMismatch(part, kNovelGbk + QByteArray::number(k), kFixedTime), QString());
      expected.push_back(QStringLiteral("小说%1.kyd").arg(k));
    }
    QCOMPARE(KydFiles(), expected);
    // Converting reads the list and never changes it.
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 5));
  }

  void NothingToConvert_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("no cut yet: empty list") << false;
    QTest::newRow("parts listed, none selected") << true;
  }
  void NothingToConvert() {
    QFETCH(bool, cut);
    if (cut) CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(6)), 2);
    ShowGenerator();
    QCOMPARE(List()->count(), cut ? 3 : 0);
    Generate();
    QCOMPARE(prompter().messages, QStringList({"请选定要转换的文件!"}));
    QVERIFY(KydFiles().isEmpty());
  }

  // "新文件" puts the chosen file's full path alone in the list; "生成" then
  // converts it whatever is selected, and the parts return when the page
  // shows again.
  void NewFileConvertsThatFileWhateverIsSelected() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(6)), 2);
    ShowGenerator();
    Select({1});
    const QString single = Write(QStringLiteral("单篇.txt"), ChapteredNovel(4));
    NewFile(single);
    QCOMPARE(prompter().file_requests.size(), 2);  // "浏览", then "新文件"
    QCOMPARE(prompter().file_requests.back().filters, QStringList({"文本文件 (*.txt)", "所有文件 (*)"}));
    QCOMPARE(Items(), QStringList({single}));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kChosenFile);
    QCOMPARE(CountShown(), QStringLiteral("3"));
    QCOMPARE(CutParts(), PartFiles(QStringLiteral("小说"), 3));
    SaveShot(page(), QStringLiteral("page-134-new-file"));

    QVERIFY(SelectedRows().isEmpty());
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!"}));
    QCOMPARE(KydMismatch(single, kSingleGbk, kFixedTime), QString());
    QCOMPARE(KydFiles(), QStringList({"单篇.kyd"}));

    // Selected or not, the one file is converted again.
    Select({0});
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!", "转换成功!"}));
    QCOMPARE(KydFiles(), QStringList({"单篇.kyd"}));

    h_->tabs()->setCurrentIndex(0);
    ShowGenerator();
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 3));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kParts);
    Generate();
    QCOMPARE(prompter().messages.back(), QStringLiteral("请选定要转换的文件!"));
  }

  void CancelledNewFileChangesNothing() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(9)), 3);
    ShowGenerator();
    Select({0, 2});
    NewFile(std::nullopt);
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 3));
    QCOMPARE(SelectedRows(), QList<int>({0, 2}));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kParts);

    const QString single = Write(QStringLiteral("单篇.txt"), ChapteredNovel(3));
    NewFile(single);
    NewFile(std::nullopt);
    QCOMPARE(Items(), QStringList({single}));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kChosenFile);
    QCOMPARE(CountShown(), QStringLiteral("3"));
    QVERIFY(prompter().messages.isEmpty());
  }

  // A chosen file that cannot be converted ends the command with
  // "创建失败!" alone, naming the file and the reason.
  void ChosenFileThatCannotBeConverted() {
    ShowGenerator();
    const QString single = Write(QStringLiteral("单篇.txt"), ChapteredNovel(3));
    NewFile(single);
    QVERIFY(QFile::remove(single));
    Generate();
    QCOMPARE(prompter().messages,
             QStringList({QStringLiteral("创建失败!\n无法读取 %1: No such file or directory").arg(single)}));
    QVERIFY(KydFiles().isEmpty());
  }

  // Of two selected parts the first cannot be written (a folder stands
  // where its .kyd file would go): the second is still converted, then one
  // "创建失败!" box names the first and why, and "转换成功!" follows.
  void FirstOfTwoSelectedPartsFails() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(9)), 3);
    QVERIFY(QDir().mkdir(File(QStringLiteral("小说1.kyd"))));
    ShowGenerator();
    Select({0, 1});
    QList<bool> second_done_at_message;
    prompter().on_message = [&](const QString&) {
      second_done_at_message.push_back(QFile::exists(File(QStringLiteral("小说2.kyd"))));
    };
    Generate();
    QCOMPARE(prompter().messages,
             QStringList({QStringLiteral("创建失败!\n无法写入 %1: Is a directory").arg(File(QStringLiteral("小说1.kyd"))),
                          "转换成功!"}));
    QCOMPARE(second_done_at_message, QList<bool>({true, true}));
    QVERIFY(QFileInfo(File(QStringLiteral("小说1.kyd"))).isDir());
    QCOMPARE(KydMismatch(File(QStringLiteral("小说2.txt")), kNovelGbk + "2", kFixedTime), QString());
    QCOMPARE(KydFiles(), QStringList({"小说1.kyd", "小说2.kyd"}));
  }

  // However many selected parts fail, one box lists them all, and no
  // "转换成功!" follows when none was converted.
  void EverySelectedPartFailsInOneBox() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(9)), 3);
    QStringList lines{QStringLiteral("创建失败!")};
    for (int k = 1; k <= 3; ++k) {
      const QString book = File(QStringLiteral("小说%1.kyd").arg(k));
      QVERIFY(QDir().mkdir(book));
      lines.push_back(QStringLiteral("无法写入 %1: Is a directory").arg(book));
    }
    ShowGenerator();
    Select({0, 1, 2});
    Generate();
    QCOMPARE(prompter().messages, QStringList({lines.join(QLatin1Char('\n'))}));
  }

  // A book whose chapter table could not hold every chapter says how many
  // were left out.
  void ChaptersLeftOutAreCounted() {
    ShowGenerator();
    NewFile(Write(QStringLiteral("长篇.txt"), ChapteredNovel(900)));  // 300 chapters
    Generate();
    QCOMPARE(prompter().messages,
             QStringList({QStringLiteral("转换成功!\n长篇.kyd: 45 个章节未列入目录（目录最多 255 章），正文完整")}));
  }

  // Parts of my.novel.txt hold a "." in their names and are still parts:
  // only the selected one is converted.
  void PartsOfASourceWithTwoDots() {
    CutByLines(Write(QStringLiteral("my.novel.txt"), ChapteredNovel(9)), 3);
    ShowGenerator();
    QCOMPARE(Items(), PartNames(QStringLiteral("my.novel"), 3));
    QCOMPARE(page().list_mode(), GeneratorPage::ListMode::kParts);
    Select({1});
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!"}));
    QCOMPARE(KydMismatch(File(QStringLiteral("my.novel2.txt")), "my.novel2", kFixedTime), QString());
    QCOMPARE(KydFiles(), QStringList({"my.novel2.kyd"}));
  }

  // The list keeps naming the files it was built for, even when a cut of
  // another source runs while it shows: "生成" converts the listed part.
  void ListedPartsStayTheirFilesWhenACutRunsFromThisPage() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(9)), 3);
    ShowGenerator();
    const QString other = Write(QStringLiteral("别处/长篇.txt"), ChapteredNovel(4));
    CutByLines(other, 2);
    QCOMPARE(h_->tabs()->currentIndex(), 1);
    QCOMPARE(CutParts(), PartFiles(QStringLiteral("别处/长篇"), 2));
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 3));
    Select({1});
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!"}));
    QCOMPARE(KydMismatch(File(QStringLiteral("小说2.txt")), kNovelGbk + "2", kFixedTime), QString());
    QVERIFY(!QFile::exists(File(QStringLiteral("别处/长篇2.kyd"))));
    // Shown again, the list holds the new parts.
    h_->tabs()->setCurrentIndex(2);
    ShowGenerator();
    QCOMPARE(Items(), PartNames(QStringLiteral("长篇"), 2));
  }

  // A right click on the list neither selects, nor opens a menu, nor
  // shows anything.
  void RightClickOnTheListDoesNothing() {
    CutByLines(Write(QStringLiteral("小说.txt"), ChapteredNovel(9)), 3);
    ShowGenerator();
    Select({0});
    h_->RightClick(List()->viewport(), ItemCentre(2));
    h_->RightClick(List()->viewport(), QPoint(List()->viewport()->width() - 3, List()->viewport()->height() - 3));
    QCOMPARE(SelectedRows(), QList<int>({0}));
    QCOMPARE(Items(), PartNames(QStringLiteral("小说"), 3));
    QVERIFY(prompter().menu_items.isEmpty());
    QVERIFY(prompter().messages.isEmpty());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::GeneratorPageTest)
#include "generator_page_test.moc"
