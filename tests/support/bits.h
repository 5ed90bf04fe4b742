// Helpers of every test folder: the runtime error a call raises, and numbers compared bit for
// bit with both shown in hexadecimal on a mismatch.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "textconv/extended.h"

namespace suchi::testing {

// The runtime error number that `call` raises, or 0 when it returns.
inline int errorOf(auto&& call) {
  try {
    call();
  } catch (const RuntimeError& e) {
    return e.code();
  }
  return 0;
}

inline std::string hexOf(double value) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%.17g = %a (bits %016llx)", value, value,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return buffer;
}

inline std::string hexOf(Ext value) {
  const ExtParts parts = decompose(value);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s0x%016llxp%d", parts.negative ? "-" : "",
                static_cast<unsigned long long>(parts.significand), parts.exponent);
  return buffer;
}

// Equal bit patterns (so -0 differs from +0); the message shows both in hexadecimal.
inline ::testing::AssertionResult sameBits(double actual, double expected) {
  if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << hexOf(actual) << ", want " << hexOf(expected);
}

inline ::testing::AssertionResult sameBits(Ext actual, Ext expected) {
  const ExtParts a = decompose(actual);
  const ExtParts b = decompose(expected);
  if (a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << hexOf(actual) << ", want " << hexOf(expected);
}

// As sameBits, naming both expressions: the predicate of EXPECT_BITS.
inline ::testing::AssertionResult sameBitsOf(const char* actualExpr, const char* expectedExpr,
                                             double actual, double expected) {
  if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actualExpr << " is " << hexOf(actual) << ", "
                                       << expectedExpr << " is " << hexOf(expected);
}

}  // namespace suchi::testing

#define EXPECT_BITS(actual, expected) \
  EXPECT_PRED_FORMAT2(::suchi::testing::sameBitsOf, actual, expected)
