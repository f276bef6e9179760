// The window from the keyboard alone: the mnemonics of every page and of the
// window's own buttons, Enter in a number field, the Tab order of each page,
// and the focus at start.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <optional>

#include "gui/control_ids.h"
#include "gui/page.h"
#include "gui/split_page.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

constexpr char kTabStrip[] = "qt_tabwidget_tabbar";

// What a mnemonic does besides moving the focus.
enum class Effect {
  kNone,
  kFileDialog,  // asks for a file (the test cancels)
  kToggle,      // ticks or clears a mode box
  kMessage,     // shows `message`
  kClose,       // closes the window
};

QString Name(const QWidget* widget) { return widget == nullptr ? QStringLiteral("(none)") : widget->objectName(); }

}  // namespace

class KeyboardTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  QWidget* Focused() { return QApplication::focusWidget(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = Focused() != nullptr ? Focused() : &window();
    QTest::keyClick(target, key, modifiers);
  }
  void LoadNovel() { Browse(Write(QStringLiteral("小说.txt"), ChapteredNovel(10))); }
  // Returns the buttons of the window that are drawn pressed.
  QStringList ButtonsDown() {
    QStringList down;
    for (QAbstractButton* button : window().findChildren<QAbstractButton*>()) {
      if (button->isDown()) down.push_back(button->objectName());
    }
    return down;
  }
  // Returns the mnemonic letters the page showing and the window offer.
  QStringList Mnemonics() {
    QStringList letters;
    auto add = [&](const QString& text) {
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (!key.isEmpty()) letters.push_back(key.toString());
    };
    for (QAbstractButton* button : window().findChildren<QAbstractButton*>()) {
      if (button->isVisible()) add(button->text());
    }
    for (QLabel* label : window().findChildren<QLabel*>()) {
      if (label->isVisible() && label->buddy() != nullptr) add(label->text());
    }
    letters.sort();
    return letters;
  }

 private slots:
  void init() { QVERIFY(CreateWindow()); }
  void cleanup() { CheckAndDestroyWindow(); }

  // Every button and every label that names a field has a mnemonic; no
  // two on a page are alike, nor any like the window's own buttons'.
  void MnemonicsOfEachPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("letters");
    QTest::newRow("文件分割") << 0 << QStringList{"Alt+B", "Alt+C", "Alt+L", "Alt+N", "Alt+P", "Alt+S", "Alt+X"};
    QTest::newRow("文件生成器") << 1 << QStringList{"Alt+C", "Alt+F", "Alt+G", "Alt+N", "Alt+X"};
    QTest::newRow("分割文件信息") << 2 << QStringList{"Alt+C", "Alt+X"};
  }
  void MnemonicsOfEachPage() {
    QFETCH(int, page);
    QFETCH(QStringList, letters);
    h_->tabs()->setCurrentIndex(page);
    QCOMPARE(Mnemonics(), letters);
  }

  // Each mnemonic moves the focus to its control (a label's), or presses
  // its button (a button's, or the box a label names).
  void EachMnemonicWorks_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("focus");    // empty: stays where it was
    QTest::addColumn<QString>("pressed");  // the button drawn pressed, if any
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("message");
    const int none = int(Effect::kNone);
    const int toggle = int(Effect::kToggle);
    const int dialog = int(Effect::kFileDialog);
    const int message = int(Effect::kMessage);
    const int close = int(Effect::kClose);
    QTest::newRow("路径 P") << 0 << false << 'P' << "1000" << "" << none << "";
    QTest::newRow("浏览 B") << 0 << false << 'B' << "" << "1001" << dialog << "";
    QTest::newRow("按文件大小分割 S") << 0 << false << 'S' << "1010" << "1010" << toggle << "";
    QTest::newRow("按文件行数分割 L") << 0 << false << 'L' << "1011" << "1011" << toggle << "";
    QTest::newRow("按文件数目分割 N") << 0 << false << 'N' << "1012" << "1012" << toggle << "";
    QTest::newRow("切割文档 C") << 0 << true << 'C' << "" << "cut" << message << "切分完成!";
    QTest::newRow("退出 X") << 0 << false << 'X' << "" << "exit" << close << "";
    QTest::newRow("文件列表 F") << 1 << false << 'F' << "1009" << "" << none << "";
    QTest::newRow("生成 G") << 1 << false << 'G' << "" << "1031" << message << "请选定要转换的文件!";
    QTest::newRow("新文件 N") << 1 << false << 'N' << "" << "1034" << dialog << "";
    QTest::newRow("切割文档 C from 文件生成器") << 1 << true << 'C' << "" << "cut" << message << "切分完成!";
    QTest::newRow("切割文档 C from 分割文件信息") << 2 << true << 'C' << "" << "cut" << message << "切分完成!";
    QTest::newRow("退出 X from 分割文件信息") << 2 << false << 'X' << "" << "exit" << close << "";
  }
  void EachMnemonicWorks() {
    QFETCH(int, page);
    QFETCH(bool, loaded);
    QFETCH(char, letter);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    QFETCH(int, effect);
    QFETCH(QString, message);
    if (loaded) LoadNovel();
    h_->tabs()->setCurrentIndex(page);
    const QString focus_before = Name(Focused());
    const SplitSettings before = window().split_page().settings();
    if (Effect(effect) == Effect::kFileDialog) prompter().QueueOpenFile(std::nullopt);
    bool closed = false;
    connect(&window(), &QDialog::finished, this, [&closed] { closed = true; });

    Press(Qt::Key(letter), Qt::AltModifier);
    QCOMPARE(Name(Focused()), focus.isEmpty() ? focus_before : focus);
    QCOMPARE(ButtonsDown(), pressed.isEmpty() ? QStringList() : QStringList({pressed}));
    switch (Effect(effect)) {
      case Effect::kNone:
        break;
      case Effect::kFileDialog:
        QTRY_COMPARE(prompter().file_requests.size(), 1);
        break;
      case Effect::kToggle: {
        auto* box = Find<QCheckBox>(pressed.toInt());
        const bool was_on = box->objectName() == QString::number(kIdcSizeCheck) ? !before.size_off
                            : box->objectName() == QString::number(kIdcLinesCheck) ? !before.lines_off
                                                                                  : !before.count_off;
        QTRY_COMPARE(box->isChecked(), !was_on);
        break;
      }
      case Effect::kMessage:
        QTRY_COMPARE(prompter().messages, QStringList({message}));
        break;
      case Effect::kClose:
        QTRY_VERIFY(closed);
        break;
    }
    QTRY_COMPARE(ButtonsDown(), QStringList());
    QCOMPARE(closed, Effect(effect) == Effect::kClose);
  }

  // Enter in a number field presses "切割文档" once a document has loaded:
  // the field is checked first, as leaving it would, and leaving it
  // afterwards does not check it again.
  void EnterInANumberFieldCuts_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("box");  // box ticked first, 0 for none
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("parts");
    QTest::newRow("size, 1000 KB") << true << 0 << kIdcSizeEdit << "1000" << QStringList{"切分完成!"} << 1;
    QTest::newRow("lines, 4") << true << kIdcLinesCheck << kIdcLinesEdit << "4" << QStringList{"切分完成!"} << 3;
    QTest::newRow("lines, 12a typed over 12") << true << kIdcLinesCheck << kIdcLinesEdit << "12a"
                                             << QStringList{"含有非数字字符!", "理论可分行数为10!"} << 0;
    QTest::newRow("nothing loaded") << false << kIdcLinesCheck << kIdcLinesEdit << "4" << QStringList{} << 0;
  }
  void EnterInANumberFieldCuts() {
    QFETCH(bool, loaded);
    QFETCH(int, box);
    QFETCH(int, edit);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(int, parts);
    if (loaded) LoadNovel();
    if (box != 0) QTest::mouseClick(Find<QCheckBox>(box), Qt::LeftButton);
    QLineEdit* field = Find<QLineEdit>(edit);
    field->setFocus(Qt::TabFocusReason);
    if (text.endsWith(QLatin1Char('a'))) {
      // A value stored earlier, then a text the check refuses.
      field->setText(QStringLiteral("12"));
      QTest::keyClick(field, Qt::Key_Tab);
      field->setFocus(Qt::TabFocusReason);
    }
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(prompter().messages, messages);
    QCOMPARE(CutParts().size(), parts);
    QCOMPARE(Name(Focused()), QString::number(edit));
    // Leaving the field checks nothing more.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(prompter().messages, messages);
    // Once the document is cut, Enter waits for the next load.
    if (parts > 0) {
      field->setFocus(Qt::TabFocusReason);
      QTest::keyClick(field, Qt::Key_Return);
      QCOMPARE(prompter().messages, messages);
    }
  }

  // Tab goes through the page showing (passing over read-only fields),
  // then "切割文档" when it is enabled and "退出", then the tab strip.
  void TabOrderOfEachPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("box");  // box ticked first, 0 for none
    QTest::addColumn<QStringList>("order");  // from the tab strip round to it
    QTest::newRow("文件分割, at start") << 0 << false << 0
                                   << QStringList{"1000", "1001", "1010", "1005", "1011", "1012", "exit"};
    QTest::newRow("文件分割, by lines, loaded")
        << 0 << true << kIdcLinesCheck << QStringList{"1000", "1001", "1010", "1011", "1006", "1012", "cut", "exit"};
    QTest::newRow("文件分割, by count") << 0 << false << kIdcCountCheck
                                   << QStringList{"1000", "1001", "1010", "1011", "1012", "1007", "exit"};
    QTest::newRow("文件分割, no mode") << 0 << false << kIdcSizeCheck
                                  << QStringList{"1000", "1001", "1010", "1011", "1012", "exit"};
    QTest::newRow("文件生成器") << 1 << false << 0 << QStringList{"1031", "1009", "1034", "exit"};
    QTest::newRow("文件生成器, loaded") << 1 << true << 0 << QStringList{"1031", "1009", "1034", "cut", "exit"};
    QTest::newRow("分割文件信息") << 2 << true << 0 << QStringList{"cut", "exit"};
  }
  void TabOrderOfEachPage() {
    QFETCH(int, page);
    QFETCH(bool, loaded);
    QFETCH(int, box);
    QFETCH(QStringList, order);
    if (loaded) LoadNovel();
    if (box != 0) QTest::mouseClick(Find<QCheckBox>(box), Qt::LeftButton);
    // The edit a tick makes writable holds a value, so leaving it is quiet.
    for (int edit : {kIdcLinesEdit, kIdcCountEdit}) Find<QLineEdit>(edit)->setText(QStringLiteral("5"));
    h_->tabs()->setCurrentIndex(page);
    h_->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
    QStringList seen;
    for (qsizetype i = 0; i <= order.size(); ++i) {
      Press(Qt::Key_Tab);
      seen.push_back(Name(Focused()));
    }
    order.push_back(QString::fromLatin1(kTabStrip));
    QCOMPARE(seen, order);
    // Shift+Tab goes the same way back, from the tab strip round to it.
    QStringList back;
    for (qsizetype i = 0; i < order.size(); ++i) {
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
      back.push_front(Name(Focused()));
    }
    order.push_front(order.takeLast());
    QCOMPARE(back, order);
    QVERIFY(prompter().messages.isEmpty());
  }

  // The first field of the page showing has the focus at start, and with
  // the mark the keyboard gives it; a page chosen later gets the focus on
  // its first field too.
  void FirstFieldHasTheFocus() {
    QCOMPARE(Name(Focused()), QStringLiteral("1000"));
    QVERIFY(window().testAttribute(Qt::WA_KeyboardFocusChange));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(h_->tabs()->currentIndex(), 1);
    QCOMPARE(Name(Focused()), QStringLiteral("1031"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(h_->tabs()->currentIndex(), 3);
    QCOMPARE(Name(Focused()), QStringLiteral("1100"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(h_->tabs()->currentIndex(), 0);
    QCOMPARE(Name(Focused()), QStringLiteral("1000"));
  }

  // Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PgDown, Ctrl+PgUp) choose the next
  // and the previous page from anywhere, also from the window's buttons,
  // and the focus goes to the page's first field.
  void PagesFromTheKeyboard_data() {
    QTest::addColumn<QString>("from");  // the control with the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    const int ctrl = int(Qt::ControlModifier);
    const int ctrl_shift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab in a field") << "1000" << int(Qt::Key_Tab) << ctrl << 1 << "1031";
    QTest::newRow("Ctrl+Tab on 退出") << "exit" << int(Qt::Key_Tab) << ctrl << 1 << "1031";
    QTest::newRow("Ctrl+Shift+Tab on 退出") << "exit" << int(Qt::Key_Backtab) << ctrl_shift << 3 << "1100";
    QTest::newRow("Ctrl+PgDown on 退出") << "exit" << int(Qt::Key_PageDown) << ctrl << 1 << "1031";
    QTest::newRow("Ctrl+PgUp in a field") << "1000" << int(Qt::Key_PageUp) << ctrl << 3 << "1100";
  }
  void PagesFromTheKeyboard() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    QFETCH(QString, focus);
    window().findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(h_->tabs()->currentIndex(), page);
    // The information page has no field: the focus stays where it was, or
    // leaves the page left when it was there.
    if (page == 2 && from == QStringLiteral("1000")) {
      QVERIFY(!window().split_page().isAncestorOf(Focused()));
    } else {
      QCOMPARE(Name(Focused()), focus);
    }
  }

  // The focus mark is drawn: a control looks different with the focus.
  void FocusIsVisible_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("path edit") << kIdcPath;
    QTest::newRow("浏览") << kIdcBrowse;
    QTest::newRow("size box") << kIdcSizeCheck;
  }
  void FocusIsVisible() {
    QFETCH(int, id);
    QWidget* control = Find<QWidget>(id);
    // The edit's text cursor stays on, so that its blink plays no part.
    QApplication::setCursorFlashTime(0);
    control->setFocus(Qt::TabFocusReason);
    QVERIFY(control->hasFocus());
    const QImage focused = control->grab().toImage();
    SaveShot(window(), QStringLiteral("focus-%1").arg(id));
    h_->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
    const QImage unfocused = control->grab().toImage();
    QVERIFY(focused != unfocused);
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::KeyboardTest)
#include "keyboard_test.moc"
