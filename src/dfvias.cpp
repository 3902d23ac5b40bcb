#include "dfvias.h"

#include "cstools.h"
#include "messages.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
const char* const kContext = "dfvias";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

int First0(uint8_t span) { return span & 15; }
int Last0(uint8_t span) { return span >> 4; }

// d lies within s and is smaller: s is not needed where d is listed.
bool StrictlyContains(uint8_t s, uint8_t d)
{
  return (First0(s) < First0(d) && Last0(s) >= Last0(d)) || (First0(s) == First0(d) && Last0(s) > Last0(d));
}

// s lies within d, equal spans included.
bool LiesWithin(uint8_t s, uint8_t d) { return First0(d) <= First0(s) && Last0(d) >= Last0(s); }
}  // namespace

bool IsValidLayerSpan(uint8_t span) { return Last0(span) >= First0(span); }

uint8_t MakeDrillLayerSpan(int first, int last)
{
  if (first < 0 || first > 15 || last < 0 || last > 15 || first > last)
    return INVALID_VIA_SPAN;
  return static_cast<uint8_t>(first + 16 * last);
}

uint8_t MakeLayerSpan(int firstLayer, int lastLayer) { return MakeDrillLayerSpan(firstLayer - 1, lastLayer - 1); }

uint8_t ParseDrillLayerSpan(const QString& text)
{
  // Two decimal numbers joined by "-", blanks allowed before each number.
  static const QRegularExpression span(QStringLiteral("^\\s*([+-]?\\d+)-\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch m = span.match(text);
  if (!m.hasMatch())
    return INVALID_VIA_SPAN;
  bool ok1 = false, ok2 = false;
  int a = m.captured(1).toInt(&ok1);
  int b = m.captured(2).toInt(&ok2);
  if (!ok1 || !ok2 || a < 1 || a > 16 || b < 1 || b > 16)
    return INVALID_VIA_SPAN;
  if (a > b)
    std::swap(a, b);
  return MakeDrillLayerSpan(a - 1, b - 1);
}

QString FormatLayerSpan(uint8_t span)
{
  if (!IsValidLayerSpan(span))
    return Tr("invalid");
  return QStringLiteral("%1-%2").arg(SpanFirstLayer(span)).arg(SpanLastLayer(span));
}

int LayerSpanOverlap(uint8_t a, uint8_t b)
{
  if (!IsValidLayerSpan(a) || !IsValidLayerSpan(b))
    return 0;
  const int low = std::max(First0(a), First0(b));
  const int high = std::min(Last0(a), Last0(b));
  return high >= low ? high - low + 1 : 0;
}

tViaTypeTable::tViaTypeTable() { ClearViaTypes(*this); }

void ClearViaTypes(tViaTypeTable& table)
{
  memset(table.pairLists, INVALID_VIA_SPAN, sizeof table.pairLists);
  memset(table.blindFlags, 0, sizeof table.blindFlags);
  table.nonThrough = 0;
}

bool AddViaType(tViaTypeTable& table, uint8_t span, bool blind)
{
  if (!IsValidLayerSpan(span))
    return false;
  const int first = First0(span);
  const int last = Last0(span);
  table.blindFlags[first][last] = blind ? 1 : 0;
  table.blindFlags[last][first] = blind ? 1 : 0;
  if (span != THROUGH_LAYER_SPAN)
    table.nonThrough = 1;
  for (int i = first; i <= last; ++i)
    for (int j = first; j <= last; ++j)
      if (i != j)
        AddViaSpanToPair(table, i, j, span);
  return true;
}

bool AddViaSpanToPair(tViaTypeTable& table, int i, int j, uint8_t span)
{
  if (i < 0 || i >= 16 || j < 0 || j >= 16 || !IsValidLayerSpan(span))
    return false;
  uint8_t* list = table.pairLists[i][j];
  uint8_t result[16];
  int write = 0;
  int read = 0;
  bool pending = true;
  for (; read < 16; ++read) {
    const uint8_t listed = list[read];
    if (!IsValidLayerSpan(listed)) {
      if (pending) {
        result[write++] = span;
        pending = false;
      }
      break;
    }
    if (StrictlyContains(span, listed)) {
      // A smaller via type already reaches both layers.
      pending = false;
      result[write++] = listed;
    } else if (LiesWithin(span, listed)) {
      // The new type replaces the first larger one; later larger ones go.
      if (pending) {
        result[write++] = span;
        pending = false;
      }
    } else {
      result[write++] = listed;
    }
  }
  if (pending) {
    ShowError(Tr("Too many different via types!"));
    return true;
  }
  // The entries freed by dropping become empty.
  const int end = std::max(read, write);
  for (int k = 0; k < end; ++k)
    list[k] = k < write ? result[k] : INVALID_VIA_SPAN;
  return true;
}

uint8_t LookupViaSpan(const tViaTypeTable& table, int from, int to, int entry)
{
  if (from < 1 || from > 16 || to < 1 || to > 16 || entry < 0 || entry > 15)
    return INVALID_VIA_SPAN;
  return table.pairLists[from - 1][to - 1][entry];
}

uint8_t ViaSpanForLayers(const tViaTypeTable& table, uint8_t span)
{
  if (!IsValidLayerSpan(span))
    return INVALID_VIA_SPAN;
  return table.pairLists[First0(span)][Last0(span)][0];
}

bool IsViaType(const tViaTypeTable& table, uint8_t span)
{
  return IsValidLayerSpan(span) && table.pairLists[First0(span)][Last0(span)][0] == span;
}

bool IsBlindViaSpan(const tViaTypeTable& table, uint8_t span)
{
  return IsValidLayerSpan(span) && table.blindFlags[First0(span)][Last0(span)] != 0;
}

bool NextDrillLayerSpan(const tViaTypeTable& table, uint8_t& span)
{
  for (int next = span + 1; next <= 255; ++next) {
    const uint8_t candidate = static_cast<uint8_t>(next);
    if (First0(candidate) < Last0(candidate) && table.pairLists[First0(candidate)][Last0(candidate)][0] == candidate) {
      span = candidate;
      return true;
    }
  }
  span = INVALID_VIA_SPAN;
  return false;
}

cBitSet LayerSpanToLayerSet(uint8_t span)
{
  cBitSet layers;
  if (IsValidLayerSpan(span))
    layers.IncludeRange(SpanFirstLayer(span), SpanLastLayer(span));
  return layers;
}
