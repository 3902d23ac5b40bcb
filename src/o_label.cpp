#include "o_label.h"

#include "geomutils.h"
#include "o_attribute.h"
#include "o_drawin.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_net.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "picklist.h"
#include "settings.h"
#include "talvoassert.h"
#include "vectortext.h"

#include <algorithm>
#include <cmath>
#include <memory>

const char* const DefaultXrefLabelFormat = "%F%N/%S.%C%R";

namespace
{
// Depth of bounding-rectangle requests that a label passes to its segment.
int g_LabelRectDepth = 0;

int32_t Clamp32(int64_t value)
{
  return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

// Whether an overline is left open at the end of the name: each '!' not
// escaped by a backslash toggles it.
bool OverlineOpenAtEnd(const QString& name)
{
  bool open = false;
  for (int i = 0; i < name.size(); ++i)
  {
    if (name.at(i) == QLatin1Char('\\'))
      ++i;
    else if (name.at(i) == QLatin1Char('!'))
      open = !open;
  }
  return open;
}

// The sheet's first net of the name (exact comparison).
oAny* NetOfName(const oSheet* sheet, const QString& name)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(sheet->Nets()); it.Current(); it.Next())
    if (it.Current()->GetName() == name)
      return it.Current();
  return nullptr;
}

// The frame cell of the net found on another sheet; kind 0 for a following
// sheet, 1 for a previous one (oNet::GetFrameLocation).
void NetFrameCell(const oAny* net, int kind, int& column, int& row)
{
  uint8_t c = 0;
  uint8_t r = 0;
  if (const oNet* real = net->AsNet())
    real->GetFrameLocation(c, r, kind);
  column = c;
  row = r;
}

// The row letter ('A' for 1 ...); "?" for 0.
QString RowText(int row)
{
  if (row <= 0)
    return QStringLiteral("?");
  QString text;
  for (int n = row; n > 0; n = (n - 1) / 26)
    text.prepend(QChar('A' + (n - 1) % 26));
  return text;
}
}  // namespace

// ---- construction ----

oLabel::oLabel(oAny* owner) : oText(owner) {}

oLabel::oLabel(const oLabel& other)
    : oText(other), m_xref(other.m_xref), m_fixed(other.m_fixed), m_shownText(other.m_shownText)
{
}

oLabel& oLabel::operator=(const oLabel& other)
{
  if (this != &other)
  {
    oText::operator=(other);
    m_xref = other.m_xref;
    m_fixed = other.m_fixed;
    m_shownText = other.m_shownText;
  }
  return *this;
}

oLabel::~oLabel() = default;

void oLabel::SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                           bool crossReference)
{
  oText::SetProperties(x, y, size, ratio, font, rotation, layer, QString(), 0);
  m_xref = crossReference;
}

oAny* oLabel::Duplicate() const { return new oLabel(*this); }

QString oLabel::GetClassName() const { return QStringLiteral("Label"); }

uint32_t oLabel::GetPickCategory() const { return LABEL_PICK_CATEGORY; }

// ---- the shown text ----

oNet* oLabel::GetOwnerNet() const
{
  const oAny* segment = GetParent();
  oAny* owner = segment ? segment->GetParent() : nullptr;
  return owner ? owner->AsNet() : nullptr;
}

int oLabel::OrientationClass() const { return (GetRotation().Word() >> 10) & 7; }

QString oLabel::GetXrefText() const
{
  const oAny* segment = GetParent();
  oAny* net = segment ? segment->GetParent() : nullptr;
  if (!net || !net->AsNet())
    return QString();
  const oSheet* sheet = net->GetParent() ? net->GetParent()->AsSheet() : nullptr;
  const oAny* owner = sheet ? sheet->GetParent() : nullptr;
  const oSchematicBase* schematicBase = owner ? owner->AsSchematicBase() : nullptr;
  if (!schematicBase)
    return QString();
  const QVector<oSheet*> sheets = schematicBase->SheetVector();
  const int current = sheets.indexOf(const_cast<oSheet*>(sheet));
  if (current < 0)
    return QString();

  QVector<int> order;
  const int orientation = OrientationClass();
  const bool previousFirst = orientation == 1 || orientation == 2 || orientation == 4 || orientation == 5;
  QVector<int> previous, following;
  for (int i = current - 1; i >= 0; --i)
    previous.append(i);
  for (int i = current + 1; i < sheets.size(); ++i)
    following.append(i);
  order = previousFirst ? previous + following : following + previous;

  const QString name = net->GetName();
  for (int index : order)
  {
    const oAny* found = NetOfName(sheets.at(index), name);
    if (!found)
      continue;
    int column = 0, row = 0;
    NetFrameCell(found, index > current ? 0 : 1, column, row);
    QString format;
    if (const oSchematic* schematic = ::GetSchematic(this))
      format = schematic->XrefLabelFormat();
    if (format.isEmpty())
      format = QLatin1String(DefaultXrefLabelFormat);
    const QString shownName = OverlineOpenAtEnd(name) ? name : name + QLatin1Char('!');
    QString result;
    for (int i = 0; i < format.size(); ++i)
    {
      if (format.at(i) == QLatin1Char('%') && i + 1 < format.size())
      {
        const QChar code = format.at(i + 1);
        if (code == QLatin1Char('F'))
        {
          ++i;
          continue;
        }
        if (code == QLatin1Char('S'))
          result += QString::number(index + 1);
        else if (code == QLatin1Char('C'))
          result += column > 0 ? QString::number(column) : QStringLiteral("?");
        else if (code == QLatin1Char('R'))
          result += RowText(row);
        else if (code == QLatin1Char('N'))
          result += shownName;
        else
        {
          result += format.at(i);
          continue;
        }
        ++i;
        continue;
      }
      result += format.at(i);
    }
    return result;
  }
  return QString();
}

QString oLabel::GetDisplayText() const
{
  if (m_fixed && !m_shownText.isNull())
    return m_shownText;
  const oAny* segment = GetParent();
  if (!segment)
    return QString();
  const oAny* owner = segment->GetParent();
  if (m_xref && owner && owner->AsNet())
  {
    const QString xref = GetXrefText();
    if (!xref.isNull())
      return xref;
  }
  if (owner && owner->AsBus())
  {
    const QString name = owner->GetName();
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 1)
      return name.left(colon);
  }
  return segment->GetName();
}

// ---- the cross-reference frame ----

bool oLabel::HasFrame() const
{
  QString format;
  if (const oSchematic* schematic = ::GetSchematic(this))
    format = schematic->XrefLabelFormat();
  if (format.isEmpty())
    format = QLatin1String(DefaultXrefLabelFormat);
  return format.contains(QLatin1String("%F"));
}

void oLabel::GetFrameSizes(int32_t& a, int32_t& w) const
{
  a = GetSize() / 2 + LABEL_FRAME_MARGIN;
  QString shown = GetDisplayText();
  shown.replace(QLatin1Char('?'), QLatin1String("99"));
  w = TextWidthCached(shown, GetSize(), GetRatio(), TEXT_FONT_VECTOR, false) + a / 2;
}

void oLabel::FrameTextOrigin(int32_t& x, int32_t& y) const
{
  int32_t a = 0, w = 0;
  GetFrameSizes(a, w);
  x = a;
  y = HasFrame() ? -GetSize() / 2 : TEXT_ORIGIN_MARGIN - a;
}

void oLabel::DrawXrefFrame(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  int32_t a = 0, w = 0;
  GetFrameSizes(a, w);
  int layer = GetLayer();
  if (transform.IsMirrored())
    layer = PartnerLayer(layer);
  const tTransform placement = ComposePlacement(transform);
  if (HasFrame())
  {
    const tPoint points[][2] = {{{0, 0}, {a, a}},         {{a, a}, {a + w, a}},   {{0, 0}, {a, -a}},
                                {{a, -a}, {a + w, -a}}, {{a + w, a}, {a + w, -a}}};
    for (const auto& line : points)
    {
      int x1 = line[0].x, y1 = line[0].y, x2 = line[1].x, y2 = line[1].y;
      placement.TransformPoint(x1, y1);
      placement.TransformPoint(x2, y2);
      device->WideLine(x1, y1, x2, y2, LABEL_FRAME_WIDTH, layer);
    }
  }
  int32_t tx = 0, ty = 0;
  FrameTextOrigin(tx, ty);
  int sx = tx, sy = ty;
  tTransform(GetRotation(), X(), Y()).TransformPoint(sx, sy);
  tTransform textPlacement = transform;
  tRotation rotation = GetRotation();
  textPlacement.Compose(rotation, sx, sy);
  const QString shown = GetDisplayText();
  if (!shown.isEmpty())
    device->ColoredText(GetSize(), GetRatio(), GetEffectiveFont(false), textPlacement, shown, layer, 0,
                        GetLineAdvance(), device->LayerColor(layer));
  const int kind = device->OutputKind();
  const bool noMarks = InstanceSuppressesOriginMarks(parameters);
  if (g_ShowTextOrigins && kind == 0 && !noMarks)
  {
    const int32_t m = std::min<int32_t>(GetSize() / 2, TEXT_ORIGIN_MARGIN);
    int ox = X(), oy = Y();
    transform.TransformPoint(ox, oy);
    device->WideLine(ox - m, oy, ox + m, oy, 0, layer);
    device->WideLine(ox, oy - m, ox, oy + m, 0, layer);
  }
}

void oLabel::DrawXrefFrame(QVector<oAny*>& objects, const tTransform& transform)
{
  int32_t a = 0, w = 0;
  GetFrameSizes(a, w);
  int layer = GetLayer();
  if (transform.IsMirrored())
    layer = PartnerLayer(layer);
  const tTransform placement = ComposePlacement(transform);
  if (HasFrame())
  {
    const tPoint points[][2] = {{{0, 0}, {a, a}},         {{a, a}, {a + w, a}},   {{0, 0}, {a, -a}},
                                {{a, -a}, {a + w, -a}}, {{a + w, a}, {a + w, -a}}};
    for (const auto& line : points)
    {
      int x1 = line[0].x, y1 = line[0].y, x2 = line[1].x, y2 = line[1].y;
      placement.TransformPoint(x1, y1);
      placement.TransformPoint(x2, y2);
      oWire* wire = new oWire(GetParent());
      wire->Set(x1, y1, x2, y2, LABEL_FRAME_WIDTH, layer, 0);
      objects.append(wire);
    }
  }
  int32_t tx = 0, ty = 0;
  FrameTextOrigin(tx, ty);
  int sx = tx, sy = ty;
  placement.TransformPoint(sx, sy);
  tRotation rotation = GetRotation();
  if (transform.Rotation().Word() != 0)
    rotation.Add(transform.Rotation());
  oText* text = new oText(GetParent());
  text->oText::SetProperties(sx, sy, GetSize(), GetRatio(), GetEffectiveFont(false), rotation, layer,
                             GetDisplayText(), 0);
  objects.append(text);
}

tRect oLabel::FrameRect() const
{
  int32_t a = 0, w = 0;
  GetFrameSizes(a, w);
  const tPoint corners[] = {{-std::min<int32_t>(GetSize() / 2, TEXT_ORIGIN_MARGIN), 0},
                            {a + w + LABEL_FRAME_WIDTH, a + LABEL_FRAME_WIDTH},
                            {a + w + LABEL_FRAME_WIDTH, -a - LABEL_FRAME_WIDTH}};
  int32_t x1 = corners[0].x, y1 = corners[0].y, x2 = x1, y2 = y1;
  for (const tPoint& corner : corners)
  {
    x1 = std::min(x1, corner.x);
    y1 = std::min(y1, corner.y);
    x2 = std::max(x2, corner.x);
    y2 = std::max(y2, corner.y);
  }
  // The box in label coordinates, mapped through rotation and origin.
  const tTransform placement(GetRotation(), X(), Y());
  tRect rect;
  const tPoint box[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (const tPoint& corner : box)
  {
    int x = corner.x, y = corner.y;
    placement.TransformPoint(x, y);
    rect.IncludePoint(x, y);
  }
  return rect;
}

tRect oLabel::GetBoundingRect() const
{
  tRect rect = m_xref ? FrameRect() : oText::GetBoundingRect();
  const oAny* owner = GetParent();
  if (g_LabelRectDepth == 0 && owner && owner->AsSegment())
  {
    ++g_LabelRectDepth;
    rect.Unite(owner->GetBoundingRect());
    --g_LabelRectDepth;
  }
  return rect;
}

// ---- drawing ----

void oLabel::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  int layer = GetLayer();
  if (transform.IsMirrored())
    layer = PartnerLayer(layer);
  if (oDrawing* drawing = GetDrawing())
  {
    const unsigned char flags = drawing->EditParameters().LayerAttributes().flags[layer & 0xFF];
    if ((flags & 0x07) != 0x07)
      return;
  }
  if (m_xref)
    DrawXrefFrame(device, parameters, transform);
  else
    oText::Draw(device, parameters, transform);

  const int kind = device->OutputKind();
  const oAny* owner = GetParent();
  const oSegment* segment = owner ? owner->AsSegment() : nullptr;
  if (kind == 0 && HasFlags(0xD0F) && segment && !segment->HasFlags(OBJ_PICK_CONTAINER))
  {
    const tPoint nearest = segment->FindNearestPoint(tPoint{X(), Y()});
    int x1 = X(), y1 = Y(), x2 = nearest.x, y2 = nearest.y;
    transform.TransformPoint(x1, y1);
    transform.TransformPoint(x2, y2);
    device->WideLine(x1, y1, x2, y2, 0, layer);
  }
}

// ---- properties ----

bool oLabel::CanChangeProperty(int propertyId) const
{
  if (propertyId == PROP_XREF)
    return GetOwnerNet() != nullptr;
  return oText::CanChangeProperty(propertyId);
}

bool oLabel::SetProperties(tObjectProperties& properties)
{
  if (GetOwnerNet() && properties.TakeChanged(PROP_XREF))
    ChangeXref(properties.Xref ? 1 : 0);
  return oText::SetProperties(properties);
}

bool oLabel::ChangeText(const QString&) { return false; }

bool oLabel::ChangeLineDistance(uint8_t) { return false; }

bool oLabel::ChangeXref(uint8_t value)
{
  const bool flag = value != 0;
  if (flag == m_xref || !GetOwnerNet())
    return false;
  ChangeWithUndo([this, flag] { m_xref = flag; });
  return true;
}

void oLabel::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oText::GetProperties(properties, multiple);
  if (GetOwnerNet())
  {
    properties.Xref = m_xref;
    properties.MarkPresent(PROP_XREF, true);
  }
}

const cBitSet& oLabel::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_SIZE, PROP_RATIO, PROP_FONT, PROP_ALIGN, PROP_XREF,
                           PROP_ROTATION, 51, PROP_POSITION};
  return ids;
}

const cBitSet& oLabel::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{30, 46, 48, 83, 86, 127, 134};
  return ids;
}

// ---- comparison and exchange ----

bool oLabel::IsEqual(const oAny& other) const
{
  const oLabel* label = other.AsLabel();
  return label && label->m_xref == m_xref && oText::IsEqual(other);
}

void oLabel::Exchange(oAny& other)
{
  oLabel* label = other.AsLabel();
  if (!label)
  {
    TALVO_ASSERT(label);
    return;
  }
  oText::Exchange(other);
  std::swap(m_xref, label->m_xref);
  std::swap(m_fixed, label->m_fixed);
  std::swap(m_shownText, label->m_shownText);
}

bool oLabel::IsAttachedTo(const oAny* other) const
{
  if (!other)
    return false;
  if (const oWire* wire = other->AsWire())
    return PointOnWire({X(), Y()}, *wire);
  if (const oJunction* junction = other->AsJunction())
    return junction->X() == X() && junction->Y() == Y();
  return false;
}

// ---- selection ----

bool oLabel::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  if (!m_xref)
    return oText::MarkForSelection(x, y, value, layers, alsoMarked);
  const bool candidate = HasFlags(OBJ_PICK_CANDIDATE);
  const bool container = HasFlags(OBJ_PICK_CONTAINER);
  if (candidate && !container)
  {
    oAny* owner = GetParent();
    oSegment* segment = owner ? owner->AsSegment() : nullptr;
    if (!segment || !segment->HasConnectionAt(X(), Y(), LAYER_NETS, 0))
    {
      SetFlags(0x2F0);
      if (segment)
        segment->MarkForSelection(X(), Y(), value, cBitSet(LAYER_NETS), alsoMarked);
    }
    return true;
  }
  if (!candidate && !container)
  {
    if ((x == X() && y == Y()) || alsoMarked)
      SetFlags(0x2F0);
    return true;
  }
  return false;
}

void oLabel::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!m_xref)
  {
    oText::Pick(x, y, pickList);
    return;
  }
  if (!pickList.Accepts(this))
    return;
  const double distance = std::hypot(double(x) - X(), double(y) - Y());
  pickList.Add(this, Clamp32(int64_t(std::llround(distance))));
}

// ---- the <label> element ----

void oLabel::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this) || m_fixed)
    return;
  writer << "<label" << XmlCoordinate("x", X()) << XmlCoordinate("y", Y()) << XmlCoordinate("size", GetSize())
         << XmlAttribute("layer", GetLayer())
         << XmlEnumAttribute("font", GetFont(), TextFontKeywords, TEXT_FONT_PROPORTIONAL)
         << XmlIntAttribute("ratio", GetRatio(), TEXT_DEFAULT_RATIO)
         << XmlRotationAttribute("rot", GetRotation());
  if (GetAlignment() != 0 && !writer.OmitLabelAlign)
  {
    writer << XmlEnumAttribute("align", GetAlignment(), TextAlignKeywords, 0);
    writer.WroteLabelAlign = true;
  }
  writer << XmlEnumAttribute("xref", m_xref ? 1 : 0, 0);
  if (CanJoinGroup())
    XmlWriteGroupRefs(writer, this, true);
  writer << "/>\n";
}

void XmlReadLabel(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oLabel> label(new oLabel(owner));
  QString groupRefs;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    bool flag = false;
    if (XmlReadTextAttribute(key, value, *label, valid))
    {
    }
    else if (key == QLatin1String("xref"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        label->SetCrossReference(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  if (label->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(owner, std::move(label), groupRefs);
}
