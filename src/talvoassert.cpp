#include "talvoassert.h"

#include "cstools.h"
#include "messages.h"

bool TalvoAssert(const QString& condition, const QString& file, int line)
{
  Q_UNUSED(condition);  // neither shown nor sent
  static const char* const context = "talvoassert";
  QString path = file;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));

  const QString message =
    TranslateInContext(context,
                       "TALVO has detected an unexpected condition. Please report this error and editing steps prior "
                       "to this error to Quenmark. If possible, you should save your work to a backup file in case "
                       "of any data corruption.\nUnexpected Condition details: File: ") +
    path + TranslateInContext(context, ", Line %1").arg(line);
  ShowError(message);
  return true;
}
