#include "text/novel_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

#include "text/coverage.h"
#include "text/simplifier.h"
#include "text/transcoder.h"

namespace vellumtide {
namespace {

// Pieces of a file decoded at a time.
constexpr std::size_t kPiece = 1 << 20;
// Text handed to OpenCC at a time, cut after a line when there is one.
constexpr std::size_t kSimplifyPiece = 1 << 20;

// Returns the length of the start of `utf8` that ends after a LF, or, when
// it has none and is long, after a whole character; 0 when it is best to
// wait for more.
std::size_t SimplifiableLength(std::string_view utf8, bool last) {
  if (last) return utf8.size();
  if (utf8.size() < kSimplifyPiece) return 0;
  const std::size_t lf = utf8.rfind('\n');
  if (lf != std::string_view::npos) return lf + 1;
  std::size_t end = utf8.size();
  while (end > 0 && (static_cast<unsigned char>(utf8[end - 1]) & 0xC0) == 0x80) --end;
  return end > 0 ? end - 1 : 0;  // before the last character's first byte
}

}  // namespace

std::string_view SimplifyModeName(SimplifyMode mode) {
  switch (mode) {
    case SimplifyMode::kAuto:
      return "auto";
    case SimplifyMode::kYes:
      return "yes";
    case SimplifyMode::kNo:
      return "no";
  }
  return "auto";
}

std::optional<SimplifyMode> SimplifyModeFromName(std::string_view name) {
  for (SimplifyMode mode : {SimplifyMode::kAuto, SimplifyMode::kYes, SimplifyMode::kNo}) {
    if (name == SimplifyModeName(mode)) return mode;
  }
  return std::nullopt;
}

NovelDecoder::NovelDecoder(DecodeOptions options) : options_(options) {}

NovelDecoder::~NovelDecoder() = default;

DecodedText NovelDecoder::DecodeFile(const std::string& path) {
  ByteSource source("");
  Status status = ByteSource::Open(path, &source);
  if (!status.ok()) {
    DecodedText result;
    result.status = std::move(status);
    return result;
  }
  DecodedText result = DecodeSource(source);
  // Read errors name the file already; the others are about its text.
  if (!result.ok() && result.status.path().empty()) result.status = result.status.WithPath(path);
  return result;
}

DecodedText NovelDecoder::Decode(std::string_view bytes) {
  ByteSource source(bytes);
  return DecodeSource(source);
}

DecodedText NovelDecoder::DecodeSource(ByteSource& source) {
  DecodedText result;
  try {
    result.gbk.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(source.length_hint(), SIZE_MAX / 2)));
    bool simplify = false;
    Status status = ChooseEncoding(source, &result);
    if (status.ok()) status = ShouldSimplify(source, &result, &simplify);
    if (status.ok()) {
      if (simplify) {
        status = TranscodeSimplified(source, &result);
      } else if (IsGbFamily(result.encoding)) {
        status = PassGbText(source, &result);
      } else {
        status = Transcode(source, &result);
      }
    }
    if (!status.ok()) {
      result.gbk = std::string();
      result.status = std::move(status);
      return result;
    }
    result.simplified = simplify;
    // A GB text keeps the GBK line rules; a decoded one ends lines at a
    // lone CR too when it has no LF at all.
    if (!IsGbFamily(result.encoding) && MakeCarriageReturnsLineEnds(&result.gbk)) {
      result.line_ends = LineEnds::kCr;
    } else {
      result.line_ends = LineEndsOf(result.gbk);
    }
    CountBlankedCharacters(result.gbk, map_, &result.losses);
  } catch (const std::bad_alloc&) {
    result = DecodedText();
    result.status = Status::FromErrno("", ENOMEM);
  }
  return result;
}

Status NovelDecoder::ChooseEncoding(ByteSource& source, DecodedText* result) {
  std::string_view head;
  Status status = source.Fill(kDetectionWindow, &head);
  if (!status.ok()) return status;
  if (options_.encoding) {
    result->encoding = *options_.encoding;
    result->bom_length = ByteOrderMarkLength(result->encoding, head);
    source.Consume(result->bom_length);
    return Status::OK();
  }

  result->detected = true;
  const EncodingGuess guess = DetectEncoding(head, source.exhausted());
  if (guess.binary) return Status::Corruption("", "this is binary data, not a text");
  result->encoding = guess.encoding;
  result->bom_length = guess.bom_length;
  source.Consume(guess.bom_length);
  if (!guess.undecided) return Status::OK();

  // Only ASCII so far, which reads alike in every encoding left: pass it
  // on and decide at the first byte above 0x7F.
  for (;;) {
    std::string_view ready;
    status = source.Fill(kPiece, &ready);
    if (!status.ok()) return status;
    const auto high = std::find_if(ready.begin(), ready.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const std::size_t ascii = static_cast<std::size_t>(high - ready.begin());
    result->gbk.append(ready.substr(0, ascii));
    source.Consume(ascii);
    if (high != ready.end()) break;
    if (source.exhausted()) return Status::OK();  // ASCII only: GBK as it is
  }
  std::string_view window;
  status = source.Fill(kDetectionWindow, &window);
  if (!status.ok()) return status;
  result->encoding = ClassifyNonAscii(window);
  return Status::OK();
}

Status NovelDecoder::ShouldSimplify(ByteSource& source, DecodedText* result, bool* simplify) {
  *simplify = false;
  if (options_.simplify == SimplifyMode::kNo) return Status::OK();
  if (options_.simplify == SimplifyMode::kAuto && IsGbFamily(result->encoding)) return Status::OK();

  Status status;
  const Simplifier* simplifier = GetSimplifier(&status);
  if (simplifier == nullptr) {
    if (options_.simplify == SimplifyMode::kYes) return status;
    result->simplifier_missing = true;
    return Status::OK();
  }
  if (options_.simplify == SimplifyMode::kYes) {
    *simplify = true;
    return Status::OK();
  }

  // The text's start, as UTF-8, tells.
  std::string_view sample;
  status = source.Fill(kDetectionWindow, &sample);
  if (!status.ok()) return status;
  std::unique_ptr<TextTranscoder> to_utf8;
  status = TextTranscoder::Open(result->encoding, Encoding::kUtf8, &to_utf8);
  if (!status.ok()) return status;
  std::string utf8;
  TextLosses ignored;
  const bool whole = source.exhausted() && sample.size() <= kDetectionWindow;
  to_utf8->Feed(sample.substr(0, kDetectionWindow), whole, &utf8, &ignored);
  *simplify = simplifier->IsMainlyTraditional(utf8);
  return Status::OK();
}

Status NovelDecoder::PassGbText(ByteSource& source, DecodedText* result) {
  const std::size_t start = result->gbk.size();
  Status status = source.ReadRest(&result->gbk);
  if (!status.ok()) return status;
  // A GBK file given as GBK goes through untouched. Otherwise the
  // four-byte sequences (which GBK lacks) become placeholders; a text
  // detected as GBK that holds some is GB18030.
  if (options_.encoding == Encoding::kGbk) return Status::OK();
  if (ReplaceFourByteSequences(&result->gbk, start, &result->losses) > 0) result->encoding = Encoding::kGb18030;
  return Status::OK();
}

Status NovelDecoder::Transcode(ByteSource& source, DecodedText* result) {
  std::unique_ptr<TextTranscoder> to_gbk;
  Status status = TextTranscoder::Open(result->encoding, Encoding::kGbk, &to_gbk);
  if (!status.ok()) return status;
  for (;;) {
    std::string_view piece;
    status = source.Fill(kPiece, &piece);
    if (!status.ok()) return status;
    const bool last = source.exhausted();
    source.Consume(to_gbk->Feed(piece, last, &result->gbk, &result->losses));
    if (last) return Status::OK();
  }
}

Status NovelDecoder::TranscodeSimplified(ByteSource& source, DecodedText* result) {
  // The text goes into UTF-8 (invalid bytes become placeholders there),
  // through OpenCC a few lines at a time, and into GBK.
  const Encoding from = result->encoding == Encoding::kGbk && !options_.encoding ? Encoding::kGb18030
                                                                                   : result->encoding;
  std::unique_ptr<TextTranscoder> to_utf8, to_gbk;
  Status status = TextTranscoder::Open(from, Encoding::kUtf8, &to_utf8);
  if (status.ok()) status = TextTranscoder::Open(Encoding::kUtf8, Encoding::kGbk, &to_gbk);
  if (!status.ok()) return status;
  const Simplifier* simplifier = GetSimplifier(&status);
  if (simplifier == nullptr) return status;

  std::string utf8, simplified;
  for (;;) {
    std::string_view piece;
    status = source.Fill(kPiece, &piece);
    if (!status.ok()) return status;
    const bool last = source.exhausted();
    source.Consume(to_utf8->Feed(piece, last, &utf8, &result->losses));

    const std::size_t ready = SimplifiableLength(utf8, last);
    if (ready > 0) {
      simplified.clear();
      status = simplifier->Convert(std::string_view(utf8).substr(0, ready), &simplified);
      if (!status.ok()) return status;
      utf8.erase(0, ready);
      to_gbk->Feed(simplified, true, &result->gbk, &result->losses);
    }
    if (last) return Status::OK();
  }
}

const Simplifier* NovelDecoder::GetSimplifier(Status* status) {
  if (!simplifier_tried_) {
    simplifier_tried_ = true;
    simplifier_status_ = Simplifier::Open(&simplifier_);
  }
  *status = simplifier_status_;
  return simplifier_.get();
}

DecodedText DecodeNovel(std::string_view bytes, const DecodeOptions& options) {
  NovelDecoder decoder(options);
  return decoder.Decode(bytes);
}

}  // namespace vellumtide
