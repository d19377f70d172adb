// Shared test helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/error.hpp"

// Fails the test with the error's message when a Result or Status holds an error.
#define ASSERT_OK(expr)                                                        \
  do {                                                                         \
    const auto& ek_ok_r_ = (expr);                                             \
    ASSERT_TRUE(ek_ok_r_.has_value()) << "error: " << ek_ok_r_.error().Message(); \
  } while (0)
#define EXPECT_OK(expr)                                                        \
  do {                                                                         \
    const auto& ek_ok_r_ = (expr);                                             \
    EXPECT_TRUE(ek_ok_r_.has_value()) << "error: " << ek_ok_r_.error().Message(); \
  } while (0)
// Expects an error with exactly this message.
#define EXPECT_ERR(expr, msg)                                                  \
  do {                                                                         \
    const auto& ek_err_r_ = (expr);                                            \
    ASSERT_FALSE(ek_err_r_.has_value()) << "expected error: " << (msg);        \
    EXPECT_EQ(ek_err_r_.error().Message(), std::string(msg));                  \
  } while (0)

namespace ekiroam::testutil {
// The tests' fixture folder.
inline std::string Fixture(const std::string& rel) { return std::string(EKIROAM_FIXTURES) + "/" + rel; }
}  // namespace ekiroam::testutil
