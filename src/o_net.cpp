#include "o_net.h"

#include "cstools.h"
#include "messages.h"
#include "o_bus.h"
#include "o_instance.h"
#include "o_label.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "talvoassert.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
const char* const kContext = "o_net";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

}  // namespace

oNet::oNet(oAny* sheet) : oBounded(sheet) {}

oNet::~oNet() = default;

QString oNet::GetName() const { return m_name; }

void oNet::SetName(const QString& name) { m_name = name; }

void oNet::SetNameAndClass(const QString& name, int netClass)
{
  m_name = name;
  m_netClass = uint8_t(netClass);
}

bool oNet::CanChangeProperty(int propertyId) const { return propertyId == PROP_CLASS || propertyId == PROP_NAME; }

bool oNet::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QString oldName = m_name;
  ChangeWithUndo([this, value] { SetName(value); });
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->NotifyChanged(nullptr);
  tNotification notification(NOTIFY_NET_NAME_CHANGED, this);
  notification.texts[0] = oldName;
  Notify(notification);
  return true;
}

bool oNet::ChangeClass(uint8_t value) { return ChangeNetClass(value); }

bool oNet::ChangeNetClass(int netClass)
{
  if (netClass == m_netClass)
    return false;
  const uint8_t value = uint8_t(netClass);
  ChangeWithUndo([this, value] { m_netClass = value; });
  tNotification notification(NOTIFY_NET_CLASS_CHANGED, this);
  Notify(notification);
  return true;
}

bool oNet::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_CLASS))
    ChangeNetClass(properties.NetClass);
  if (!properties.TakeChanged(PROP_NAME))
    return true;
  const QString newName = properties.Name;
  // Keeping the own name is no rename (and no clash with itself).
  if (newName == m_name)
    return true;
  oAny* owner = GetParent();
  if (owner && !owner->CanChangeObject(this, newName))
  {
    ShowError(Tr("Net name '%1' already exists!\nUse the NAME command to combine nets.").arg(newName));
    return false;
  }
  if (!RenameInBusses(m_name, newName, nullptr))
    return false;
  ChangeName(newName);
  return true;
}

bool oNet::RenameInBusses(const QString& oldName, const QString& newName, const oAny* skip)
{
  int count = 0;
  for (oAny* object : GetReferencingObjects())
    if (object && object->AsBus() && object != skip)
      ++count;
  if (count == 0)
    return true;
  const int answer = ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL,
                                 Tr("Changing the name of this net will also change its name in any bus "
                                    "names this net is associated with. Do you wish to proceed?"));
  if (answer != MSG_OK)
    return false;
  const tObjectSet snapshot = GetReferencingObjects();
  for (oAny* object : snapshot)
    if (object && object != skip)
      if (oBus* bus = object->AsBus())
        bus->RenameMember(oldName, newName);
  return true;
}

bool oNet::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return DecomposeSegmentOwner(this, decomposer, transform);
}

oAny* oNet::Duplicate() const { return new oNet(*this); }

bool oNet::Empty(int) const { return Children().Count() == 0; }

bool oNet::IsEqual(const oAny& other) const
{
  const oNet* net = other.AsNet();
  return net && net->m_name == m_name && net->m_netClass == m_netClass && Children() == net->Children();
}

void oNet::Exchange(oAny& other)
{
  oNet* net = other.AsNet();
  if (!net)
    return;
  ExchangeRootData(other);
  std::swap(m_name, net->m_name);
  std::swap(m_netClass, net->m_netClass);
  cObjList<oAny*> children = Children();
  Children() = net->Children();
  net->Children() = children;
  NotifyChanged(nullptr);
  net->NotifyChanged(nullptr);
}

cObjListBase* oNet::FindList(const oAny* child) { return child && child->AsSegment() ? &Children() : nullptr; }

QString oNet::GetInfoText()
{
  // The net classes have no names: the number stands alone.
  return QStringLiteral("Net: ") + m_name + QStringLiteral(", Class: %1 ").arg(QString::number(m_netClass));
}

void oNet::GetProperties(tObjectProperties& properties, bool) const
{
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, CanChangeProperty(PROP_NAME));
  properties.NetClass = m_netClass;
  properties.MarkPresent(PROP_CLASS, CanChangeProperty(PROP_CLASS));
}

QString oNet::GetClassName() const { return QStringLiteral("Net"); }

void oNet::BeforeRemoveChild(oAny* child)
{
  oSegment* segment = child ? child->AsSegment() : nullptr;
  if (!segment)
    return;
  cObjListIterator<oAny*> it;
  for (it.Begin(segment->Children()); it.Current(); it.Next())
  {
    oAny* item = it.Current();
    if (item->AsPinRef())
    {
      tNotification notification(NOTIFY_PINREF_REMOVED, item);
      Notify(notification);
    }
    else if (item->AsPortRef())
    {
      tNotification notification(NOTIFY_PORTREF_REMOVED, item);
      Notify(notification);
    }
  }
}

const cBitSet& oNet::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_CLASS};
  return ids;
}

const cBitSet& oNet::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{40, 70, 157, 158, 87, 134};
  return ids;
}

void oNet::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  DrawSegmentOwner(this, device, transform);
}

void oNet::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<net" << XmlAttribute("name", m_name, QStringLiteral("")) << XmlAttribute("class", int(m_netClass))
         << ">\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</net>\n";
}

oSheet* oNet::OwnerSheet() const { return GetParent() ? GetParent()->AsSheet() : nullptr; }

QVector<oAny*> oNet::SegmentMembers() const
{
  QVector<oAny*> members;
  for (cObjListBase* list : const_cast<oNet*>(this)->GetChildLists())
  {
    cObjListIterator<oAny*> segment;
    for (segment.Begin(*list); segment.Current(); segment.Next())
      if (const oSegment* owner = segment.Current()->AsSegment())
        members += owner->Children().ToVector();
  }
  return members;
}

namespace
{
// The point of the net that a frame-location kind stands for (see
// oNet::GetFrameLocation); false when the net has none.
bool FrameReferencePoint(const oNet& net, int kind, tPoint& point)
{
  // Labels: 0 none met yet, 1 plain labels, 2 cross-reference labels.
  int labelRank = 0;
  bool haveEnds = false;
  tPoint left, right;
  bool haveWires = false;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (oAny* child : net.SegmentMembers())
  {
    if (const oLabel* label = child->AsLabel())
    {
      const int rank = label->IsCrossReference() ? 2 : 1;
      if (rank < labelRank)
        continue;
      const tPoint at{label->X(), label->Y()};
      if (rank > labelRank)
      {
        labelRank = rank;
        left = right = at;
      }
      else
      {
        if (at.x < left.x)
          left = at;
        if (at.x > right.x)
          right = at;
      }
      haveEnds = true;
    }
    else if (const oWire* wire = child->AsWire())
    {
      for (int which = 0; which < 2; ++which)
      {
        const tPoint end = wire->GetEndPoint(which);
        if (!haveWires)
        {
          minX = maxX = end.x;
          minY = maxY = end.y;
          haveWires = true;
        }
        minX = std::min(minX, end.x);
        maxX = std::max(maxX, end.x);
        minY = std::min(minY, end.y);
        maxY = std::max(maxY, end.y);
        if (labelRank > 0)
          continue;
        if (!haveEnds || end.x < left.x || (end.x == left.x && end.y > left.y))
          left = end;
        if (!haveEnds || end.x > right.x || (end.x == right.x && end.y < right.y))
          right = end;
        haveEnds = true;
      }
    }
  }
  switch (kind)
  {
    case 0:
      point = left;
      return haveEnds;
    case 1:
      point = right;
      return haveEnds;
    case 2:
      point = tPoint{minX, maxY};
      return haveWires;
    case 3:
      point = tPoint{maxX, minY};
      return haveWires;
    default:
      return false;
  }
}
}  // namespace

void oNet::GetFrameLocation(uint8_t& column, uint8_t& row, int kind) const
{
  column = 0;
  row = 0;
  tPoint point;
  if (!FrameReferencePoint(*this, kind, point))
    return;
  if (const std::optional<tFrameGrid> grid = SheetFrameGrid(OwnerSheet()))
  {
    int c = 0;
    int r = 0;
    grid->Locate(point.x, point.y, c, r);
    column = uint8_t(c);
    row = uint8_t(r);
  }
}

namespace
{
// Looks for a net of the name on the sheets from `first` stepping by `step`
// while the number stays within 1..count.
bool FindNetOnSheets(const oSchematicBase* owner, const QString& name, int first, int step, int kind,
                     int& sheetNumber, uint8_t& column, uint8_t& row)
{
  sheetNumber = 0;
  column = 0;
  row = 0;
  if (!owner)
    return false;
  const int count = owner->SheetCount();
  for (int number = first; number >= 1 && number <= count; number += step)
  {
    const oSheet* sheet = owner->GetSheet(number);
    const oNet* net = sheet ? sheet->FindNet(name) : nullptr;
    if (!net)
      continue;
    sheetNumber = number;
    net->GetFrameLocation(column, row, kind);
    return true;
  }
  return false;
}
}  // namespace

bool oNet::FindNextSheet(int& sheetNumber, uint8_t& column, uint8_t& row) const
{
  const oSheet* sheet = OwnerSheet();
  if (!sheet)
  {
    sheetNumber = 0;
    column = row = 0;
    return false;
  }
  return FindNetOnSheets(sheet->GetSchematicBaseOwner(), m_name, sheet->GetNumber() + 1, 1, 0, sheetNumber, column,
                         row);
}

bool oNet::FindPreviousSheet(int& sheetNumber, uint8_t& column, uint8_t& row) const
{
  const oSheet* sheet = OwnerSheet();
  if (!sheet || sheet->GetNumber() < 1)
  {
    sheetNumber = 0;
    column = row = 0;
    return false;
  }
  return FindNetOnSheets(sheet->GetSchematicBaseOwner(), m_name, sheet->GetNumber() - 1, -1, 1, sheetNumber, column,
                         row);
}

bool oNet::IsOnOtherSheet() const
{
  const oSheet* own = OwnerSheet();
  const oSchematicBase* owner = own ? own->GetSchematicBaseOwner() : nullptr;
  if (!owner)
    return false;
  for (const oSheet* sheet : owner->SheetVector())
    if (sheet != own && sheet->FindNet(m_name))
      return true;
  return false;
}

bool oNet::HasLabel() const { return AnySegmentHasLabel(Children()); }

bool oNet::HasSupplyPin() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (const oSegment* segment = it.Current()->AsSegment())
      if (segment->HasSupplyPin())
        return true;
  return false;
}

oProbe* oNet::FindFirstProbe() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (const oSegment* segment = it.Current()->AsSegment())
      if (oProbe* probe = segment->FindProbe())
        return probe;
  return nullptr;
}

oAny* oNet::FindFirstOwnTextLabel() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (const oSegment* segment = it.Current()->AsSegment())
      if (oAny* label = segment->FindLabel())
        if (label->AsLabel() && label->AsLabel()->IsFixedText())
          return label;
  return nullptr;
}

oNet* GetOwnerNet(const oAny* object) { return FindOwnerAs<oNet>(object, &oAny::AsNet); }

oNet* GetSegmentNet(const oAny* object)
{
  const oSegment* segment = GetHoldingSegment(object);
  return segment ? segment->GetNet() : nullptr;
}

// ---- the <net> element ----

void XmlReadNet(cXmlReader& reader, oAny* sheet)
{
  std::unique_ptr<oNet> net(new oNet(sheet));
  const int nameMode = XmlColonRefusedInNames(reader) ? 1 : 0;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, nameMode);
      if (valid)
        net->SetName(name);
    }
    else if (key == QLatin1String("class"))
    {
      int netClass = 0;
      valid = XmlGetInt(value, netClass) && netClass >= 0 && netClass <= oNet::MaxNetClass;
      if (valid)
        net->SetNetClass(netClass);
    }
    else
      return false;
    return true;
  });

  XmlReadSegments(reader, net.get());
  if (reader.hasError())
    return;
  if (net->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  const oSheet* owner = sheet ? sheet->AsSheet() : nullptr;
  if (owner && owner->FindNet(net->GetName()))
  {
    XmlRaiseRedefinition(reader, net->GetName());
    return;
  }
  if (!sheet)
    return;
  sheet->AddChild(net.release());
}
