#include "textreaders.h"

#include "texthelpers.h"

const char* const AlignmentKeywords[] = {"bottom-left", "bottom-center", "bottom-right",
                                         "center-left", "center",        "center-right",
                                         "top-left",    "top-center",    "top-right",
                                         nullptr};

const char* const PadShapeKeywords[] = {"square", "round", "octagon", "long", "offset", "", "", nullptr};

int AlignmentColumn(int code)
{
  return code >= 0 && code < ALIGNMENT_COUNT ? code % 3 : 0;
}

int AlignmentRow(int code)
{
  return code >= 0 && code < ALIGNMENT_COUNT ? code / 3 : 0;
}

void AlignmentAnchorOffset(int code, int width, int height, int& dx, int& dy)
{
  if (code < 0 || code >= ALIGNMENT_COUNT)
    return;
  switch (code % 3)
  {
    case 0: dx = 0; break;
    case 1: dx = width / 2; break;
    default: dx = width; break;
  }
  switch (code / 3)
  {
    case 0: dy = 0; break;
    case 1: dy = height / 2; break;
    default: dy = height; break;
  }
}

bool ParsePadShape(const QString& text, int* shape)
{
  const int index = FindKeywordIndex(PadShapeKeywords, text);
  if (index < 0)
    return false;
  if (shape)
    *shape = index;
  return true;
}

int ParseSheetReference(const QString& text, bool* isModule)
{
  if (text.size() < 2 || text.at(0) != QLatin1Char('.'))
    return 0;
  const QChar kind = text.at(1).toLower();
  bool module = false;
  if (kind == QLatin1Char('m') && isModule)
    module = true;
  else if (kind != QLatin1Char('s'))
    return 0;
  const QString rest = text.mid(2);
  if (rest.isEmpty())
    return 0;
  int number = 0;
  for (const QChar c : rest)
  {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return 0;
    // Saturates: every number above the limit gives the limit.
    if (number <= MAX_SHEET_REFERENCE)
      number = number * 10 + (c.unicode() - '0');
  }
  if (number > MAX_SHEET_REFERENCE)
    number = MAX_SHEET_REFERENCE;
  if (isModule)
    *isModule = module;
  return number;
}

bool HasSheetReference(const QString& text, bool* isModule)
{
  return ParseSheetReference(text, isModule) != 0;
}
