#include "recordsizecheck.h"

#include <cstdio>
#include <cstdlib>

namespace RecordSizeCheck
{
tChecker& Begin(tChecker& checker, const char* module)
{
  checker.module = QByteArray(module);
  checker.failed = false;
  return checker;
}

void Check(tChecker& checker, int32_t actual, int32_t /*size32*/, int32_t expected, const char* record)
{
  if (actual == expected)
    return;
  std::fprintf(stderr, "ERROR: %s sizeof(%s) = %d (should be %d)\n", checker.module.constData(), record, int(actual),
               int(expected));
  std::fflush(stderr);
  checker.failed = true;
}

void Finish(const tChecker& checker)
{
  if (checker.failed)
  {
    std::fflush(nullptr);
    std::_Exit(1);
  }
}
}  // namespace RecordSizeCheck
