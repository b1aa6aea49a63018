/*
 * Writes to a ".part" file beside the target, flushes it and renames it into place, keeping the
 * first error and removing the part on failure.
 */
#include "report/write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fileservices.h"

namespace zodizede::report {

std::string WriteWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".part";
  // Not through a link someone left where the part goes.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return std::strerror(errno);
  int error = WriteAll(fd, text);
  // Flushed before the rename, or a crash could leave the final name on data that never reached
  // the disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return {};
  ::unlink(temporary.c_str());
  return std::strerror(error);
}

}  // namespace zodizede::report
