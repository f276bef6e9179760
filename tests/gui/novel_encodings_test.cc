// Novels as people download them, through the window: a novel in UTF-8,
// UTF-16 or Big5 cuts into the same GBK parts and converts into the same
// .kyd files as its GBK twin; the information page tells the encoding and
// the chapters; a conversion that loses characters says how many.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QListWidget>
#include <QPair>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <string_view>

#include "base/iconv_converter.h"
#include "gui/control_ids.h"
#include "gui/elided_label.h"
#include "gui/generator_page.h"
#include "tests/gui/generator_test_support.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {
namespace {

constexpr std::uint32_t kFixedTime = 1'700'000'000;

// A short novel: four chapters headed "第N章 …" (no "$"), every character in
// GB2312.
constexpr char kSimplified[] =
    "第一章 山中来信\n"
    "　　清晨的雾还没有散，邮差就把一封信送到了山脚下的小学。\n"
    "　　校长读完信，对学生们说：“明天有一位老师从城里来。”\n"
    "第二章 新老师\n"
    "　　新老师姓林，说话很轻，每天放学后都留下来教孩子们画画。\n"
    "　　孩子们很快就喜欢上了她。\n"
    "第三章 一场大雪\n"
    "　　冬天来了，一场大雪封住了下山的路。\n"
    "　　林老师和孩子们一起在教室里生火，讲了一整夜的故事。\n"
    "第四章 春天\n"
    "　　雪化了，山路又通了。林老师决定留下来，再教一年。\n";

// The same novel in traditional characters, all in Big5; simplified, it is
// kSimplified again.
constexpr char kTraditional[] =
    "第一章 山中來信\n"
    "　　清晨的霧還沒有散，郵差就把一封信送到了山腳下的小學。\n"
    "　　校長讀完信，對學生們說：“明天有一位老師從城裏來。”\n"
    "第二章 新老師\n"
    "　　新老師姓林，說話很輕，每天放學後都留下來教孩子們畫畫。\n"
    "　　孩子們很快就喜歡上了她。\n"
    "第三章 一場大雪\n"
    "　　冬天來了，一場大雪封住了下山的路。\n"
    "　　林老師和孩子們一起在教室裏生火，講了一整夜的故事。\n"
    "第四章 春天\n"
    "　　雪化了，山路又通了。林老師決定留下來，再教一年。\n";

// Returns `utf8` in `encoding` (iconv's name), or an empty array when any
// of it does not convert.
QByteArray Encode(std::string_view utf8, const char* encoding) {
  IconvConverter converter(encoding, "UTF-8");
  if (!converter.valid()) return {};
  std::string out;
  if (converter.Convert(&utf8, &out) != 0) return {};
  return QByteArray::fromStdString(out);
}

const QByteArray kBom8("\xEF\xBB\xBF");
const QByteArray kBom16Le("\xFF\xFE");
const QByteArray kBom16Be("\xFE\xFF");

}  // namespace

class NovelEncodingsTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  using Files = QList<QPair<QString, QByteArray>>;

  QString Display(int id) { return Find<ElidedLabel>(id)->full_text(); }
  QListWidget* List() { return Find<QListWidget>(kIdcFileList); }
  void Generate() { QTest::mouseClick(Find<QPushButton>(kIdcGenerate), Qt::LeftButton); }
  void NewFile(const QString& path) {
    prompter().QueueOpenFile(path);
    QTest::mouseClick(Find<QPushButton>(kIdcNewFile), Qt::LeftButton);
  }
  // Cuts `path` into parts of three lines and converts every part, then
  // the whole novel chosen with "新文件". Sets `*files` to the files of the
  // novel's folder that this wrote, by name, in name order.
  void CutAndConvert(const QString& path, Files* files) {
    CutByLines(path, 3);
    h_->tabs()->setCurrentIndex(1);
    List()->selectAll();
    Generate();
    NewFile(path);
    Generate();
    QCOMPARE(prompter().messages, QStringList({"转换成功!", "转换成功!"}));
    prompter().messages.clear();
    h_->tabs()->setCurrentIndex(0);
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
      if (name != QFileInfo(path).fileName()) files->push_back({name, ReadBytes(folder.filePath(name))});
    }
  }

 private slots:
  void init() {
    QVERIFY(CreateWindow());
    window().generator_page().SetScrambleClock(ScrambleClock::Fixed(kFixedTime));
  }
  void cleanup() { CheckAndDestroyWindow(); }

  // The measures are those of the GBK text the window holds; beneath them
  // stand the encoding and the chapters the automatic rule finds.
  void InformationPageTellsHowTheTextWasRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("chapters");
    QTest::addColumn<QString>("lines");
    const QByteArray gbk = Encode(kSimplified, "GBK");
    QTest::newRow("GBK, $ lines") << ChapteredNovel(30) << "GBK" << "10（“$”行）" << "30";
    QTest::newRow("GBK, headings") << gbk << "GBK" << "4（第…章）" << "11";
    QTest::newRow("UTF-8") << QByteArray(kSimplified) << "UTF-8" << "4（第…章）" << "11";
    QTest::newRow("UTF-8 with BOM") << kBom8 + kSimplified << "UTF-8" << "4（第…章）" << "11";
    QTest::newRow("UTF-16LE") << kBom16Le + Encode(kSimplified, "UTF-16LE") << "UTF-16LE" << "4（第…章）" << "11";
    QTest::newRow("UTF-16BE") << kBom16Be + Encode(kSimplified, "UTF-16BE") << "UTF-16BE" << "4（第…章）" << "11";
    QTest::newRow("Big5") << Encode(kTraditional, "CP950") << "Big5（已转为简体）" << "4（第…章）" << "11";
    QTest::newRow("Chapter N") << QByteArray("Chapter 1\nRain.\nChapter 2\nSnow.\nChapter 3\nSun.\n") << "GBK"
                               << "3（Chapter N）" << "6";
    QTest::newRow("no headings") << QByteArray("one\ntwo\n") << "GBK" << "0（无章节标题）" << "2";
  }
  void InformationPageTellsHowTheTextWasRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, chapters);
    QFETCH(QString, lines);
    QVERIFY(!bytes.isEmpty());
    Browse(Write(QStringLiteral("小说.txt"), bytes));
    QVERIFY(prompter().messages.isEmpty());
    h_->tabs()->setCurrentIndex(2);
    QCOMPARE(Display(kIdcInfoEncoding), encoding);
    QCOMPARE(Display(kIdcInfoChapters), chapters);
    QCOMPARE(Display(kIdcInfoLineCount), lines);
    QCOMPARE(Display(kIdcInfoSizeKb), QStringLiteral("0"));
    QCOMPARE(Display(kIdcInfoMinParts), QStringLiteral("1"));
    SaveShot(window(), QStringLiteral("window-info-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
  }

  // The parts of a cut are GBK: a novel in another encoding gives the parts
  // of its GBK twin, byte for byte, and every part and the whole novel
  // convert into the twin's .kyd files.
  void TwinsCutAndConvertAlike_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("twin");  // GBK
    const QByteArray gbk = Encode(kSimplified, "GBK");
    QTest::newRow("UTF-8") << QByteArray(kSimplified) << gbk;
    QTest::newRow("UTF-8 with BOM") << kBom8 + kSimplified << gbk;
    QTest::newRow("UTF-16LE") << kBom16Le + Encode(kSimplified, "UTF-16LE") << gbk;
    QTest::newRow("Big5") << Encode(kTraditional, "CP950") << gbk;
    QTest::newRow("GBK, $ lines") << ChapteredNovel(12) << ChapteredNovel(12);
  }
  void TwinsCutAndConvertAlike() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, twin);
    QVERIFY(!bytes.isEmpty() && !twin.isEmpty());
    Files expected;
    CutAndConvert(Write(QStringLiteral("gbk/小说.txt"), twin), &expected);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(expected.size(), 9);  // four parts and their books, the novel's book
    Files files;
    CutAndConvert(Write(QStringLiteral("other/小说.txt"), bytes), &files);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(files.size(), expected.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
      QCOMPARE(files[i].first, expected[i].first);
      QVERIFY2(files[i].second == expected[i].second, qPrintable(files[i].first));
    }
  }

  // "转换成功!" says how many characters the reader cannot show, added up
  // over the files converted, with examples.
  void LostCharactersAreCounted_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines_per_part");  // 0: the file itself, chosen with "新文件"
    QTest::addColumn<QString>("message");
    QTest::newRow("outside GB2312, blanked") << Encode("他們說這是啰們\n", "GBK") << 0
                                            << "转换成功!\n阅读器无法显示的字符: 4 个（們 說 這）";
    QTest::newRow("not in GBK") << QByteArray("他笑了😀。\n") << 0 << "转换成功!\n阅读器无法显示的字符: 1 个（😀）";
    QTest::newRow("over the parts") << Encode("他們\n這是\n好\n", "GBK") << 1
                                    << "转换成功!\n阅读器无法显示的字符: 2 个（們 這）";
    QTest::newRow("nothing lost") << Encode(kSimplified, "GBK") << 3 << "转换成功!";
  }
  void LostCharactersAreCounted() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines_per_part);
    QFETCH(QString, message);
    QVERIFY(!bytes.isEmpty());
    const QString path = Write(QStringLiteral("小说.txt"), bytes);
    if (lines_per_part > 0) {
      CutByLines(path, lines_per_part);
      h_->tabs()->setCurrentIndex(1);
      List()->selectAll();
    } else {
      h_->tabs()->setCurrentIndex(1);
      NewFile(path);
    }
    Generate();
    QCOMPARE(prompter().messages, QStringList({message}));
  }

  // Binary data makes no book.
  void BinaryDataIsNotConverted() {
    h_->tabs()->setCurrentIndex(1);
    const QString path = Write(QStringLiteral("程序.txt"), QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16));
    NewFile(path);
    Generate();
    // One box: "创建失败!", then the file and why.
    QCOMPARE(prompter().messages.size(), 1);
    const QStringList lines = prompter().messages.front().split(QLatin1Char('\n'));
    QCOMPARE(lines.front(), QStringLiteral("创建失败!"));
    QVERIFY(lines.size() == 2 && lines[1].contains(path) && lines[1].contains(QStringLiteral("binary")));
    QVERIFY(!QFile::exists(File(QStringLiteral("程序.kyd"))));
  }
};

}  // namespace vellumtide::testing

QTEST_MAIN(vellumtide::testing::NovelEncodingsTest)
#include "novel_encodings_test.moc"
