/*
 * Hands out bytes from either a caller's memory block, all ready at once, or a file read into a
 * buffer that grows as needed. data_ points at the memory or at buffer_, and [begin_, end_) marks
 * the ready bytes. Fill reads until enough are ready, moving unconsumed bytes to the front first;
 * Consume advances begin_. ReadRest takes what is ready and then reads the rest of the file
 * straight into the caller's string.
 */
#include "text/byte_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vellumtide {
namespace {

// Each read asks for at least this much, so small wants do not cost a read apiece.
constexpr std::size_t kMinimumRead = 64 * 1024;

}  // namespace

ByteSource::ByteSource(std::string_view memory)
    : data_(memory.data()), end_(memory.size()), at_end_(true), length_hint_(memory.size()) {}

ByteSource::ByteSource(ByteSource&&) noexcept = default;
ByteSource& ByteSource::operator=(ByteSource&&) noexcept = default;
ByteSource::~ByteSource() = default;

Status ByteSource::Open(const std::string& path, ByteSource* source) {
  // Built in a local, so `*source` is left as it was when opening fails.
  ByteSource opened;
  opened.path_ = path;
  Status status = OpenForReading(path, &opened.fd_, &opened.length_hint_);
  if (!status.ok()) return status;
  *source = std::move(opened);
  return Status::OK();
}

Status ByteSource::Fill(std::size_t want, std::string_view* ready) {
  while (end_ - begin_ < want && !at_end_) {
    // Move what is left to the front, make room, and read.
    const std::size_t left = end_ - begin_;
    const std::size_t needed = std::max(want, kMinimumRead);
    if (capacity_ < needed) {
      // Grows to the larger of `want` and the minimum, copying the unconsumed bytes across.
      auto larger = std::make_unique_for_overwrite<char[]>(needed);
      if (left > 0) std::memcpy(larger.get(), data_ + begin_, left);
      buffer_ = std::move(larger);
      capacity_ = needed;
    } else if (begin_ > 0 && left > 0) {
      // Otherwise the unconsumed bytes slide to the front, so all free room lies after them.
      std::memmove(buffer_.get(), data_ + begin_, left);
    }
    data_ = buffer_.get();
    begin_ = 0;
    end_ = left;
    std::size_t got = 0;
    const Status status = ReadFully(fd_.get(), buffer_.get() + end_, capacity_ - end_, &got, path_);
    end_ += got;
    bytes_read_ += got;
    if (!status.ok()) return status;
    // A read shorter than the room marks the end. With capacity 65536 and 10 bytes left, a read of
    // 100 sets end_ to 110, which is below 65536.
    if (end_ < capacity_) at_end_ = true;
  }
  *ready = std::string_view(data_ + begin_, end_ - begin_);
  return Status::OK();
}

void ByteSource::Consume(std::size_t n) { begin_ += n; }

Status ByteSource::ReadRest(std::string* out) {
  out->append(data_ + begin_, end_ - begin_);
  begin_ = end_;
  if (at_end_) return Status::OK();
  // One byte more than the measured length tells that the end is reached.
  const std::uint64_t expected = length_hint_ > bytes_read_ ? length_hint_ - bytes_read_ : 0;
  std::size_t room = std::max<std::size_t>(static_cast<std::size_t>(expected) + 1, kMinimumRead);
  for (;;) {
    const std::size_t used = out->size();
    out->resize(used + room);
    std::size_t got = 0;
    const Status status = ReadFully(fd_.get(), out->data() + used, room, &got, path_);
    out->resize(used + got);
    bytes_read_ += got;
    if (!status.ok()) return status;
    if (got < room) break;
    // When the room fills, the next room is at least the size `out` had before that read, so reads
    // grow with the text.
    room = std::max(room, used);  // the file grew: read on in larger steps
  }
  at_end_ = true;
  return Status::OK();
}

}  // namespace vellumtide
