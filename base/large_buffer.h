// LargeBuffer: an uninitialised block of memory for a whole file's bytes.
// Large blocks come straight from the kernel and go back to it when the
// buffer goes away; a failed allocation is a value, not an exception.
#ifndef VELLUMTIDE_BASE_LARGE_BUFFER_H_
#define VELLUMTIDE_BASE_LARGE_BUFFER_H_

#include <cstddef>

namespace vellumtide {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;
  ~LargeBuffer();

  // Returns a buffer of `size` bytes, or an empty one (data() == nullptr
  // while size > 0) when the memory is not available.
  static LargeBuffer Allocate(std::size_t size);

  // Makes the buffer `size` bytes long, keeping its first `keep` bytes.
  // Returns false, leaving the buffer as it was, when the memory is not
  // available. REQUIRES: keep <= min(size, this->size()).
  bool Resize(std::size_t size, std::size_t keep);

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool ok() const { return data_ != nullptr || size_ == 0; }

 private:
  void Release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // bytes mapped, 0 when from the heap
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_LARGE_BUFFER_H_
