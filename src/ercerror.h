// Records of the electrical-rule check and their list.
//
// A record carries its message code, the sheet it belongs to, a schematic
// location and a board location (centre and half extents each; the none
// value in a side's numbers means that the side has no location) and six
// texts that replace "%1" to "%6" of the code's message. The codes 301 to
// 314 are the differences between a schematic and its board found by the
// consistency check.
#pragma once

#include "o_sheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <limits>

class cErcError
{
public:
  // A coordinate that is not given.
  static constexpr int32_t None = std::numeric_limits<int32_t>::min();
  // The first and the last code of the consistency category.
  static constexpr int FirstConsistencyCode = 301;
  static constexpr int LastConsistencyCode = 314;

  // `texts` gives up to six argument texts; missing ones are empty.
  cErcError(int code, const tSheetRef& sheet, int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight,
            int32_t boardX, int32_t boardY, int32_t boardHalfWidth, int32_t boardHalfHeight,
            const QStringList& texts);

  int GetCode() const { return m_code; }
  bool IsConsistencyError() const { return m_code >= FirstConsistencyCode && m_code <= LastConsistencyCode; }
  const tSheetRef& GetSheetRef() const { return m_sheet; }
  // The schematic location: centre and half extents.
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t HalfWidth() const { return m_halfWidth; }
  int32_t HalfHeight() const { return m_halfHeight; }
  bool HasSchematicLocation() const { return m_x != None; }
  // The board location: centre and half extents.
  int32_t BoardX() const { return m_boardX; }
  int32_t BoardY() const { return m_boardY; }
  int32_t BoardHalfWidth() const { return m_boardHalfWidth; }
  int32_t BoardHalfHeight() const { return m_boardHalfHeight; }
  bool HasBoardLocation() const { return m_boardX != None; }
  // The argument text 0 to 5.
  QString GetText(int index) const { return m_texts.value(index); }

  // The message of the code, translated, with the argument texts filled in;
  // empty for a code outside the consistency category.
  QString GetMessage() const;
  // The untranslated message of a consistency code; null for other codes.
  static const char* ConsistencyMessage(int code);

private:
  int m_code;
  tSheetRef m_sheet;
  int32_t m_x, m_y, m_halfWidth, m_halfHeight;
  int32_t m_boardX, m_boardY, m_boardHalfWidth, m_boardHalfHeight;
  QStringList m_texts;
};

// An owning list of records in the order of appending.
class cErcErrorList
{
public:
  cErcErrorList() = default;
  cErcErrorList(const cErcErrorList&) = delete;
  cErcErrorList& operator=(const cErcErrorList&) = delete;
  ~cErcErrorList();

  // Takes the record over.
  void Append(cErcError* error);
  int Count() const { return m_errors.size(); }
  bool IsEmpty() const { return m_errors.isEmpty(); }
  const cErcError* At(int index) const { return m_errors.value(index); }
  const QVector<cErcError*>& Errors() const { return m_errors; }
  // The messages of all records, in order.
  QStringList Messages() const;
  void Clear();

private:
  QVector<cErcError*> m_errors;
};
