#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "base/path_rules.h"

namespace vellumtide {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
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
  if (::close(fd) != 0 && errno != EINTR) return Status::FromErrno(what, errno);
  return Status::OK();
}

Status OpenForReading(const std::string& path, UniqueFd* fd, std::uint64_t* length) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return Status::FromErrno(path, errno);
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return Status::FromErrno(path, errno);
  if (S_ISDIR(info.st_mode)) return Status::FromErrno(path, EISDIR);
  // Reads below should block normally again.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  *length = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  *fd = std::move(file);
  return Status::OK();
}

Status ReadFully(int fd, char* out, std::size_t size, std::size_t* got, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t chunk = std::min<std::size_t>(size - done, 1 << 30);
    const ssize_t n = ::read(fd, out + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      *got = done;
      return Status::FromErrno(path, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  *got = done;
  return Status::OK();
}

namespace {

Status ReadToEnd(int fd, const std::string& path, std::size_t capacity, std::string* contents) {
  contents->clear();
  for (;;) {
    const std::size_t old_size = contents->size();
    contents->resize(capacity);
    std::size_t got = 0;
    const Status status = ReadFully(fd, contents->data() + old_size, capacity - old_size, &got, path);
    contents->resize(old_size + got);
    if (!status.ok()) return status;
    if (old_size + got < capacity) return Status::OK();
    capacity *= 2;
  }
}

}  // namespace

Status ReadRemainder(int fd, const std::string& path, std::string* contents) {
  return ReadToEnd(fd, path, 64 * 1024, contents);
}

Status ReadWholeFile(const std::string& path, std::string* contents) {
  UniqueFd fd;
  std::uint64_t length = 0;
  Status status = OpenForReading(path, &fd, &length);
  if (!status.ok()) return status;
  // The length is a hint only: the file may be a pipe, or change meanwhile.
  status = ReadToEnd(fd.get(), path, length > 0 ? static_cast<std::size_t>(length) + 1 : 64 * 1024, contents);
  if (!status.ok()) return status;
  return fd.Close(path);
}

BufferedFileWriter::BufferedFileWriter() = default;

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
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

Status BufferedFileWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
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
  used_ = 0;
  return used > 0 ? WriteAll(buffer_.get(), used) : Status::OK();
}

Status BufferedFileWriter::Append(std::string_view data) {
  if (data.size() <= kBufferSize - used_) {
    std::memcpy(buffer_.get() + used_, data.data(), data.size());
    used_ += data.size();
    return Status::OK();
  }
  Status status = Flush();
  if (!status.ok()) return status;
  if (data.size() >= kBufferSize / 2) return WriteAll(data.data(), data.size());
  std::memcpy(buffer_.get(), data.data(), data.size());
  used_ = data.size();
  return Status::OK();
}

Status BufferedFileWriter::Close() {
  if (!fd_.valid()) return Status::OK();
  Status status = Flush();
  Status closed = fd_.Close(path_);
  return status.ok() ? closed : status;
}

void BufferedFileWriter::Abandon() {
  used_ = 0;
  fd_ = UniqueFd();
}

bool CanOpenForReading(const std::string& path) {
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
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    for (int i = 0; i < 10; ++i, bits /= 62) name.push_back(kLetters[bits % 62]);
    UniqueFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.valid()) {
      *fd = std::move(file);
      *path = std::move(name);
      return Status::OK();
    }
    if (errno != EEXIST) return Status::FromErrno(std::string(folder), errno);
  }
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
    writer.Abandon();
    ::unlink(temp.c_str());
    return status;
  }
  *path = std::move(temp);
  return Status::OK();
}

Status ReplaceFileAtomically(const std::string& path, std::string_view data) {
  std::string temp;
  Status status = WriteTempFile(FolderOf(path), data, &temp);
  if (status.ok() && ::rename(temp.c_str(), path.c_str()) != 0) {
    status = Status::FromErrno(path, errno);
    ::unlink(temp.c_str());
  }
  // Report the output's name, not the temporary one.
  return status.WithPath(path);
}

}  // namespace vellumtide
