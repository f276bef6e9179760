// Files dropped onto the main window from a file manager: a browse on the
// split page, "新文件" on the generator page, nothing elsewhere. The drag
// events reach the window-system window as the window system sends them.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "gui/control_ids.h"
#include "gui/generator_page.h"
#include "gui/split_page.h"
#include "gui/workspace.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {

class WindowDropTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  QString PathShown() { return Find<QLineEdit>(kIdcPath)->text(); }

 private slots:
  void init() {
    QVERIFY(CreateWindow());
    QVERIFY(window().windowHandle() != nullptr);
  }

  void cleanup() { CheckAndDestroyWindow(); }

  // Dropped onto the path edit or anywhere else on the page, the file is
  // browsed: loaded, shown, known to the workspace, and ready to cut. No
  // dialog opens.
  void DropOnTheSplitPageBrowsesTheFile_data() {
    QTest::addColumn<int>("target");
    QTest::newRow("on the path edit") << kIdcPath;
    QTest::newRow("on the browse button") << kIdcBrowse;
  }
  void DropOnTheSplitPageBrowsesTheFile() {
    QFETCH(int, target);
    const QString source = Write(QStringLiteral("小说.txt"), ChapteredNovel(6));
    QVERIFY(DropFiles(target, {QUrl::fromLocalFile(source)}));
    QCOMPARE(PathShown(), source);
    QVERIFY(prompter().file_requests.isEmpty());
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(h_->cut()->isEnabled());
    QCOMPARE(window().workspace().loaded().path, QFile::encodeName(source).toStdString());
    QCOMPARE(window().workspace().loaded().line_count, 6);
    QTest::mouseClick(h_->cut(), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
    QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("小说1.txt"))));
  }

  // A file the split page cannot load is reported as a failed browse is.
  void DropOfAnUnreadableFileOnTheSplitPage() {
    // The file is there when dropped, and a folder stands in its place by
    // the time the page reads it.
    const QString gone = Write(QStringLiteral("别的.txt"), "x\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(gone)});
    QWindow* window = this->window().windowHandle();
    const QPoint pos = Find<QWidget>(kIdcPath)->mapTo(&this->window(), QPoint(5, 5));
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(QFile::remove(gone));
    QVERIFY(QDir().mkdir(gone));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    QCOMPARE(PathShown(), gone);
    QVERIFY(!h_->cut()->isEnabled());
  }

  // On the generator page a dropped file is what "新文件" would have chosen.
  void DropOnTheGeneratorPageIsANewFile() {
    h_->tabs()->setCurrentIndex(1);
    const QString single = Write(QStringLiteral("单篇.txt"), ChapteredNovel(4));
    QVERIFY(DropFiles(kIdcFileList, {QUrl::fromLocalFile(single)}));
    auto* list = Find<QListWidget>(kIdcFileList);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), single);
    QCOMPARE(window().generator_page().list_mode(), GeneratorPage::ListMode::kChosenFile);
    QVERIFY(prompter().file_requests.isEmpty());
    QTest::mouseClick(Find<QPushButton>(kIdcGenerate), Qt::LeftButton);
    QCOMPARE(prompter().messages, QStringList({"转换成功!"}));
    QCOMPARE(KydMismatch(single, QByteArray("\xb5\xa5\xc6\xaa")), QString());
    // The split page knows nothing of it.
    QVERIFY(PathShown().isEmpty());
    QVERIFY(!h_->cut()->isEnabled());
  }

  // What the window does not take changes nothing and is refused.
  void DropsThatAreNotTaken_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("urls");  // "%1" stands for the test folder
    const QString file = QStringLiteral("file://%1/小说.txt");
    QTest::newRow("two files") << 0 << QStringList{file, QStringLiteral("file://%1/单篇.txt")};
    QTest::newRow("a folder") << 0 << QStringList{QStringLiteral("file://%1")};
    QTest::newRow("a missing file") << 0 << QStringList{QStringLiteral("file://%1/没有.txt")};
    QTest::newRow("a web address") << 0 << QStringList{QStringLiteral("https://example.com/a.txt")};
    QTest::newRow("two files on the generator page") << 1 << QStringList{file, QStringLiteral("file://%1/单篇.txt")};
    QTest::newRow("a file on the information page") << 2 << QStringList{file};
  }
  void DropsThatAreNotTaken() {
    QFETCH(int, page);
    QFETCH(QStringList, urls);
    Write(QStringLiteral("小说.txt"), ChapteredNovel(3));
    Write(QStringLiteral("单篇.txt"), ChapteredNovel(3));
    h_->tabs()->setCurrentIndex(page);
    QList<QUrl> dropped;
    for (const QString& url : urls) dropped.push_back(QUrl(url.arg(dir_->path())));
    const int target = page == 0 ? kIdcPath : page == 1 ? kIdcFileList : kIdcInfoPath;
    QVERIFY(!DropFiles(target, dropped));
    QVERIFY(PathShown().isEmpty());
    QVERIFY(!h_->cut()->isEnabled());
    QCOMPARE(Find<QListWidget>(kIdcFileList)->count(), 0);
    QCOMPARE(window().generator_page().list_mode(), GeneratorPage::ListMode::kParts);
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(prompter().file_requests.isEmpty());
  }

  // Text dragged from elsewhere still goes to the edit under the pointer.
  void DroppedTextStillReachesTheEdit() {
    QMimeData mime;
    mime.setText(QStringLiteral("abc"));
    QVERIFY(DropOn(kIdcPath, mime));
    QCOMPARE(PathShown(), QStringLiteral("abc"));
    QVERIFY(!h_->cut()->isEnabled());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::WindowDropTest)
#include "window_drop_test.moc"
