// Shared test helpers.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/error.hpp"

// Fails the test with the error's message when a Result or Status holds an error.
#define ASSERT_OK(expr)                                                           \
  do {                                                                            \
    const auto& ek_ok_r_ = (expr);                                                \
    ASSERT_TRUE(ek_ok_r_.has_value()) << "error: " << ek_ok_r_.error().Message(); \
  } while (0)
#define EXPECT_OK(expr)                                                           \
  do {                                                                            \
    const auto& ek_ok_r_ = (expr);                                                \
    EXPECT_TRUE(ek_ok_r_.has_value()) << "error: " << ek_ok_r_.error().Message(); \
  } while (0)
// Expects an error with exactly this message.
#define EXPECT_ERR(expr, msg)                                           \
  do {                                                                  \
    const auto& ek_err_r_ = (expr);                                     \
    ASSERT_FALSE(ek_err_r_.has_value()) << "expected error: " << (msg); \
    EXPECT_EQ(ek_err_r_.error().Message(), std::string(msg));           \
  } while (0)

namespace ekiroam::testutil {
// The tests' fixture folder.
inline std::string Fixture(const std::string& rel) { return std::string(EKIROAM_FIXTURES) + "/" + rel; }

// A fresh folder under /tmp, removed with everything in it when the value goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "ekiroam") {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;  // a folder that is already gone is fine
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The language screen preselects the system's language: a test that does
// not set one itself sees the same screens on every machine.
inline void ClearLocale() {
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
}

// The resource folder is looked up once per process: a test binary that
// builds assets or a game points it at the test resources before anything
// asks. Use as `const bool kResources = testutil::UseFixtureResources();`.
inline bool UseFixtureResources() {
  setenv("EKIROAM_RESOURCES", EKIROAM_FIXTURES "/resources", 1);
  ClearLocale();
  return true;
}
}  // namespace ekiroam::testutil
