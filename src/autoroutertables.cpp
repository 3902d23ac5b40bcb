#include "autoroutertables.h"

#include "recordsizecheck.h"

#include <cstring>

void CheckModuleRecordSizes(const char* module, std::initializer_list<tRecordActualSize> actualSizes)
{
  RecordSizeCheck::tChecker checker;
  RecordSizeCheck::Begin(checker, module);
  for (const tRecordSize& row : RecordSizes)
  {
    if (std::strcmp(row.module, module) != 0)
      continue;
    for (const tRecordActualSize& actual : actualSizes)
      if (std::strcmp(actual.record, row.record) == 0)
        RecordSizeCheck::Check(checker, actual.actual, row.size32, row.size64, row.record);
  }
  RecordSizeCheck::Finish(checker);
}

std::string DsnVirtualImageText(const std::string& convertedPackage, const std::string& convertedLibrary)
{
  std::string text;
  text += DsnIndent2;
  text += "(image \"" + convertedPackage + "$" + convertedLibrary + "\"\n";
  text += DsnIndent3;
  text += std::string("(pin \"") + DsnVirtualPadStack + "\" \"1\" 0 0)\n";
  text += DsnIndent2;
  text += ")\n";
  return text;
}
