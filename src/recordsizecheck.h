// Checks, before the entry function runs, that the records of the files made
// of fixed-size records have the sizes their file layouts require. A wrong
// size is reported on standard error and ends the program with exit code 1.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace RecordSizeCheck
{
struct tChecker
{
  QByteArray module;
  bool failed = false;
};

// Stores the module name and clears the failed flag.
tChecker& Begin(tChecker& checker, const char* module);

// Writes "ERROR: %s sizeof(%s) = %d (should be %d)\n" to standard error and
// marks the checker failed when the actual size differs from the expected
// one. size32 (the size in a 32-bit build) is not compared.
void Check(tChecker& checker, int32_t actual, int32_t size32, int32_t expected, const char* record);

// Ends the program at once with exit code 1 when the checker failed.
void Finish(const tChecker& checker);
}  // namespace RecordSizeCheck
