// What a part answers for the circuit simulation: the SPICE pin mapping that
// applies, prefix, model and initial condition, the model text (inline or
// from a model file), tests on that text, the check of the prefix against
// the element table and the automatic prefix.

#include "o_part.h"

#include "directories.h"
#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_pin.h"
#include "o_symbol.h"
#include "paths.h"
#include "simtables.h"
#include "spicepinmap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("oPart", text); }

const QString PrefixAttribute = QStringLiteral("SPICEPREFIX");
const QString ModelAttribute = QStringLiteral("SPICEMODEL");

// Whether some line of the text matches the pattern as a whole, ignoring case.
bool AnyLineMatches(const QString& text, const QString& pattern)
{
  const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
  for (QString line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
    if (expression.match(line).hasMatch())
      return true;
  return false;
}

// The part's device makes it a one-pin supply part; `ground` tells whether
// the part, symbol and pin names must all hold "GND" (else none may).
bool IsOnePinSupplyPart(const oPart& part, bool ground)
{
  const oDevice* device = part.GetDevice();
  const oDeviceSet* set = part.GetDeviceSet();
  if (!device || !set || !device->IsSupplyDevice() || device->CountGatePins() != 1 || set->CountGates() != 1)
    return false;
  const oGate* gate = set->Gates().FirstAny() ? set->Gates().FirstAny()->AsGate() : nullptr;
  const oSymbol* symbol = gate ? gate->GetSymbol() : nullptr;
  if (!symbol || symbol->PinCount() != 1)
    return false;
  QString pinName;
  for (cObjListIteratorBase pins(symbol->Children()); pins.CurrentAny(); pins.Next())
    if (const oPin* pin = pins.CurrentAny()->AsPin())
      pinName = pin->GetName();
  const QString gnd = QStringLiteral("GND");
  const bool names[] = {part.GetName().contains(gnd, Qt::CaseInsensitive),
                        symbol->GetName().contains(gnd, Qt::CaseInsensitive),
                        pinName.contains(gnd, Qt::CaseInsensitive)};
  for (bool holdsGnd : names)
    if (holdsGnd != ground)
      return false;
  return true;
}

bool IsReadable(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}
}  // namespace

void oPart::ChangeSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping)
{
  ChangeWithUndo([this, mapping] { m_spicePinMapping = mapping; });
}

QString oPart::GetSpicePrefix() const
{
  const std::shared_ptr<oSpicePinMapping> mapping = GetSpicePinMapping();
  if (!mapping)
    return QString(QLatin1String(""));
  if (mapping->IsUserMap())
    return GetAttributeValue(PrefixAttribute, false, false);
  return mapping->GetSpicePrefix();
}

QString oPart::GetSpiceModel() const
{
  const std::shared_ptr<oSpicePinMapping> mapping = GetSpicePinMapping();
  if (!mapping)
    return QString(QLatin1String(""));
  if (mapping->IsUserMap())
    return GetAttributeValue(ModelAttribute, false, false);
  return mapping->GetModelName();
}

QString oPart::GetInlineSpiceModel() const
{
  const std::shared_ptr<oSpicePinMapping> mapping = GetSpicePinMapping();
  if (!mapping || mapping->IsUserMap())
    return QString(QLatin1String(""));
  return mapping->GetModelText();
}

QString oPart::GetSpiceInitialCondition() const
{
  return GetAttributeValue(QStringLiteral("SPICEINITCOND"), false, false);
}

bool oPart::IsSpiceGround() const
{
  return GetAttributes(false, false).contains(QStringLiteral("SPICEGROUND"));
}

QString FindSpiceModelFile(const oDrawing* drawing, const QString& modelName, int* where)
{
  const QString fileName = modelName + QStringLiteral(".mdl");
  QString path;
  int place = 0;
  const QString nextToDrawing = drawing ? QDir(DirectoryOf(drawing->GetFileName())).filePath(fileName) : QString();
  if (drawing && QFileInfo::exists(nextToDrawing))
  {
    path = nextToDrawing;
    place = 1;
  }
  else
  {
    QString userFolder = GetSpicePath(dfNoExamples | dfNoEffect);
    if (userFolder.isEmpty())
      userFolder = GetSpicePath(dfNoExamples | dfIgnoreSetting);
    const QString programFolder = GetSpicePath(dfNoSetting | dfIgnoreSetting);
    if (!userFolder.isEmpty())
    {
      const QString inUserFolder = QDir(userFolder).filePath(fileName);
      if (QFileInfo::exists(inUserFolder))
      {
        path = inUserFolder;
        place = 2;
      }
      else if (!programFolder.isEmpty())
      {
        path = QDir(programFolder).filePath(fileName);
        place = 3;
      }
    }
  }
  if (path.isEmpty() || !IsReadable(path))
  {
    path = QString();
    place = 0;
  }
  if (where)
    *where = place;
  return path;
}

void oPart::GetSpiceModelText(QString& modelName, QString& text) const
{
  const std::shared_ptr<oSpicePinMapping> mapping = GetSpicePinMapping();
  if (!mapping)
    return;
  text = GetInlineSpiceModel().toLower();
  if (!text.isEmpty() && !mapping->IsUserMap())
    return;
  modelName = GetSpiceModel();
  const QString path = FindSpiceModelFile(GetDrawing(), modelName);
  if (path.isNull())
    return;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(file.readAll()).toLower();
}

bool oPart::IsBridgeModel() const
{
  QString model;
  QString text;
  GetSpiceModelText(model, text);
  if (text.isEmpty())
    return false;
  return AnyLineMatches(text, QStringLiteral("^\\.model[\\s\\w]+adc_bridge.*$")) ||
         AnyLineMatches(text, QStringLiteral("^\\.model[\\s\\w]+dac_bridge.*$"));
}

bool oPart::IsDigitalSourceModel() const
{
  QString model;
  QString text;
  GetSpiceModelText(model, text);
  return !text.isEmpty() && AnyLineMatches(text, QStringLiteral("^\\.model[\\s\\w]+d_source.*\\(input_file=.*$"));
}

bool oPart::IsDigitalModel() const
{
  QString model;
  QString text;
  GetSpiceModelText(model, text);
  if (text.isEmpty())
    return false;
  for (const QString& kind : DigitalGateModels())
    if (AnyLineMatches(text, QStringLiteral("^\\.model[\\s\\w]+") + kind.toLower() + QStringLiteral(".*$")))
      return true;
  return false;
}

bool oPart::RequiresSpiceModel() const
{
  if (IsSpiceGround())
    return false;
  QString prefix = GetAttributeValue(PrefixAttribute, false, false);
  if (prefix.isEmpty())
    prefix = GetName().left(1);
  return !prefix.isEmpty() && !IsSpiceElementLetter(prefix);
}

bool oPart::CheckSpicePrefix() const
{
  const QString prefix = GetAttributeValue(PrefixAttribute, false, false);
  if (IsSpiceGround() || IsOnePinSupplyPart(*this, false))
    return true;
  const auto& table = SpiceElementTable();
  const auto entries = table.constFind(prefix);
  if (entries == table.constEnd() || entries->isEmpty())
  {
    ShowError(Tr("[Part: %1] Invalid SPICE prefix.").arg(GetName()));
    return false;
  }
  const int minimum = entries->first().minNodes;
  // Every failing gate is measured against the table's real maximum.
  const int maximum = entries->first().maxNodes;
  bool fits = true;
  const oDeviceSet* set = GetDeviceSet();
  if (!set)
    return true;
  for (cObjListIteratorBase gates(set->Gates()); gates.CurrentAny(); gates.Next())
  {
    const oGate* gate = gates.CurrentAny()->AsGate();
    const oSymbol* symbol = gate ? gate->GetSymbol() : nullptr;
    const int pins = symbol ? symbol->PinCount() : 0;
    if (!gate || pins >= minimum)
      continue;
    fits = false;
    if (maximum == -1)
      ShowError(Tr("[Part: %1] A part with this prefix should have at least %2 pin(s).").arg(GetName()).arg(minimum));
    else if (minimum < maximum)
      ShowError(Tr("[Part: %1] A part with this prefix should have between %2 and %3 pin(s).")
                    .arg(GetName())
                    .arg(minimum)
                    .arg(maximum));
    else
      ShowError(Tr("[Part: %1] A part with this prefix should have %2 pin(s).").arg(GetName()).arg(minimum));
  }
  return fits;
}

bool oPart::AssignSpicePrefix(bool makeGroundParts)
{
  if (IsOnePinSupplyPart(*this, false))
    return true;
  QString prefix = GetAttributeValue(PrefixAttribute, false, false);
  bool isNew = false;
  if (prefix.isEmpty())
  {
    isNew = true;
    prefix = GetSpicePrefix();
    if (prefix.isEmpty())
      prefix = GetName().left(1);
  }
  SetAttribute(PrefixAttribute, prefix);
  if (isNew && makeGroundParts && IsOnePinSupplyPart(*this, true))
    return MakeSpiceGround();
  return true;
}

bool oPart::MakeSpiceGround()
{
  SetAttribute(QStringLiteral("SPICEGROUND"), QString(QLatin1String("")));
  RemoveAttribute(ModelAttribute);
  RemoveAttribute(PrefixAttribute);
  RemoveAttribute(QStringLiteral("SPICEEXTRA"));
  return true;
}
