// The whole second job through the main window, as a user does it: browse a
// novel, cut it into a number of files, switch to "文件生成器", select all
// parts, press Enter for "生成", and read every .kyd file back.
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "kyd/kyd_reader.h"
#include "gui/control_ids.h"
#include "gui/workspace.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {

class GeneratorEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void CutThenConvertEveryPart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray novel = ChapteredNovel(3000);
    const QString source = dir.filePath(QStringLiteral("小说.txt"));
    QVERIFY(WriteBytes(source, novel));

    WindowHarness h;
    h.prompter.QueueOpenFile(source);
    QTest::mouseClick(h.Find<QPushButton>(kIdcBrowse), Qt::LeftButton);
    QTest::mouseClick(h.Find<QCheckBox>(kIdcCountCheck), Qt::LeftButton);
    QLineEdit* count = h.Find<QLineEdit>(kIdcCountEdit);
    count->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(count, QStringLiteral("7"));
    QTest::keyClick(count, Qt::Key_Tab);
    QTest::mouseClick(h.cut(), Qt::LeftButton);
    QCOMPARE(h.prompter.messages, QStringList({"切分完成!"}));

    QTabBar* bar = h.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(h.tabs()->currentIndex(), 1);
    auto* list = h.Find<QListWidget>(kIdcFileList);
    const int parts = list->count();
    QCOMPARE(parts, static_cast<int>(h.window.workspace().last_cut().parts.size()));
    QVERIFY(parts >= 2);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), parts);

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QTest::keyClick(list, Qt::Key_Return);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(h.prompter.messages, QStringList({"切分完成!", "转换成功!"}));
    SaveShot(h.window, QStringLiteral("window-generator-all-converted"));

    QByteArrayList contents;
    for (int k = 1; k <= parts; ++k) {
      const QString part = dir.filePath(QStringLiteral("小说%1.txt").arg(k));
      QCOMPARE(list->item(k - 1)->text() + ".txt", QFileInfo(part).fileName());
      QCOMPARE(KydMismatch(part, kNovelGbk + QByteArray::number(k)), QString());
      KydFile kyd;
      QVERIFY(ReadKydFile(QFile::encodeName(KydPathOf(part)).toStdString(), &kyd).ok());
      // The desktop program scrambles with the real clock.
      QVERIFY(kyd.time >= before && kyd.time <= after);
      contents.push_back(QByteArray(kyd.content().data(), static_cast<qsizetype>(kyd.content().size())));
    }
    // Together the parts hold the whole novel, line for line.
    QCOMPARE(contents.join('\r'), ExpectedContent(novel));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.kyd")}, QDir::Files).size(), parts);
    QVERIFY(h.prompter.unexpected.isEmpty());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::GeneratorEndToEndTest)
#include "generator_e2e_test.moc"
