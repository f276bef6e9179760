/*
 * Wraps POSIX descriptors in UniqueFd, which closes them when it goes away, and builds the reading
 * and writing helpers on it. A whole-file read goes through OpenForReading, then ReadAll, which
 * calls ReadFully to fill a growing LargeBuffer until one read comes back short of the buffer's
 * end. BufferedFileWriter owns one descriptor and a buffer it keeps across files. Create or Adopt
 * must come before Append or AppendFrom, and Close or Abandon ends the file. CreateTempFile,
 * WriteTempFile and ReplaceFileAtomically chain in that order, and each step removes the temporary
 * file when a later step fails.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <string>

#include "base/path_rules.h"

namespace vellumtide {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    // The descriptor held before the move is closed here, and any error from that close is
    // dropped; use Close() to see such errors.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

Status UniqueFd::Close(const std::string& what) {
  if (fd_ < 0) return Status::OK();
  const int fd = release();
  // The descriptor is released before close, so it is never closed twice. An EINTR from close
  // counts as success.
  if (::close(fd) != 0 && errno != EINTR) return Status::FromErrno(what, errno);
  return Status::OK();
}

Status OpenForReading(const std::string& path, UniqueFd* fd, std::uint64_t* length) {
  // O_NONBLOCK lets the open of a FIFO that has no writer return at once instead of hanging.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return Status::FromErrno(path, errno);
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return Status::FromErrno(path, errno);
  if (S_ISDIR(info.st_mode)) return Status::FromErrno(path, EISDIR);
  // Reads below should block normally again.
  const int flags = ::fcntl(file.get(), F_GETFL);
  // If F_GETFL fails, the descriptor stays non-blocking.
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  *length = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  *fd = std::move(file);
  return Status::OK();
}

Status ReadFully(int fd, char* out, std::size_t size, std::size_t* got, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    // Each read asks for at most 1 GiB, and the loop gathers the rest.
    const std::size_t chunk = std::min<std::size_t>(size - done, 1 << 30);
    const ssize_t n = ::read(fd, out + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      *got = done;
      return Status::FromErrno(path, errno);
    }
    // A read of 0 bytes is the end of the file, so the result is shorter than `size` and still OK.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  *got = done;
  return Status::OK();
}

namespace {

// A file of unknown length is read in pieces of at least this size.
constexpr std::size_t kSmallestRead = 64 * 1024;

}  // namespace

Status ReadAll(int fd, const std::string& path, std::uint64_t expected, LargeBuffer* buffer, std::size_t* size) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
    // A named pipe opened before its writer would read as empty: wait until
    // the writer has written or gone, as any reader of a pipe does.
    struct pollfd ready = {fd, POLLIN, 0};
    // Only an interrupted poll is retried. Any other poll failure falls through to the read.
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
  }
  *size = 0;
  // This check stops `expected + 1` below from overflowing size_t.
  if (expected >= SIZE_MAX - 1) return Status::InvalidArgument(path, "too large");
  // One byte more than expected tells that the end has been reached.
  std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(expected) + 1, kSmallestRead);
  for (;;) {
    // The buffer is resized only when it is smaller than wanted. A Resize that fails is reported
    // as bad_alloc, not as a Status.
    if (buffer->size() < wanted && !buffer->Resize(wanted, *size)) throw std::bad_alloc();
    std::size_t got = 0;
    const Status status = ReadFully(fd, buffer->data() + *size, buffer->size() - *size, &got, path);
    *size += got;
    if (!status.ok()) return status;
    // A read that leaves room in the buffer has reached the end of the file.
    if (*size < buffer->size()) return Status::OK();
    if (buffer->size() > SIZE_MAX / 2) return Status::InvalidArgument(path, "too large");
    // The buffer was filled exactly, so more bytes may follow. It doubles, for example from
    // 1000001 to 2000002, and reading goes on after the bytes already read.
    wanted = 2 * buffer->size();
  }
}

Status ReadWholeFile(const std::string& path, LargeBuffer* buffer, std::size_t* size) {
  UniqueFd fd;
  std::uint64_t length = 0;
  Status status = OpenForReading(path, &fd, &length);
  if (status.ok()) status = ReadAll(fd.get(), path, length, buffer, size);
  if (!status.ok()) return status;
  // The close error is checked only after a successful read. On failure the UniqueFd destructor
  // closes the descriptor silently.
  return fd.Close(path);
}

Status ReadWholeFile(const std::string& path, std::string* contents) {
  LargeBuffer buffer;
  std::size_t size = 0;
  const Status status = ReadWholeFile(path, &buffer, &size);
  // On failure `*contents` is left empty, even if some bytes were read.
  contents->assign(buffer.data() != nullptr ? buffer.data() : "", status.ok() ? size : 0);
  return status;
}

// A buffer size of 0 is raised to 1.
BufferedFileWriter::BufferedFileWriter(std::size_t buffer_size) : buffer_size_(std::max<std::size_t>(buffer_size, 1)) {}

BufferedFileWriter::~BufferedFileWriter() { Abandon(); }

Status BufferedFileWriter::Create(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) return Status::FromErrno(path, errno);
  Adopt(std::move(fd), path);
  return Status::OK();
}

void BufferedFileWriter::Adopt(UniqueFd fd, std::string path) {
  fd_ = std::move(fd);
  path_ = std::move(path);
  used_ = 0;
  // The buffer is allocated once, left uninitialised, and reused by each later Create or Adopt.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size_);
}

Status BufferedFileWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    // Short writes continue from where they stopped, at most 1 GiB per call.
    const ssize_t n = ::write(fd_.get(), data, std::min<std::size_t>(size, 1 << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(path_, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Status::OK();
}

Status BufferedFileWriter::Flush() {
  const std::size_t used = used_;
  // used_ is cleared before the write, so bytes that fail to write are dropped, not kept for
  // another try.
  used_ = 0;
  return used > 0 ? WriteAll(buffer_.get(), used) : Status::OK();
}

Status BufferedFileWriter::Append(std::string_view data) {
  // Worked example: with a 1 MiB buffer holding 900 KiB, a 200 KiB append does not fit. The buffer
  // is flushed, and because 200 KiB is under 512 KiB it is copied in, leaving used_ = 200 KiB. A
  // 600 KiB append would go straight to the file.
  if (data.size() <= buffer_size_ - used_) {
    std::memcpy(buffer_.get() + used_, data.data(), data.size());
    used_ += data.size();
    return Status::OK();
  }
  Status status = Flush();
  if (!status.ok()) return status;
  if (data.size() >= buffer_size_ / 2) return WriteAll(data.data(), data.size());
  std::memcpy(buffer_.get(), data.data(), data.size());
  used_ = data.size();
  return Status::OK();
}

namespace {

// Returns whether copy_file_range failed with `err` because it cannot copy
// between the two files at all (file systems, kernel, file kinds), so that
// reading and writing will do instead.
bool KernelCannotCopy(int err) {
  // These errors reset *kernel_copy, so this call and every later call with the same flag use
  // pread and the buffer instead.
  return err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL;
}

// Returns whether copy_file_range failed with `err` for want of room in the
// file it writes, which reading and writing would not mend.
bool NoRoomToWrite(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// This caps the bytes requested in each copy_file_range call.
constexpr std::size_t kMaxIo = std::size_t{1} << 30;

}  // namespace

Status BufferedFileWriter::AppendFrom(int from, const std::string& from_path, std::uint64_t offset,
                                      std::uint64_t length, bool* kernel_copy) {
  if (length == 0) return Status::OK();
  // The buffered bytes must reach the file first. copy_file_range writes at the descriptor's own
  // position, which would otherwise put the copied bytes ahead of them.
  Status status = Flush();
  if (!status.ok()) return status;
  while (length > 0 && *kernel_copy) {
    // A local copy of the offset is passed, so the file position of `from` is never used or moved.
    loff_t in = static_cast<loff_t>(offset);
    const ssize_t n = ::copy_file_range(from, &in, fd_.get(), nullptr, std::min<std::uint64_t>(length, kMaxIo), 0);
    if (n > 0) {
      offset += static_cast<std::uint64_t>(n);
      length -= static_cast<std::uint64_t>(n);
    } else if (n == 0) {
      // A copy of 0 bytes means `from` ended before offset + length.
      return Status::Corruption(from_path, "ended early");
    } else if (errno == EINTR) {
      continue;
    } else if (KernelCannotCopy(errno)) {
      *kernel_copy = false;
    } else if (NoRoomToWrite(errno)) {
      return Status::FromErrno(path_, errno);
    } else {
      // Any bytes left over are retried with pread and write below, whose errors name the file
      // that failed.
      break;  // reading and writing below tell which of the two files failed
    }
  }
  while (length > 0) {
    const std::size_t room = buffer_size_ - used_;
    // Each read fills at most the free part of the buffer. A partly filled buffer stays for later
    // appends or Close.
    const ssize_t n = ::pread(from, buffer_.get() + used_, std::min<std::uint64_t>(length, room),
                              static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(from_path, errno);
    }
    if (n == 0) return Status::Corruption(from_path, "ended early");
    used_ += static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::uint64_t>(n);
    // A full buffer is flushed at once, so `room` is never 0 on the next pass.
    if (used_ == buffer_size_ && !(status = Flush()).ok()) return status;
  }
  return Status::OK();
}

Status BufferedFileWriter::Close() {
  if (!fd_.valid()) return Status::OK();
  Status status = Flush();
  Status closed = fd_.Close(path_);
  // The descriptor is closed even when the flush failed. The flush error, coming first, is the one
  // returned.
  return status.ok() ? closed : status;
}

void BufferedFileWriter::Abandon() {
  used_ = 0;
  // Assigning an empty UniqueFd closes the old descriptor and ignores any close error.
  fd_ = UniqueFd();
}

bool FileSystemCopiesItself(int fd) {
  struct statfs info;
  // If the file system type cannot be read, the answer is false, so callers go through the
  // kernel's ordinary copy.
  if (::fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:      // NFS
    case 0xFE534D42:  // SMB2
    case 0xFF534D42:  // CIFS
    case 0x00C36400:  // Ceph
    case 0x65735546:  // FUSE
      return true;
    default:
      return false;
  }
}

bool CanOpenForReading(const std::string& path) {
  // O_NONBLOCK keeps this check from hanging on a FIFO that has no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Status CreateTempFile(std::string_view folder, UniqueFd* fd, std::string* path) {
  // O_EXCL with a fresh random name, rather than mkstemp, so that the file
  // gets the umask's mode without changing the umask, which other threads
  // may be relying on meanwhile.
  std::random_device random;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = std::string(folder) + ".vellumtide-";
    // Two 32-bit draws are combined into 64 bits. Each of the 10 name characters takes the
    // remainder modulo 62 and then divides the bits by 62.
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    for (int i = 0; i < 10; ++i, bits /= 62) name.push_back(kLetters[bits % 62]);
    UniqueFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.valid()) {
      *fd = std::move(file);
      *path = std::move(name);
      return Status::OK();
    }
    // Only a name clash leads to another try. Any other error ends at once.
    if (errno != EEXIST) return Status::FromErrno(std::string(folder), errno);
  }
  // After 100 clashes in a row, the failure is reported as EEXIST about the folder.
  return Status::FromErrno(std::string(folder), EEXIST);
}

Status WriteTempFile(std::string_view folder, std::string_view data, std::string* path) {
  UniqueFd fd;
  std::string temp;
  Status status = CreateTempFile(folder, &fd, &temp);
  if (!status.ok()) return status;
  BufferedFileWriter writer;
  writer.Adopt(std::move(fd), temp);
  status = writer.Append(data);
  if (status.ok()) status = writer.Close();
  if (!status.ok()) {
    // Abandon closes the descriptor before the file is unlinked.
    writer.Abandon();
    ::unlink(temp.c_str());
    return status;
  }
  *path = std::move(temp);
  return Status::OK();
}

Status ReplaceFileAtomically(const std::string& path, std::string_view data) {
  std::string temp;
  // The temporary file is made in the same folder as `path`, so the rename stays within one file
  // system.
  Status status = WriteTempFile(FolderOf(path), data, &temp);
  if (status.ok() && ::rename(temp.c_str(), path.c_str()) != 0) {
    status = Status::FromErrno(path, errno);
    ::unlink(temp.c_str());
  }
  // Report the output's name, not the temporary one.
  return status.WithPath(path);
}

}  // namespace vellumtide
