// Small POSIX file helpers for the core layers: the one way a whole file is
// read, large buffered writes with every error checked, and replacing a file
// through a temporary file in the same folder. Every failure is a Status
// about the file concerned, with the system's reason.
#ifndef VELLUMTIDE_BASE_FILE_IO_H_
#define VELLUMTIDE_BASE_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/large_buffer.h"
#include "base/status.h"

namespace vellumtide {

// An open file descriptor, closed when the object goes away.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // Closes the descriptor. Returns the error close() reported, if any.
  Status Close(const std::string& what);

 private:
  int fd_ = -1;
};

// Opens `path` for reading and sets `*length` to its length (0 when it is
// not a regular file). Fails for folders, so callers that expect a text
// file get an error instead of reading a directory.
Status OpenForReading(const std::string& path, UniqueFd* fd, std::uint64_t* length);

// Reads up to `size` bytes from `fd` into `out`, fewer only when the file
// ends first; `*got` tells how many (also on failure). `path` names the
// file in an error.
Status ReadFully(int fd, char* out, std::size_t size, std::size_t* got, const std::string& path);

// Reads `fd` from where it stands to the end of the file into `*buffer`,
// from the buffer's start, and sets `*size` to the number of bytes read;
// `path` names the file in an error. `expected` is the length the file is
// expected to have (0 when unknown): the buffer is made one byte longer, so
// that one read finds the end; it grows when the file turns out longer (a
// pipe, a file the kernel makes up as it is read, a file that grew), and a
// buffer already large enough is reused as it is, without being cleared.
// Throws std::bad_alloc when there is not enough memory for the bytes.
Status ReadAll(int fd, const std::string& path, std::uint64_t expected, LargeBuffer* buffer, std::size_t* size);

// Opens the file at `path` and reads all of it with ReadAll.
Status ReadWholeFile(const std::string& path, LargeBuffer* buffer, std::size_t* size);
// As above, into `*contents`.
Status ReadWholeFile(const std::string& path, std::string* contents);

// Writes a file front to back through a large buffer, so that many small
// appends cost few system calls. Every failure (including one reported only
// by close, as on a full disk) is returned.
class BufferedFileWriter {
 public:
  static constexpr std::size_t kBufferSize = 1 << 20;

  // A writer whose buffer holds `buffer_size` bytes; appends of half that
  // or more go to the file without passing through it.
  explicit BufferedFileWriter(std::size_t buffer_size = kBufferSize);
  ~BufferedFileWriter();
  BufferedFileWriter(const BufferedFileWriter&) = delete;
  BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;

  // Creates `path` (truncating a file of that name) and makes it the
  // current file. REQUIRES: no file is open.
  Status Create(const std::string& path);
  // Opens an already created descriptor. REQUIRES: no file is open.
  void Adopt(UniqueFd fd, std::string path);
  // Appends `data` to the current file. REQUIRES: a file is open.
  Status Append(std::string_view data);
  // Appends `length` bytes of the file `from` (named `from_path` in
  // errors), starting at `offset`; the file position of `from` is neither
  // used nor moved. When `*kernel_copy` is set, the bytes are copied inside
  // the kernel (copy_file_range(2)); when the kernel cannot copy between
  // these two files, `*kernel_copy` is cleared and they pass through the
  // buffer, as they always do when it is clear. Returns a failure about
  // `from_path` when `from` cannot be read (kCorruption when it ends before
  // `offset` + `length`) and one about path() when this file cannot be
  // written. REQUIRES: a file is open.
  Status AppendFrom(int from, const std::string& from_path, std::uint64_t offset, std::uint64_t length,
                    bool* kernel_copy);
  // Writes what is buffered and closes the file.
  Status Close();
  // Closes the file without reporting errors; buffered bytes are dropped.
  void Abandon();

  bool is_open() const { return fd_.valid(); }
  const std::string& path() const { return path_; }

 private:
  Status Flush();
  Status WriteAll(const char* data, std::size_t size);

  UniqueFd fd_;
  std::string path_;
  std::size_t buffer_size_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// Returns whether the file system of `fd` copies between its files itself,
// without the bytes passing through this machine (network and cluster file
// systems: NFS, SMB, Ceph, and FUSE file systems that offer it), so that
// copy_file_range(2) saves moving them; on other file systems the kernel
// copies them as a write would.
bool FileSystemCopiesItself(int fd);

// Returns whether `path` can be opened for reading (without blocking on a
// FIFO).
bool CanOpenForReading(const std::string& path);

// Creates a new, empty file with a hidden temporary name in `folder` (a
// folder path with its trailing "/", or "" for the current folder), with
// the mode an ordinary create gives (0666 less the umask). Sets `*fd` to it
// open for writing and `*path` to its path. Never touches an existing file.
Status CreateTempFile(std::string_view folder, UniqueFd* fd, std::string* path);

// Writes `data` to a new file made by CreateTempFile in `folder` and sets
// `*path` to it. On failure no file is left.
Status WriteTempFile(std::string_view folder, std::string_view data, std::string* path);

// Replaces the file at `path` with `data`: the bytes go to a temporary file in
// the same folder, which is then renamed over `path`. On any failure the file
// previously at `path` is untouched and no temporary file is left.
Status ReplaceFileAtomically(const std::string& path, std::string_view data);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_FILE_IO_H_
