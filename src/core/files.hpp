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
// Reads at most limit bytes; a longer file fails with "read PATH: file too large".
Result<std::string> ReadWholeFileLimited(const std::string& path, size_t limit);
Result<FileInfo> StatPath(const std::string& path);
bool IsDir(const std::string& path);
// Names of the folder's entries matching the shell pattern (fnmatch), sorted.
Result<std::vector<std::string>> ListDir(const std::string& dir, const std::string& pattern);
// Creates the folder and its missing parents.
Status MakeDirs(const std::string& path);
// Writes data beside path (as PATH.tmp.PID), flushes it to disk, renames it
// over path and flushes the folder: afterwards the file is either the old or
// the new one, and a failed write leaves no temporary file. A path that is a
// symbolic link stays one: its target is replaced.
Status WriteFileAtomic(const std::string& path, std::string_view data);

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
