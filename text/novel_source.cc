/*
 * Opens a novel file for the front ends in one of two ways, depending on whether it is a regular
 * file. A regular file is opened first and then probed, and a probe that finds GBK bytes not to be
 * simplified, or binary data, returns `as_is` with no text so the caller reads the file itself.
 * Every other case is decoded whole into `text.gbk`. Anything else, such as a pipe, is read once
 * into memory and decoded there. A decode that finds binary data is redone as given GBK, so binary
 * input never fails here.
 */
#include "text/novel_source.h"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/file_io.h"
#include "base/large_buffer.h"

namespace vellumtide {
namespace {

bool IsBinary(const DecodedText& text) { return text.status.code() == StatusCode::kCorruption; }

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

NovelSource Failed(Status status, bool opened) {
  NovelSource source;
  source.status = std::move(status);
  source.opened = opened;
  return source;
}

// Reads the file at `path` whole, once (a pipe gives its bytes only once),
// and decodes it with `options`; binary data is taken as GBK.
NovelSource DecodeWhole(const std::string& path, const DecodeOptions& options) {
  LargeBuffer bytes;
  std::size_t size = 0;
  Status read = ReadWholeFile(path, &bytes, &size);
  if (!read.ok()) {
    // Only a failure reported as kIoError counts as the file having been opened, so the caller can
    // tell a read error from an open error.
    const bool opened = read.code() == StatusCode::kIoError;
    return Failed(std::move(read), opened);
  }
  const std::string_view view(bytes.data(), size);
  NovelSource source;
  source.opened = true;
  source.text = NovelDecoder(options).Decode(view);
  // With the encoding given, detection does not run, so this second decode cannot report
  // kCorruption again and keeps the bytes as they are.
  if (IsBinary(source.text)) source.text = NovelDecoder({Encoding::kGbk, SimplifyMode::kNo}).Decode(view);
  source.status = source.text.status;
  return source;
}

}  // namespace

NovelSource OpenNovelSource(const std::string& path, const DecodeOptions& options) {
  if (!IsRegularFile(path)) return DecodeWhole(path, options);
  {
    // The open only checks that the file can be opened, so that failure reports opened=false
    // before any probing or decoding.
    UniqueFd fd;
    std::uint64_t length = 0;
    Status open = OpenForReading(path, &fd, &length);
    if (!open.ok()) return Failed(std::move(open), /*opened=*/false);
  }
  NovelDecoder decoder(options);
  DecodedText probe = decoder.ProbeFile(path);
  // Forced simplification (kYes) sends even a GBK file through decoding, because its bytes would
  // change.
  const bool gbk = probe.ok() && probe.encoding == Encoding::kGbk && options.simplify != SimplifyMode::kYes;
  if (gbk || IsBinary(probe)) {
    NovelSource source;
    source.opened = true;
    source.as_is = true;
    source.text.detected = probe.ok() && probe.detected;
    return source;
  }
  // Reached only for a probe failure that is not binary data.
  if (!probe.ok()) return Failed(std::move(probe.status), /*opened=*/true);
  NovelSource source;
  source.opened = true;
  source.text = decoder.DecodeFile(path);
  source.status = source.text.status;
  return source;
}

}  // namespace vellumtide
