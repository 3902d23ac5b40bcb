#include "layerset.h"

#include "cstools.h"
#include "messages.h"
#include "optionvalues.h"
#include "talvorc.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Static layer sets

const cBitSet& BoardLayers()
{
  return BoardLayerRange();
}

const cBitSet& SchematicLayers()
{
  return SchematicLayerRange();
}

const cBitSet& BoardAndSchematicLayers()
{
  return BoardAndSchematicRanges();
}

bool IsValidLayerNumber(int number)
{
  return number >= 1 && number <= 255;
}

// ---------------------------------------------------------------------------
// cLayerInfo

cLayerInfo::cLayerInfo()
{
  std::memset(m_Flags, 15, sizeof m_Flags);
  for (int layer : {16, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 52})
    m_Flags[layer] |= LAYER_BOTTOM_SIDE;
  m_Flags[0] = 0;

  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    m_Mirror[layer] = uint8_t(layer);
  static const int pairs[][2] = {{1, 16},  {21, 22}, {23, 24}, {25, 26}, {27, 28}, {29, 30},
                                 {31, 32}, {33, 34}, {35, 36}, {37, 38}, {39, 40}, {41, 42},
                                 {51, 52}, {53, 54}, {55, 56}, {57, 58}, {59, 60}};
  for (const auto& pair : pairs)
  {
    m_Mirror[pair[0]] = uint8_t(pair[1]);
    m_Mirror[pair[1]] = uint8_t(pair[0]);
  }

  std::memset(m_Colour, 7, sizeof m_Colour);
  static const int colours[][2] = {
      {0, 15},  {1, 4},   {2, 16},  {3, 17},  {4, 18},  {5, 19},  {6, 25},  {7, 26},  {8, 27},  {9, 28},
      {10, 29}, {11, 30}, {12, 20}, {13, 21}, {14, 22}, {15, 23}, {16, 1},  {17, 2},  {18, 2},  {19, 6},
      {20, 24}, {23, 15}, {24, 15}, {33, 6},  {34, 6},  {39, 4},  {40, 1},  {41, 4},  {42, 1},  {43, 2},
      {46, 3},  {88, 9},  {89, 9},  {90, 5},  {91, 2},  {92, 1},  {93, 2},  {94, 4},  {98, 6}};
  for (const auto& colour : colours)
    m_Colour[colour[0]] = uint8_t(colour[1]);

  std::memset(m_Fill, 1, sizeof m_Fill);
  static const int fills[][2] = {{29, 3},  {30, 6},  {31, 4},  {32, 5},  {33, 3},  {34, 6},  {35, 4},
                                 {36, 5},  {39, 11}, {40, 11}, {41, 10}, {42, 10}, {43, 10}};
  for (const auto& fill : fills)
    m_Fill[fill[0]] = uint8_t(fill[1]);

  std::memset(m_Saved, 0, sizeof m_Saved);
}

void cLayerInfo::SetLayerFlag(int layer, uint8_t bits, bool on)
{
  if (!InRange(layer))
    return;
  if (on)
    m_Flags[layer] |= bits;
  else
    m_Flags[layer] &= uint8_t(~bits);
}

void cLayerInfo::SaveFlags()
{
  ++m_Depth;
  if (m_Depth > 2)
  {
    std::fprintf(stderr, "Internal error in cLayerInfo!\n");
    std::fflush(stderr);
    return;
  }
  std::memcpy(m_Saved[m_Depth - 1], m_Flags, sizeof m_Flags);
}

void cLayerInfo::RestoreFlags()
{
  --m_Depth;
  // A restore that matches a refused save restores nothing; so does one
  // without any save before it.
  if (m_Depth > 1 || m_Depth < 0)
  {
    if (m_Depth < 0)
      m_Depth = 0;
    return;
  }
  std::memcpy(m_Flags, m_Saved[m_Depth], sizeof m_Flags);
}

void BitSetFromFlagTable(const uint8_t* flags, cBitSet& set, uint8_t mask)
{
  set.Clear();
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if ((flags[layer] & mask) == mask)
      set.Include(layer);
}

void UpdateFlagTableForBitSet(uint8_t* flags, const cBitSet& set, uint8_t setBits, uint8_t clearBits,
                              uint8_t testMask)
{
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if (set.Contains(layer) && (flags[layer] & testMask) == testMask)
      flags[layer] = uint8_t(setBits | (flags[layer] & ~clearBits));
}

void SetAvailableLayers(uint8_t* flags, const cBitSet& set)
{
  const cBitSet& all = BoardAndSchematicLayers();
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if (all.Contains(layer))
      flags[layer] &= uint8_t(~LAYER_AVAILABLE);
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if (set.Contains(layer))
      flags[layer] |= LAYER_AVAILABLE;
}

// ---------------------------------------------------------------------------
// Layer sequence

namespace
{
const char* const Context = "dflayers";

const char DefaultSequenceText[] =
    "48t 49t 19t 47t 20t 46t 23 27 25 59 57 55 53 50 51 21 44t 45t 37 35 31 29 33 39 41 43t 18t 17t 1-16 "
    "17b 18b 43b 42 40 34 30 32 36 38 45b 44b 22 52 54 56 58 60 26 28 24 46b 20b 47b 19b 49b 48b 61-99";

// Slot 0 holds 0, the entries follow from slot 1, a 0 ends them.
int16_t s_Sequence[LAYER_SEQUENCE_SLOTS] = {0};

enum eParseResult
{
  PARSE_OK,
  PARSE_INVALID,
  PARSE_TOO_MANY,
};

int SideCode(const QString& side)
{
  if (side == QLatin1String("t"))
    return LAYER_SEQUENCE_TOP;
  if (side == QLatin1String("b"))
    return LAYER_SEQUENCE_BOTTOM;
  return 0;
}

bool Append(QVector<int>& entries, int code, int excludedCode)
{
  if (code == excludedCode)
    return true;
  if (entries.size() >= LAYER_SEQUENCE_MAX_ENTRIES)
    return false;
  entries.append(code);
  return true;
}

// Parses the parts of the text; on failure `badPart` is the offending part.
eParseResult ParseParts(const QString& text, int excludedCode, const QVector<int>* defaults,
                        QVector<int>& entries, QString* badPart)
{
  static const QRegularExpression single(QStringLiteral("^(\\d{1,3})([tb])?$"));
  static const QRegularExpression range(QStringLiteral("^(\\d{1,3})-(\\d{1,3})([tb])?$"));
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& part : parts)
  {
    if (part == QLatin1String("*") && defaults)
    {
      for (int code : *defaults)
        if (!Append(entries, code, excludedCode))
          return PARSE_TOO_MANY;
      continue;
    }
    QRegularExpressionMatch m = single.match(part);
    if (m.hasMatch())
    {
      const int number = m.captured(1).toInt();
      if (!IsValidLayerNumber(number))
      {
        *badPart = part;
        return PARSE_INVALID;
      }
      if (!Append(entries, number + SideCode(m.captured(2)), excludedCode))
        return PARSE_TOO_MANY;
      continue;
    }
    m = range.match(part);
    if (m.hasMatch())
    {
      const int from = m.captured(1).toInt();
      const int to = m.captured(2).toInt();
      if (!IsValidLayerNumber(from) || !IsValidLayerNumber(to) || from == to)
      {
        *badPart = part;
        return PARSE_INVALID;
      }
      const int side = SideCode(m.captured(3));
      const int step = to > from ? 1 : -1;
      for (int number = from;; number += step)
      {
        if (!Append(entries, number + side, excludedCode))
          return PARSE_TOO_MANY;
        if (number == to)
          break;
      }
      continue;
    }
    *badPart = part;
    return PARSE_INVALID;
  }
  return PARSE_OK;
}

void StoreSequence(const QVector<int>& entries)
{
  s_Sequence[0] = 0;
  int slot = 1;
  for (int code : entries)
    s_Sequence[slot++] = int16_t(code);
  s_Sequence[slot] = 0;
}
}  // namespace

const QVector<int>& DefaultLayerSequence()
{
  static const QVector<int> defaults = [] {
    QVector<int> entries;
    QString bad;
    ParseParts(QString::fromLatin1(DefaultSequenceText), 0, nullptr, entries, &bad);
    return entries;
  }();
  return defaults;
}

void ParseLayerSequence(const QString& text, int excludedCode)
{
  QVector<int> entries;
  if (!text.isEmpty())
  {
    QString badPart;
    switch (ParseParts(text, excludedCode, &DefaultLayerSequence(), entries, &badPart))
    {
      case PARSE_OK:
        break;
      case PARSE_INVALID:
        ShowError(TranslateInContext(Context, "Invalid layer sequence entry '%1'").arg(badPart));
        entries.clear();
        break;
      case PARSE_TOO_MANY:
        ShowError(TranslateInContext(Context, "Too many layers in layer sequence '%1'").arg(text));
        entries.clear();
        break;
    }
  }
  if (entries.isEmpty())
    for (int code : DefaultLayerSequence())
      if (code != excludedCode)
        entries.append(code);
  StoreSequence(entries);
}

QVector<int> LayerSequenceEntries()
{
  QVector<int> entries;
  for (int slot = 1; slot < LAYER_SEQUENCE_SLOTS && s_Sequence[slot] != 0; ++slot)
    entries.append(s_Sequence[slot]);
  return entries;
}

cLayerSequence::cLayerSequence(bool forward, bool wantLayerZero, int excludedCode)
    : m_Direction(forward ? 1 : -1), m_ZeroState(wantLayerZero ? 1 : 0), m_Excluded(excludedCode)
{
  ParseLayerSequence(g_LayerSequence, m_Excluded);
  Reset();
}

void cLayerSequence::Reset()
{
  std::memset(m_Returned, 0, sizeof m_Returned);
  if (m_Direction > 0)
    m_Index = 1;
  else
  {
    int last = 0;
    while (last + 1 < LAYER_SEQUENCE_SLOTS && s_Sequence[last + 1] != 0)
      ++last;
    m_Index = last;
  }
  m_NextLeftover = 1;
  if (m_ZeroState == 1)
    m_ZeroState = 2;
}

int cLayerSequence::Next()
{
  int result = 0;
  bool found = false;
  while (m_Index >= 0 && m_Index < LAYER_SEQUENCE_SLOTS && s_Sequence[m_Index] != 0)
  {
    const int code = s_Sequence[m_Index];
    m_Index += m_Direction;
    const int layer = code & 0xFF;
    const bool skip = m_Returned[layer] || ((code & LAYER_SEQUENCE_TOP) && m_Direction > 0) ||
                      ((code & LAYER_SEQUENCE_BOTTOM) && m_Direction < 0);
    if (!skip)
    {
      result = layer;
      found = true;
      break;
    }
  }
  if (!found)
  {
    while (m_NextLeftover <= 255)
    {
      const int layer = m_NextLeftover++;
      if (!m_Returned[layer])
      {
        result = layer;
        found = true;
        break;
      }
    }
  }
  if (!found || result == 0)
  {
    if (m_ZeroState == 2)
    {
      m_ZeroState = 1;
      m_Returned[0] = 1;
      return 0;
    }
    return -1;
  }
  m_Returned[result] = 1;
  return result;
}
