#include "core/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace ekiroam::core {

Error PathError(std::string_view op, std::string_view path, int errnum) {
  std::string reason = std::strerror(errnum);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  std::string msg(op);
  msg += ' ';
  msg += path;
  msg += ": ";
  msg += reason;
  return Error::System(std::move(msg), errnum);
}

namespace {
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

Result<std::string> ReadWholeFileLimited(const std::string& path, size_t limit) {
  Fd f;
  // Non-blocking only for the open itself: a FIFO in place of a file would
  // otherwise wait for a writer for ever before the check below could run.
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f.fd < 0) return Fail(PathError("open", path, errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Fail(PathError("stat", path, errno));
  if (S_ISDIR(st.st_mode)) return Fail(PathError("read", path, EISDIR));
  if (!S_ISREG(st.st_mode)) return Fail(Error("read " + path + ": not a regular file"));
  if (int fl = ::fcntl(f.fd, F_GETFL); fl >= 0) ::fcntl(f.fd, F_SETFL, fl & ~O_NONBLOCK);
  const auto size = static_cast<size_t>(st.st_size);
  auto tooLarge = [&] {
    return Fail(Error("read " + path + ": file too large (more than " + std::to_string(limit) + " bytes)"));
  };
  if (size > limit) return tooLarge();
  // One allocation at the file's size; a file that grows while it is read
  // goes on in chunks up to the limit.
  std::string out(size, '\0');
  size_t got = 0;
  char buf[65536];
  for (;;) {
    char* dst = got < size ? out.data() + got : buf;
    const size_t room = got < size ? size - got : sizeof buf;
    ssize_t n = ::read(f.fd, dst, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(PathError("read", path, errno));
    }
    if (n == 0) break;
    if (dst == buf) out.append(buf, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
    if (got > limit) return tooLarge();
  }
  out.resize(got);  // a file that shrank meanwhile
  return out;
}

Result<std::string> ReadWholeFile(const std::string& path) {
  return ReadWholeFileLimited(path, static_cast<size_t>(1) << 31);
}

Result<FileInfo> StatPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(PathError("stat", path, errno));
  FileInfo fi;
  fi.isDir = S_ISDIR(st.st_mode);
  fi.size = static_cast<long long>(st.st_size);
  return fi;
}

bool IsDir(const std::string& path) {
  auto st = StatPath(path);
  return st && st->isDir;
}

Result<std::vector<std::string>> ListDir(const std::string& dir, const std::string& pattern) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return Fail(PathError("open", dir, errno));
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(std::move(name));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

Status MakeDirs(const std::string& path) {
  std::string p = CleanPath(path);
  if (IsDir(p)) return Ok();
  std::string parent = DirName(p);
  if (parent != p && parent != "." && parent != "/") EK_TRY(MakeDirs(parent));
  if (::mkdir(p.c_str(), 0755) != 0) {
    const int err = errno;
    // Something else of that name (a file) is no folder to write into.
    if (err != EEXIST) return Fail(PathError("mkdir", p, err));
    if (!IsDir(p)) return Fail(PathError("mkdir", p, ENOTDIR));
  }
  return Ok();
}

std::string ResolveLinks(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(static_cast<size_t>(PATH_MAX), '\0');
    ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return p;
    target.resize(static_cast<size_t>(n));
    p = target[0] == '/' ? target : JoinPath(DirName(p), target);
  }
  return path;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// A name nobody else picks: the process id and 64 random bits.
std::string tempName(const std::string& dest) {
  static thread_local uint64_t state = [] {
    uint64_t seed = static_cast<uint64_t>(::getpid()) << 32;
    seed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::random_device rd;
    return seed ^ (static_cast<uint64_t>(rd()) << 16);
  }();
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state ^ (state >> 29)));
  return dest + ".tmp." + std::to_string(::getpid()) + "." + buf;
}

}  // namespace

Status WriteFileAtomic(const std::string& path, std::string_view data) {
  const std::string dest = ResolveLinks(path);
  // Only a regular file we may write is ever replaced: a device, a FIFO, a
  // socket or a folder stays what it is, and so does a read-only file.
  if (struct stat st{}; ::lstat(dest.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Fail(Error("write " + dest + ": not a regular file"));
    if ((st.st_mode & 0222) == 0 || ::access(dest.c_str(), W_OK) != 0)
      return Fail(Error("write " + dest + ": read-only file"));
  }
  // A fresh file of a name no one can guess, created exclusively and never
  // through a link, so nothing planted beside the target is followed.
  std::string tmp;
  Fd f;
  for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
    tmp = tempName(dest);
    f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (f.fd < 0 && errno != EEXIST) return Fail(PathError("open", tmp, errno));
  }
  if (f.fd < 0) return Fail(PathError("open", tmp, EEXIST));
  // Every failure below removes the temporary file: the old file stays as it
  // was and nothing half-written is left beside it.
  auto failed = [&](std::string_view op, int err) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    ::unlink(tmp.c_str());
    return Fail(PathError(op, tmp, err));
  };
  // rw-r--r-- whatever the umask says.
  if (::fchmod(f.fd, 0644) != 0) return failed("chmod", errno);
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(f.fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed("write", errno);
    }
    off += static_cast<size_t>(n);
  }
  if (::fsync(f.fd) != 0) return failed("sync", errno);
  int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) return failed("close", errno);
  if (::rename(tmp.c_str(), dest.c_str()) != 0) return failed("rename", errno);
  // Flush the folder so the rename itself survives a power cut.
  Fd dir;
  dir.fd = ::open(DirName(dest).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd >= 0) ::fsync(dir.fd);
  return Ok();
}

Result<FileLock> LockFile(const std::string& path) {
  FileLock l;
  l.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (l.fd < 0) return Fail(PathError("open", path, errno));
  if (::flock(l.fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) return Fail(Error::System("lock " + path + ": held by another process", err));
    return Fail(PathError("lock", path, err));
  }
  return l;
}

FileLock::FileLock(FileLock&& o) noexcept : fd(o.fd) { o.fd = -1; }
FileLock& FileLock::operator=(FileLock&& o) noexcept {
  if (this != &o) {
    if (fd >= 0) ::close(fd);
    fd = o.fd;
    o.fd = -1;
  }
  return *this;
}
FileLock::~FileLock() {
  if (fd >= 0) ::close(fd);
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return CleanPath(b);
  if (b.empty()) return CleanPath(a);
  std::string s(a);
  s += '/';
  s += b;
  return CleanPath(s);
}

std::string CleanPath(std::string_view p) {
  if (p.empty()) return ".";
  bool rooted = p[0] == '/';
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string_view::npos) j = p.size();
    std::string_view part = p.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out = rooted ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += '/';
    out += parts[k];
  }
  if (out.empty()) return ".";
  return out;
}

std::string UserDir(const char* var, std::string_view homeRel) {
  const char* xdg = std::getenv(var);
  if (xdg != nullptr && xdg[0] == '/') return CleanPath(xdg);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return JoinPath(home, homeRel);
  return "";
}

std::string DirName(std::string_view p) {
  size_t k = p.rfind('/');
  if (k == std::string_view::npos) return ".";
  if (k == 0) return "/";
  return CleanPath(p.substr(0, k));
}

std::string BaseName(std::string_view p) {
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  size_t k = p.rfind('/');
  if (k == std::string_view::npos) return std::string(p);
  if (p.size() == 1) return "/";
  return std::string(p.substr(k + 1));
}

}  // namespace ekiroam::core
