// The window framework: the apply, leave and cancel sequences of the sheet
// with pages that log their calls, lazy page creation, and the layouts'
// fit on this desktop's fonts.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "resources/dialog_templates.h"
#include "tests/gui/gui_test_support.h"
#include "ui_framework/dialog_builder.h"
#include "ui_framework/prompter.h"
#include "ui_framework/property_page.h"
#include "ui_framework/property_sheet.h"

namespace vellumtide::testing {
namespace {

// A page that logs every framework call as "<name>:<call>".
class ProbePage : public PropertyPage {
 public:
  // The log is only pointed to, so it must outlive the page; ProbeSheet keeps it in a member
  // declared before the pages.
  ProbePage(const QString& name, QStringList* log) : PropertyPage(SplitInfoTemplate()), name_(name), log_(log) {}

  // Makes OnKillActive return false, which the sheet must answer by keeping this page active.
  bool refuse_leave = false;
  // Makes OnApply return false, which must stop the apply run at this page.
  bool refuse_apply = false;

  bool OnInitDialog() override { return Log("Init", true); }
  bool OnSetActive() override { return Log("SetActive", true); }
  bool OnKillActive() override { return Log("KillActive", !refuse_leave); }
  bool OnApply() override { return Log("Apply", !refuse_apply); }
  void OnCancel() override { Log("Cancel", true); }

 private:
  // Records the call, then hands back `result`, so each handler logs and answers in one
  // expression.
  bool Log(const char* call, bool result) {
    log_->push_back(name_ + QLatin1Char(':') + QLatin1String(call));
    return result;
  }
  QString name_;
  QStringList* log_;
};

// Members are declared in this order so that prompter and log are built before sheet and the
// pages, and are destroyed after them.
struct ProbeSheet {
  ProbeSheet() : sheet(QStringLiteral("probe"), nullptr, 0, prompter), a("A", &log), b("B", &log), c("C", &log) {
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    // Create runs after all three pages are added; the first test shows it initialises and
    // activates page A only.
    sheet.Create();
  }
  QPushButton* apply() { return sheet.GetButton(kIdApplyNow); }

  FakePrompter prompter;
  QStringList log;
  PropertySheet sheet;
  ProbePage a, b, c;
};

}  // namespace

class FrameworkTest : public QObject {
  Q_OBJECT

 private slots:
  // Trace: Create logs A:Init and A:SetActive; going to C logs A:KillActive, C:Init and
  // C:SetActive; going back to A logs only C:KillActive and A:SetActive, since A already exists.
  void PagesAreCreatedWhenFirstShown() {
    ProbeSheet s;
    QCOMPARE(s.log, QStringList({"A:Init", "A:SetActive"}));
    QVERIFY(s.a.created());
    QVERIFY(!s.b.created());
    QVERIFY(s.sheet.SetActivePage(2));
    QVERIFY(s.sheet.SetActivePage(0));
    QVERIFY(s.sheet.SetActivePage(2));
    QCOMPARE(s.log, QStringList({"A:Init", "A:SetActive", "A:KillActive", "C:Init", "C:SetActive",
                                 "C:KillActive", "A:SetActive", "A:KillActive", "C:SetActive"}));
    // B was never shown, so it must still not exist.
    QVERIFY(!s.b.created());
  }

  void TabClickSwitchesThroughThePages() {
    ProbeSheet s;
    s.log.clear();
    auto* tabs = s.sheet.findChild<QTabWidget*>(QStringLiteral("tabs"));
    // A tab click must take the same leave, init and activate path as SetActivePage.
    tabs->setCurrentIndex(1);
    QCOMPARE(s.sheet.GetActiveIndex(), 1);
    QCOMPARE(s.log, QStringList({"A:KillActive", "B:Init", "B:SetActive"}));
  }

  void PageThatRefusesToLeaveStaysActive() {
    ProbeSheet s;
    s.a.refuse_leave = true;
    s.log.clear();
    auto* tabs = s.sheet.findChild<QTabWidget*>(QStringLiteral("tabs"));
    tabs->setCurrentIndex(1);
    // The refused leave puts the tab bar back on A, and B is never created.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(s.sheet.GetActiveIndex(), 0);
    QVERIFY(!s.b.created());
    QCOMPARE(s.log, QStringList({"A:KillActive"}));
  }

  void ApplyLeavesThenAppliesEveryCreatedPageInOrder() {
    ProbeSheet s;
    s.sheet.SetActivePage(2);
    s.sheet.SetActivePage(0);
    // Apply stays disabled until some page is marked modified.
    QVERIFY(!s.apply()->isEnabled());
    s.c.SetModified(true);
    QVERIFY(s.apply()->isEnabled());
    s.log.clear();
    s.apply()->click();
    // A, the active page, is asked to leave first; then every created page is applied in order,
    // modified or not, while B is skipped because it was never created.
    QCOMPARE(s.log, QStringList({"A:KillActive", "A:Apply", "C:Apply"}));
    // A fully successful apply clears the modified flag and disables the button again.
    QVERIFY(!s.c.modified());
    QVERIFY(!s.apply()->isEnabled());
  }

  void RefusedApplyKeepsButtonAndPage() {
    ProbeSheet s;
    s.sheet.SetActivePage(2);
    s.sheet.SetActivePage(0);
    s.a.SetModified(true);
    s.a.refuse_apply = true;
    s.log.clear();
    s.apply()->click();
    // C's Apply is never called once A refuses, and A stays modified with the button enabled.
    QCOMPARE(s.log, QStringList({"A:KillActive", "A:Apply"}));
    QVERIFY(s.apply()->isEnabled());
    QVERIFY(s.a.modified());
    QCOMPARE(s.sheet.GetActiveIndex(), 0);
  }

  void ApplyStopsWhenActivePageRefusesToLeave() {
    ProbeSheet s;
    s.a.SetModified(true);
    s.a.refuse_leave = true;
    s.log.clear();
    s.apply()->click();
    // If the active page refuses to leave, no page is applied at all.
    QCOMPARE(s.log, QStringList({"A:KillActive"}));
    QVERIFY(s.apply()->isEnabled());
  }

  void EscapeCancelsCreatedPagesAndCloses() {
    ProbeSheet s;
    QVERIFY(ShowActive(s.sheet));
    s.log.clear();
    QTest::keyClick(&s.sheet, Qt::Key_Escape);
    // Only created pages get OnCancel, and the sheet closes as rejected.
    QCOMPARE(s.log, QStringList({"A:Cancel"}));
    QVERIFY(!s.sheet.isVisible());
    QCOMPARE(s.sheet.result(), int(QDialog::Rejected));
  }

  // The real message box: application title, the text as it is, one OK
  // button, no icon, modal.
  void MessageBoxShowsTextAndOkOnly() {
    // The markup and the '&' in the text test that the box neither renders it as rich text nor
    // treats it as a mnemonic.
    std::unique_ptr<QMessageBox> box(NewMessageBox(nullptr, QStringLiteral("切分完成! <b>&x")));
    QCOMPARE(box->windowTitle(), QCoreApplication::applicationName());
    QCOMPARE(box->text(), QStringLiteral("切分完成! <b>&x"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
  }

  // Every text of every layout fits its rectangle in the dialog font, so no
  // caption is cut off on this desktop.
  void CaptionsFitTheirRectangles_data() {
    QTest::addColumn<int>("which");
    // The row index picks from the templates array below, in the same order.
    QTest::newRow("131") << 0;
    QTest::newRow("133") << 1;
    QTest::newRow("134") << 2;
    QTest::newRow("139") << 3;
  }
  void CaptionsFitTheirRectangles() {
    QFETCH(int, which);
    const DialogTemplate* templates[] = {&SplitSettingsTemplate(), &SplitInfoTemplate(),
                                         &FileGeneratorTemplate(), &AboutTemplate()};
    const DialogTemplate& tmpl = *templates[which];
    QWidget host;
    const std::vector<QWidget*> widgets = BuildControls(tmpl, &host);
    // BuildControls must return one widget per control spec, in order, so index i pairs each
    // widget with its spec.
    QCOMPARE(widgets.size(), tmpl.controls.size());
    const QRect bounds(QPoint(0, 0), DialogPixelSize(tmpl));
    const QFontMetrics metrics(host.font());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      const ControlSpec& ctl = tmpl.controls[i];
      // The '&' is dropped because the mnemonic marker is not drawn; a null caption counts as
      // empty.
      const QString caption = QString::fromUtf8(ctl.caption ? ctl.caption : "").remove(QLatin1Char('&'));
      QVERIFY2(bounds.contains(widgets[i]->geometry()), qPrintable(caption));
      // Only labels with text are checked for width; every control is still checked to lie inside
      // the dialog.
      if (ctl.kind == ControlKind::kLabel && !caption.isEmpty()) {
        QVERIFY2(metrics.horizontalAdvance(caption) <= widgets[i]->width(), qPrintable(caption));
      }
      // Non-static controls are named by their decimal id, which the findChild lookups in the
      // other tests rely on.
      if (ctl.id != kIdStatic) QCOMPARE(widgets[i]->objectName(), QString::number(ctl.id));
    }
  }

  // Dialog units follow the font: the same template in a larger font is
  // laid out larger.
  void DialogUnitsFollowTheFont() {
    QFont small = QApplication::font();
    small.setPointSize(10);
    QFont large = small;
    large.setPointSize(20);
    // The same rectangle in dialog units at 10 and 20 points; demanding only more than 1.5 times
    // the size leaves room for rounding. For example, a width of 150 px must grow past 225 px.
    const QRect a = DialogUnits(small).ToPixels(40, 16, 100, 24);
    const QRect b = DialogUnits(large).ToPixels(40, 16, 100, 24);
    QVERIFY(b.width() > a.width() * 3 / 2);
    QVERIFY(b.height() > a.height() * 3 / 2);
    QVERIFY(b.left() > a.left() && b.top() > a.top());
  }
};

}  // namespace vellumtide::testing

// QTEST_MAIN creates the application object and runs each private slot as one test.
QTEST_MAIN(vellumtide::testing::FrameworkTest)
#include "framework_test.moc"
