#include "core/error.hpp"

#include <cerrno>

namespace ekiroam::core {

bool IsNotExist(const Error& err) {
  for (const Error* e = &err; e != nullptr; e = e->Cause()) {
    if (e->Errno() == ENOENT) return true;
  }
  return false;
}

}  // namespace ekiroam::core
