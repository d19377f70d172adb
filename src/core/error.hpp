// Error values: nothing is thrown across our own code. An operation that can
// fail returns Result<T> or Status; an Error carries its message and, when it
// wraps another error, that cause, so callers can still ask what went wrong
// underneath (for example "the file does not exist").
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <utility>

namespace ekiroam::core {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Error cause)
      : message_(std::move(message)), cause_(std::make_shared<Error>(std::move(cause))) {}

  // A system error: errnum is the errno value that caused it.
  static Error System(std::string message, int errnum) {
    Error e(std::move(message));
    e.errnum_ = errnum;
    return e;
  }

  const std::string& Message() const { return message_; }
  // The wrapped cause, or nullptr.
  const Error* Cause() const { return cause_.get(); }
  // The errno of a system error, 0 otherwise (not looking at causes).
  int Errno() const { return errnum_; }

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
  int errnum_ = 0;
};

// True when the error or any cause it wraps says that a file does not exist.
bool IsNotExist(const Error& err);

template <class T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> Fail(Error e) { return std::unexpected<Error>(std::move(e)); }
inline Status Ok() { return {}; }

}  // namespace ekiroam::core

// Declares lhs from the value of a Result expression, or returns its error:
//   EK_ASSIGN_OR_RETURN(auto bytes, res::ReadFile(path));
#define EK_ASSIGN_OR_RETURN(lhs, expr) EK_ASSIGN_OR_RETURN_(EK_CONCAT_(ek_assign_r_, __LINE__), lhs, expr)
#define EK_ASSIGN_OR_RETURN_(tmp, lhs, expr)                \
  auto tmp = (expr);                                        \
  if (!tmp) return std::unexpected(std::move(tmp).error()); \
  lhs = std::move(*tmp)
#define EK_CONCAT_(a, b) EK_CONCAT2_(a, b)
#define EK_CONCAT2_(a, b) a##b

// Propagates the error of a Result or Status expression.
#define EK_TRY(expr)                                                                               \
  do {                                                                                             \
    if (auto ek_try_r_ = (expr); !ek_try_r_) return std::unexpected(std::move(ek_try_r_).error()); \
  } while (0)
