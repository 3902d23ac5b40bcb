#include "o_bus.h"

#include "cstools.h"
#include "geomutils.h"
#include "messages.h"
#include "o_junction.h"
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
const char* const kBusNamesContext = "busnames";
const char* const kContext = "o_bus";

QString Tr(const char* text) { return TranslateInContext(kBusNamesContext, text); }

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Sorts names so that digit runs compare by value (D2 before D10), the same
// in every locale.
void SortNumerically(QStringList& names) { SortStringsNaturally(&names); }

// Splits a net name into the stem and its trailing number (at least one
// other character in front of the digits); number -1 when there is none.
void SplitTrailingNumber(const QString& name, QString& stem, int& number)
{
  int start = name.size();
  while (start > 0 && IsDigit(name.at(start - 1)))
    --start;
  stem = name;
  number = -1;
  if (start == name.size() || start == 0)
    return;
  bool ok = false;
  const int value = name.mid(start).toInt(&ok);
  if (!ok)
    return;
  stem = name.left(start);
  number = value;
}
}  // namespace

// ---- tBusNameMember ----

QString tBusNameMember::GetText() const
{
  if (!IsRange())
    return stem;
  if (first == last)
    return QStringLiteral("%1[%2]").arg(stem).arg(first);
  return QStringLiteral("%1[%2..%3]").arg(stem).arg(first).arg(last);
}

QStringList tBusNameMember::GetNetNames() const
{
  QStringList names;
  if (!IsRange())
  {
    names << stem;
    return names;
  }
  for (int index = first; index <= last; ++index)
    names << stem + QString::number(index);
  return names;
}

// ---- tBusNameSyntax ----

tBusNameSyntax::tBusNameSyntax(const QString& text) : m_text(text.toUpper()) {}

bool tBusNameSyntax::Fail(int column, const QString& message)
{
  m_errorColumn = column;
  m_errorText = message;
  m_valid = false;
  return false;
}

bool tBusNameSyntax::FailUnexpected(int column)
{
  const QString found = column >= 0 && column < m_text.size() ? QString(m_text.at(column)) : QString();
  return Fail(column, Tr("Unexpected '%1'").arg(found));
}

bool tBusNameSyntax::Parse()
{
  m_alias.clear();
  m_members.clear();
  m_errorText.clear();
  m_errorColumn = 0;
  m_valid = false;
  const QStringList parts = m_text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (parts.size() > 2)
    return FailUnexpected(parts.at(0).size() + 1 + parts.at(1).size());
  int base = 0;
  QString memberPart = parts.at(0);
  if (parts.size() == 2)
  {
    const QString alias = parts.at(0);
    if (alias.isEmpty())
      return Fail(0, Tr("Empty synonym!"));
    for (int i = 0; i < alias.size(); ++i)
    {
      const QChar c = alias.at(i);
      if (c == QLatin1Char(',') || c == QLatin1Char('[') || c == QLatin1Char(']'))
        return FailUnexpected(i);
    }
    m_alias = alias;
    base = alias.size() + 1;
    memberPart = parts.at(1);
  }
  if (!ParseMembers(memberPart, base))
    return false;
  m_valid = true;
  return true;
}

bool tBusNameSyntax::ParseMembers(const QString& part, int base)
{
  if (part.contains(QLatin1Char(';')))
    return Fail(base, Tr("Semicolon (;) character not allowed in bus name."));
  const int start = base;
  for (const QString& member : part.split(QLatin1Char(','), Qt::KeepEmptyParts))
  {
    if (!member.isEmpty() && !ParseMember(member, base))
      return false;
    base += member.size() + 1;
  }
  if (m_members.isEmpty())
    return Fail(start, Tr("Bus name is empty!"));
  return true;
}

bool tBusNameSyntax::ParseMember(const QString& part, int base)
{
  const int bracket = part.indexOf(QLatin1Char('['));
  if (bracket <= 0)
  {
    for (int i = 0; i < part.size(); ++i)
      if (part.at(i) == QLatin1Char(' ') || part.at(i) == QLatin1Char(']'))
        return FailUnexpected(base + i);
    tBusNameMember member;
    member.stem = part;
    m_members.append(member);
    return true;
  }
  const QString stem = part.left(bracket);
  const QString range = part.mid(bracket);
  const int close = range.indexOf(QLatin1Char(']'));
  if (close < 0)
    return Fail(base + part.size(), Tr("'%1' expected").arg(QStringLiteral("]")));
  if (close != range.size() - 1)
    return FailUnexpected(base + bracket + close + 1);
  if (IsDigit(stem.at(stem.size() - 1)))
    return Fail(base + bracket - 1, Tr("Bus name must not end with a digit!"));
  for (int i = 0; i < stem.size(); ++i)
    if (stem.at(i) == QLatin1Char(' ') || stem.at(i) == QLatin1Char(']'))
      return FailUnexpected(base + i);
  tBusNameMember member;
  member.stem = stem;
  if (!ParseRange(range, base + bracket, member.first, member.last))
    return false;
  m_members.append(member);
  return true;
}

bool tBusNameSyntax::ParseRange(const QString& range, int a, int& first, int& last)
{
  if (range.size() < 3)
    return FailUnexpected(a + 1);
  int state = 0;
  QString firstDigits, lastDigits;
  for (int i = 1; i < range.size() - 1; ++i)
  {
    const QChar c = range.at(i);
    if (IsDigit(c))
    {
      if (state == 0)
        state = 1;
      if (state == 2)
        return FailUnexpected(a + i);
      if (state == 1)
        firstDigits += c;
      else
        lastDigits += c;
    }
    else if (c == QLatin1Char('.'))
    {
      if (state == 0)
        return FailUnexpected(a + i);
      if (++state > 3)
        return FailUnexpected(a + i);
    }
    else
      return FailUnexpected(a + i);
  }
  if (state == 1)
  {
    if (!ParseIndex(firstDigits, a + 1, first))
      return false;
    last = first;
    return true;
  }
  if (state == 3)
  {
    if (!ParseIndex(firstDigits, a + 1, first) || !ParseIndex(lastDigits, a + 3 + firstDigits.size(), last))
      return false;
    if (first > last)
      return Fail(a + 1, Tr("Low index must not be larger than high index"));
    return true;
  }
  return Fail(a, Tr("Error in bus range"));
}

bool tBusNameSyntax::ParseIndex(const QString& digits, int column, int& index)
{
  bool ok = false;
  const int value = digits.toInt(&ok);
  if (!ok)
    return Fail(column, Tr("Error in bus index"));
  if (value > MaxIndex)
    return Fail(column, Tr("Bus index too large (maximum is %1)").arg(MaxIndex));
  index = value;
  return true;
}

QString tBusNameSyntax::Compose(const QString& renameFrom, const QString& renameTo, const QString& added) const
{
  QStringList texts;
  for (tBusNameMember member : m_members)
  {
    if (!renameFrom.isNull() && !renameTo.isNull() && member.GetText() == renameFrom)
      member.stem = renameTo;
    const QString text = member.GetText();
    if (!texts.contains(text))
      texts << text;
  }
  if (!added.isNull() && !texts.contains(added))
    texts << added;
  SortNumerically(texts);
  QString result = texts.join(QLatin1Char(','));
  if (!m_alias.isEmpty())
    result = m_alias + QLatin1Char(':') + result;
  return result;
}

QStringList tBusNameSyntax::GetNetNames() const
{
  QStringList names;
  for (const tBusNameMember& member : m_members)
    names << member.GetNetNames();
  return names;
}

bool tBusNameSyntax::NamesNet(const QString& netName) const
{
  QString stem;
  int number = -1;
  SplitTrailingNumber(netName, stem, number);
  for (const tBusNameMember& member : m_members)
  {
    if (!member.IsRange())
    {
      if (member.stem == netName)
        return true;
      continue;
    }
    if (number >= 0 && member.stem == stem && number >= member.first && number <= member.last)
      return true;
  }
  return false;
}

QString tBusNameSyntax::ErrorMessage() const
{
  return QStringLiteral("<pre>%1\n%2</pre><br>%3")
      .arg(m_text, QStringLiteral("^").rightJustified(m_errorColumn + 1, QLatin1Char(' ')), m_errorText);
}

bool IsNetInBus(const QString& netName, const QString& busName)
{
  tBusNameSyntax parsed(busName);
  return parsed.Parse() && parsed.NamesNet(netName);
}

QString NormalizeBusName(const QString& busName)
{
  tBusNameSyntax parsed(busName);
  return parsed.Parse() ? parsed.Compose() : QString();
}

// ---- oBus ----

namespace
{
// The sheet's first net of the name (exact), as oSheet::FindNet answers.
oAny* FindNetObject(const oSheet* sheet, const QString& name)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(sheet->Nets()); it.Current(); it.Next())
    if (it.Current()->GetName() == name)
      return it.Current();
  return nullptr;
}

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
  tBusNameSyntax parsed(text);
  if (!parsed.Parse())
  {
    ShowError(QStringLiteral("<pre>%1\n%2</pre><br>%3")
                  .arg(text, QStringLiteral("^").rightJustified(parsed.GetErrorColumn() + 1, QLatin1Char(' ')),
                       parsed.GetErrorText()));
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
  tBusNameSyntax parsed(m_name);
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
  tBusNameSyntax parsed(m_name);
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
    oAny* netObject = FindNetObject(sheet, name);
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
  tBusNameSyntax parsed(m_name);
  if (!parsed.Parse() || parsed.Members().size() != 1)
    return false;
  for (oSheet* sheet : SheetsOfOwner())
    if (FindNetObject(sheet, m_name))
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
