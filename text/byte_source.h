// ByteSource: the bytes of a file, or of a block of memory, handed out
// piece by piece, so that a decoder streams through a file without holding
// all of it twice.
#ifndef VELLUMTIDE_TEXT_BYTE_SOURCE_H_
#define VELLUMTIDE_TEXT_BYTE_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/status.h"

namespace vellumtide {

class ByteSource {
 public:
  // The bytes of `memory`, which must outlive the source.
  explicit ByteSource(std::string_view memory);
  ByteSource(ByteSource&&) noexcept;
  ByteSource& operator=(ByteSource&&) noexcept;
  ~ByteSource();

  // Opens the file at `path` (not a folder).
  static Status Open(const std::string& path, ByteSource* source);

  // Makes at least `want` bytes past those consumed ready, or all the rest
  // when fewer are left, and sets `*ready` to every byte ready. The view
  // lasts until the next call that is not const.
  Status Fill(std::size_t want, std::string_view* ready);
  // Drops the first `n` ready bytes. REQUIRES: n <= the bytes ready.
  void Consume(std::size_t n);
  // Returns whether no byte follows those ready.
  bool exhausted() const { return at_end_; }
  // The size of the input as measured when opened (0 for a pipe).
  std::uint64_t length_hint() const { return length_hint_; }
  // Appends all bytes not consumed yet to `*out`, reading the rest of the
  // file straight into it, and consumes them.
  Status ReadRest(std::string* out);

 private:
  ByteSource() = default;

  std::string path_;
  UniqueFd fd_;
  std::unique_ptr<char[]> buffer_;  // for a file
  std::size_t capacity_ = 0;
  const char* data_ = nullptr;  // the ready bytes are data_[begin_, end_)
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::uint64_t length_hint_ = 0;
  std::uint64_t bytes_read_ = 0;  // from the file so far
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_BYTE_SOURCE_H_
