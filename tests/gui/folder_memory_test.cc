// The folder of the file opened last is kept in the user's settings (a
// temporary file here) and is where "浏览" and "新文件" open, also in the
// next window; nothing else is kept.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "gui/control_ids.h"
#include "gui/folder_memory.h"
#include "gui/main_window.h"
#include "gui/page.h"
#include "gui/prompter.h"
#include "gui/split_page.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

// How a file is opened.
enum class How { kBrowse, kNewFile, kDrop };

}  // namespace

class FolderMemoryTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  // Opens `file` in the window showing, as `how` says.
  void OpenThere(How how, const QString& file) {
    switch (how) {
      case How::kBrowse:
        h_->tabs()->setCurrentIndex(0);
        Browse(file);
        return;
      case How::kNewFile:
        h_->tabs()->setCurrentIndex(1);
        prompter().QueueOpenFile(file);
        QTest::mouseClick(Find<QPushButton>(kIdcNewFile), Qt::LeftButton);
        return;
      case How::kDrop: {
        h_->tabs()->setCurrentIndex(0);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint pos = Find<QWidget>(kIdcPath)->mapTo(&window(), QPoint(4, 4));
        QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window().windowHandle(), &drop);
        QCoreApplication::sendPostedEvents();
        return;
      }
    }
  }
  // Presses the button that asks for a file in the window showing,
  // cancels the dialog, and returns the folder it opened in.
  QString FolderAskedIn(How how) {
    const qsizetype asked = prompter().file_requests.size();
    prompter().QueueOpenFile(std::nullopt);
    h_->tabs()->setCurrentIndex(how == How::kNewFile ? 1 : 0);
    QTest::mouseClick(Find<QPushButton>(how == How::kNewFile ? kIdcNewFile : kIdcBrowse), Qt::LeftButton);
    if (prompter().file_requests.size() != asked + 1) return QStringLiteral("(no dialog)");
    return prompter().file_requests.back().folder;
  }
  // Replaces the window by a new one, as a second run of the program has.
  void NextWindow() {
    QVERIFY(prompter().unexpected.isEmpty());
    h_ = std::make_unique<WindowHarness>();
    QVERIFY(h_->window.isActiveWindow());
  }

 private slots:
  void initTestCase() { UseTemporarySettings(); }
  void init() {
    OpenSettings()->clear();
    QVERIFY(CreateWindow());
  }
  void cleanup() { CheckAndDestroyWindow(); }

  // The first run's dialogs open in the working folder.
  void NothingKeptAtFirst() {
    QCOMPARE(FolderAskedIn(How::kBrowse), QString());
    QCOMPARE(FolderAskedIn(How::kNewFile), QString());
  }

  // Wherever a file was opened, both buttons open there, now and in the
  // next window.
  void LastFolderOpensAgain_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("浏览") << int(How::kBrowse);
    QTest::newRow("新文件") << int(How::kNewFile);
    QTest::newRow("dropped") << int(How::kDrop);
  }
  void LastFolderOpensAgain() {
    QFETCH(int, how);
    const QString first = Write(QStringLiteral("旧书/小说.txt"), ChapteredNovel(3));
    const QString second = Write(QStringLiteral("藏书/第二本/小说.txt"), ChapteredNovel(3));
    Browse(first);
    OpenThere(How(how), second);
    const QString folder = QFileInfo(second).absolutePath();
    QCOMPARE(FolderAskedIn(How::kBrowse), folder);
    QCOMPARE(FolderAskedIn(How::kNewFile), folder);

    NextWindow();
    QCOMPARE(FolderAskedIn(How::kBrowse), folder);
    QCOMPARE(FolderAskedIn(How::kNewFile), folder);
  }

  // A cancelled dialog keeps the folder as it was; a kept folder that is
  // gone is forgotten.
  void CancelKeepsAndGoneForgets() {
    const QString path = Write(QStringLiteral("藏书/小说.txt"), ChapteredNovel(3));
    Browse(path);
    Browse(std::nullopt);
    QCOMPARE(LastFolder(), QFileInfo(path).absolutePath());
    QVERIFY(QDir(QFileInfo(path).absolutePath()).removeRecursively());
    QCOMPARE(LastFolder(), QString());
    NextWindow();
    QCOMPARE(FolderAskedIn(How::kBrowse), QString());
  }

  // Qt's real dialog opens in the kept folder, and the folder of the file
  // chosen in it is kept.
  void RealDialogOpensThere() {
    const QString kept = Write(QStringLiteral("旧书/小说.txt"), ChapteredNovel(3));
    const QString chosen = Write(QStringLiteral("藏书/长篇.txt"), ChapteredNovel(4));
    RememberFolderOf(kept);
    QtPrompter real;
    MainWindow window(real);
    QVERIFY(ShowActive(window));
    QString opened_in;
    AnswerNextModal([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      QVERIFY(dialog != nullptr);
      opened_in = dialog->directory().absolutePath();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      name->setText(chosen);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QString::number(kIdcBrowse)), Qt::LeftButton);
    QCOMPARE(opened_in, QFileInfo(kept).absolutePath());
    QCOMPARE(window.findChild<QLineEdit*>(QString::number(kIdcPath))->text(), chosen);
    QCOMPARE(LastFolder(), QFileInfo(chosen).absolutePath());
  }

  // Only the folder is kept: the next window starts splitting by size with
  // 1000 KB, whatever the last one was left with.
  void NothingElseIsKept() {
    Browse(Write(QStringLiteral("小说.txt"), ChapteredNovel(10)));
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
    EnterAndLeave(kIdcLinesEdit, QStringLiteral("4"));
    QTest::mouseClick(h_->cut(), Qt::LeftButton);
    h_->tabs()->setCurrentIndex(2);
    NextWindow();
    QCOMPARE(OpenSettings()->allKeys(), QStringList({"paths/last_folder"}));
    QCOMPARE(h_->tabs()->currentIndex(), 0);
    QVERIFY(Find<QCheckBox>(kIdcSizeCheck)->isChecked());
    QVERIFY(!Find<QCheckBox>(kIdcLinesCheck)->isChecked());
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("1000"));
    QVERIFY(Find<QLineEdit>(kIdcLinesEdit)->text().isEmpty());
    QVERIFY(Find<QLineEdit>(kIdcPath)->text().isEmpty());
    QVERIFY(!window().workspace().has_loaded());
  }

  // The settings live in the temporary folder, never in the user's.
  void SettingsAreTemporary() {
    RememberFolderOf(File(QStringLiteral("小说.txt")));
    QVERIFY(OpenSettings()->fileName().startsWith(UseTemporarySettings() + QLatin1Char('/')));
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::FolderMemoryTest)
#include "folder_memory_test.moc"
