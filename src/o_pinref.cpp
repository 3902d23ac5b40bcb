#include "o_pinref.h"

#include "cstools.h"
#include "decomposer.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_port.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "objectxml.h"
#include "parsexml.h"

#include <memory>

namespace
{
// The group-selection marks of the flag word.
constexpr uint32_t GROUP_MARKS = 0x0F;

QString PartNameOf(const oAny* object)
{
  const oInstance* instance = object ? object->AsInstance() : nullptr;
  return instance && instance->GetPart() ? instance->GetPart()->GetName() : QString();
}

const oGate* GateOf(const oAny* object)
{
  const oInstance* instance = object ? object->AsInstance() : nullptr;
  return instance ? instance->GetGate() : nullptr;
}

// The sheet that holds the object, walking up its owners.
const oSheet* SheetOf(const oAny* object)
{
  for (; object; object = object->GetParent())
    if (const oSheet* sheet = object->AsSheet())
      return sheet;
  return nullptr;
}

QString NameOf(const oAny* object) { return object ? object->GetName() : QString(); }
}  // namespace

// ---- oReferenceBase ----

tTransform oReferenceBase::GetPlacement() const
{
  if (!m_placed)
    return tTransform();
  int32_t x = 0, y = 0;
  m_placed->GetReferencePoint(x, y);
  return tTransform(m_placed->GetRotation(), x, y);
}

tTransform oReferenceBase::ComposePlacement(const tTransform& transform) const
{
  tTransform result = transform;
  if (!m_placed)
    return result;
  int32_t x = 0, y = 0;
  m_placed->GetReferencePoint(x, y);
  tRotation rotation = m_placed->GetRotation();
  result.Compose(rotation, x, y);
  return result;
}

void oReferenceBase::GetReferencePoint(int32_t& x, int32_t& y) const
{
  if (!m_connected)
    return;
  int32_t px = 0, py = 0;
  m_connected->GetReferencePoint(px, py);
  GetPlacement().TransformPoint(px, py);
  x = px;
  y = py;
}

bool oReferenceBase::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  if (m_connected)
    m_connected->Decompose(decomposer, ComposePlacement(transform));
  return true;
}

uint32_t oReferenceBase::MarkInArea(const tMarkArea& area, tLayerDisplayTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(GROUP_MARKS);
  // A reference is only selected together with its instance.
  if (!m_placed || !m_placed->HasFlags(GROUP_MARKS))
    return 0;
  int32_t x = 0, y = 0;
  GetReferencePoint(x, y);
  if (area.rect.ContainsPoint(x, y) && area.Contains(x, y))
  {
    SetFlags(GROUP_MARKS);
    return 1024;
  }
  return 0;
}

void oReferenceBase::Transform(const tTransform&, bool)
{
  NotifyChanged(nullptr);
}

void oReferenceBase::AfterChange()
{
  if (HasFlags(GROUP_MARKS) && m_placed && !m_placed->HasFlags(GROUP_MARKS))
    ClearFlags(GROUP_MARKS);
}

uint32_t oReferenceBase::GetPickCategory() const { return REFERENCE_PICK_CATEGORY; }

void oReferenceBase::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  if (m_connected)
    m_connected->DrawWithParameters(device, ComposePlacement(transform));
}

// ---- oPinRef ----

oPinRef::~oPinRef() = default;

void oPinRef::Set(oAny* instance, oPin* pin)
{
  m_placed = instance;
  m_connected = pin;
}

oInstance* oPinRef::GetInstance() const { return m_placed ? m_placed->AsInstance() : nullptr; }

oPin* oPinRef::GetPin() const { return m_connected ? m_connected->AsPin() : nullptr; }

bool oPinRef::ChangePin(oPin* pin)
{
  if (pin == GetPin())
    return false;
  ChangeWithUndo([this, pin] { m_connected = pin; });
  return true;
}

bool oPinRef::IsSelectable(tLayerDisplayTable) const { return false; }

oAny* oPinRef::Duplicate() const { return new oPinRef(*this); }

namespace
{
bool SameObject(const oAny* a, const oAny* b)
{
  if (!a || !b)
    return a == b;
  return a == b || a->IsEqual(*b);
}
}  // namespace

bool oPinRef::IsEqual(const oAny& other) const
{
  const oPinRef* reference = other.AsPinRef();
  return reference && SameObject(m_placed, reference->m_placed) && SameObject(m_connected, reference->m_connected);
}

void oPinRef::Exchange(oAny& other)
{
  oPinRef* reference = other.AsPinRef();
  if (!reference)
    return;
  ExchangeRootData(other);
  std::swap(m_placed, reference->m_placed);
  std::swap(m_connected, reference->m_connected);
}

QString oPinRef::GetClassName() const { return QStringLiteral("PinRef"); }

void oPinRef::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  const oGate* gate = GateOf(m_placed);
  writer << "<pinref" << XmlAttribute("part", PartNameOf(m_placed), QString(""))
         << XmlAttribute("gate", gate ? gate->GetName() : QString(), QString(""))
         << XmlAttribute("pin", NameOf(m_connected), QString("")) << "/>\n";
}

// ---- oPortRef ----

oPortRef::~oPortRef() = default;

void oPortRef::Set(oAny* moduleInstance, oAny* port)
{
  m_placed = moduleInstance;
  m_connected = port;
}

oModInst* oPortRef::GetModInst() const { return m_placed ? m_placed->AsModInst() : nullptr; }

oPort* oPortRef::GetPort() const { return m_connected ? m_connected->AsPort() : nullptr; }

oAny* oPortRef::Duplicate() const { return new oPortRef(*this); }

bool oPortRef::IsEqual(const oAny& other) const
{
  const oPortRef* reference = other.AsPortRef();
  return reference && SameObject(m_placed, reference->m_placed) && SameObject(m_connected, reference->m_connected);
}

void oPortRef::Exchange(oAny& other)
{
  oPortRef* reference = other.AsPortRef();
  if (!reference)
    return;
  ExchangeRootData(other);
  std::swap(m_placed, reference->m_placed);
  std::swap(m_connected, reference->m_connected);
}

QString oPortRef::GetClassName() const { return QStringLiteral("PortRef"); }

void oPortRef::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<portref" << XmlAttribute("moduleinst", NameOf(m_placed), QString(""))
         << XmlAttribute("port", NameOf(m_connected), QString("")) << "/>\n";
}

// ---- Reading ----

void XmlReadPinRef(cXmlReader& reader, oAny* segment)
{
  std::unique_ptr<oPinRef> reference(new oPinRef(segment));
  QString part, gate, pin;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    QString* target = nullptr;
    if (key == QLatin1String("part"))
      target = &part;
    else if (key == QLatin1String("gate"))
      target = &gate;
    else if (key == QLatin1String("pin"))
      target = &pin;
    if (!target)
      return false;
    valid = XmlGetName(value, *target, 0);
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  if (gate.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("gate"));
  if (pin.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("pin"));
  if (part.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("part"));

  const oSheet* sheet = SheetOf(segment);
  oAny* instance = sheet ? sheet->FindInstanceByNames(part, gate) : nullptr;
  if (!instance)
  {
    XmlRaiseError(reader, TranslateInContext("o_pinref",
                                             "attributes part '%1' and gate '%2' reference undefined instance on "
                                             "this sheet in tag <%3>")
                              .arg(part, gate, QStringLiteral("pinref")));
    return;
  }
  const oGate* gateObject = GateOf(instance);
  const oSymbol* symbol = gateObject ? gateObject->GetSymbol() : nullptr;
  oPin* pinObject = symbol ? symbol->FindPin(pin) : nullptr;
  if (!pinObject)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("pin"), pin);

  oSegment* owner = segment ? segment->AsSegment() : nullptr;
  if (owner && owner->FindPinRef(instance, pinObject))
  {
    XmlAddWarning(reader,
                  TranslateInContext("o_pinref", "ignoring redefinition of pinref to part '%1', gate '%2', pin '%3'")
                      .arg(part, gate, pin),
                  true);
    return;
  }
  reference->Set(instance, pinObject);
  if (segment)
    segment->AddChild(reference.release());
}

void XmlReadPortRef(cXmlReader& reader, oAny* segment)
{
  QString moduleInstance, port;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    QString* target = nullptr;
    if (key == QLatin1String("moduleinst"))
      target = &moduleInstance;
    else if (key == QLatin1String("port"))
      target = &port;
    if (!target)
      return false;
    valid = XmlGetName(value, *target, 0);
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  if (moduleInstance.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("moduleinst"));
  if (port.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("port"));

  const oSheet* sheet = SheetOf(segment);
  oModInst* placed = sheet ? sheet->FindModInst(moduleInstance) : nullptr;
  if (!placed)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("moduleinst"), moduleInstance);
  oSegment* owner = segment ? segment->AsSegment() : nullptr;
  if (!placed->GetModule())
  {
    // The instance's module comes later in the file: the port is looked up
    // once it is read.
    std::unique_ptr<oPortRef> reference(new oPortRef(segment));
    reference->Set(placed, nullptr);
    reader.PendingPortRefs.append(qMakePair(static_cast<oAny*>(reference.get()), port));
    if (owner)
      owner->AddChild(reference.release());
    return;
  }
  oPort* portObject = placed->GetModule()->FindPort(port);
  if (!portObject)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("port"), port);
  if (owner && owner->FindPortRef(placed, portObject))
  {
    XmlAddWarning(reader,
                  TranslateInContext("o_pinref", "ignoring redefinition of portref to module instance '%1', port '%2'")
                      .arg(moduleInstance, port),
                  true);
    return;
  }
  std::unique_ptr<oPortRef> reference(new oPortRef(segment));
  reference->Set(placed, portObject);
  if (owner)
    owner->AddChild(reference.release());
}
