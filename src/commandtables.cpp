#include "commandtables.h"

#include "cstools.h"
#include "paths.h"

#include <QFileInfo>
#include <QRegularExpression>

// ---- Repositioning name and value ----

QPair<int, int> NameValueAlignment(int placement, bool rotatedQuarter, bool elementTest)
{
  if (rotatedQuarter)
  {
    static const QHash<int, int> nameTable{{0, 8}, {1, 8}, {2, 6}, {4, 3}, {6, 2}, {7, 2}, {8, 0}};
    static const QHash<int, int> valueTable{{0, 8}, {1, 6}, {2, 6}, {4, 5}, {6, 2}, {7, 0}, {8, 0}};
    return qMakePair(nameTable.value(placement, placement), valueTable.value(placement, placement));
  }
  switch (placement)
  {
  case 4:
    return qMakePair(1, 7);
  case 3:
    return elementTest ? qMakePair(2, 8) : qMakePair(0, 6);
  case 5:
    return elementTest ? qMakePair(0, 6) : qMakePair(2, 8);
  default:
    return qMakePair(placement, placement);
  }
}

uint qHash(const tAttributeAlignmentKey& key, uint seed)
{
  return ::qHash(key.rotation, seed) ^ (key.mirrored ? 0x9e3779b9u : 0u);
}

const QMap<int, const tAttributeAlignmentTable*>& AttributeAlignmentTables()
{
  // Columns: 0, 90, 180, 270 degrees, then the same mirrored.
  static const int rows[9][8] = {
      {0, 6, 8, 2, 2, 0, 6, 8}, {1, 3, 7, 5, 1, 3, 7, 5}, {2, 0, 6, 8, 0, 6, 8, 2},
      {5, 1, 3, 7, 3, 7, 5, 1}, {1, 3, 7, 5, 1, 3, 7, 5}, {3, 7, 5, 1, 5, 1, 3, 7},
      {6, 8, 2, 0, 8, 2, 0, 6}, {7, 5, 1, 3, 7, 5, 1, 3}, {8, 2, 0, 6, 6, 8, 2, 0},
  };
  static const QVector<tAttributeAlignmentTable> tables = [] {
    QVector<tAttributeAlignmentTable> t(9);
    for (int a = 0; a < 9; ++a)
      for (int c = 0; c < 8; ++c)
        t[a].insert({(c % 4) * 1024, c >= 4}, rows[a][c]);
    return t;
  }();
  static const QMap<int, const tAttributeAlignmentTable*> map = [] {
    QMap<int, const tAttributeAlignmentTable*> m;
    for (int a = 0; a < 9; ++a)
      m.insert(a, &tables[a]);
    return m;
  }();
  return map;
}

int AttributeAlignment(int step1Alignment, int rotation, bool mirrored)
{
  const tAttributeAlignmentTable* table = AttributeAlignmentTables().value(step1Alignment, nullptr);
  if (!table)
    return -1;
  return table->value({rotation, mirrored}, -1);
}

// ---- Pin-list paste ----

const QStringList& PinListColumns()
{
  static const QStringList list{"name", "x", "y", "length", "direction", "rot", "function", "visible"};
  return list;
}

const QStringList& PinReportColumns()
{
  static const QStringList list{"pin", "name", "number", "description", "bank", "device", "region", "#"};
  return list;
}

const QStringList& SupplyPinNames()
{
  static const QStringList list{"VCC", "VSS", "GND", "+5V", "-5V"};
  return list;
}

const QStringList& PinListSeparators()
{
  static const QStringList list{" ", "\t", ","};
  return list;
}

bool IsSupplyPinName(const QString& pinName)
{
  for (const QString& supply : SupplyPinNames())
    if (pinName.contains(supply, Qt::CaseSensitive))
      return true;
  return false;
}

QStringList SplitPasteLines(const QString& text)
{
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  return text.split(lineBreak);
}

// ---- LAUNCH ----

bool IsLaunchArgument(const QString& argument)
{
  return argument == QLatin1String(LaunchPackage3dWebSearch) || argument == QLatin1String(LaunchPackage3dGenerator);
}

QString InvalidLaunchArgumentMessage(const QString& argument)
{
  return TranslateInContext("commandtables", "Invalid '%1' argument for Launch command.").arg(argument);
}

// ---- Image export ----

static QString& ImageFileTypeList()
{
  static QString list = QLatin1String(DefaultImageFileTypes);
  return list;
}

QString ImageFileTypes()
{
  return ImageFileTypeList();
}

void MoveImageFileTypeToFront(const QString& type)
{
  if (type.isEmpty())
    return;
  QString& list = ImageFileTypeList();
  list.remove(QRegularExpression(QRegularExpression::escape(type) + QStringLiteral("\\b")));
  list.prepend(type);
}

void ResetImageFileTypes()
{
  ImageFileTypeList() = QLatin1String(DefaultImageFileTypes);
}

bool CheckImageFileType(const QString& fileName, QString* message)
{
  const QString suffix = QFileInfo(fileName).suffix();
  const QString type = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  const QString list = ImageFileTypes();
  if (!type.isEmpty() && (list + QLatin1Char('.')).contains(type + QLatin1Char('.')))
    return true;
  if (message)
    *message = TranslateInContext("commandtables", "Invalid image file type: '%1'\n\nValid types are:\n  %2")
                   .arg(type, SpaceBeforeDots(list));
  return false;
}
