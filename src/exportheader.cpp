#include "exportheader.h"

#include "cstools.h"
#include "fkeys.h"
#include "messages.h"
#include "texthelpers.h"

#include <QIODevice>

const char* const ExportKinds[] = {"Script",   "Directory", "Netlist",   "SpiceNetList",
                                   "Partlist", "Pinlist",   "NetScript", "Image",
                                   nullptr};

bool WriteExportHeader(QIODevice& file, const QString& title, const QString& drawingFileName,
                       const QString& commentPrefix)
{
  const QString lines[] = {
    commentPrefix + title,
    commentPrefix,
    QStringLiteral("%1Exported from %2 at %3").arg(commentPrefix, drawingFileName, FormatTimestamp(0)),
    commentPrefix,
    commentPrefix + FormatVersionBanner(),
    commentPrefix,
  };
  bool ok = true;
  for (const QString& line : lines)
  {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    ok = file.write(bytes) == bytes.size() && ok;
  }
  return ok;
}

bool FindExportKind(const QString& word, int& index)
{
  const int found = FindKeywordIndex(ExportKinds, word);
  if (found < 0)
    return false;
  index = found;
  return true;
}

QStringList ListAssignableKeys()
{
  QStringList names;
  for (const tNamedKey* row = NamedKeyTable; row->name; ++row)
    names << QString::fromLatin1(row->name);
  for (char c = '0'; c <= '9'; ++c)
    names << QString(QLatin1Char(c));
  for (char c = 'A'; c <= 'Z'; ++c)
    names << QString(QLatin1Char(c));
  return names;
}
