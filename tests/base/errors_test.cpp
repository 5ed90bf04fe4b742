/*
 * Builds a runtime error with and without a subject and checks that the message gains the subject
 * after a colon.
 */
#include "base/errors.h"

#include <gtest/gtest.h>

namespace suchi {
namespace {

TEST(RuntimeError, NamesItsNumberAndSubject) {
  const RuntimeError plain(err::kNoObject);
  EXPECT_EQ(plain.code(), 1000);
  EXPECT_STREQ(plain.what(), "runtime error 1000");
  EXPECT_TRUE(plain.subject().empty());

  const RuntimeError named(err::kNoSuchControl, "FORM6 EDIT26");
  EXPECT_EQ(named.code(), 1013);
  EXPECT_EQ(named.subject(), "FORM6 EDIT26");
  EXPECT_STREQ(named.what(), "runtime error 1013: FORM6 EDIT26");
  // A line of 0 would mean no position was recorded.
  EXPECT_GT(named.where().line(), 0u);
}

}  // namespace
}  // namespace suchi
