// File helpers. Failures are system errors whose messages read like
// "open PATH: no such file or directory"; IsNotExist sees through wrapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"

namespace ekiroam::core {

struct FileInfo {
  bool isDir = false;
  long long size = 0;
};

// Reads a regular file (or a link to one) at its size in one allocation;
// anything else fails without blocking: "read PATH: is a directory",
// "read PATH: not a regular file" (a FIFO, a device).
Result<std::string> ReadWholeFile(const std::string& path);
// Reads at most limit bytes; a longer file fails, before anything is read,
// with "read PATH: file too large (more than LIMIT bytes)".
Result<std::string> ReadWholeFileLimited(const std::string& path, size_t limit);
Result<FileInfo> StatPath(const std::string& path);
bool IsDir(const std::string& path);
// Names of the folder's entries matching the shell pattern (fnmatch), sorted.
Result<std::vector<std::string>> ListDir(const std::string& dir, const std::string& pattern);
// Creates the folder and its missing parents.
Status MakeDirs(const std::string& path);
// Writes data to path atomically: a fresh rw-r--r-- file beside the target
// (PATH.tmp.PID.RANDOM, created with O_EXCL | O_NOFOLLOW, so nothing planted
// there is followed) is written, flushed, renamed over the target and the
// folder flushed. Afterwards the file is either the old or the new one, and a
// failed write leaves no temporary file. A path that is a symbolic link stays
// one: its final target is replaced. An existing target that is not a regular
// file fails with "write PATH: not a regular file", one without write
// permission with "write PATH: read-only file"; both are left as they are.
Status WriteFileAtomic(const std::string& path, std::string_view data);

// The file a path finally names: symbolic links followed (relative targets
// read from the link's folder). A path that is no link, or a chain too long
// to follow, is returned as it is.
std::string ResolveLinks(const std::string& path);
// True when both paths exist and name one file (device and inode, links followed).
bool SameFile(const std::string& a, const std::string& b);

// An exclusive advisory lock (flock) on a lock file, held until the value is
// destroyed; the system drops it when the process dies, so a killed holder
// never leaves a lock behind. A lock held elsewhere fails with
// "lock PATH: held by another process".
struct FileLock {
  int fd = -1;
  FileLock() = default;
  FileLock(FileLock&& o) noexcept;
  FileLock& operator=(FileLock&& o) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
};
Result<FileLock> LockFile(const std::string& path);

// Path text helpers (lexical, like a shell would read them).
std::string JoinPath(std::string_view a, std::string_view b);
// Resolves doubled separators, "." and ".." lexically; "" becomes ".".
std::string CleanPath(std::string_view p);
// The folder part: everything before the last separator, cleaned ("." when none).
std::string DirName(std::string_view p);
std::string BaseName(std::string_view p);

// A per-user base folder of the XDG convention: $VAR when it is an absolute
// path, else $HOME joined with homeRel; empty when neither is absolute (a
// relative one would put files wherever the game happens to be started).
std::string UserDir(const char* var, std::string_view homeRel);

// A system error for a failed call on a path: "OP PATH: reason".
Error PathError(std::string_view op, std::string_view path, int errnum);

}  // namespace ekiroam::core
