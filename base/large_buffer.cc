/*
 * Owns a byte block taken from malloc below kMapThreshold or from an anonymous mapping at or above
 * it; mapped_ tells Release which of the two to undo, and moves hand the block over, leaving the
 * source empty.
 */
#include "base/large_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace vellumtide {
namespace {

constexpr std::size_t kMapThreshold = 4 << 20;
constexpr std::size_t kPage = 4096;

}  // namespace

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  // Without this check, Release would drop the very block that is about to be taken back.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

LargeBuffer::~LargeBuffer() { Release(); }

void LargeBuffer::Release() {
  if (data_ != nullptr) {
    if (mapped_ > 0) {
      ::munmap(data_, mapped_);
    } else {
      std::free(data_);
    }
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

LargeBuffer LargeBuffer::Allocate(std::size_t size) {
  LargeBuffer buffer;
  buffer.size_ = size;
  if (size == 0) return buffer;
  if (size < kMapThreshold) {
    buffer.data_ = static_cast<char*>(std::malloc(size));
    return buffer;
  }
  // Rounds up to whole pages: 5,000,000 bytes maps 1221 pages, 5,001,216 bytes, while size_ stays
  // 5,000,000.
  const std::size_t mapped = (size + kPage - 1) / kPage * kPage;
  void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // When the mapping fails, data_ stays null while size_ is set, so ok() reports false.
  if (memory == MAP_FAILED) return buffer;
  buffer.data_ = static_cast<char*>(memory);
  buffer.mapped_ = mapped;
  return buffer;
}

bool LargeBuffer::Resize(std::size_t size, std::size_t keep) {
  LargeBuffer resized = Allocate(size);
  if (!resized.ok()) return false;
  // The old bytes are copied before the move, because the move releases them.
  if (keep > 0) std::memcpy(resized.data(), data_, keep);
  *this = std::move(resized);
  return true;
}

}  // namespace vellumtide
