#include "docmds.h"

#include "cstools.h"
#include "messages.h"
#include "texthelpers.h"

#include <algorithm>

namespace
{
const char* const kContext = "docmds";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

// Stores the message when a place is given, else shows it as an error.
void Report(const QString& text, QString* message)
{
  if (message)
    *message = text;
  else
    ShowError(text);
}
}  // namespace

bool IsValidName(const QString& name, const QString& kind, QString* message, int mode)
{
  if (name.isEmpty())
  {
    if (!kind.isEmpty())
      Report(Tr("Invalid %1: ''").arg(kind), message);
    return false;
  }
  const QString reserved = mode == 0   ? QStringLiteral(" ;")
                           : mode == 1 ? QStringLiteral(" ;:")
                                       : QStringLiteral(" ;:&");
  for (const QChar c : reserved)
  {
    if (!name.contains(c))
      continue;
    if (!kind.isEmpty())
      Report(Tr("Invalid or reserved character '%1' in %2: '%3'").arg(c).arg(kind, name), message);
    return false;
  }
  return true;
}

bool IsValidAliasName(const QString& name)
{
  QString copy = name;
  int cursor = 0;
  if (cAliasNameValidator::Instance()->validate(copy, cursor) == QValidator::Acceptable)
    return true;
  ShowError(Tr("Invalid alias name: '%1'").arg(name));
  return false;
}

void CleanPrintable(QString& text, int& cursor)
{
  int first = -1;
  int last = -1;
  for (int i = 0; i < text.size(); ++i)
  {
    if (text.at(i).isPrint())
    {
      if (first < 0)
        first = i;
      last = i;
    }
    else
      text[i] = QLatin1Char(' ');
  }
  text.truncate(last + 1);
  if (cursor > text.size())
    cursor = text.size();
  if (first > 0)
  {
    text.remove(0, first);
    cursor = std::max(0, cursor - first);
  }
}

// ---- validators ----

cAliasNameValidator* cAliasNameValidator::Instance()
{
  static cAliasNameValidator* const instance = new cAliasNameValidator;
  return instance;
}

QValidator::State cAliasNameValidator::validate(QString& text, int&) const
{
  if (text.isEmpty())
    return Intermediate;
  for (int i = 0; i < text.size(); ++i)
  {
    const QChar c = text.at(i);
    if (!c.isLetter() && c != QLatin1Char('_') && (i == 0 || !c.isDigit()))
      return Invalid;
  }
  return Acceptable;
}

cObjectNameValidator* cObjectNameValidator::Instance()
{
  static cObjectNameValidator* const instance = new cObjectNameValidator;
  return instance;
}

QValidator::State cObjectNameValidator::validate(QString& text, int& cursor) const
{
  text = ToUpperAscii(QString(text).remove(QLatin1Char(' ')));
  CleanPrintable(text, cursor);
  if (text.isEmpty())
    return Intermediate;
  return IsValidName(text, QString(), nullptr, 0) ? Acceptable : Invalid;
}

cStringPrintableValidator* cStringPrintableValidator::Instance()
{
  static cStringPrintableValidator* const instance = new cStringPrintableValidator;
  return instance;
}

QValidator::State cStringPrintableValidator::validate(QString& text, int& cursor) const
{
  CleanPrintable(text, cursor);
  return Acceptable;
}
