// Contact references: geometry through the contact, selection through the
// element, the change of contact and the <contactref> element.
#include "o_contactref.h"

#include "cstools.h"
#include "decomposer.h"
#include "o_element.h"
#include "o_package.h"
#include "o_pseudo.h"
#include "o_signal.h"
#include "o_smd.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"

#include <QPair>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

const char* const ContactRefAnyTag = "?";

namespace
{
const char* const kSourceFile = "o_connec";

constexpr int LAYER_PADS = 17;
constexpr int LAYER_UNROUTED = 19;
constexpr uint32_t REFERENCE_MARKS = 0x0F;

const char* const RouteKeywords[] = {"all", "any", nullptr};
enum eRoute : int
{
  ROUTE_ALL = 0,
  ROUTE_ANY = 1
};

QString Tr(const char* text)
{
  return TranslateInContext(kSourceFile, text);
}

bool SameObject(const oAny* a, const oAny* b)
{
  if (!a || !b)
    return a == b;
  return a == b || a->IsEqual(*b);
}
}  // namespace

// ---- construction ----

oContactRef::oContactRef(oAny* owner) : oAny(owner)
{
}

oContactRef::oContactRef(const oContactRef& other)
    : oAny(other), m_element(other.m_element), m_contact(other.m_contact), m_routeTag(other.m_routeTag)
{
}

oContactRef::~oContactRef() = default;

// ---- operations ----

void oContactRef::SetContact(oContact* contact, const QString& routeTag)
{
  if (contact == m_contact && routeTag == m_routeTag)
    return;
  oSignal* signal = m_contact ? m_contact->GetSignal() : nullptr;
  if (!signal && GetParent())
    signal = GetParent()->AsSignal();
  if (signal)
    signal->Graph().RemoveObject(this);
  ChangeWithUndo([this, contact, routeTag] {
    // The contact left behind no longer names this reference.
    if (m_contact && m_contact != contact && m_contact->GetContactRef() == this)
      m_contact->SetContactRef(nullptr);
    m_contact = contact;
    m_routeTag = routeTag;
    if (contact)
      contact->SetContactRef(this);
  });
  if (signal)
    signal->Graph().AddObject(this);
}

tPoint oContactRef::GetReferencePointPair() const
{
  tPoint point;
  GetReferencePoint(point.x, point.y);
  return point;
}

bool oContactRef::IsAtPoint(int32_t x, int32_t y, int layer) const
{
  const tPoint point = GetReferencePointPair();
  if (point.x != x || point.y != y)
    return false;
  const int own = GetLayer();
  return own == layer || layer == LAYER_UNROUTED || own == LAYER_PADS;
}

// ---- oAny ----

bool oContactRef::IsSelectable(tLayerDisplayTable) const
{
  return false;
}

void oContactRef::ClearFlags(uint32_t mask)
{
  if (m_contact)
    m_contact->ClearFlags(mask);
  oAny::ClearFlags(mask);
}

void oContactRef::SetFlags(uint32_t mask)
{
  if (m_contact)
    m_contact->SetFlags(mask);
  oAny::SetFlags(mask);
}

bool oContactRef::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  if (m_contact)
  {
    decomposer.currentElement = m_element;
    m_contact->Decompose(decomposer, transform);
    decomposer.currentElement = nullptr;
  }
  return true;
}

oAny* oContactRef::Duplicate() const
{
  return new oContactRef(*this);
}

bool oContactRef::IsEqual(const oAny& other) const
{
  const oContactRef* reference = other.AsContactRef();
  return reference && SameObject(m_element, reference->m_element) && SameObject(m_contact, reference->m_contact) &&
         m_routeTag == reference->m_routeTag;
}

void oContactRef::Exchange(oAny& other)
{
  oContactRef* reference = other.AsContactRef();
  if (!reference || reference == this)
    return;
  ExchangeRootData(*reference);
  std::swap(m_element, reference->m_element);
  std::swap(m_contact, reference->m_contact);
  std::swap(m_routeTag, reference->m_routeTag);
}

tRect oContactRef::GetBoundingRect() const
{
  const tPoint point = GetReferencePointPair();
  return tRect(point.x, point.y, point.x, point.y);
}

uint32_t oContactRef::MarkInArea(const tMarkArea& area, tLayerDisplayTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(REFERENCE_MARKS);
  if (!m_element || !m_element->HasFlags(REFERENCE_MARKS))
    return 0;
  const tPoint point = GetReferencePointPair();
  if (!m_contact || !area.rect.ContainsPoint(point.x, point.y) || !area.Contains(point.x, point.y))
    return 0;
  SetFlags(REFERENCE_MARKS);
  return 1024;
}

int oContactRef::GetLayer() const
{
  if (m_contact && m_contact->AsSmd())
    return m_contact->GetLayer();
  return LAYER_PADS;
}

QString oContactRef::GetClassName() const
{
  return QStringLiteral("ContactRef");
}

void oContactRef::GetReferencePoint(int32_t& x, int32_t& y) const
{
  if (m_contact)
    m_contact->GetReferencePoint(x, y);
}

bool oContactRef::PassesCopyFilter(tCopyFilter& filter) const
{
  if (filter.option2)
    return true;
  return oAny::PassesCopyFilter(filter);
}

void oContactRef::AfterChange()
{
  if (HasFlags(REFERENCE_MARKS) && !(m_element && m_element->HasFlags(REFERENCE_MARKS)))
    ClearFlags(REFERENCE_MARKS);
}

void oContactRef::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!(pickList.KindFilter() & CONTACTREF_PICK_FLAG) || !m_contact || !pickList.Accepts(this))
    return;
  const tPoint point = GetReferencePointPair();
  const double distance = std::hypot(double(x) - point.x, double(y) - point.y);
  pickList.Add(this, int32_t(std::min(std::llround(distance), (long long)INT32_MAX)));
}

void oContactRef::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  if (!m_contact)
    return;
  m_contact->DrawWithParameters(device, transform);
  if (const oContainer* shape = m_contact->GetCustomShape())
    for (oAny* object : shape->Items())
      if (object)
        object->DrawWithParameters(device, transform);
}

void oContactRef::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<contactref";
  const QString elementName = m_element ? m_element->GetName() : QString();
  const QString padName = m_contact ? m_contact->GetName() : QString();
  if (!elementName.isEmpty())
    writer << XmlAttribute("element", elementName);
  if (!padName.isEmpty())
    writer << XmlAttribute("pad", padName);
  writer << XmlEnumAttribute("route", m_routeTag.isEmpty() ? ROUTE_ALL : ROUTE_ANY, RouteKeywords, ROUTE_ALL);
  if (!m_routeTag.isEmpty())
    writer << XmlAttribute("routetag", m_routeTag);
  writer << "/>\n";
}

// ---- Reading ----

void XmlReadContactRef(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oContactRef> reference(new oContactRef(owner));
  QString elementName;
  QString padName;
  QString routeTag;
  int route = -1;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("element"))
      valid = XmlGetName(value, elementName, 0);  // as element names are read
    else if (key == QLatin1String("pad"))
      valid = XmlGetName(value, padName, 1);
    else if (key == QLatin1String("route"))
    {
      int index = 0;
      valid = XmlFindKeyword(value, RouteKeywords, index);
      if (valid)
        route = index;
    }
    else if (key == QLatin1String("routetag"))
      valid = XmlGetString(value, routeTag);
    else
      return false;
    return true;
  });
  if (route == ROUTE_ANY && routeTag.isEmpty())
    routeTag = QLatin1String(ContactRefAnyTag);
  else if (route == ROUTE_ALL)
    routeTag.clear();
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  if (elementName.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("element"));
    return;
  }
  if (padName.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("pad"));
    return;
  }
  oElement* element = reader.Elements.value(elementName, nullptr);
  if (!element)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("element"), elementName);
    return;
  }
  oPackage* placed = element->GetPlacedPackage();
  oContact* contact = placed ? placed->FindContact(padName) : nullptr;
  if (!contact)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("pad"), padName);
    return;
  }
  reference->Assign(element, contact, routeTag);

  if (oSignal* signal = owner ? owner->AsSignal() : nullptr)
  {
    const QPair<const oElement*, const oContact*> key(element, contact);
    oSignal* other = reader.ReferencedContacts.value(key, nullptr);
    if (other == signal)
      return;  // the same contact twice in one signal: the second is dropped
    if (other)
      XmlAddWarning(reader,
                    Tr("Contact '%1' of element '%2' is connected to several signals: '%3' and '%4'")
                        .arg(padName, elementName, other->GetName(), signal->GetName()),
                    true);
    reader.ReferencedContacts.insert(key, signal);
  }
  XmlAdoptReadObject(owner, std::move(reference), QString());
}

void ReadContactRefXml(cXmlReader& reader, oAny* signal)
{
  XmlReadContactRef(reader, signal);
}
