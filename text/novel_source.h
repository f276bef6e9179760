// How the front ends take a novel file for its measures, its chapters and
// its parts: a GBK file as its own bytes, which the caller reads as it
// always has (as it goes, or loaded whole), and any other file decoded
// whole into GBK. Binary data is taken as GBK, as it always was: measured
// and split it does no harm (only a conversion into a book refuses it).
//
//   NovelSource source = OpenNovelSource(path, options);
//   if (!source.ok()) ...source.status, source.opened...
//   if (source.as_is) ...read the file at `path` itself (its GBK bytes)...
//   else ...use std::move(source.text.gbk)...
#ifndef VELLUMTIDE_TEXT_NOVEL_SOURCE_H_
#define VELLUMTIDE_TEXT_NOVEL_SOURCE_H_

#include <string>

#include "base/status.h"
#include "text/novel_decoder.h"

namespace vellumtide {

struct NovelSource {
  // OK, or why the file cannot be used.
  Status status;
  // The file opened: a failure lies in reading or decoding its text.
  bool opened = false;
  // A regular file whose bytes are its GBK text: GBK (given, or detected)
  // and not to be simplified, or binary data. `text` tells the encoding
  // (GBK) and holds no text: the caller reads the file itself.
  bool as_is = false;
  // What decoding found. Unless as_is, gbk holds the whole text (for a
  // pipe or a device of GBK bytes, those bytes).
  DecodedText text;

  bool ok() const { return status.ok(); }
};

// Opens the novel at `path` with `options`. A regular file is probed (its
// start read, see NovelDecoder::ProbeFile) and, unless it is taken as it
// is, decoded; any other file (a pipe, a device) is read whole, only once,
// and decoded, binary data taken as GBK.
NovelSource OpenNovelSource(const std::string& path, const DecodeOptions& options = {});

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_NOVEL_SOURCE_H_
