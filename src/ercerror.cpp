// Records of the electrical-rule check and their list.
#include "ercerror.h"

#include "cstools.h"

namespace
{
// The consistency messages, code 301 first.
const char* const kConsistencyMessages[] = {
    QT_TRANSLATE_NOOP("d_erc", "Different connections on %1%2 pin %3 and pad %4 (%5 / %6)"),
    QT_TRANSLATE_NOOP("d_erc", "Different route parameters of connections on %1%2 pin %3 and pad %4 (%5 / %6)"),
    QT_TRANSLATE_NOOP("d_erc", "Net class %1 has different %2 in schematic and board (%3 / %4)"),
    QT_TRANSLATE_NOOP("d_erc", "Part %1 not found in board"),
    QT_TRANSLATE_NOOP("d_erc", "Part %1 not found in schematic"),
    QT_TRANSLATE_NOOP("d_erc",
                      "Part %1 has inconsistent footprints in schematic and board (%2 from %3 / %4 from %5)"),
    QT_TRANSLATE_NOOP("d_erc", "Part %1 has different values in schematic and board (%2 / %3)"),
    QT_TRANSLATE_NOOP("d_erc", "Part %1 has different settings for populate in schematic and board (%2 / %3)"),
    QT_TRANSLATE_NOOP("d_erc", "Net %1 has different class in schematic and board (%2 / %3)"),
    QT_TRANSLATE_NOOP("d_erc", "Different selection of assembly variant in schematic and board (%1 / %2)"),
    QT_TRANSLATE_NOOP("d_erc", "Attribute %1 of part %2 not found in board"),
    QT_TRANSLATE_NOOP("d_erc", "Attribute %1 of part %2 has different value in schematic and board (%3 / %4)"),
    QT_TRANSLATE_NOOP("d_erc",
                      "Part %1 has inconsistent 3d packages in schematic and board (%2 from %3 / %4 from %5)"),
    QT_TRANSLATE_NOOP("d_erc",
                      "Part %1 has inconsistent override values (%2 and %3 in schematic / %4 and %5 in .brd)"),
};
}  // namespace

cErcError::cErcError(int code, const tSheetRef& sheet, int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight,
                     int32_t boardX, int32_t boardY, int32_t boardHalfWidth, int32_t boardHalfHeight,
                     const QStringList& texts)
    : m_code(code), m_sheet(sheet), m_x(x), m_y(y), m_halfWidth(halfWidth), m_halfHeight(halfHeight),
      m_boardX(boardX), m_boardY(boardY), m_boardHalfWidth(boardHalfWidth), m_boardHalfHeight(boardHalfHeight),
      m_texts(texts.mid(0, 6))
{
  while (m_texts.size() < 6)
    m_texts.append(QString());
}

const char* cErcError::ConsistencyMessage(int code)
{
  if (code < FirstConsistencyCode || code > LastConsistencyCode)
    return nullptr;
  return kConsistencyMessages[code - FirstConsistencyCode];
}

QString cErcError::GetMessage() const
{
  const char* message = ConsistencyMessage(m_code);
  if (!message)
    return QString();
  // Each placeholder is replaced once, from the text as translated, so that
  // a "%" in an argument is not taken for a placeholder.
  const QString pattern = TranslateInContext("d_erc", message);
  QString result;
  for (int i = 0; i < pattern.size(); ++i)
  {
    const QChar c = pattern[i];
    if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
        pattern[i + 1] <= QLatin1Char('6'))
    {
      result += m_texts.value(pattern[i + 1].unicode() - '1');
      ++i;
    }
    else
      result += c;
  }
  return result;
}

cErcErrorList::~cErcErrorList()
{
  Clear();
}

void cErcErrorList::Append(cErcError* error)
{
  if (error)
    m_errors.append(error);
}

QStringList cErcErrorList::Messages() const
{
  QStringList messages;
  for (const cErcError* error : m_errors)
    messages.append(error->GetMessage());
  return messages;
}

void cErcErrorList::Clear()
{
  qDeleteAll(m_errors);
  m_errors.clear();
}
