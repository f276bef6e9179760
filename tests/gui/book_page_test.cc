// The "一键制作" page: a novel dropped or browsed, its encoding and
// chapters shown, chapters unticked and the rule switched with the plan
// following, and books made off the window's thread with cancel and
// failure told.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "book/novel_book.h"
#include "gui/book_page.h"
#include "gui/control_ids.h"
#include "gui/elided_label.h"
#include "kyd/kyd_reader.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

// GBK: "剑来", "第", "章" and a line of text.
const QByteArray kJianLai("\xbd\xa3\xc0\xb4");
const QByteArray kDi("\xb5\xda");
const QByteArray kZhang("\xd5\xc2");

// Returns a GBK novel: a preface line, then `chapters` chapters "$第<k>章",
// each with `lines` lines of 100 bytes.
QByteArray Novel(int chapters, int lines) {
  QByteArray text = QByteArray("preface\n");
  for (int k = 1; k <= chapters; ++k) {
    text += '$' + kDi + QByteArray::number(k) + kZhang + '\n';
    for (int i = 0; i < lines; ++i) text += QByteArray(50, 'x').replace('x', "\xd6\xd0") + '\n';
  }
  return text;
}

QStringList Column(QTreeWidget* tree, int column) {
  QStringList texts;
  for (int row = 0; row < tree->topLevelItemCount(); ++row) texts.push_back(tree->topLevelItem(row)->text(column));
  return texts;
}

}  // namespace

class BookPageTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  BookPage& page() { return window().book_page(); }
  QTreeWidget* Chapters() { return Find<QTreeWidget>(kIdcBookChapters); }
  QTreeWidget* Plan() { return Find<QTreeWidget>(kIdcBookPlan); }

  // Shows the page with the novel `novel` dropped onto it, in books of
  // `kb` KB made at a fixed time.
  QString Open(const QByteArray& novel, std::int32_t kb) {
    h_->tabs()->setCurrentWidget(&page());
    page().SetScrambleClock(ScrambleClock::Fixed(1000000000));
    page().SetBookKb(kb);
    const QString path = Write(QStringLiteral("剑来.txt"), novel);
    if (!DropFiles(kIdcBookChapters, {QUrl::fromLocalFile(path)})) return QString();
    return path;
  }
  // Presses "制作电子书" and waits for the message.
  bool MakeAndWait() {
    QSignalSpy finished(&page(), &BookPage::Finished);
    QTest::mouseClick(Find<QPushButton>(kIdcBookMake), Qt::LeftButton);
    return finished.wait(10000);
  }
  QStringList Books() const {
    QStringList names = QDir(dir_->path()).entryList({QStringLiteral("*.kyd")}, QDir::Files, QDir::Name);
    return names;
  }

 private slots:
  void init() { QVERIFY(CreateWindow()); }
  void cleanup() { CheckAndDestroyWindow(); }

  // Dropped while the page shows, the novel is taken here: its encoding,
  // chapters with sizes and the planned books show; the books go beside it.
  void DropShowsTheNovelItsChaptersAndBooks() {
    const QString path = Open(Novel(12, 4), 2);
    QVERIFY(!path.isEmpty());
    QCOMPARE(Find<QLineEdit>(kIdcBookNovel)->text(), path);
    QCOMPARE(Find<QLabel>(kIdcBookEncoding)->text(), QStringLiteral("GBK"));
    QCOMPARE(Find<QLabel>(kIdcBookChapterCount)->text(), QStringLiteral("共 12 章"));
    QCOMPARE(Chapters()->topLevelItemCount(), 12);
    QCOMPARE(Chapters()->topLevelItem(0)->text(0), QStringLiteral("第1章"));
    QCOMPARE(Chapters()->topLevelItem(0)->text(1), QStringLiteral("1 KB"));
    QCOMPARE(Chapters()->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(Column(Plan(), 0), QStringList({"剑来01.kyd", "剑来02.kyd", "剑来03.kyd"}));
    QCOMPARE(Column(Plan(), 1), QStringList({"1-4", "5-8", "9-12"}));
    QCOMPARE(Find<ElidedLabel>(kIdcBookFolder)->full_text(), dir_->path() + QLatin1Char('/'));
    QVERIFY(Find<QPushButton>(kIdcBookMake)->isEnabled());
    QVERIFY(!Find<QPushButton>(kIdcBookCancel)->isEnabled());
    QVERIFY(prompter().messages.isEmpty());
    // Nothing has been written yet.
    QVERIFY(Books().isEmpty());
    SaveShot(window(), QStringLiteral("book-page"));
  }

  // An unticked chapter is no chapter: its text joins the chapter before
  // it, and the plan follows at once.
  void UntickedChapterLeavesThePlan() {
    QVERIFY(!Open(Novel(12, 4), 2).isEmpty());
    Chapters()->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(page().novel()->chapters()[3].ticked, false);
    QCOMPARE(Column(Plan(), 1), QStringList({"1-3", "5-8", "9-12"}));
    // Chapter 4's heading and text are in book 1, whose table does not
    // hold it.
    const PlannedBook& first = page().novel()->plan().books[0];
    QCOMPARE(first.end.line, page().novel()->chapters()[4].line);
    for (const PlannedBook& book : page().novel()->plan().books) {
      for (const PlannedChapter& chapter : book.chapters) QVERIFY(chapter.number != 4);
    }
    Chapters()->topLevelItem(3)->setCheckState(0, Qt::Checked);
    QCOMPARE(Column(Plan(), 1), QStringList({"1-4", "5-8", "9-12"}));
  }

  // The rule "无" takes no chapters: the list empties and the books are
  // cut at lines.
  void RuleSwitchUpdatesTheList() {
    QVERIFY(!Open(Novel(12, 4), 2).isEmpty());
    auto* rule = Find<QComboBox>(kIdcBookRule);
    QCOMPARE(rule->itemText(2), QStringLiteral("无"));
    rule->setCurrentIndex(2);
    QCOMPARE(Chapters()->topLevelItemCount(), 0);
    QCOMPARE(Find<QLabel>(kIdcBookChapterCount)->text(), QStringLiteral("共 0 章"));
    QCOMPARE(Column(Plan(), 1).first(), QStringLiteral("—"));
    // The "$" lines stay text: the books hold them as they stand.
    QVERIFY(MakeAndWait());
    QCOMPARE(Books(), Column(Plan(), 0));
    KydFile file;
    QVERIFY(ReadKydFile(QFile::encodeName(dir_->filePath(Books().first())).toStdString(), &file).ok());
    QCOMPARE(file.layout.chapters.size(), std::size_t{1});
    QVERIFY(file.content().find("\r$") != std::string_view::npos);
    rule->setCurrentIndex(1);
    QCOMPARE(Chapters()->topLevelItemCount(), 12);
  }

  // A novel as downloaded: UTF-8, chapters headed "第N章" without "$".
  void Utf8NovelWithHeadings() {
    QByteArray text = "by someone\n";
    for (int k = 1; k <= 5; ++k) {
      text += QStringLiteral("第%1章 重逢\n").arg(k).toUtf8();
      text += QStringLiteral("正文").repeated(30).toUtf8() + '\n';
    }
    QVERIFY(!Open(text, kMaxBookKb).isEmpty());
    QCOMPARE(Find<QLabel>(kIdcBookEncoding)->text(), QStringLiteral("UTF-8"));
    QCOMPARE(Column(Chapters(), 0), QStringList({"第1章 重逢", "第2章 重逢", "第3章 重逢", "第4章 重逢", "第5章 重逢"}));
    QCOMPARE(Column(Plan(), 1), QStringList({"1-5"}));
  }

  // "制作电子书" writes the books, then lists them.
  void MakeWritesTheBooksAndListsThem() {
    QVERIFY(!Open(Novel(12, 4), 2).isEmpty());
    QVERIFY(MakeAndWait());
    QCOMPARE(Books(), QStringList({"剑来01.kyd", "剑来02.kyd", "剑来03.kyd"}));
    QCOMPARE(prompter().messages,
             QStringList({"电子书制作完成!\n保存在: " + dir_->path() + "/\n剑来01.kyd\n剑来02.kyd\n剑来03.kyd"}));
    KydFile file;
    QVERIFY(ReadKydFile(QFile::encodeName(dir_->filePath(QStringLiteral("剑来03.kyd"))).toStdString(), &file).ok());
    QCOMPARE(QByteArray::fromStdString(file.layout.title), kJianLai + "(03/03)");
    QCOMPARE(file.time, 1000000000u);
    auto* progress = Find<QProgressBar>(kIdcBookProgress);
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(Find<QPushButton>(kIdcBookMake)->isEnabled());
    QVERIFY(!Find<QPushButton>(kIdcBookCancel)->isEnabled());
  }

  // The books go where "更改..." says.
  void ChangedFolderTakesTheBooks() {
    QVERIFY(!Open(Novel(3, 1), kMaxBookKb).isEmpty());
    const QString out = dir_->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    prompter().QueueFolder(out);
    QTest::mouseClick(Find<QPushButton>(kIdcBookChangeFolder), Qt::LeftButton);
    QCOMPARE(prompter().folder_starts, QStringList({dir_->path() + QLatin1Char('/')}));
    QCOMPARE(Find<ElidedLabel>(kIdcBookFolder)->full_text(), out);
    QVERIFY(MakeAndWait());
    QVERIFY(QFile::exists(out + QStringLiteral("/剑来.kyd")));
    QVERIFY(Books().isEmpty());
  }

  // A cancel stops the writing before the books take their names.
  void CancelLeavesTheFolderAsItWas() {
    QVERIFY(!Open(Novel(12, 4), 2).isEmpty());
    const QStringList before = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    // The writing waits after book 1 until "取消" has been pressed.
    QSemaphore pressed;
    page().worker().SetBookHook([&pressed](std::size_t done) {
      if (done == 1) pressed.acquire();
    });
    QSignalSpy finished(&page(), &BookPage::Finished);
    QSignalSpy progress(&page().worker(), &BookWorker::Progress);
    QTest::mouseClick(Find<QPushButton>(kIdcBookMake), Qt::LeftButton);
    QVERIFY(page().working());
    QVERIFY(!Find<QPushButton>(kIdcBookMake)->isEnabled());
    QVERIFY(!page().MayLeave());
    QVERIFY(progress.wait(10000));
    QCOMPARE(Find<QProgressBar>(kIdcBookProgress)->value(), 1);
    QVERIFY(Find<QPushButton>(kIdcBookCancel)->isEnabled());
    QTest::mouseClick(Find<QPushButton>(kIdcBookCancel), Qt::LeftButton);
    pressed.release();
    QVERIFY(finished.wait(10000));
    QCOMPARE(prompter().messages, QStringList({"已取消，文件夹未作改动。"}));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), before);
  }

  // A failure says which book and why, and leaves the folder as it was.
  void FailureIsToldAndChangesNothing() {
    QVERIFY(!Open(Novel(12, 4), 2).isEmpty());
    QVERIFY(QDir().mkdir(dir_->filePath(QStringLiteral("剑来02.kyd"))));
    QVERIFY(MakeAndWait());
    QCOMPARE(prompter().messages, QStringList({"电子书制作失败: " + dir_->filePath(QStringLiteral("剑来02.kyd")) +
                                               ": Is a directory\n文件夹未作改动。"}));
    QVERIFY(Books().isEmpty());
    QCOMPARE(Find<QProgressBar>(kIdcBookProgress)->value(), 0);
  }

  // A file that cannot be read is told, and the page keeps what it showed.
  void UnreadableNovelIsTold() {
    h_->tabs()->setCurrentWidget(&page());
    prompter().QueueOpenFile(dir_->filePath(QStringLiteral("没有.txt")));
    QTest::mouseClick(Find<QPushButton>(kIdcBookBrowse), Qt::LeftButton);
    QCOMPARE(prompter().messages.size(), 1);
    QVERIFY(prompter().messages[0].startsWith(QStringLiteral("无法读取小说: ") + dir_->filePath("没有.txt")));
    QVERIFY(page().novel() == nullptr);
    QVERIFY(!Find<QPushButton>(kIdcBookMake)->isEnabled());
  }

  // Tab goes through the page in the layout's order; the labels' mnemonics
  // reach their fields.
  void TabOrderAndMnemonics() {
    QVERIFY(!Open(Novel(3, 1), kMaxBookKb).isEmpty());
    Find<QLineEdit>(kIdcBookNovel)->setFocus(Qt::OtherFocusReason);
    QStringList order{QString::number(kIdcBookNovel)};
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.push_back(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, QStringList({"1100", "1101", "1103", "1105", "1106", "1108", "1110"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("1103"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("1105"));
    QVERIFY(Find<QPushButton>(kIdcBookMake)->isDefault());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::BookPageTest)
#include "book_page_test.moc"
