// The window speaks Chinese throughout: Qt's own texts come from its Chinese
// catalog, whatever the locale the test runs in. The real message box and
// file dialogs of QtPrompter are shown and answered as a user would.
#include <QApplication>
#include <QAbstractProxyModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "gui/control_ids.h"
#include "gui/main_window.h"
#include "gui/page.h"
#include "gui/prompter.h"
#include "gui/qt_chinese.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

// Returns the texts of `menu`'s items, without their shortcuts.
QStringList ItemTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0));
  }
  return texts;
}

bool HasChinese(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))); }

}  // namespace

class ChineseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseTemporarySettings();
    // English here, Chinese in the window.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(InstallQtChinese(*qApp), qPrintable(QtChineseCatalog()));
    QVERIFY(InstallQtChinese(*qApp));
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().territory(), QLocale::China);
  }

  // The box QtPrompter shows: titled as the window, "确定" its one button.
  void MessageBoxSaysOkInChinese() {
    QtPrompter prompter;
    QString title;
    QStringList buttons;
    AnswerNextModal([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text());
      QTest::keyClick(box, Qt::Key_Return);
    });
    prompter.ShowMessage(nullptr, QStringLiteral("切分完成!"));
    QCOMPARE(title, QStringLiteral("电子书切割器"));
    QCOMPARE(buttons, QStringList({"确定"}));
  }

  // "浏览" takes any file, so all files show first; "新文件" is meant for a
  // text file, so text files show first. Either way the other filter is a
  // choice away, and the dialog is Qt's own, in Chinese.
  void FileDialogsSpeakChinese_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("浏览") << 0 << kIdcBrowse << QStringList{"所有文件 (*)", "文本文件 (*.txt)"};
    QTest::newRow("新文件") << 1 << kIdcNewFile << QStringList{"文本文件 (*.txt)", "所有文件 (*)"};
  }
  void FileDialogsSpeakChinese() {
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QStringList, filters);
    QtPrompter prompter;
    MainWindow window(prompter);
    QVERIFY(ShowActive(window));
    window.tabs().setCurrentIndex(page);

    QString title;
    QStringList shown_filters;
    QString selected_filter;
    bool native = true;
    QStringList button_texts;
    AnswerNextModal([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      QVERIFY(dialog != nullptr);
      title = dialog->windowTitle();
      shown_filters = dialog->nameFilters();
      selected_filter = dialog->selectedNameFilter();
      native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      auto* box = dialog->findChild<QDialogButtonBox*>();
      QVERIFY(box != nullptr);
      for (QAbstractButton* b : box->buttons()) button_texts.push_back(b->text());
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QString::number(button)), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("打开"));
    QCOMPARE(shown_filters, filters);
    QCOMPARE(selected_filter, filters.front());
    QVERIFY(!native);
    button_texts.sort();
    QCOMPARE(button_texts, QStringList({"取消", "打开(&O)"}));
    QVERIFY(window.isVisible());
  }

  // The dialog's details name a folder's type and write dates in Chinese
  // too, not in the system's language.
  void FileDialogDetailsInChinese() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("藏书")));
    const std::unique_ptr<QFileDialog> dialog(
        NewOpenFileDialog(nullptr, {{QStringLiteral("所有文件 (*)")}, dir.path()}));
    QCOMPARE(dialog->directory().absolutePath(), dir.path());
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    QAbstractProxyModel* shown = dialog->proxyModel();
    QVERIFY(shown != nullptr);
    const QModelIndex folder = files->index(dir.filePath(QStringLiteral("藏书")));
    auto column = [&](int c) { return shown->mapFromSource(folder.siblingAtColumn(c)).data().toString(); };
    QTRY_COMPARE(column(2), QStringLiteral("文件夹"));
    QTRY_VERIFY(!column(3).isEmpty());
    QVERIFY2(!column(3).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(column(3)));
    // Type and date show whole.
    auto* details = dialog->findChild<QTreeView*>();
    QVERIFY(details != nullptr);
    const QFontMetrics metrics(details->font());
    for (int c : {2, 3}) {
      QVERIFY2(metrics.horizontalAdvance(column(c)) < details->header()->sectionSize(c), qPrintable(column(c)));
    }
  }

  // An edit's own menu (undo, copy, paste, select all) is Qt's, translated.
  void EditMenusSpeakChinese() {
    QtPrompter prompter;
    MainWindow window(prompter);
    const std::unique_ptr<QMenu> menu(
        window.findChild<QLineEdit*>(QString::number(kIdcPath))->createStandardContextMenu());
    const QStringList items = ItemTexts(*menu);
    QVERIFY(items.contains(QStringLiteral("复制(&C)")));
    QVERIFY(items.contains(QStringLiteral("粘贴(&P)")));
    for (const QString& item : items) QVERIFY2(HasChinese(item), qPrintable(item));
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::ChineseTest)
#include "chinese_test.moc"
