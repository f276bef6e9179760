// The information page as it reads: "—" before a document has loaded, long
// names and paths shortened in the middle with the whole text in their
// tooltip and on the clipboard, and every row on one baseline.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <memory>

#include "gui/control_ids.h"
#include "gui/elided_label.h"
#include "gui/info_page.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

constexpr QChar kEllipsis(0x2026);
const int kDisplays[] = {kIdcInfoFileName,  kIdcInfoPath,     kIdcInfoSizeKb,  kIdcInfoLineCount,
                         kIdcInfoMinParts, kIdcInfoEncoding, kIdcInfoChapters};

// Returns whether `text` holds a UTF-16 unit of a character cut in two.
bool HasHalfCharacter(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) return true;
    if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate())) return true;
  }
  return false;
}

}  // namespace

class InfoPageTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  ElidedLabel* Display(int id) { return Find<ElidedLabel>(id); }
  void ShowInfoPage() { h_->tabs()->setCurrentIndex(2); }
  // Browses `path`, then shows the information page.
  void LoadAndShow(const QString& path) {
    Browse(path);
    ShowInfoPage();
  }
  // Returns the label of the information page that reads `text`.
  QLabel* Label(const QString& text) {
    for (QLabel* label : window().info_page().findChildren<QLabel*>()) {
      if (label->text() == text) return label;
    }
    return nullptr;
  }
  // Returns where the text of `label` stands on its baseline, in page
  // coordinates: labels put their text at the top of their rectangle.
  int Baseline(const QLabel* label) {
    const QPoint top = label->mapTo(&window().info_page(), label->contentsRect().topLeft());
    return top.y() + QFontMetrics(label->font()).ascent();
  }

 private slots:
  void init() { QVERIFY(CreateWindow()); }
  void cleanup() { CheckAndDestroyWindow(); }

  // Before any document has loaded every field shows "—"; a load that
  // fails leaves it so.
  void DashesBeforeALoad() {
    ShowInfoPage();
    for (int id : kDisplays) QCOMPARE(Display(id)->text(), QStringLiteral("—"));
    h_->tabs()->setCurrentIndex(0);
    Browse(File(QStringLiteral("不在.txt")));
    QCOMPARE(prompter().messages, QStringList({"error file!"}));
    ShowInfoPage();
    for (int id : kDisplays) QCOMPARE(Display(id)->text(), QStringLiteral("—"));
    SaveShot(window(), QStringLiteral("window-info-nothing-loaded"));
  }

  // A name or path too long for its field shows its start and its end
  // around "…", as much as fits, with the whole text as tooltip; one that
  // fits shows whole, without a tooltip.
  void LongTextsAreShortenedInTheMiddle_data() {
    QTest::addColumn<QString>("file");  // inside the test folder
    QTest::addColumn<int>("display");
    QTest::addColumn<bool>("shortened");
    const QString long_name = QStringLiteral("一部名字非常非常长的长篇网络小说第一卷到第十卷全本校对版.txt");
    const QString deep = QStringLiteral("藏书/another-rather-long-folder-name/按作者分类/第三层文件夹/");
    QTest::newRow("long name") << long_name << kIdcInfoFileName << true;
    QTest::newRow("long name's path") << long_name << kIdcInfoPath << true;
    QTest::newRow("deep path") << deep + QStringLiteral("短篇.txt") << kIdcInfoPath << true;
    QTest::newRow("short name") << deep + QStringLiteral("短篇.txt") << kIdcInfoFileName << false;
    QTest::newRow("name like markup") << QStringLiteral("<b>一部名字非常非常长的&amp;长篇网络小说第一卷到第十卷<i>.txt")
                                      << kIdcInfoFileName << true;
    QTest::newRow("characters beyond 16 bits") << QStringLiteral("\U00020000").repeated(40) + QStringLiteral(".txt")
                                               << kIdcInfoFileName << true;
  }
  void LongTextsAreShortenedInTheMiddle() {
    QFETCH(QString, file);
    QFETCH(int, display);
    QFETCH(bool, shortened);
    const QString path = Write(file, ChapteredNovel(3));
    LoadAndShow(path);
    const ElidedLabel* label = Display(display);
    const QString whole = display == kIdcInfoPath ? path : path.section(QLatin1Char('/'), -1);
    QCOMPARE(label->full_text(), whole);
    const QString shown = label->text();
    QCOMPARE(label->elided(), shortened);
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->contentsRect().width());
    if (!shortened) {
      QCOMPARE(shown, whole);
      QVERIFY(label->toolTip().isEmpty());
      return;
    }
    QCOMPARE(ToolTipText(*label), whole);
    const QStringList around = shown.split(kEllipsis);
    QCOMPARE(around.size(), 2);
    QVERIFY(whole.startsWith(around[0]));
    QVERIFY(whole.endsWith(around[1]));
    QVERIFY(around[0].size() + around[1].size() < whole.size());
    // Both ends show, about equally long, and no character is cut in two.
    QVERIFY(!around[0].isEmpty() && !around[1].isEmpty());
    QVERIFY(qAbs(around[0].size() - around[1].size()) <= 2);
    QVERIFY(!HasHalfCharacter(shown));
    // As much as fits: one more character on each side would not.
    const QString more = whole.left(around[0].size() + 1) + kEllipsis + whole.right(around[1].size() + 1);
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(more) > label->contentsRect().width());
    SaveShot(window(), QStringLiteral("window-info-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
  }

  // The fields are selected with the mouse, not reached by Tab; what is
  // copied is the whole text behind the selection.
  void CopyingGivesTheWholeText() {
    const QString path = Write(QStringLiteral("藏书/another-rather-long-folder-name/按作者分类/第三层文件夹/短篇.txt"),
                               ChapteredNovel(3));
    LoadAndShow(path);
    ElidedLabel* label = Display(kIdcInfoPath);
    QVERIFY(label->elided());
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(label->focusPolicy(), Qt::ClickFocus);
    QVERIFY(window().info_page().tab_stops().empty());
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Nothing selected: "复制" copies the whole path.
    const std::unique_ptr<QMenu> menu(label->NewContextMenu());
    QStringList items;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) items.push_back(action->text());
    }
    QCOMPARE(items, QStringList({"复制(&C)", "全选(&A)"}));
    clipboard->clear();
    menu->actions().first()->trigger();
    QCOMPARE(clipboard->text(), path);

    // All selected, then Ctrl+C.
    label->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(label->selectedText(), label->text());
    clipboard->clear();
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), path);

    // A selection across "…" stands for the hidden middle too; one beside
    // it for what it shows.
    const int head = static_cast<int>(label->text().indexOf(kEllipsis));
    const qsizetype tail = label->text().size() - head - 1;
    label->setSelection(head - 2, 5);
    QCOMPARE(label->SelectedFullText(), path.mid(head - 2, path.size() - tail + 2 - (head - 2)));
    label->setSelection(0, 3);
    QCOMPARE(label->SelectedFullText(), path.left(3));
    label->setSelection(head + 1, 2);
    QCOMPARE(label->SelectedFullText(), path.mid(path.size() - tail, 2));
  }

  // The rows stand one beneath the other in the order of the displays, how
  // the text was read beneath the measures, none overlapping the next.
  void RowsStandTopToBottom() {
    ShowInfoPage();
    for (std::size_t i = 1; i < std::size(kDisplays); ++i) {
      QVERIFY2(Display(kDisplays[i])->geometry().top() > Display(kDisplays[i - 1])->geometry().bottom(),
               qPrintable(QString::number(kDisplays[i])));
    }
  }

  // Label, value and unit of a row stand on one baseline, inside the frame.
  void EachRowOnOneBaseline_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("unit");  // empty: none
    QTest::newRow("文件名称") << "文件名称：" << kIdcInfoFileName << "";
    QTest::newRow("文件路径") << "文件路径：" << kIdcInfoPath << "";
    QTest::newRow("文件大小") << "文件大小：" << kIdcInfoSizeKb << "KB";
    QTest::newRow("文件总行数") << "文件总行数：" << kIdcInfoLineCount << "行";
    QTest::newRow("最少分割文件数") << "最少分割文件数：" << kIdcInfoMinParts << "个";
    QTest::newRow("文件编码") << "文件编码：" << kIdcInfoEncoding << "";
    QTest::newRow("章节数目") << "章节数目：" << kIdcInfoChapters << "";
  }
  void EachRowOnOneBaseline() {
    QFETCH(QString, label);
    QFETCH(int, display);
    QFETCH(QString, unit);
    LoadAndShow(Write(QStringLiteral("小说.txt"), ChapteredNovel(30)));
    QList<const QLabel*> row{Label(label), Display(display)};
    if (!unit.isEmpty()) row.push_back(Label(unit));
    const QRect frame = window().info_page().findChild<QGroupBox*>()->geometry();
    for (const QLabel* part : row) {
      QVERIFY(part != nullptr);
      QVERIFY(part->alignment() & Qt::AlignTop);
      QCOMPARE(part->font(), row.front()->font());
      QCOMPARE(Baseline(part), Baseline(row.front()));
      QVERIFY2(frame.contains(part->geometry()), qPrintable(part->text()));
    }
    // Left to right: label, value, unit.
    for (qsizetype i = 1; i < row.size(); ++i) QVERIFY(row[i - 1]->geometry().right() < row[i]->x());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::InfoPageTest)
#include "info_page_test.moc"
