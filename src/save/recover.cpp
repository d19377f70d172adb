// Starting again after a damaged save, without deleting anything: the
// damaged file moves aside under a new name, and the backup or a fresh state
// takes its place.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/time.hpp"
#include "save/save.hpp"

namespace ekiroam::save {

namespace {

// "20270102-161500" of a moment.
std::string stamp(const core::Time& t) {
  const std::string r = core::FormatRFC3339(t);  // 2027-01-02T16:15:00...
  if (r.size() < 19) return "0";
  return r.substr(0, 4) + r.substr(5, 2) + r.substr(8, 2) + "-" + r.substr(11, 2) + r.substr(14, 2) +
         r.substr(17, 2);
}

// Renames from to to unless to exists; false with errno EEXIST when it does.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

}  // namespace

core::Result<std::string> SetAside(const std::string& path) {
  const std::string base = path + ".damaged-" + stamp(core::Now());
  for (int n = 1; n < 1000; ++n) {
    const std::string to = n == 1 ? base : core::Sprintf("%s-%d", base, n);
    if (renameNoReplace(path, to)) return to;
    if (errno != EEXIST) return core::Fail(core::PathError("rename", path, errno));
  }
  return core::Fail(core::PathError("rename", path, EEXIST));
}

core::Result<State> RecoverFromBackup(const std::string& path, std::string& aside) {
  bool found = false;
  EK_ASSIGN_OR_RETURN(State s, Load(BackupPath(path), found));
  if (!found) return core::Failf("ingen säkerhetskopia: %s finns inte", BackupPath(path));
  EK_ASSIGN_OR_RETURN(aside, SetAside(path));
  EK_TRY(Store(path, s));
  return s;
}

core::Result<State> RecoverFresh(const std::string& path, std::string& aside) {
  EK_ASSIGN_OR_RETURN(aside, SetAside(path));
  return New();
}

}  // namespace ekiroam::save
