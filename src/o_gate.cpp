// Gates: properties, undoable changes, drawing, picking and the <gate>
// element.

#include "o_gate.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_pin.h"
#include "o_symbol.h"
#include "objlist.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <memory>

const char* const GateAddLevelWords[] = {"must", "can", "next", "request", "always", nullptr};

namespace
{
constexpr int LAYER_PINS = 93;
constexpr int LAYER_SYMBOLS = 94;
// Room above the symbol for the two level texts.
constexpr int32_t LEVEL_TEXTS_HEIGHT = 650240;
constexpr int32_t LEVEL_TEXT_SIZE = 325120;
constexpr int LEVEL_TEXT_RATIO = 8;
// Half size of the origin cross and of the square around the origin.
constexpr int32_t ORIGIN_HALF = 162560;

QString AddLevelWord(int level)
{
  if (level < 0 || level > GATE_ADD_ALWAYS)
    return QString();
  return QString::fromLatin1(GateAddLevelWords[level]);
}

// The library version at the end of a URN ("...:/12" or "...:12"); -1 when
// there is none.
int UrnVersion(const QString& urn)
{
  int end = urn.size();
  int start = end;
  while (start > 0 && urn.at(start - 1).isDigit())
    --start;
  if (start == end)
    return -1;
  bool ok = false;
  const int version = urn.mid(start).toInt(&ok);
  return ok ? version : -1;
}
}  // namespace

oGate::oGate(oAny* parent) : oAny(parent) {}

oGate::~oGate() = default;


bool oGate::IsSelectable(tLayerDisplayTable layerTable) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetEditedDeviceSet())
    return false;
  return oAny::IsSelectable(layerTable);
}

int oGate::GetOriginLayer() const { return LAYER_SYMBOLS; }

bool oGate::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_SWAPLEVEL:
  case PROP_ADDLEVEL:
  case PROP_NAME:
  case PROP_POSITION:
    return true;
  default:
    return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

bool oGate::ChangeAddLevel(int value)
{
  if (value == m_addLevel)
    return false;
  ChangeWithUndo([this, value] { m_addLevel = value; });
  return true;
}

bool oGate::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oGate::ChangeSwapLevel(int value)
{
  if (value == m_swapLevel)
    return false;
  ChangeWithUndo([this, value] { m_swapLevel = value; });
  return true;
}

bool oGate::SetProperties(tObjectProperties& properties)
{
  bool result = GetParent() ? GetParent()->SetProperties(properties) : true;
  if (properties.TakeChanged(PROP_ADDLEVEL))
    ChangeAddLevel(properties.AddLevel);
  if (properties.TakeChanged(PROP_SWAPLEVEL))
    ChangeSwapLevel(properties.SwapLevel);
  if (properties.TakeChanged(PROP_NAME))
  {
    const QString name = properties.Name;
    oAny* deviceSet = GetParent();
    if (!deviceSet || name == m_name || deviceSet->CanChangeObject(this, name))
      ChangeName(name);
    else
    {
      ShowError(TranslateInContext("o_gate", "Gate name '%1' already exists!").arg(name));
      result = false;
    }
  }
  const bool move = properties.TakeChanged(PROP_POSITION);
  properties.TakeChanged(PROP_X);
  properties.TakeChanged(PROP_Y);
  if (move && (properties.X != m_x || properties.Y != m_y))
  {
    tRotation rotation;
    if (!Move(rotation, m_x, m_y, properties.X - m_x, properties.Y - m_y, false))
      result = false;
  }
  return result;
}

bool oGate::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  if (!m_symbol)
    return true;
  return m_symbol->Decompose(decomposer, transform);
}

void oGate::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device || !m_symbol)
    return;
  tTransform placed = transform;
  ApplyPlacement(placed);
  m_symbol->Draw(device, parameters, placed);

  oDrawing* drawing = GetDrawing();
  const bool edited = drawing && drawing->GetEditedObject() == GetParent() && GetParent();
  if (edited && device->ClipMode() != 0 && IsLayerShown(parameters, LAYER_SYMBOLS))
  {
    int ox = m_x, oy = m_y;
    transform.TransformPoint(ox, oy);
    device->WideLine(ox - ORIGIN_HALF, oy, ox + ORIGIN_HALF, oy, 0, LAYER_SYMBOLS);
    device->WideLine(ox, oy - ORIGIN_HALF, ox, oy + ORIGIN_HALF, 0, LAYER_SYMBOLS);
  }

  if (device->IsEditorCanvas() || device->MinTextSize() > LEVEL_TEXT_SIZE ||
      !IsLayerShown(parameters, LAYER_PINS))
    return;
  const tRect box = GetBoundingRect();
  const int32_t left = box.x1;
  const int32_t top = box.y2;
  const int font = 1;  // proportional
  auto text = [&](int32_t y, const QString& value) {
    int px = left, py = y;
    transform.TransformPoint(px, py);
    tTransform placement(tRotation(), px, py);
    device->ColoredText(LEVEL_TEXT_SIZE, LEVEL_TEXT_RATIO, font, placement, value, LAYER_PINS, 0, 0,
                        device->LayerColor(LAYER_PINS));
  };
  text(top - LEVEL_TEXT_SIZE, QStringLiteral("Add=%1").arg(AddLevelWord(m_addLevel)));
  text(top - LEVEL_TEXTS_HEIGHT, QStringLiteral("Swap=%1").arg(m_swapLevel));
}

oAny* oGate::Duplicate() const { return new oGate(*this); }

bool oGate::IsEqual(const oAny& other) const
{
  return IsEqualWith(other, [](const oSymbol* a, const oSymbol* b) {
    if (!a || !b)
      return a == b;
    return a->IsEqual(*b);
  });
}

bool oGate::IsEqualWith(const oAny& other, const tSymbolComparator& compare) const
{
  const oGate* gate = other.AsGate();
  return gate && gate->m_name == m_name && gate->m_x == m_x && gate->m_y == m_y &&
         gate->m_swapLevel == m_swapLevel && gate->m_addLevel == m_addLevel && compare &&
         compare(m_symbol, gate->m_symbol);
}

void oGate::Exchange(oAny& other)
{
  oGate* gate = other.AsGate();
  if (!gate || gate == this)
    return;
  ExchangeRootData(*gate);
  std::swap(m_name, gate->m_name);
  std::swap(m_symbol, gate->m_symbol);
  std::swap(m_x, gate->m_x);
  std::swap(m_y, gate->m_y);
  std::swap(m_swapLevel, gate->m_swapLevel);
  std::swap(m_addLevel, gate->m_addLevel);
}

tRect oGate::GetBoundingRect() const
{
  tRect box;
  if (m_symbol)
  {
    box = m_symbol->GetBoundingRect();
    if (!box.IsEmpty())
    {
      box.y2 += LEVEL_TEXTS_HEIGHT;
      box.Move(m_x, m_y);
    }
  }
  box.IncludePoint(m_x, m_y, ORIGIN_HALF);
  return box;
}

QString oGate::GetInfoText()
{
  const QString symbolName = m_symbol ? m_symbol->GetName() : QString();
  const QString libraryName = m_symbol && m_symbol->GetParent() ? m_symbol->GetParent()->GetName() : QString();
  return QStringLiteral("Gate: ") + m_name +
         QStringLiteral(", %1, %2, %3, %4")
             .arg(symbolName)
             .arg(m_swapLevel)
             .arg(AddLevelWord(m_addLevel), libraryName);
}

QString oGate::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  Q_UNUSED(value);
  Q_UNUSED(flag);
  if (name == QLatin1String("NAME") || name == QLatin1String("GATE"))
    return m_name;
  return QString();
}

void oGate::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (GetParent())
    GetParent()->GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.Name = m_name;
  present(PROP_NAME);
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  present(PROP_X);
  present(PROP_Y);
  if (m_symbol)
  {
    properties.SymbolName = m_symbol->GetName();
    present(98);
    const QString& urn = m_symbol->GetUrn();
    if (!urn.isEmpty())
    {
      properties.SymbolTooltip = urn;
      present(99);
      const int version = m_symbol->GetLibraryVersion() >= 0 ? m_symbol->GetLibraryVersion() : UrnVersion(urn);
      if (version >= 0 && !multiple)
      {
        properties.SymbolVersion = QString::number(version);
        present(100);
      }
    }
  }
  properties.AddLevel = m_addLevel;
  present(PROP_ADDLEVEL);
  properties.SwapLevel = m_swapLevel;
  present(PROP_SWAPLEVEL);
}

void oGate::ApplyPlacement(tTransform& transform) const
{
  tRotation rotation;
  transform.Compose(rotation, m_x, m_y);
}

uint32_t oGate::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (IsSelectable(layerTable) && area.Contains(m_x, m_y))
  {
    SetFlags(OBJ_SELECTED);
    return 1024;
  }
  return 0;
}

void oGate::Transform(const tTransform& transform, bool flag)
{
  Q_UNUSED(flag);
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

QString oGate::GetClassName() const { return QStringLiteral("Gate"); }

void oGate::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

void oGate::AfterChange()
{
  ChangeFlagsRecursive(OBJ_SELECTED, true);
  if (m_symbol)
    m_symbol->AfterChange();
}

const cBitSet& oGate::GetPropertyIds() const
{
  static const cBitSet ids{48, 26, 27, 69, cBitSet::BSE};
  return ids;
}

const cBitSet& oGate::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 86, 87, 134, cBitSet::BSE};
  return ids;
}

void oGate::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const double dx = double(x) - m_x;
  const double dy = double(y) - m_y;
  const double distance = std::min(std::sqrt(dx * dx + dy * dy), 2147483647.0);
  pickList.Add(this, SoftLimitSize(int32_t(distance)));
}

uint32_t oGate::GetPickCategory() const { return 128; }

bool oGate::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  return true;
}

oGate* oGate::CopyToDeviceSet(oAny* target) const
{
  if (!target)
    return nullptr;
  for (cObjListBase* list : target->GetChildLists())
  {
    for (cObjListIteratorBase it(*list); it.CurrentAny(); it.Next())
    {
      oGate* gate = it.CurrentAny()->AsGate();
      if (gate && gate->GetName() == m_name)
        return gate;
    }
  }
  // Symbols are not copied between libraries, so only a gate without a
  // symbol can be copied.
  if (m_symbol)
    return nullptr;
  oGate* gate = static_cast<oGate*>(Duplicate());
  gate->SetParent(nullptr);
  gate->m_symbol = nullptr;
  target->InsertObject(gate);
  return gate;
}

bool oGate::HasXrefText() const { return m_symbol && m_symbol->HasXrefText(); }

void oGate::Set(int32_t x, int32_t y, int swapLevel, int addLevel, const QString& name, oSymbol* symbol)
{
  m_x = x;
  m_y = y;
  m_swapLevel = swapLevel;
  m_addLevel = addLevel;
  m_name = name;
  m_symbol = symbol;
}

void oGate::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<gate" << XmlAttribute("name", m_name)
         << XmlAttribute("symbol", m_symbol ? m_symbol->GetName() : QString()) << XmlCoordinate("x", m_x)
         << XmlCoordinate("y", m_y) << XmlEnumAttribute("addlevel", m_addLevel, GateAddLevelWords, GATE_ADD_NEXT)
         << XmlIntAttribute("swaplevel", m_swapLevel, 0) << "/>\n";
}

void ReadGateXml(cXmlReader& reader, oAny* deviceSet)
{
  std::unique_ptr<oGate> gate(new oGate(deviceSet));
  QString symbolName;
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    int integer = 0;
    bool valid = true;
    if (XmlReadName(key, value, *gate, valid))
    {
    }
    else if (key == QLatin1String("symbol"))
      valid = XmlGetName(value, symbolName, 0);
    else if (XmlReadPosition(key, value, *gate, valid))
    {
    }
    else if (key == QLatin1String("addlevel"))
    {
      valid = XmlFindKeyword(value, GateAddLevelWords, integer);
      if (valid)
        gate->SetAddLevel(integer);
    }
    else if (key == QLatin1String("swaplevel"))
    {
      valid = XmlGetInt(value, integer);
      if (valid)
        gate->SetSwapLevel(integer);
    }
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  XmlSkipChildElements(reader);

  if (!XmlCheckNewName(reader, gate->GetName(), reader.Gates.contains(gate->GetName())))
    return;
  if (symbolName.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("symbol"));
    return;
  }
  oSymbol* symbol = reader.Symbols.value(symbolName);
  if (!symbol)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("symbol"), symbolName);
    return;
  }
  gate->SetSymbol(symbol);
  if (!deviceSet)
    return;
  oGate* result = gate.release();
  deviceSet->AddChild(result);
  reader.Gates.insert(result->GetName(), result);
}
