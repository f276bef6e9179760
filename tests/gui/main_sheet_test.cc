// The main sheet: its start state, keyboard order, the About box from the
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

#include "app/book_split_app.h"
#include "app/main_sheet.h"
#include "resources/resource_ids.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {

// Qt Test suite for the main sheet, built fresh in a SheetHarness by init and destroyed by
// cleanup, so each test starts from an untouched sheet. Tests act through the harness: they find
// controls by numeric id, send keys and clicks, and read what the fake prompter recorded. Any menu
// answer or modal handler must be queued on the prompter before the action that opens it. Cleanup
// fails the test when the prompter saw a call nothing was queued for, or when a queued answer was
// never used. ExpectAbout packages the About box checks with a caller-chosen way of closing it.
class MainSheetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<SheetHarness> h_;

  QTabWidget* tabs() { return h_->tabs(); }
  template <typename T>
  T* Find(int id) {
    return h_->Find<T>(id);
  }
  // The application's focus widget, which can be null; tests that key into it rely on a control
  // having focus.
  QWidget* Focused() { return QApplication::focusWidget(); }

  // Checks what the About box shows, then closes it with `close`.
  static std::function<void(QDialog&)> ExpectAbout(std::function<void(QDialog&)> close) {
    // Close is captured by value so the handler outlives this call; a failed check returns from
    // the lambda before close runs.
    return [close](QDialog& about) {
      QCOMPARE(about.windowTitle(), QStringLiteral("About Vellumtide..."));
      QStringList texts;
      bool has_picture = false;
      for (QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.push_back(label->text());
        if (!label->pixmap().isNull()) has_picture = true;
      }
      QVERIFY(texts.contains(QStringLiteral("Vellumtide 1.1 版")));
      // Exactly two non-empty label texts: the version line and one more.
      QCOMPARE(texts.size(), 2);
      QVERIFY(has_picture);
      // The OK button is found by its object name "1", not by its caption.
      auto* ok = about.findChild<QPushButton*>(QStringLiteral("1"));
      QVERIFY(ok != nullptr);
      QCOMPARE(ok->text(), QStringLiteral("确定"));
      QVERIFY(ok->isDefault());
      close(about);
    };
  }

 private slots:
  void init() {
    h_ = std::make_unique<SheetHarness>();
    // The application's focus widget lies in the active window, so Focused() depends on the sheet
    // being active.
    QVERIFY(h_->sheet.isActiveWindow());
  }

  void cleanup() {
    // Prompter calls nothing was queued for are joined into the failure message.
    QVERIFY2(h_->prompter.unexpected.isEmpty(), qPrintable(h_->prompter.unexpected.join("; ")));
    // A leftover answer means an expected menu or dialog never opened.
    QVERIFY(h_->prompter.AllAnswersUsed());
    h_.reset();
  }

  void StartState() {
    QCOMPARE(h_->sheet.windowTitle(), QStringLiteral("电子书切割器"));
    QVERIFY(!h_->sheet.windowIcon().isNull());
    QCOMPARE(tabs()->count(), 3);
    QCOMPARE(tabs()->tabText(0), QStringLiteral("文件分割"));
    QCOMPARE(tabs()->tabText(1), QStringLiteral("文件生成器"));
    QCOMPARE(tabs()->tabText(2), QStringLiteral("分割文件信息"));
    QVERIFY(!tabs()->tabIcon(0).isNull());
    QVERIFY(tabs()->tabIcon(1).isNull());
    QVERIFY(tabs()->tabIcon(2).isNull());
    QCOMPARE(tabs()->currentIndex(), 0);

    QStringList visible;
    for (QPushButton* button : h_->sheet.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      if (button->isVisible()) visible.push_back(button->text());
    }
    visible.sort();
    QCOMPARE(visible, QStringList({"切割文档", "退出"}));
    QPushButton* apply = h_->sheet.GetButton(kIdApplyNow);
    QPushButton* cancel = h_->sheet.GetButton(kIdCancel);
    // "切割文档" starts disabled while "退出" is enabled.
    QVERIFY(!apply->isEnabled());
    QVERIFY(cancel->isEnabled());
    // Both at the lower right, "退出" right of "切割文档".
    QCOMPARE(cancel->y(), apply->y());
    QVERIFY(cancel->x() > apply->x() + apply->width());
    QVERIFY(cancel->x() + cancel->width() <= h_->sheet.width());
    // The right margin stays under half a button: an 80-pixel "退出" allows less than 40 pixels to
    // the sheet's edge.
    QVERIFY(h_->sheet.width() - (cancel->x() + cancel->width()) < cancel->width() / 2);
    QVERIFY(apply->y() > tabs()->geometry().bottom());

    QVERIFY(Find<QCheckBox>(kIdcSizeCheck)->isChecked());
    QVERIFY(!Find<QCheckBox>(kIdcLinesCheck)->isChecked());
    QVERIFY(!Find<QCheckBox>(kIdcCountCheck)->isChecked());
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("1000"));
    QVERIFY(!Find<QLineEdit>(kIdcSizeEdit)->isReadOnly());
    // The lines and count edits start empty and read-only, matching their unticked boxes.
    for (int id : {kIdcLinesEdit, kIdcCountEdit}) {
      QVERIFY(Find<QLineEdit>(id)->text().isEmpty());
      QVERIFY(Find<QLineEdit>(id)->isReadOnly());
    }
    // Maximum lengths bound the digits typed, so the size edit holds at most 9999.
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->maxLength(), 4);
    QCOMPARE(Find<QLineEdit>(kIdcLinesEdit)->maxLength(), 6);
    QCOMPARE(Find<QLineEdit>(kIdcCountEdit)->maxLength(), 3);
    // Settings mirror the boxes: only size splitting is on, at 1000 KB.
    QCOMPARE(h_->sheet.open_page().settings().kb_per_part, 1000);
    QVERIFY(!h_->sheet.open_page().settings().size_off);
    QVERIFY(h_->sheet.open_page().settings().lines_off);
    QVERIFY(h_->sheet.open_page().settings().count_off);
    SaveShot(h_->sheet, QStringLiteral("sheet-start"));
  }

  void TabOrderFollowsTheTemplates() {
    Find<QLineEdit>(kIdcPath)->setFocus(Qt::OtherFocusReason);
    QStringList order{QString::number(kIdcPath)};
    // Seven Tabs from the path edit give eight names, each step sending the key to whatever holds
    // the focus then.
    for (int i = 0; i < 7; ++i) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      order.push_back(Focused()->objectName());
    }
    QCOMPARE(order, QStringList({"1000", "1001", "1010", "1005", "1011", "1006", "1012", "1007"}));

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
    QVERIFY(h_->prompter.messages.isEmpty());
  }

  void AboutFromTheWindowMenu() {
    // The menu choice is answered first; the About handler then runs when the box opens.
    h_->prompter.QueueMenuChoice(QStringLiteral("About Vellumtide..."));
    h_->prompter.QueueModal(ExpectAbout([](QDialog& about) {
      SaveShot(about, QStringLiteral("about-139"));
      QTest::keyClick(&about, Qt::Key_Escape);
      QVERIFY(!about.isVisible());
    }));
    // A changed value, checked afterwards to show the page keeps its contents across the About
    // box.
    Find<QLineEdit>(kIdcSizeEdit)->setText(QStringLiteral("77"));
    // A right click on the page below the group box, outside every control.
    QWidget* page = &h_->sheet.open_page();
    // Centred and 4 pixels above the page's bottom; checked to be empty so the click lands on the
    // page itself.
    const QPoint blank(page->width() / 2, page->height() - 4);
    QVERIFY(page->childAt(blank) == nullptr);
    h_->RightClick(page, blank);
    QCOMPARE(h_->prompter.menu_items, QStringList({"About Vellumtide..."}));
    QCOMPARE(h_->prompter.modal_titles, QStringList({"About Vellumtide..."}));
    // Back on the same page with the same contents.
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(Find<QLineEdit>(kIdcSizeEdit)->text(), QStringLiteral("77"));
    QVERIFY(h_->sheet.isVisible());
  }

  void DismissedWindowMenuOpensNothing() {
    // An empty choice stands for a menu dismissed without picking anything.
    h_->prompter.QueueMenuChoice(QString());
    QWidget* page = &h_->sheet.open_page();
    h_->RightClick(page, QPoint(page->width() / 2, page->height() - 4));
    QVERIFY(h_->prompter.modal_titles.isEmpty());
  }

  // A right click on a control with no menu of its own opens nothing.
  void RightClickOnAControlOpensNoMenu() {
    QWidget* button = Find<QWidget>(kIdcBrowse);
    h_->RightClick(button, button->rect().center());
    // No menu was offered at all, so nothing reached the prompter.
    QVERIFY(h_->prompter.menu_items.isEmpty());
  }

  void AboutFromF1OnAnyPage() {
    // Each round queues one handler, so modal_titles grows by one per page.
    for (int page = 0; page < 3; ++page) {
      tabs()->setCurrentIndex(page);
      h_->prompter.QueueModal(ExpectAbout([](QDialog& about) {
        // Closing with OK here, unlike Escape in the menu test, yields Accepted.
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
      }));
      QTest::keyClick(&h_->sheet, Qt::Key_F1);
      QCOMPARE(h_->prompter.modal_titles.size(), page + 1);
      QCOMPARE(tabs()->currentIndex(), page);
    }
  }

  void Closing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Esc in an edit") << 0;
    QTest::newRow("退出") << 1;
    QTest::newRow("close box") << 2;
  }
  void Closing() {
    QFETCH(int, how);
    bool finished = false;
    // Finished is emitted whichever way the sheet closes.
    connect(&h_->sheet, &QDialog::finished, this, [&finished] { finished = true; });
    switch (how) {
      case 0:
        Find<QLineEdit>(kIdcSizeEdit)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Focused(), Qt::Key_Escape);
        break;
      case 1:
        QTest::mouseClick(h_->sheet.GetButton(kIdCancel), Qt::LeftButton);
        break;
      case 2:
        h_->sheet.close();
        break;
    }
    QVERIFY(finished);
    QVERIFY(!h_->sheet.isVisible());
    // All three routes end the sheet as Rejected, with no message shown.
    QCOMPARE(h_->sheet.result(), int(QDialog::Rejected));
    QVERIFY(h_->prompter.messages.isEmpty());
  }

  // The real modal loop: "退出" ends it and InitInstance returns false.
  void ProgramEndsWhenTheSheetCloses() {
    // Hidden so the modal widget seen below can only be the sheet the application opens.
    h_->sheet.hide();
    CBookSplitApp app;
    FakePrompter prompter;
    QString seen_title;
    bool seen_as_main_window = false;
    // Queued, the lambda runs only once an event loop spins, which is inside InitInstance's modal
    // loop; it then clicks "退出" to end it.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          auto* sheet = qobject_cast<PropertySheet*>(QApplication::activeModalWidget());
          // When no PropertySheet is modal yet, the lambda does nothing.
          if (sheet == nullptr) return;
          seen_title = sheet->windowTitle();
          seen_as_main_window = app.main_window() == sheet;
          sheet->GetButton(kIdCancel)->click();
        },
        Qt::QueuedConnection);
    // InitInstance returns false once its sheet has closed.
    QVERIFY(!app.InitInstance(prompter));
    QCOMPARE(seen_title, QStringLiteral("电子书切割器"));
    QVERIFY(seen_as_main_window);
    // The main window is cleared after the loop ends.
    QVERIFY(app.main_window() == nullptr);
  }

  void PagesAsPictures() {
    for (int page = 0; page < 3; ++page) {
      tabs()->setCurrentIndex(page);
      // Shots are numbered from one: sheet-page1 to sheet-page3.
      SaveShot(h_->sheet, QStringLiteral("sheet-page%1").arg(page + 1));
    }
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::MainSheetTest)
#include "main_sheet_test.moc"
