#include "o_bus.h"

#include "busnames.h"
#include "cstools.h"
#include "geomutils.h"
#include "messages.h"
#include "o_junction.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_segment.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "talvoassert.h"
#include "texthelpers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
const char* const kContext = "o_bus";
}  // namespace

// ---- oBus ----

namespace
{
// The port references held by the bus's segments.
QVector<oAny*> PortRefsOf(const oBus* bus)
{
  QVector<oAny*> references;
  cObjListIterator<oAny*> segments;
  for (segments.Begin(bus->Children()); segments.Current(); segments.Next())
  {
    oSegment* segment = segments.Current()->AsSegment();
    if (!segment)
      continue;
    cObjListIterator<oAny*> children;
    for (children.Begin(segment->Children()); children.Current(); children.Next())
      if (children.Current()->AsPortRef())
        references.append(children.Current());
  }
  return references;
}
}  // namespace

oBus::oBus(oAny* sheet) : oBounded(sheet) {}

oBus::~oBus() = default;

QString oBus::GetName() const { return m_name; }

void oBus::SetName(const QString& name)
{
  m_name = name;
  LinkMemberNets(false);
}

bool oBus::CanChangeProperty(int propertyId) const
{
  if (propertyId == PROP_NAME)
    return true;
  return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
}

bool oBus::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QVector<oAny*> references = PortRefsOf(this);
  for (oAny* reference : references)
  {
    tNotification notification(34, reference);
    Notify(notification);
  }
  // The name is changed as one recorded change; the links follow as
  // recorded changes of their own, so that undo restores both sides.
  ChangeWithUndo([this, value] { m_name = value; });
  LinkMemberNets(true);
  for (oAny* reference : PortRefsOf(this))
  {
    tNotification notification(33, reference);
    Notify(notification);
  }
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->NotifyChanged(nullptr);
  RefreshArea(tTransform::Identity(), nullptr);
  return true;
}

bool oBus::SetProperties(tObjectProperties& properties)
{
  bool result = GetParent() ? GetParent()->SetProperties(properties) : true;
  if (!properties.TakeChanged(PROP_NAME))
    return result;
  const QString text = properties.Name;
  cBusName parsed(text);
  if (!parsed.Parse())
  {
    ShowError(parsed.ErrorMessage(text));
    return false;
  }
  const QString normalized = parsed.Compose();
  oAny* parent = GetParent();
  if (parent && !parent->CanChangeObject(this, normalized))
  {
    ShowError(TranslateInContext(kContext, "Bus name '%1' already exists!\nUse the NAME command to combine busses.")
                  .arg(normalized));
    return false;
  }
  ChangeName(normalized);
  return result;
}

bool oBus::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return DecomposeSegmentOwner(this, decomposer, transform);
}

oAny* oBus::Duplicate() const { return new oBus(*this); }

bool oBus::Empty(int) const { return Children().Count() == 0; }

bool oBus::IsEqual(const oAny& other) const
{
  const oBus* bus = other.AsBus();
  return bus && bus->m_name == m_name && Children() == bus->Children();
}

void oBus::Exchange(oAny& other)
{
  oBus* bus = other.AsBus();
  if (!bus)
  {
    TALVO_ASSERT(bus);
    return;
  }
  ExchangeRootData(other);
  std::swap(m_name, bus->m_name);
  cObjList<oAny*> children = Children();
  Children() = bus->Children();
  bus->Children() = children;
  NotifyChanged(nullptr);
  bus->NotifyChanged(nullptr);
}

cObjListBase* oBus::FindList(const oAny* child)
{
  return child && child->AsSegment() ? &Children() : nullptr;
}

QString oBus::GetInfoText() { return QStringLiteral("Bus: ") + m_name; }

void oBus::GetProperties(tObjectProperties& properties, bool) const
{
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, CanChangeProperty(PROP_NAME));
}

QString oBus::GetClassName() const { return QStringLiteral("Bus"); }

const cBitSet& oBus::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME};
  return ids;
}

const cBitSet& oBus::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{37, 70, 87, 88, 127, 134};
  return ids;
}

void oBus::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  DrawSegmentOwner(this, device, transform);
}

void oBus::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<bus" << XmlAttribute("name", m_name) << ">\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</bus>\n";
}

bool oBus::RenameMember(const QString& oldMember, const QString& newMember)
{
  cBusName parsed(m_name);
  if (!parsed.Parse())
    return false;
  return ChangeName(parsed.Compose(oldMember, newMember));
}

void oBus::DropLinks(bool undoable)
{
  // Only nets that still lie on a sheet of the owner are touched: a net
  // that left the design (kept by an undo step, or gone) is only dropped
  // from the bus's own set.
  QSet<oAny*> live;
  for (oSheet* sheet : SheetsOfOwner())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(sheet->Nets()); it.Current(); it.Next())
      live.insert(it.Current());
  }
  const QList<oAny*> linked = ReferencedObjects().values();
  for (oAny* net : linked)
  {
    if (!live.contains(net))
    {
      if (undoable)
        ChangeWithUndo([this, net] { ReferencedObjects().remove(net); });
      else
        ReferencedObjects().remove(net);
    }
    else if (undoable)
      RemoveReferenceUndoable(this, net);
    else
      RemoveReference(this, net);
  }
}

bool oBus::LinkMemberNets(bool undoable)
{
  DropLinks(undoable);
  cBusName parsed(m_name);
  if (!parsed.Parse())
    return true;
  for (const QString& name : parsed.GetNetNames())
    LinkNetByName(name, undoable);
  return true;
}

QVector<oSheet*> oBus::SheetsOfOwner() const
{
  oAny* sheet = GetParent();
  oAny* owner = sheet ? sheet->GetParent() : nullptr;
  const oSchematicBase* schematicBase = owner ? owner->AsSchematicBase() : nullptr;
  return schematicBase ? schematicBase->SheetVector() : QVector<oSheet*>();
}

bool oBus::LinkNetByName(const QString& name, bool undoable)
{
  for (oSheet* sheet : SheetsOfOwner())
  {
    oAny* netObject = sheet->FindNet(name);
    if (!netObject || ReferencedObjects().contains(netObject))
      continue;
    if (undoable)
      AddReferenceUndoable(this, netObject);
    else
      AddReference(this, netObject);
    return true;
  }
  return false;
}

QString oBus::GetAlias() const
{
  const int colon = m_name.indexOf(QLatin1Char(':'));
  return colon >= 1 ? m_name.left(colon) : QString();
}

bool oBus::HasUnusedDefaultName() const
{
  if (!m_name.contains(QLatin1Char('$')))
    return false;
  cBusName parsed(m_name);
  if (!parsed.Parse() || parsed.Members().size() != 1)
    return false;
  for (oSheet* sheet : SheetsOfOwner())
    if (sheet->FindNet(m_name))
      return false;
  return true;
}

bool oBus::HasLabel() const { return AnySegmentHasLabel(Children()); }

bool oBus::ListsNet(const QString& netName) const { return IsNetInBus(netName, m_name); }

bool oBus::TouchesNetSegment(const oSegment* netSegment) const
{
  if (!netSegment || !ListsNet(netSegment->GetName()))
    return false;
  cObjListIterator<oAny*> netChildren;
  for (netChildren.Begin(netSegment->Children()); netChildren.Current(); netChildren.Next())
  {
    const oWire* netWire = netChildren.Current()->AsWire();
    if (!netWire)
      continue;
    const tPoint ends[2] = {tPoint{netWire->X1(), netWire->Y1()}, tPoint{netWire->X2(), netWire->Y2()}};
    cObjListIterator<oAny*> segments;
    for (segments.Begin(Children()); segments.Current(); segments.Next())
    {
      const oSegment* busSegment = segments.Current()->AsSegment();
      if (!busSegment)
        continue;
      cObjListIterator<oAny*> busChildren;
      for (busChildren.Begin(busSegment->Children()); busChildren.Current(); busChildren.Next())
      {
        const oWire* busWire = busChildren.Current()->AsWire();
        if (!busWire)
          continue;
        for (const tPoint& end : ends)
          if (PointOnWire(end, *busWire))
            return true;
      }
    }
  }
  return false;
}

QVector<oAny*> oBus::GetLinkedNets() const
{
  // The linked nets that lie on a sheet of the owner, in sheet order.
  QVector<oAny*> nets;
  for (oSheet* sheet : SheetsOfOwner())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(sheet->Nets()); it.Current(); it.Next())
      if (GetReferencedObjects().contains(it.Current()))
        nets.append(it.Current());
  }
  return nets;
}

oBus* GetOwningBus(const oAny* object) { return FindOwnerAs<oBus>(object, &oAny::AsBus); }

oBus* GetBusOfSegmentItem(const oAny* object)
{
  const oSegment* segment = GetHoldingSegment(object);
  return segment ? segment->GetBus() : nullptr;
}

// ---- the <bus> element ----

void XmlReadBus(cXmlReader& reader, oAny* sheet)
{
  std::unique_ptr<oBus> bus(new oBus(sheet));
  QString name;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key != QLatin1String("name"))
      return false;
    QString text;
    valid = XmlGetName(value, text, 0);
    if (valid)
      name = text;
    return true;
  });
  if (!name.isEmpty())
    bus->SetName(name);

  XmlReadSegments(reader, bus.get());
  if (reader.hasError())
    return;
  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  XmlAdoptReadObject(sheet, std::move(bus), QString());
}
