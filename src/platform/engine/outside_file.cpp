#include "platform/engine/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kestrane {

static std::string whyMissing(const std::string& path, int error) {
  struct stat link;
  if (error == ELOOP || (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)))
    return "it is a link that leads nowhere or in a circle";
  if (error == ENOENT || error == ENOTDIR) return "there is no such file";
  return std::string("it cannot be opened: ") + std::strerror(error);
}

OutsideFile readOutsideFile(const std::string& path, size_t maxBytes) {
  OutsideFile f;
  // Opened without waiting, so that a pipe with no writer does not hold the open; the kind is
  // then asked of what was opened, not of the name, which may change in between.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    f.why = whyMissing(path, errno);
    return f;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    f.why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file";
    close(fd);
    return f;
  }
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
    f.status = OutsideFile::Status::TooLarge;
    f.size = static_cast<uintmax_t>(st.st_size);
    close(fd);
    return f;
  }
  // The file may grow while it is read: the limit holds for what is read, too. Past the size it
  // had, a small read of its own asks whether it ends there, so that a file that does is not
  // copied into a larger buffer only to find nothing more.
  f.bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  char probe[512];
  for (;;) {
    const bool past = got == f.bytes.size();
    if (past && got > maxBytes) break;
    ssize_t n = past ? read(fd, probe, std::min(sizeof probe, maxBytes + 1 - got))  // never past the limit's first byte
                     : read(fd, f.bytes.data() + got, f.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.status = OutsideFile::Status::Failed;
      f.why = std::string("reading it failed: ") + std::strerror(errno);
      f.bytes.clear();
      close(fd);
      return f;
    }
    if (n == 0) break;
    if (past) f.bytes.append(probe, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got > maxBytes) {
    f.status = OutsideFile::Status::TooLarge;
    f.size = got;
    f.bytes.clear();
    return f;
  }
  f.bytes.resize(got);
  f.status = OutsideFile::Status::Read;
  return f;
}

std::string byteLimitText(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace kestrane
