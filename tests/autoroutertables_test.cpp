#include "autoroutertables.h"

#include "recordsizecheck.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
struct tSixteenBytes
{
  int64_t a, b;
};
// The compile-time form proves a record's size where the record is defined.
constexpr int32_t kSixteen = 16;
static_assert(sizeof(tSixteenBytes) == kSixteen, "");

TEST(RecordSizes, RequiredSizesOfTheAutorouterFiles)
{
  EXPECT_EQ(RequiredRecordSize("arstat", "tArStatistics"), 116);
  EXPECT_EQ(RequiredRecordSize("arstat", "tPassDataRec"), 40);
  EXPECT_EQ(RequiredRecordSize("arstore", "tHeader"), 64);
  EXPECT_EQ(RequiredRecordSize("arstore", "tPassDataRec"), -1);
  static_assert(RequiredRecordSize("arstat", "tArStatistics") == 116, "usable at compile time");
}

TEST(RecordSizes, CorrectSizesWriteNothingAndGoOn)
{
  testing::internal::CaptureStderr();
  CheckModuleRecordSizes("arstat", {{"tArStatistics", 116}, {"tPassDataRec", 40}});
  CheckModuleRecordSizes("arstore", {{"tHeader", 64}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RecordSizesDeathTest, WrongSizesAreReportedAndEndTheProgram)
{
  EXPECT_EXIT(CheckModuleRecordSizes("arstat", {{"tArStatistics", 96}, {"tPassDataRec", 32}}),
              testing::ExitedWithCode(1),
              "ERROR: arstat sizeof\\(tArStatistics\\) = 96 \\(should be 116\\)\n"
              "ERROR: arstat sizeof\\(tPassDataRec\\) = 32 \\(should be 40\\)\n");
  EXPECT_EXIT(CheckModuleRecordSizes("arstore", {{"tHeader", 72}}), testing::ExitedWithCode(1),
              "^ERROR: arstore sizeof\\(tHeader\\) = 72 \\(should be 64\\)\n$");
}

TEST(RecordSizesDeathTest, CheckerFinishesOnlyWhenMarkedFailed)
{
  RecordSizeCheck::tChecker checker;
  RecordSizeCheck::Begin(checker, "arstore");
  RecordSizeCheck::Check(checker, 64, 64, 64, "tHeader");
  EXPECT_FALSE(checker.failed);
  RecordSizeCheck::Finish(checker);  // returns
  checker.failed = true;
  RecordSizeCheck::Begin(checker, "arstat");
  EXPECT_FALSE(checker.failed);
  EXPECT_EQ(checker.module, "arstat");
}

TEST(DesignExchange, VirtualImageEntry)
{
  EXPECT_EQ(std::string(DsnIndent1), "  ");
  EXPECT_EQ(std::string(DsnIndent4), "        ");
  EXPECT_EQ(DsnVirtualImageText(DsnVirtualPackage, DsnVirtualLibrary),
            "    (image \"$VirtualSinglePinPackage$$VirtualLib\"\n"
            "      (pin \"$VirtualPadStack\" \"1\" 0 0)\n"
            "    )\n");
}
}  // namespace
