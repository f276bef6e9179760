// The pieces every page stands on: the tab strip that asks a page before
// it is left and tells it when it shows, the layouts in dialog units and
// their fit on this desktop's fonts, and the message box.
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>

#include "gui/about_dialog.h"
#include "gui/book_page.h"
#include "gui/dialog_layout.h"
#include "gui/generator_page.h"
#include "gui/info_page.h"
#include "gui/layouts.h"
#include "gui/page.h"
#include "gui/prompter.h"
#include "gui/split_page.h"
#include "gui/workspace.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

// A page that logs what it is told and asked as "<name>:<call>".
class ProbePage : public Page {
 public:
  ProbePage(const QString& name, QStringList* log) : Page(InfoPageLayout()), name_(name), log_(log) {}

  bool refuse_leave = false;

  void Activated() override { log_->push_back(name_ + QStringLiteral(":Activated")); }
  bool MayLeave() override {
    log_->push_back(name_ + QStringLiteral(":MayLeave"));
    return !refuse_leave;
  }

 private:
  QString name_;
  QStringList* log_;
};

struct ProbeTabs {
  ProbeTabs() : tabs(nullptr), a(new ProbePage("A", &log)), b(new ProbePage("B", &log)), c(new ProbePage("C", &log)) {
    tabs.AddPage(a);
    tabs.AddPage(b);
    tabs.AddPage(c);
  }
  void ClickTab(int index) {
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(index).center());
  }

  QStringList log;
  PageTabs tabs;
  ProbePage* a;
  ProbePage* b;
  ProbePage* c;
};

// Returns the widget that stands for `control` in `host`: the child named
// by its number, or the unnumbered label, frame or picture it describes.
QWidget* WidgetOf(const ControlSpec& control, QWidget* host) {
  if (control.number != kUnnumbered) return host->findChild<QWidget*>(QString::number(control.number));
  const QString caption = QString::fromUtf8(control.caption);
  if (control.kind == ControlKind::kGroupBox) {
    for (QGroupBox* frame : host->findChildren<QGroupBox*>()) {
      if (frame->title() == caption) return frame;
    }
    return nullptr;
  }
  for (QLabel* label : host->findChildren<QLabel*>()) {
    const bool match = control.kind == ControlKind::kIcon ? !label->pixmap().isNull() : label->text() == caption;
    if (match) return label;
  }
  return nullptr;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstPageIsActivatedWhenAdded() {
    ProbeTabs t;
    QCOMPARE(t.log, QStringList({"A:Activated"}));
    QCOMPARE(t.tabs.current_page(), t.a);
    QCOMPARE(t.tabs.tabText(1), QStringLiteral("分割文件信息"));
  }

  void ChoosingATabLeavesThenActivates() {
    ProbeTabs t;
    t.log.clear();
    t.ClickTab(2);
    t.tabs.setCurrentIndex(0);
    t.ClickTab(2);
    QCOMPARE(t.tabs.current_page(), t.c);
    QCOMPARE(t.log, QStringList({"A:MayLeave", "C:Activated", "C:MayLeave", "A:Activated", "A:MayLeave",
                                 "C:Activated"}));
  }

  void PageThatRefusesToLeaveStaysShowing() {
    ProbeTabs t;
    t.a->refuse_leave = true;
    t.log.clear();
    t.ClickTab(1);
    QCOMPARE(t.tabs.currentIndex(), 0);
    QCOMPARE(t.tabs.current_page(), t.a);
    QCOMPARE(t.log, QStringList({"A:MayLeave"}));
    // The next try asks again, and the page may then be left.
    t.a->refuse_leave = false;
    t.ClickTab(1);
    QCOMPARE(t.tabs.currentIndex(), 1);
    QCOMPARE(t.log, QStringList({"A:MayLeave", "A:MayLeave", "B:Activated"}));
  }

  // "切割文档" asks the page showing whether it may be left before it cuts.
  void MayLeaveCurrentAsksThePageShowing() {
    ProbeTabs t;
    t.tabs.setCurrentIndex(1);
    t.log.clear();
    QVERIFY(t.tabs.MayLeaveCurrent());
    t.b->refuse_leave = true;
    QVERIFY(!t.tabs.MayLeaveCurrent());
    QCOMPARE(t.log, QStringList({"B:MayLeave", "B:MayLeave"}));
    QCOMPARE(t.tabs.currentIndex(), 1);
  }

  // The real message box: the window's title, the text as it is, one OK
  // button, no icon, modal.
  void MessageBoxShowsTextAndOkOnly() {
    std::unique_ptr<QMessageBox> box(NewMessageBox(nullptr, QStringLiteral("切分完成! <b>&x")));
    QCOMPARE(box->windowTitle(), QStringLiteral("电子书切割器"));
    QCOMPARE(box->text(), QStringLiteral("切分完成! <b>&x"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
  }

  // Every control of every layout stands in its rectangle, converted from
  // dialog units in the layout's font, inside the page; every text fits its
  // rectangle, so no caption is cut off on this desktop; a numbered control
  // has its number as object name.
  void ControlsStandWhereTheLayoutSays_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("文件分割") << 0;
    QTest::newRow("分割文件信息") << 1;
    QTest::newRow("文件生成器") << 2;
    QTest::newRow("About Vellumtide...") << 3;
    QTest::newRow("一键制作") << 4;
  }
  void ControlsStandWhereTheLayoutSays() {
    QFETCH(int, which);
    Workspace workspace;
    FakePrompter prompter;
    std::unique_ptr<QWidget> host;
    const DialogLayout* layout = nullptr;
    switch (which) {
      case 0:
        host = std::make_unique<SplitPage>(workspace, prompter);
        layout = &SplitPageLayout();
        break;
      case 1:
        host = std::make_unique<InfoPage>(workspace);
        layout = &InfoPageLayout();
        break;
      case 2:
        host = std::make_unique<GeneratorPage>(workspace, prompter);
        layout = &GeneratorPageLayout();
        break;
      case 3:
        host = std::make_unique<AboutDialog>(nullptr);
        layout = &AboutLayout();
        break;
      default:
        host = std::make_unique<BookPage>(prompter);
        layout = &BookPageLayout();
        break;
    }
    QCOMPARE(host->font(), DialogFont(*layout));
    const DialogUnits units(host->font());
    const QRect bounds(QPoint(0, 0), DialogPixelSize(*layout));
    const QFontMetrics metrics(host->font());
    for (const ControlSpec& control : layout->controls) {
      const QString caption = QString::fromUtf8(control.caption ? control.caption : "").remove(QLatin1Char('&'));
      QWidget* widget = WidgetOf(control, host.get());
      QVERIFY2(widget != nullptr, qPrintable(caption));
      QCOMPARE(widget->geometry(), units.ToPixels(control.x, control.y, control.cx, control.cy));
      QVERIFY2(bounds.contains(widget->geometry()), qPrintable(caption));
      if (control.kind == ControlKind::kLabel && !caption.isEmpty()) {
        QVERIFY2(metrics.horizontalAdvance(caption) <= widget->width(), qPrintable(caption));
      }
      if (control.kind == ControlKind::kPushButton) {
        // The caption, with its mnemonic, inside the button's frame and margin.
        const QStyle* style = widget->style();
        const int room = widget->width() - style->pixelMetric(QStyle::PM_ButtonMargin) -
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QVERIFY2(metrics.horizontalAdvance(caption) <= room, qPrintable(caption));
      }
      if (control.number != kUnnumbered) QCOMPARE(widget->objectName(), QString::number(control.number));
    }
  }

  // Dialog units follow the font: the same layout in a larger font is laid
  // out larger.
  void DialogUnitsFollowTheFont() {
    QFont small = QApplication::font();
    small.setPointSize(10);
    QFont large = small;
    large.setPointSize(20);
    const QRect a = DialogUnits(small).ToPixels(40, 16, 100, 24);
    const QRect b = DialogUnits(large).ToPixels(40, 16, 100, 24);
    QVERIFY(b.width() > a.width() * 3 / 2);
    QVERIFY(b.height() > a.height() * 3 / 2);
    QVERIFY(b.left() > a.left() && b.top() > a.top());
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::LayoutTest)
#include "layout_test.moc"
