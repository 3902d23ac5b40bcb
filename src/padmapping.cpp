#include "padmapping.h"

#include "messages.h"

#include <QCoreApplication>

namespace
{
bool MapsEveryName(const QHash<QString, QString>& table)
{
  for (const QString& value : table)
    if (value.isEmpty())
      return false;
  return true;
}

bool MapsAnyName(const QHash<QString, QString>& table)
{
  for (const QString& value : table)
    if (!value.isEmpty())
      return true;
  return false;
}

QString Tr(const char* text) { return QCoreApplication::translate("PadMapping", text); }
}  // namespace

bool ChoosePadMapping(const QString& ownText, const QString& kind, const QString& item, const QString& subject,
                      const QHash<QString, QString>& byName, const QHash<QString, QString>& byPosition, int mode,
                      QHash<QString, QString>& mapping)
{
  if (byName == byPosition && MapsEveryName(byName) && mode != 1)
  {
    mapping = byName;
    return true;
  }
  const QString head = ownText.isEmpty() ? Tr("The %1 %2 has a new version").arg(kind, item) : ownText;
  const bool nameUsable = MapsAnyName(byName);
  const bool positionUsable = MapsAnyName(byPosition);
  if (!nameUsable && !positionUsable)
  {
    ShowError(Tr("%1,\nbut the %2 can't be mapped by names or coordinates!").arg(head, subject));
    return false;
  }
  if (nameUsable && positionUsable)
  {
    // Yes: by names, No: by coordinates.
    const int answer = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL,
                                   Tr("%1.\n\nMap the %2 by names (Yes) or by coordinates (No)?").arg(head, subject));
    if (answer == MSG_YES)
      mapping = byName;
    else if (answer == MSG_NO)
      mapping = byPosition;
    else
      return false;
    return true;
  }
  const int answer = ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL,
                                 (nameUsable ? Tr("%1.\n\nMap the %2 by names?") : Tr("%1.\n\nMap the %2 by coordinates?"))
                                     .arg(head, subject));
  if (answer != MSG_OK)
    return false;
  mapping = nameUsable ? byName : byPosition;
  return true;
}
