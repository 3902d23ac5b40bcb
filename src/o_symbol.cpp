// Symbols: pin bookkeeping, lookups, deletion rules and the <symbol> element.

#include "o_symbol.h"

#include "cstools.h"
#include "messages.h"
#include "o_circle.h"
#include "o_dimension.h"
#include "o_drawin.h"
#include "o_frame.h"
#include "o_pin.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_rectangle.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectxml.h"
#include "parsexml.h"
#include "texthelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t LIBRARY_CHANGED_FLAG = 1024;
constexpr uint32_t ASSET_EDIT_FLAG = 0x400;

template <class Function>
void ForEachPin(const oSymbol& symbol, Function function)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(symbol.Children()); it.Current(); it.Next())
    if (oPin* pin = it.Current()->AsPin())
      if (!function(pin))
        return;
}
}  // namespace

void ForEachPinOf(oSymbol* symbol, const std::function<void(oPin*)>& function)
{
  if (!symbol)
    return;
  for (cObjListBase* list : symbol->GetChildLists())
    if (list)
      for (oAny* child : list->ToVector())
        if (oPin* pin = child->AsPin())
          function(pin);
}

oSymbol::oSymbol(oAny* parent) : oLibraryAsset(parent) {}

oSymbol::~oSymbol() = default;

bool oSymbol::CanChangeObject(oAny* object, const QString& newName)
{
  if (object && object->AsPin())
    return FindPin(newName) == nullptr;
  return true;
}

bool oSymbol::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return oMultiple::Decompose(decomposer, transform);
}

oAny* oSymbol::Duplicate() const { return new oSymbol(*this); }

bool oSymbol::IsEqual(const oAny& other) const
{
  const oSymbol* symbol = other.AsSymbol();
  return symbol && oLibraryAsset::IsEqual(other);
}

void oSymbol::Exchange(oAny& other)
{
  oSymbol* symbol = other.AsSymbol();
  if (!symbol || symbol == this)
    return;
  ExchangeRootData(*symbol);
  const cObjList<oAny*> children = Children();
  Children() = symbol->Children();
  symbol->Children() = children;
  ExchangeAssetData(*symbol);
}

QString oSymbol::GetFileSuffix() const { return QStringLiteral(".sym"); }

tRect oSymbol::GetBoundingRect() const
{
  const tRect rect = UniteChildRects();
  if (rect.x1 <= rect.x2 && rect.y1 <= rect.y2)
    return rect;
  if (IsEdited())
    return tRect(-12192000, -9753600, 12192000, 9753600);
  return tRect(0, 0, 0, 0);
}

bool oSymbol::Uses(const oAny* object, bool flag) const
{
  if (object && object->AsPin())
    return oAny::Uses(object, flag);
  return oMultiple::Uses(object, flag);
}

QString oSymbol::GetClassName() const { return QStringLiteral("Symbol"); }

void oSymbol::AfterChange()
{
  if (HasFlags(ASSET_EDIT_FLAG))
    oLibraryAsset::AfterChange();
  else
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->ChangeFlagsRecursive(OBJ_SELECTED, true);
    SetFlags(OBJ_SELECTED);
  }
  if (oAny* library = GetParent())
    library->SetFlags(LIBRARY_CHANGED_FLAG);
}

int oSymbol::DeletePin(oPin* pin, bool inGroup)
{
  if (IsInUse() && Uses(pin, false))
  {
    QString text = TranslateInContext("o_symbol", "Can't delete pin '%1' because it is connected to a pad!")
                       .arg(pin->GetName());
    int flags = MSG_WARNING | MSG_OK;
    if (inGroup)
    {
      text += TranslateInContext(
          "o_symbol", "\n\nClick OK to skip deleting this pin,\nCancel to cancel deleting the group.");
      flags |= MSG_CANCEL;
    }
    const int answer = ShowMessage(flags, text);
    return inGroup && answer == MSG_CANCEL ? -2 : -1;
  }
  return oAny::DeleteObject(pin, 0) ? 1 : -1;
}

bool oSymbol::DeleteObject(oAny* child, int context)
{
  if (oPin* pin = child ? child->AsPin() : nullptr)
    return DeletePin(pin, context != 0) > 0;
  return oAny::DeleteObject(child, context);
}

QString oSymbol::FindMatchingPins(const QString& pattern, QVector<oPin*>* matches) const
{
  const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
  QVector<oPin*> found;
  ForEachPin(*this, [&](oPin* pin) {
    if (expression.match(pin->GetName()).hasMatch())
      found.append(pin);
    return true;
  });
  if (matches)
    *matches += found;
  if (found.isEmpty())
    return QString();
  if (found.size() == 1)
    return found.first()->GetInfoText();
  QStringList names;
  for (oPin* pin : found)
    names << pin->GetName();
  std::sort(names.begin(), names.end());
  return QStringLiteral("%1: Pins: %2 (%3)").arg(pattern, QString::number(found.size()), JoinWithEllipsis(names, 5));
}

QString oSymbol::FindMatchingObjects(const QString& pattern, oContainer* container)
{
  QVector<oPin*> matches;
  const QString text = FindMatchingPins(pattern, &matches);
  if (container)
    for (oPin* pin : matches)
      container->Add(pin);
  return text;
}

oAny* oSymbol::FindObjectByName(const QString& name, QString* errorText, bool)
{
  oPin* pin = FindPin(name);
  if (!pin && errorText)
    *errorText = QStringLiteral("Unknown pin: %1").arg(name);
  return pin;
}

oPin* oSymbol::FindPin(const QString& name) const
{
  oPin* result = nullptr;
  ForEachPin(*this, [&](oPin* pin) {
    if (pin->GetName() == name)
      result = pin;
    return result == nullptr;
  });
  return result;
}

oPin* oSymbol::FindPinAt(int32_t x, int32_t y) const
{
  oPin* result = nullptr;
  ForEachPin(*this, [&](oPin* pin) {
    if (pin->X() == x && pin->Y() == y)
      result = pin;
    return result == nullptr;
  });
  return result;
}

oPin* oSymbol::FindCorrespondingPin(const oPin* other, bool byName) const
{
  if (!other)
    return nullptr;
  return byName ? FindPin(other->GetName()) : FindPinAt(other->X(), other->Y());
}

QHash<QString, QString> oSymbol::MapPinNames(const oSymbol& other, bool byName) const
{
  QHash<QString, QString> map;
  ForEachPin(*this, [&](oPin* pin) {
    const oPin* partner = other.FindCorrespondingPin(pin, byName);
    map.insert(pin->GetName(), partner ? partner->GetName() : QString());
    return true;
  });
  return map;
}

int oSymbol::PinCount() const
{
  int count = 0;
  ForEachPin(*this, [&](oPin*) {
    ++count;
    return true;
  });
  return count;
}

bool oSymbol::HasText(const QString& text, Qt::CaseSensitivity sensitivity) const
{
  return HasTextChild(text, sensitivity);
}

bool oSymbol::HasXrefText() const { return FindChildByName(QStringLiteral(">XREF")) != nullptr; }

// ---- XML ----

void oSymbol::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<symbol" << XmlAttribute("name", GetName());
  WriteAssetAttributes(writer, writer.OmitSymbolUrns);
  writer << ">\n";
  if (!GetDescription().isEmpty())
    writer << "<description>" << XmlEscape(GetDescription()) << "</description>\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</symbol>\n";
}

void ReadSymbolXml(cXmlReader& reader, oAny* library)
{
  std::unique_ptr<oSymbol> symbol(new oSymbol(library));
  // Filling the symbol is no edit of a library asset.
  symbol->SuspendEditMark(true);
  reader.Pins.clear();

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    QString text;
    if (key == QLatin1String("name"))
    {
      valid = XmlGetName(value, text, 1);
      if (valid)
        symbol->SetName(text);
    }
    else if (!symbol->ReadAssetAttribute(reader, key, value))
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QString tag = reader.name().toString();
    if (tag == QLatin1String("pin"))
      ReadPinXml(reader, symbol.get());
    else if (tag == QLatin1String("wire"))
      ReadWireXml(reader, symbol.get());
    else if (tag == QLatin1String("text"))
      XmlReadText(reader, symbol.get());
    else if (tag == QLatin1String("description"))
      symbol->SetDescription(XmlReadElementText(reader));
    else if (tag == QLatin1String("circle"))
      ReadCircleXml(reader, symbol.get());
    else if (tag == QLatin1String("rectangle"))
      ReadRectangleXml(reader, symbol.get());
    else if (tag == QLatin1String("polygon"))
      ReadPolygonXml(reader, symbol.get());
    else if (tag == QLatin1String("frame"))
      ReadFrameXml(reader, symbol.get());
    else if (tag == QLatin1String("dimension"))
      ReadDimensionXml(reader, symbol.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
  {
    reader.Pins.clear();
    return;
  }

  if (symbol->GetName().isEmpty())
  {
    reader.Pins.clear();
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (reader.Symbols.contains(symbol->GetName()))
  {
    reader.Pins.clear();
    XmlRaiseRedefinition(reader, symbol->GetName());
    return;
  }
  oSymbol* result = symbol.release();
  reader.Symbols.insert(result->GetName(), result);
  reader.SymbolPins.insert(result, reader.Pins);
  reader.Pins.clear();
  result->SuspendEditMark(false);
  if (library)
    library->AddChild(result);
  else
  {
    reader.Symbols.remove(result->GetName());
    reader.SymbolPins.remove(result);
    delete result;
  }
}
