#include "testenv.h"
#include <gtest/gtest.h>
TEST(Skeleton, ConsoleProgramRuns)
{
  auto r = TalvoTest::RunProgram("talvocon", {"-X"});
  EXPECT_EQ(r.exitCode, 0);
}
