// The main window: its start state, keyboard order, the About box from the
// window menu and F1, and the ways it closes.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "gui/control_ids.h"
#include "gui/main_window.h"
#include "gui/split_page.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {

// Qt Test runs each private slot as one test, calling init before it and cleanup after it. Each
// test therefore gets a fresh WindowHarness, so changes such as the size edit's "77" never carry
// into the next test.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Owned here. It is created in init and reset in cleanup, so it is empty between tests.
  std::unique_ptr<WindowHarness> h_;

  QTabWidget* tabs() { return h_->tabs(); }
  template <typename T>
  T* Find(int id) {
    return h_->Find<T>(id);
  }
  // Returns the application-wide focus widget, read after each simulated key to see where focus
  // moved. It relies on the window being active, which init checks.
  QWidget* Focused() { return QApplication::focusWidget(); }

  // Checks what the About box shows, then closes it with `close`.
  static std::function<void(QDialog&)> ExpectAbout(std::function<void(QDialog&)> close) {
    // Captures `close` by value because the lambda runs later, when the prompter shows the About
    // box. A failing QCOMPARE or QVERIFY returns from the lambda, so `close` is skipped on
    // failure.
    return [close](QDialog& about) {
      QCOMPARE(about.windowTitle(), QStringLiteral("About Vellumtide..."));
      QStringList texts;
      bool has_picture = false;
      for (QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.push_back(label->text());
        if (!label->pixmap().isNull()) has_picture = true;
      }
      QVERIFY(texts.contains(QStringLiteral("Vellumtide 1.1 版")));
      // Exactly two labels carry text: the version line and one other. A label holding only the
      // picture has empty text and is not counted.
      QCOMPARE(texts.size(), 2);
      QVERIFY(has_picture);
      auto* ok = about.findChild<QPushButton*>(QString::number(kIdcAboutOk));
      QVERIFY(ok != nullptr);
      QCOMPARE(ok->text(), QStringLiteral("确定"));
      QVERIFY(ok->isDefault());
      close(about);
    };
  }

 private slots:
  void init() {
    h_ = std::make_unique<WindowHarness>();
    // Keyboard tests send keys to the focus widget, which only works once the window is active.
    QVERIFY(h_->window.isActiveWindow());
  }

  void cleanup() {
    // Fails the test if the prompter recorded any prompt it was not told to expect, or if a queued
    // answer was left unused. It then destroys the harness.
    QVERIFY2(h_->prompter.unexpected.isEmpty(), qPrintable(h_->prompter.unexpected.join("; ")));
    QVERIFY(h_->prompter.AllAnswersUsed());
    h_.reset();
  }

  void StartState() {
    QCOMPARE(h_->window.windowTitle(), QStringLiteral("电子书切割器"));
    QVERIFY(!h_->window.windowIcon().isNull());
    QCOMPARE(tabs()->count(), 4);
    QCOMPARE(tabs()->tabText(0), QStringLiteral("文件分割"));
    QCOMPARE(tabs()->tabText(1), QStringLiteral("文件生成器"));
    QCOMPARE(tabs()->tabText(2), QStringLiteral("分割文件信息"));
    QCOMPARE(tabs()->tabText(3), QStringLiteral("一键制作"));
    QVERIFY(!tabs()->tabIcon(0).isNull());
    QVERIFY(tabs()->tabIcon(1).isNull());
    QVERIFY(tabs()->tabIcon(2).isNull());
    QVERIFY(tabs()->tabIcon(3).isNull());
    QCOMPARE(tabs()->currentIndex(), 0);

    QStringList visible;
    // FindDirectChildrenOnly keeps only buttons placed on the window itself, not those inside tab
    // pages. Sorting makes the comparison independent of creation order.
    for (QPushButton* button : h_->window.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      if (button->isVisible()) visible.push_back(button->text());
    }
    visible.sort();
    QCOMPARE(visible, QStringList({"切割文档(&C)", "退出(&X)"}));
    QPushButton* cut = h_->cut();
    QPushButton* exit = &h_->window.exit_button();
    QCOMPARE(cut->text(), QStringLiteral("切割文档(&C)"));
    QCOMPARE(exit->text(), QStringLiteral("退出(&X)"));
    QVERIFY(!cut->isEnabled());
    QVERIFY(exit->isEnabled());
    // Both at the lower right, "退出" right of "切割文档".
    QCOMPARE(exit->y(), cut->y());
    QVERIFY(exit->x() > cut->x() + cut->width());
    QVERIFY(exit->x() + exit->width() <= h_->window.width());
    // The right margin must be under half the exit button's width; for an 80-pixel button, under
    // 40 pixels.
    QVERIFY(h_->window.width() - (exit->x() + exit->width()) < exit->width() / 2);
    // geometry().bottom() is the tab widget's last pixel row, so both buttons sit wholly below the
    // tabs.
    QVERIFY(cut->y() > tabs()->geometry().bottom());

    QVERIFY(Find<QCheckBox>(kIdcSizeCheck)->isChecked());
    QVERIFY(!Find<QCheckBox>(kIdcLinesCheck)->isChecked());
    QVERIFY(!Find<QCheckBox>(kIdcCountCheck)->isChecked());
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("1000"));
    QVERIFY(!Find<QLineEdit>(kIdcSizeEdit)->isReadOnly());
    for (int id : {kIdcLinesEdit, kIdcCountEdit}) {
      QVERIFY(Find<QLineEdit>(id)->text().isEmpty());
      QVERIFY(Find<QLineEdit>(id)->isReadOnly());
    }
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->maxLength(), 4);
    QCOMPARE(Find<QLineEdit>(kIdcLinesEdit)->maxLength(), 6);
    QCOMPARE(Find<QLineEdit>(kIdcCountEdit)->maxLength(), 3);
    // The stored settings mirror the controls: each `*_off` flag is the inverse of its box, and
    // kb_per_part matches the size edit.
    const SplitSettings& settings = h_->window.split_page().settings();
    QCOMPARE(settings.kb_per_part, 1000);
    QVERIFY(!settings.size_off);
    QVERIFY(settings.lines_off);
    QVERIFY(settings.count_off);
    SaveShot(h_->window, QStringLiteral("window-start"));
  }

  // The edits of the modes that are off are read-only and passed over; a
  // ticked mode's edit takes its place again.
  void TabOrderFollowsTheLayouts() {
    // Controls are found by an object name that is their numeric id. Five Tabs from the path edit
    // therefore give six ids, compared as strings.
    Find<QLineEdit>(kIdcPath)->setFocus(Qt::OtherFocusReason);
    QStringList order{QString::number(kIdcPath)};
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      order.push_back(Focused()->objectName());
    }
    QCOMPARE(order, QStringList({"1000", "1001", "1010", "1005", "1011", "1012"}));
    // Once ticked, a mode's edit is no longer read-only and takes its place right after its box in
    // the tab order.
    for (const auto& [box, edit] : {std::pair{kIdcLinesCheck, kIdcLinesEdit}, std::pair{kIdcCountCheck, kIdcCountEdit}}) {
      QTest::mouseClick(Find<QCheckBox>(box), Qt::LeftButton);
      Find<QCheckBox>(box)->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused()->objectName(), QString::number(edit));
      QTest::keyClicks(Focused(), QStringLiteral("5"));
    }
    // "路径(&P):" takes the focus to the path edit.
    QTest::keyClick(Focused(), Qt::Key_P, Qt::AltModifier);
    // Alt+P, pressed while the count edit has focus, reaches the path edit through the label's
    // mnemonic.
    QCOMPARE(Focused()->objectName(), QStringLiteral("1000"));

    // Tab order on the generator page (index 1) is checked separately, starting from the generate
    // button.
    tabs()->setCurrentIndex(1);
    Find<QPushButton>(kIdcGenerate)->setFocus(Qt::OtherFocusReason);
    order = QStringList{QString::number(kIdcGenerate)};
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      order.push_back(Focused()->objectName());
    }
    QCOMPARE(order, QStringList({"1031", "1009", "1034"}));
    QVERIFY(Find<QPushButton>(kIdcGenerate)->isDefault());
    QCOMPARE(Find<QListWidget>(kIdcFileList)->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Typing "5" into the lines and count edits and then leaving them raised no validation
    // message.
    QVERIFY(h_->prompter.messages.isEmpty());
  }

  void AboutFromTheWindowMenu() {
    // Queued answers are consumed in order. The menu choice picks that item when RightClick opens
    // the menu, and the modal callback runs when the About box appears.
    h_->prompter.QueueMenuChoice(QStringLiteral("关于 Vellumtide(&A)..."));
    h_->prompter.QueueModal(ExpectAbout([](QDialog& about) {
      SaveShot(about, QStringLiteral("about-139"));
      QTest::keyClick(&about, Qt::Key_Escape);
      QVERIFY(!about.isVisible());
    }));
    // Set before the click so the test can show that the menu and the About box leave the page's
    // edits and current tab untouched.
    Find<QLineEdit>(kIdcSizeEdit)->setText(QStringLiteral("77"));
    // A right click on the page below the group box, outside every control.
    QWidget* page = &h_->window.split_page();
    const QPoint blank(page->width() / 2, page->height() - 4);
    // If a control lay under this point, it would receive the click instead (see
    // RightClickOnAControlOpensNoMenu).
    QVERIFY(page->childAt(blank) == nullptr);
    h_->RightClick(page, blank);
    QCOMPARE(h_->prompter.menu_items, QStringList({"关于 Vellumtide(&A)..."}));
    QCOMPARE(h_->prompter.modal_titles, QStringList({"About Vellumtide..."}));
    // Back on the same page with the same contents.
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("77"));
    QVERIFY(h_->window.isVisible());
  }

  void DismissedWindowMenuOpensNothing() {
    // An empty choice picks no item, as when the menu is dismissed, so no About box should follow.
    h_->prompter.QueueMenuChoice(QString());
    QWidget* page = &h_->window.split_page();
    h_->RightClick(page, QPoint(page->width() / 2, page->height() - 4));
    QVERIFY(h_->prompter.modal_titles.isEmpty());
  }

  // A right click on a control with no menu of its own opens nothing.
  void RightClickOnAControlOpensNoMenu() {
    QWidget* button = Find<QWidget>(kIdcBrowse);
    h_->RightClick(button, button->rect().center());
    // An empty menu_items shows that no menu was shown at all.
    QVERIFY(h_->prompter.menu_items.isEmpty());
  }

  void AboutFromF1OnAnyPage() {
    // Covers pages 0 to 2 only. modal_titles grows by one per F1 press, so after the third press
    // its size is 3.
    for (int page = 0; page < 3; ++page) {
      tabs()->setCurrentIndex(page);
      h_->prompter.QueueModal(ExpectAbout([](QDialog& about) {
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
      }));
      QTest::keyClick(&h_->window, Qt::Key_F1);
      QCOMPARE(h_->prompter.modal_titles.size(), page + 1);
      QCOMPARE(tabs()->currentIndex(), page);
    }
  }

  // Each row's `how` selects a branch of the switch in Closing.
  void Closing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Esc in an edit") << 0;
    QTest::newRow("退出") << 1;
    QTest::newRow("close box") << 2;
  }
  void Closing() {
    QFETCH(int, how);
    bool finished = false;
    // The QDialog finished signal sets the flag; it must fire for every closing path.
    connect(&h_->window, &QDialog::finished, this, [&finished] { finished = true; });
    switch (how) {
      case 0:
        Find<QLineEdit>(kIdcSizeEdit)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Focused(), Qt::Key_Escape);
        break;
      case 1:
        QTest::mouseClick(&h_->window.exit_button(), Qt::LeftButton);
        break;
      case 2:
        h_->window.close();
        break;
    }
    QVERIFY(finished);
    QVERIFY(!h_->window.isVisible());
    // Esc in an edit, the exit button and the close box all end the dialog as Rejected.
    QCOMPARE(h_->window.result(), int(QDialog::Rejected));
    QVERIFY(h_->prompter.messages.isEmpty());
  }

  // The real modal loop: "退出" ends it and the program's run returns 0.
  void ProgramEndsWhenTheWindowCloses() {
    // Hidden so that, when the queued lambda runs, the active modal widget is the window
    // RunMainWindow creates and not the harness's window.
    h_->window.hide();
    FakePrompter prompter;
    QString seen_title;
    bool seen_modal = false;
    // Queued, so the lambda runs only once RunMainWindow's own event loop is processing events. If
    // no MainWindow is modal at that point, it returns and seen_title stays empty, failing the
    // later compare.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          auto* window = qobject_cast<MainWindow*>(QApplication::activeModalWidget());
          if (window == nullptr) return;
          seen_title = window->windowTitle();
          seen_modal = window->isModal();
          window->exit_button().click();
        },
        Qt::QueuedConnection);
    // RunMainWindow takes its own prompter, separate from the harness's; returning 0 shows that
    // clicking the exit button ended the run normally.
    QCOMPARE(RunMainWindow(prompter), 0);
    QCOMPARE(seen_title, QStringLiteral("电子书切割器"));
    QVERIFY(seen_modal);
    QVERIFY(prompter.unexpected.isEmpty());
  }

  void PagesAsPictures() {
    // Saves pictures of the first three pages only; the fourth tab is not shown.
    for (int page = 0; page < 3; ++page) {
      tabs()->setCurrentIndex(page);
      SaveShot(h_->window, QStringLiteral("window-page%1").arg(page + 1));
    }
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::MainWindowTest)
#include "main_window_test.moc"
