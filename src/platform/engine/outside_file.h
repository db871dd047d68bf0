#pragma once
// Every file read from outside the program (content files, language tables, scripted input,
// sprites, audio clips) is read through here: only a regular file is read, so that a folder, a
// pipe or a device where a file should be is a file that is not there (never a read that blocks
// or never ends), and never more than a limit the caller gives, so that no size from outside
// decides how much memory a read takes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrane {

struct OutsideFile {
  enum class Status { Read, Missing, TooLarge, Failed };
  Status status = Status::Missing;
  std::string bytes;   // the whole file, when read
  uintmax_t size = 0;  // its size, when too large
  // Why it is missing or failed, as a clause: "it is a folder", "there is no such file".
  std::string why;
  bool ok() const { return status == Status::Read; }
};

OutsideFile readOutsideFile(const std::string& path, size_t maxBytes);
// "64 MiB", "512 KiB" or "100 bytes": a limit as the errors name it.
std::string byteLimitText(size_t bytes);

}  // namespace kestrane
