// Static data of the routing side: the record sizes that the autorouter's
// statistics and job-store files require, and the text constants of the
// design exchange export for the routing engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// ---- Record sizes ----

struct tRecordSize
{
  const char* module;
  const char* record;
  int32_t size64;  // the size that is checked
  int32_t size32;  // the size in a 32-bit build
};

constexpr int RECORD_SIZE_COUNT = 3;
constexpr tRecordSize RecordSizes[RECORD_SIZE_COUNT] = {
    {"arstat", "tArStatistics", 116, 96},
    {"arstat", "tPassDataRec", 40, 32},
    {"arstore", "tHeader", 64, 64},
};

// The required size of a record of a module (64-bit build); -1 when unknown.
constexpr int32_t RequiredRecordSize(const char* module, const char* record)
{
  auto same = [](const char* a, const char* b) {
    while (*a && *a == *b)
      ++a, ++b;
    return *a == *b;
  };
  for (const tRecordSize& r : RecordSizes)
    if (same(r.module, module) && same(r.record, record))
      return r.size64;
  return -1;
}

// Proves a record's size when the record's module is built, e.g.
//   TALVO_RECORD_SIZE("arstat", tArStatistics);
#define TALVO_RECORD_SIZE(module, type)                                        \
  static_assert(sizeof(type) == size_t(RequiredRecordSize(module, #type)), \
                "record size of " #type " does not match its file layout")

// The actual size of one record of a module.
struct tRecordActualSize
{
  const char* record;
  int32_t actual;
};

// Runs the start-up check of one module over its records, in table order:
// writes one error line per record whose actual size differs from the
// required one and ends the program with exit code 1 when any did.
void CheckModuleRecordSizes(const char* module, std::initializer_list<tRecordActualSize> actualSizes);

// ---- Design exchange export ----

constexpr char DsnIndent1[] = "  ";
constexpr char DsnIndent2[] = "    ";
constexpr char DsnIndent3[] = "      ";
constexpr char DsnIndent4[] = "        ";
constexpr char DsnVirtualLibrary[] = "$VirtualLib";
constexpr char DsnVirtualPackage[] = "$VirtualSinglePinPackage";
constexpr char DsnVirtualPadStack[] = "$VirtualPadStack";

// The image entry of objects without a package, from the converted package
// and library names:
//     (image "<package>$<library>"
//       (pin "$VirtualPadStack" "1" 0 0)
//     )
std::string DsnVirtualImageText(const std::string& convertedPackage, const std::string& convertedLibrary);
