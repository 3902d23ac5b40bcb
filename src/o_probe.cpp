#include "o_probe.h"

#include "o_drawin.h"
#include "o_junction.h"
#include "o_segment.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "settings.h"

#include <memory>

namespace
{
// Depth of the bounding-rectangle requests that add the owner's rectangle.
int g_OwnerRectDepth = 0;
}  // namespace

oProbe::oProbe(oAny* segment, int type) : oText(segment), m_type(type) {}

oProbe::oProbe(const oProbe& other) : oText(other), m_type(other.m_type), m_value(other.m_value) {}

oProbe& oProbe::operator=(const oProbe& other)
{
  if (this != &other)
  {
    oText::operator=(other);
    m_type = other.m_type;
    m_value = other.m_value;
  }
  return *this;
}

oProbe::~oProbe() = default;

void oProbe::SetPlacement(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer)
{
  oText::SetProperties(x, y, size, ratio, font, rotation, layer, QString(""), 0);
}

bool oProbe::Touches(const oAny* object) const
{
  if (!object)
    return false;
  if (const oWire* wire = object->AsWire())
    return wire->EndIndexAt(X(), Y()) >= 0 || wire->DistanceToPoint(X(), Y()) == 0;
  if (const oJunction* junction = object->AsJunction())
    return junction->X() == X() && junction->Y() == Y();
  return false;
}

// ---- the shown text ----

QString oProbe::GetDisplayText() const
{
  const oAny* owner = GetParent();
  QString text = owner ? owner->GetName() : QString();
  if (text.isNull())
    return text;
  switch (m_type)
  {
  case PROBE_VOLTAGE:
    text = QStringLiteral("V(") + text + QStringLiteral(")");
    break;
  case PROBE_DIGITAL:
    text = QStringLiteral("DIG(") + text + QStringLiteral(")");
    break;
  case PROBE_PHASE:
    text = QStringLiteral("Vp(") + text + QStringLiteral(")");
    break;
  case PROBE_CURRENT:
    text = QStringLiteral("I(") + text + QStringLiteral(")");
    break;
  default:
    break;
  }
  if (!m_value.isNull())
  {
    if (m_type == PROBE_DIGITAL)
    {
      QString number = m_value;
      if (number.endsWith(QLatin1Char('V')))
        number.chop(1);
      bool ok = false;
      const double level = number.toDouble(&ok);
      text += (ok && level >= 0.5) ? QStringLiteral(" = 1") : QStringLiteral(" = 0");
    }
    else
      text += QStringLiteral(" = ") + m_value;
  }
  return text;
}

// ---- properties ----

bool oProbe::CanChangeProperty(int propertyId) const
{
  if (oText::CanChangeProperty(propertyId))
    return true;
  if (propertyId != PROP_XREF)
    return false;
  for (const oAny* owner = GetParent(); owner; owner = owner->GetParent())
    if (owner->AsNet())
      return true;
  return false;
}

bool oProbe::ChangeAlign(int) { return false; }

bool oProbe::ChangeLineDistance(uint8_t) { return false; }

bool oProbe::ChangeText(const QString&) { return false; }

const cBitSet& oProbe::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_SIZE, PROP_RATIO, PROP_FONT, PROP_ROTATION, PROP_POSITION};
  return ids;
}

const cBitSet& oProbe::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, PROP_NAME, PROP_GATE, 127, 134};
  return ids;
}

uint32_t oProbe::GetPickCategory() const { return PROBE_PICK_CATEGORY; }

QString oProbe::GetClassName() const { return QStringLiteral("Probe"); }

// ---- copies ----

oAny* oProbe::Duplicate() const { return new oProbe(*this); }

bool oProbe::IsEqual(const oAny& other) const
{
  return other.AsProbe() && oText::IsEqual(other);
}

void oProbe::Exchange(oAny& other)
{
  oProbe* probe = other.AsProbe();
  if (!probe)
    return;
  oText::Exchange(other);
  std::swap(m_type, probe->m_type);
  std::swap(m_value, probe->m_value);
}

// ---- geometry and drawing ----

bool oProbe::GetConnectionLine(const tTransform& transform, tPoint& segmentPoint, tPoint& probePoint) const
{
  const oAny* owner = GetParent();
  const oSegment* segment = owner ? owner->AsSegment() : nullptr;
  if (!segment)
    return false;
  int32_t x = 0, y = 0;
  GetReferencePoint(x, y);
  transform.TransformPoint(x, y);
  probePoint = tPoint{x, y};
  segmentPoint = segment->FindNearestPoint(tPoint{x - PROBE_LINE_OFFSET, y - PROBE_LINE_OFFSET});
  return true;
}

void oProbe::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const int layer = GetLayer();
  const cEditParameters* display = parameters;
  if (!display)
  {
    if (oDrawing* drawing = GetDrawing())
      display = &drawing->EditParameters();
  }
  if (!IsLayerShown(display, layer))
    return;
  tPoint n, p;
  if (GetConnectionLine(transform, n, p))
  {
    const int32_t s = PROBE_MARK_SIZE;
    const int32_t w = PROBE_LINE_WIDTH;
    device->WideLine(n.x, n.y, p.x, p.y, w, layer);
    device->WideLine(n.x - s, n.y - s, n.x - s, n.y + s, w, layer);  // left side upwards
    device->WideLine(n.x - s, n.y + s, n.x + s, n.y + s, w, layer);  // top side to the right
    device->WideLine(n.x + s, n.y + s, n.x + s, n.y - s, w, layer);  // right side downwards
    device->WideLine(n.x + s, n.y - s, n.x - s, n.y - s, w, layer);  // bottom side to the left
    device->Circle(p.x, p.y, s, w, layer);
  }
  // The text part as texts draw it, without the origin mark.
  const QString shown = GetDisplayText();
  if (shown.isEmpty())
    return;
  const int textLayer = transform.IsMirrored() ? PartnerLayer(layer) : layer;
  const int kind = device->OutputKind();
  if (kind == 0 && device->ClipMode() == 0)
  {
    const tRect rect = oText::GetBoundingRect().Transformed(transform);
    if (!device->IsRectVisible(rect.x1, rect.y1, rect.x2, rect.y2, 0))
      return;
  }
  device->ColoredText(GetSize(), GetRatio(), GetEffectiveFont(false), ComposePlacement(transform), shown, textLayer,
                      GetAlignment(), GetLineAdvance(), device->LayerColor(textLayer));
}

tRect oProbe::GetBoundingRect() const
{
  tRect rect = oText::GetBoundingRect();
  tPoint n, p;
  if (GetConnectionLine(tTransform::Identity(), n, p))
  {
    rect.IncludePoint(n.x, n.y, PROBE_RECT_MARGIN);
    rect.IncludePoint(p.x, p.y, PROBE_RECT_MARGIN);
  }
  const oAny* owner = GetParent();
  if (HasFlags(OBJ_PICK_CANDIDATE) && owner && g_OwnerRectDepth == 0)
  {
    ++g_OwnerRectDepth;
    rect.Unite(owner->GetBoundingRect());
    --g_OwnerRectDepth;
  }
  return rect;
}

// ---- the <probe> element ----

void oProbe::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this) || writer.OmitSpice)
    return;
  writer << "<probe";
  WriteTextElement(writer, true);
  writer << XmlAttribute("probetype", m_type) << "/>\n";
  writer.WroteSpice = true;
}

void XmlReadProbe(cXmlReader& reader, oAny* segment)
{
  std::unique_ptr<oProbe> probe(new oProbe(segment, PROBE_VOLTAGE));
  QString groupRefs;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    if (XmlReadPosition(key, value, *probe, valid))
    {
    }
    else if (key == QLatin1String("size"))
    {
      valid = XmlGetLength(value, integer, TEXT_MAX_SIZE);
      if (valid)
        probe->SetSize(integer);
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetInt(value, integer) && integer >= 1 && integer <= 255;
      if (valid)
      {
        const int previous = probe->GetLayer();
        probe->SetLayer(integer);
        valid = probe->GetLayerChoices().Contains(integer);
        if (!valid)
          probe->SetLayer(previous);
      }
    }
    else if (key == QLatin1String("probetype"))
    {
      valid = XmlGetInt(value, integer);
      if (valid)
        probe->SetProbeType(integer);
    }
    else if (key == QLatin1String("font"))
    {
      valid = XmlFindKeyword(value, TextFontKeywords, integer);
      if (valid)
        probe->SetFont(integer);
    }
    else if (key == QLatin1String("ratio"))
    {
      valid = XmlGetInt(value, integer) && integer >= 0 && integer <= TEXT_MAX_RATIO;
      if (valid)
        probe->SetRatio(integer);
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation = probe->GetRotation();
      valid = rotation.Parse(value.toString());
      if (valid)
        probe->SetRotation(rotation);
    }
    else if (key == QLatin1String("grouprefs"))
    {
      XmlGetString(value, groupRefs);
    }
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  if (probe->GetLayer() == 0)
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
  XmlAdoptReadObject(segment, std::move(probe), groupRefs);
}
