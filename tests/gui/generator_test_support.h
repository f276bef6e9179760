// Helpers for the generator page's Qt tests: GBK novels with chapter lines,
// and a check of a .kyd file against the text it was made from, read back
// with the core's parser.
#ifndef VELLUMTIDE_TESTS_GUI_GENERATOR_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_GUI_GENERATOR_TEST_SUPPORT_H_

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>

#include "kyd/kyd_reader.h"
#include "tests/gui/gui_test_support.h"

namespace vellumtide::testing {

// GBK bytes of "小说", "第" and "章".
inline const QByteArray kNovelGbk("\xd0\xa1\xcb\xb5");
inline const QByteArray kDiGbk("\xb5\xda");
inline const QByteArray kZhangGbk("\xd5\xc2");

// Returns a GBK novel of `lines` lines ended by LF: every third line, from
// the first, is a chapter line "$第<n>章", the others read "小说 <i>".
inline QByteArray ChapteredNovel(int lines) {
  QByteArray text;
  for (int i = 0; i < lines; ++i) {
    if (i % 3 == 0) {
      text += '$' + kDiGbk + QByteArray::number(i / 3 + 1) + kZhangGbk + '\n';
    } else {
      text += kNovelGbk + ' ' + QByteArray::number(i + 1) + '\n';
    }
  }
  return text;
}

// Returns the lines of `text` (ended by LF or CR LF; no line may be empty).
inline QByteArrayList TextLines(const QByteArray& text) {
  QByteArrayList lines = text.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) line.chop(1);
  }
  return lines;
}

// Returns the content a .kyd file holds for `text`, a text without empty
// lines, phonetic markers or characters outside GB2312: its lines joined
// by CR, chapter lines without their "$".
inline QByteArray ExpectedContent(const QByteArray& text) {
  QByteArrayList lines = TextLines(text);
  for (QByteArray& line : lines) {
    if (line.startsWith('$')) line.remove(0, 1);
  }
  return lines.join('\r');
}

// Returns the .kyd path the writer gives the text file `txt_path`.
inline QString KydPathOf(const QString& txt_path) {
  return txt_path.left(txt_path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".kyd");
}

// Checks the .kyd file beside `txt_path` against that text file: title
// field `title`, the content and the chapter titles ("$" lines, or the
// first line when there are none), and when given the scrambling time.
// Returns an empty string when all match, else what differs.
inline QString KydMismatch(const QString& txt_path, const QByteArray& title,
                           std::optional<std::uint32_t> time = std::nullopt) {
  const QByteArray text = ReadBytes(txt_path);
  if (text.isEmpty()) return QStringLiteral("cannot read ") + txt_path;
  KydFile kyd;
  const Status status = ReadKydFile(QFile::encodeName(KydPathOf(txt_path)).toStdString(), &kyd);
  if (!status.ok()) return QString::fromStdString(status.message());
  if (QByteArray::fromStdString(kyd.layout.title) != title) {
    return QStringLiteral("title ") + QString::fromLatin1(QByteArray::fromStdString(kyd.layout.title).toHex());
  }
  const QByteArray content(kyd.content().data(), static_cast<qsizetype>(kyd.content().size()));
  if (content != ExpectedContent(text)) return QStringLiteral("content differs for ") + txt_path;
  QByteArrayList expected_chapters;
  for (const QByteArray& line : TextLines(text)) {
    if (line.startsWith('$')) expected_chapters.push_back(line.mid(1));
  }
  if (expected_chapters.isEmpty()) expected_chapters.push_back(TextLines(text).front());
  QByteArrayList chapters;
  for (const KydChapter& chapter : kyd.layout.chapters) chapters.push_back(QByteArray::fromStdString(chapter.title));
  if (chapters != expected_chapters) return QStringLiteral("chapters differ for ") + txt_path;
  if (time.has_value() && kyd.time != *time) return QStringLiteral("time %1").arg(kyd.time);
  return QString();
}

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_GUI_GENERATOR_TEST_SUPPORT_H_
