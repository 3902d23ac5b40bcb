#include "o_instance.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_attribute.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_label.h"
#include "o_layer.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "spicepinmap.h"
#include "talvoassert.h"
#include "talvorc.h"


#include <QHash>

#include <cmath>
#include <memory>

namespace
{
QString Tr(const char* text) { return TranslateInContext("o_instan", text); }

// ---- variable context and drawing flags of the edit parameters ----

QHash<const oDrawing*, const oAny*>& Contexts()
{
  static QHash<const oDrawing*, const oAny*> contexts;
  return contexts;
}

struct tDrawFlags
{
  int noOriginMarks = 0;
  int contactXrefs = 0;
  int contactImage = 0;
};

QHash<const cEditParameters*, tDrawFlags>& DrawFlags()
{
  static QHash<const cEditParameters*, tDrawFlags> flags;
  return flags;
}

// Raises one of the drawing flags of the parameters while it lives.
class tFlagScope
{
public:
  tFlagScope(const cEditParameters* parameters, int tDrawFlags::*flag) : m_parameters(parameters), m_flag(flag)
  {
    if (m_parameters)
      ++(DrawFlags()[m_parameters].*m_flag);
  }
  ~tFlagScope()
  {
    if (!m_parameters)
      return;
    auto it = DrawFlags().find(m_parameters);
    if (it != DrawFlags().end() && --((*it).*m_flag) <= 0)
    {
      (*it).*m_flag = 0;
      if (it->noOriginMarks == 0 && it->contactXrefs == 0 && it->contactImage == 0)
        DrawFlags().erase(it);
    }
  }
  tFlagScope(const tFlagScope&) = delete;
  tFlagScope& operator=(const tFlagScope&) = delete;

private:
  const cEditParameters* m_parameters;
  int tDrawFlags::*m_flag;
};

bool FlagRaised(const cEditParameters* parameters, int tDrawFlags::*flag)
{
  if (!parameters)
    return false;
  auto it = DrawFlags().constFind(parameters);
  return it != DrawFlags().constEnd() && (*it).*flag > 0;
}

const oInstance* InstanceOf(const oAny* object) { return object ? object->AsInstance() : nullptr; }


bool LayerFullyVisible(const cEditParameters* parameters, int layer)
{
  if (!parameters)
    return true;
  return (const_cast<cEditParameters*>(parameters)->LayerAttributes().flags[layer & 0xFF] & 0x07) == 0x07;
}

bool IsEditorCanvas(const AnyPlotDevice* device)
{
  return device && device->IsEditorCanvas();
}

// The texts of a symbol, in list order.
QVector<oText*> SymbolTexts(const oSymbol* symbol)
{
  QVector<oText*> texts;
  if (!symbol)
    return texts;
  cObjListIterator<oAny*> it;
  for (it.Begin(symbol->Children()); it.Current(); it.Next())
    if (oText* text = it.Current()->AsText())
      texts.append(text);
  return texts;
}

// The ">XREF" placeholder of a symbol; null when none.
const oText* XrefPlaceholder(const oSymbol* symbol)
{
  for (const oText* text : SymbolTexts(symbol))
    if (text->GetText().startsWith(QLatin1Char('>')) &&
        oInstance::PlaceholderName(text->GetText()) == QLatin1String("XREF"))
      return text;
  return nullptr;
}

bool IsFixedTextLabel(const oAny* object)
{
  // Labels that show simulation results carry fixed text.
  const oLabel* label = object ? object->AsLabel() : nullptr;
  return label && label->IsFixedText();
}

const cBitSet& InstancePropertyIds()
{
  static const cBitSet ids = [] {
    cBitSet set;
    for (int id : {50, 51, 69})
      set.Include(id);
    return set;
  }();
  return ids;
}

const cBitSet& InstanceSecondaryPropertyIds()
{
  static const cBitSet ids = [] {
    cBitSet set;
    for (int id : {29, 33, 46, 48, 61, 68, 75, 83, 86, 87, 93, 98, 101, 103, 121, 123, 124, 127, 134, 139, 144,
                   148, 154})
      set.Include(id);
    return set;
  }();
  return ids;
}

// " + Edits" after a version text of a locally edited asset.
QString EditsSuffix() { return Tr(" + Edits"); }

// The URN without its version part (the text up to the last '/').
QString UrnWithoutVersion(const QString& urn)
{
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? urn : urn.left(slash);
}
}  // namespace

// ---- the sheet's frame ----

std::optional<tFrameGrid> SheetFrameGrid(const oSheet* sheet)
{
  if (!sheet)
    return std::nullopt;
  cObjListIterator<oAny*> plain;
  for (plain.Begin(sheet->Children()); plain.Current(); plain.Next())
    if (const oFrame* frame = plain.Current()->AsFrame())
      return tFrameGrid(*frame, tRotation(), tPoint{0, 0});
  cObjListIterator<oInstance*> instance;
  for (instance.Begin(sheet->Instances()); instance.Current(); instance.Next())
  {
    const oSymbol* symbol = instance.Current()->GetSymbol();
    if (!symbol)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(symbol->Children()); it.Current(); it.Next())
      if (const oFrame* frame = it.Current()->AsFrame())
        return tFrameGrid(*frame, instance.Current()->GetRotation(),
                          tPoint{instance.Current()->X(), instance.Current()->Y()});
  }
  return std::nullopt;
}

// ---- variable context ----

const oAny* InstanceVariableContext(const oDrawing* drawing)
{
  if (!drawing)
    return nullptr;
  return Contexts().value(drawing, nullptr);
}

bool InstanceDrawsContactImage(const cEditParameters* parameters)
{
  return FlagRaised(parameters, &tDrawFlags::contactImage);
}

bool InstanceSuppressesOriginMarks(const cEditParameters* parameters)
{
  return FlagRaised(parameters, &tDrawFlags::noOriginMarks);
}

tInstanceContextScope::tInstanceContextScope(const oInstance* instance, const cEditParameters* parameters)
    : m_parameters(parameters), m_previousContext(nullptr)
{
  oDrawing* drawing = instance ? instance->GetDrawing() : nullptr;
  m_drawing = drawing;
  if (drawing)
  {
    m_previousContext = Contexts().value(drawing, nullptr);
    Contexts().insert(drawing, instance);
  }
  if (!m_parameters && instance)
    m_parameters = instance->GetEditParameters();
  if (m_parameters && instance)
  {
    tDeviceSetDrawState& state = DeviceSetDrawState(m_parameters);
    m_previousDevice = state.device;
    m_previousGate = state.gate;
    state.device = instance->GetDevice();
    state.gate = instance->GetGate();
    m_hadState = true;
  }
}

tInstanceContextScope::~tInstanceContextScope()
{
  if (m_drawing)
  {
    if (m_previousContext)
      Contexts().insert(m_drawing, m_previousContext);
    else
      Contexts().remove(m_drawing);
  }
  if (m_hadState)
  {
    tDeviceSetDrawState& state = DeviceSetDrawState(m_parameters);
    state.device = m_previousDevice;
    state.gate = m_previousGate;
  }
}

// ---- construction ----

oInstance::oInstance(oAny* owner) : oBounded(owner) {}

oInstance::~oInstance() = default;

void oInstance::SetPlacement(int32_t x, int32_t y, tRotation rotation, oPart* part, oGate* gate)
{
  m_x = x;
  m_y = y;
  m_rotation = rotation;
  m_part = part;
  m_gate = gate;
}

oSymbol* oInstance::GetSymbol() const { return m_gate ? m_gate->GetSymbol() : nullptr; }

oDeviceSet* oInstance::GetDeviceSet() const { return m_part ? m_part->GetDeviceSet() : nullptr; }

oDevice* oInstance::GetDevice() const { return m_part ? m_part->GetDevice() : nullptr; }

oSheet* oInstance::GetOwnerSheet() const
{
  for (oAny* object = GetParent(); object; object = object->GetParent())
    if (oSheet* sheet = object->AsSheet())
      return sheet;
  return nullptr;
}

bool oInstance::ShowsGateName() const
{
  if (!m_gate)
    return false;
  if (m_gate->GetAddLevel() == GATE_ADD_REQUEST)
    return true;
  const oDeviceSet* deviceSet = GetDeviceSet();
  return deviceSet && deviceSet->HasSeveralNonRequestGates();
}

tTransform oInstance::GetPlacement() const { return tTransform(m_rotation, m_x, m_y); }

tTransform oInstance::ComposePlacement(const tTransform& transform) const
{
  tTransform result = transform;
  tRotation rotation = m_rotation;
  result.Compose(rotation, m_x, m_y);
  return result;
}

// ---- names and texts ----

QString oInstance::GetName() const
{
  if (!m_gate)
    return QString();
  const QString partName = m_part ? m_part->GetName() : QString();
  return ShowsGateName() ? partName + m_gate->GetName() : partName;
}

QString oInstance::GetDisplayText() const { return m_part ? m_part->GetDisplayText() : QString(); }

QString oInstance::GetInfoText()
{
  const QString partInfo = m_part ? m_part->GetInfoText() : QString();
  if (m_gate && ShowsGateName())
    return QStringLiteral("Gate: ") + m_gate->GetName() + QStringLiteral(", ") + partInfo;
  return partInfo;
}

QString oInstance::GetClassName() const { return QStringLiteral("Instance"); }

int oInstance::GetOriginLayer() const { return INSTANCE_LAYER; }

void oInstance::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

uint32_t oInstance::GetPickCategory() const { return INSTANCE_PICK_CATEGORY; }

const cBitSet& oInstance::GetPropertyIds() const { return InstancePropertyIds(); }

const cBitSet& oInstance::GetSecondaryPropertyIds() const { return InstanceSecondaryPropertyIds(); }

// ---- attribute values ----

QString oInstance::GetAttributeValue(const QString& name, const QString& /*value*/, int flag) const
{
  int mode = TEXT_SHOW_VALUE;
  return GetAttributeValueMode(name, mode, flag != 0);
}

QString oInstance::GetAttributeValueMode(const QString& name, int& mode, bool ownOnly) const
{
  QString result;
  bool decided = false;
  if (name == QLatin1String("NAME"))
  {
    result = GetName();
    decided = true;
  }
  else if (name == QLatin1String("GATE"))
  {
    result = m_gate ? m_gate->GetName() : QString(QLatin1String(""));
    decided = true;
  }
  else if (name == QLatin1String("CONTACT_XREF"))
  {
    result = QString(QLatin1String(""));
    decided = true;
  }
  else if (name == QLatin1String("SPICEMODEL") && m_part)
  {
    // No model text is generated from the pin mapping: only the part's
    // attribute gives one.
    if (m_part->GetAttributeValue(name, false, false).isEmpty())
    {
      result = QString(QLatin1String(""));
      decided = true;
    }
  }
  else if (name == QLatin1String("SPICEEXTRA") && m_part)
  {
    if (m_part->GetAttributeValue(name, false, false).isEmpty())
    {
      result = QString(QLatin1String(""));
      decided = true;
    }
  }

  if (!decided)
  {
    if (m_part)
      result = m_part->GetAttributeValue(name, QString(), ownOnly ? 1 : 0);
    if (result.isNull())
    {
      if (const oSheet* sheet = GetOwnerSheet())
        result = sheet->GetAttributeValue(name, QString(), ownOnly ? 1 : 0);
    }
  }
  if (!result.isNull())
    mode = TEXT_SHOW_OFF;
  return result;
}

// ---- placeholders and attribute texts ----

QString oInstance::PlaceholderName(const QString& text, int* mode)
{
  QString name = text.startsWith(QLatin1Char('>')) ? text.mid(1) : text;
  for (QChar& c : name)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  QString stripped;
  const int display = ParsePlaceholderName(name, stripped);
  if (mode)
    *mode = display;
  return stripped;
}

QVector<oText*> oInstance::GetPlaceholders() const
{
  QVector<oText*> placeholders;
  for (oText* text : SymbolTexts(GetSymbol()))
    if (text->GetText().startsWith(QLatin1Char('>')))
      placeholders.append(text);
  return placeholders;
}

oAttribute* oInstance::FindAttribute(const QString& name, bool skipSystemNames) const
{
  if (skipSystemNames && IsSystemAttributeName(name))
    return nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAttribute* attribute = it.Current()->AsAttribute();
    if (attribute && it.Current()->GetName() == name)
      return attribute;
  }
  return nullptr;
}

void oInstance::AddAttributeText(oAttribute* attribute)
{
  if (!attribute)
    return;
  const QString name = attribute->GetName();
  const QString value = attribute->GetText();
  attribute->SetText(QString());
  if (m_part)
    m_part->SetAttribute(name, value);
  InsertObject(attribute);
}

oAttribute* oInstance::CreateAttributeText(const oText* placeholder, int mode, const QString& name)
{
  if (!placeholder)
    return nullptr;
  int32_t x = placeholder->X();
  int32_t y = placeholder->Y();
  GetPlacement().TransformPoint(x, y);
  tRotation rotation = m_rotation;
  rotation.Add(placeholder->GetRotation());
  const int layer = m_rotation.IsMirrored() ? PartnerLayer(placeholder->GetLayer()) : placeholder->GetLayer();

  oAttribute* attribute = new oAttribute(this);
  attribute->SetProperties(x, y, placeholder->GetSize(), placeholder->GetRatio(), placeholder->GetFont(), rotation,
                           layer, mode, name, QString(), placeholder->GetAlignment());
  InsertObject(attribute);
  attribute->RefreshArea(tTransform::Identity());
  return attribute;
}


void oInstance::ShowAttribute(const QString& name, const QString& value)
{
  if (IsSystemAttributeName(name))
    return;
  bool made = false;
  for (const oText* placeholder : GetPlaceholders())
  {
    int mode = TEXT_SHOW_VALUE;
    if (PlaceholderName(placeholder->GetText(), &mode) != name)
      continue;
    if (CreateAttributeText(placeholder, mode, name))
      made = true;
  }
  if (made && m_part)
    m_part->SetAttribute(name, value);
}

void oInstance::RemoveObsoleteAttributeTexts()
{
  tNotification begin(tNotification::SUSPEND_ANNOTATION, this);
  Notify(begin);

  QSet<QString> placeholderNames;
  for (const oText* placeholder : GetPlaceholders())
    placeholderNames.insert(PlaceholderName(placeholder->GetText()));
  const tAttributeMap partAttributes = m_part ? m_part->GetAttributes(false, false) : tAttributeMap();

  const QVector<oAny*> children = Children().ToVector();
  for (oAny* child : children)
  {
    if (!child->AsAttribute())
      continue;
    const QString name = child->GetName();
    if (IsSystemAttributeName(name) || (placeholderNames.contains(name) && partAttributes.contains(name)))
    {
      child->RefreshArea(tTransform::Identity());
      RemoveChild(child, true);
    }
  }

  tNotification end(tNotification::RESUME_ANNOTATION, this);
  Notify(end);
}

bool oInstance::CreateAttributeTexts()
{
  RemoveObsoleteAttributeTexts();
  const tAttributeMap partAttributes = m_part ? m_part->GetAttributes(false, false) : tAttributeMap();
  for (const oText* placeholder : GetPlaceholders())
  {
    int mode = TEXT_SHOW_VALUE;
    const QString name = PlaceholderName(placeholder->GetText(), &mode);
    if (name.isEmpty())
      continue;
    if (IsSystemAttributeName(name) || FindAttribute(name, false) || partAttributes.contains(name))
      CreateAttributeText(placeholder, mode, name);
  }
  m_attributeTextsBuilt = true;
  return true;
}

void oInstance::EnsureAttributeTexts()
{
  if (!m_attributeTextsBuilt)
    CreateAttributeTexts();
}

// ---- simulation labels ----

oAny* oInstance::FindSimulationLabel() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (IsFixedTextLabel(it.Current()))
      return it.Current();
  return nullptr;
}

void oInstance::RemoveSimulationLabels()
{
  while (oAny* label = FindSimulationLabel())
  {
    const int before = Children().Count();
    RemoveChild(label, true);
    if (Children().Count() >= before)
    {
      TALVO_ASSERT(!"simulation label not removed");
      break;
    }
  }
}

// ---- cross references ----

int oInstance::GetSheetNumber() const
{
  const oSheet* sheet = GetOwnerSheet();
  return sheet ? sheet->GetNumber() : 0;
}

void oInstance::GetFrameCell(int& column, int& row) const
{
  column = 0;
  row = 0;
  if (const std::optional<tFrameGrid> grid = SheetFrameGrid(GetOwnerSheet()))
    grid->Locate(m_x, m_y, column, row);
}

QString oInstance::GetXrefText() const
{
  QString format;
  if (const oSheet* sheet = GetOwnerSheet())
    if (const oSchematic* schematic = sheet->GetSchematic())
      format = schematic->XrefPartFormat();
  if (format.isEmpty())
    format = g_XrefPartFormat.GetValue();
  int column = 0;
  int row = 0;
  GetFrameCell(column, row);
  QString text = format;
  text.replace(QLatin1String("%S"), QString::number(GetSheetNumber()));
  text.replace(QLatin1String("%C"), column > 0 ? QString::number(column) : QStringLiteral("?"));
  text.replace(QLatin1String("%R"), row > 0 ? QString(QChar('A' + row - 1)) : QStringLiteral("?"));
  return text;
}

// ---- symbol queries ----

oPin* oInstance::FindPinAt(int32_t x, int32_t y) const
{
  const tTransform placement = GetPlacement();
  for (oPin* pin : GetPins())
  {
    int32_t px = 0, py = 0;
    pin->GetReferencePoint(px, py);
    placement.TransformPoint(px, py);
    if (px == x && py == y)
      return pin;
  }
  return nullptr;
}

QVector<oPin*> oInstance::GetPins() const
{
  QVector<oPin*> pins;
  const oSymbol* symbol = GetSymbol();
  if (!symbol)
    return pins;
  cObjListIterator<oAny*> it;
  for (it.Begin(symbol->Children()); it.Current(); it.Next())
    if (oPin* pin = it.Current()->AsPin())
      pins.append(pin);
  return pins;
}

tRect oInstance::GetSymbolGraphicsBox() const
{
  tRect box;
  const oSymbol* symbol = GetSymbol();
  if (!symbol)
    return box;
  tInstanceContextScope context(this);
  const tTransform placement = GetPlacement();
  cObjListIterator<oAny*> it;
  for (it.Begin(symbol->Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (child->AsText() || child->AsPin())
      continue;
    tRect rect = child->GetBoundingRect();
    if (!rect.IsEmpty())
      box.Unite(rect.Transform(placement));
  }
  return box;
}

oAny* oInstance::GetLibrary() const
{
  const oDeviceSet* deviceSet = GetDeviceSet();
  return deviceSet ? deviceSet->GetLibrary() : nullptr;
}

bool oInstance::IsContactGate() const { return XrefPlaceholder(GetSymbol()) != nullptr; }

bool oInstance::UpdateSpiceModelFlags()
{
  m_spiceHasModelLine = false;
  m_spiceNoBridge = false;
  if (!m_part || !m_part->GetDevice())
    return true;
  const std::shared_ptr<oSpicePinMapping> mapping = m_part->GetSpicePinMapping();
  if (!mapping || !mapping->IsValid())
    return true;
  const QString model = mapping->GetModelText();
  const bool hasModelLine = model.contains(QLatin1String(".model"), Qt::CaseInsensitive);
  const bool bridge = model.contains(QLatin1String("adc_bridge"), Qt::CaseInsensitive) ||
                      model.contains(QLatin1String("dac_bridge"), Qt::CaseInsensitive);
  m_spiceHasModelLine = hasModelLine;
  m_spiceNoBridge = !hasModelLine && !bridge;
  return true;
}

// ---- bounding rectangles ----

tRect oInstance::GetOwnBoundingRect() const
{
  if (IsRectCached())
    return CachedRect();
  tRect box;
  if (const oSymbol* symbol = GetSymbol())
  {
    tInstanceContextScope context(this);
    tRect rect = symbol->GetBoundingRect();
    if (!rect.IsEmpty())
      box.Unite(rect.Transform(GetPlacement()));
  }
  box.IncludePoint(m_x, m_y, INSTANCE_ORIGIN_SIZE);
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    const tRect rect = it.Current()->GetBoundingRect();
    if (!rect.IsEmpty())
      box.Unite(rect);
  }
  CacheRect(box);
  return box;
}

tRect oInstance::GetBoundingRect() const
{
  tRect box = GetOwnBoundingRect();
  const oDeviceSet* deviceSet = GetDeviceSet();
  const oSheet* sheet = GetOwnerSheet();
  int32_t line = 0;
  if (!m_gate || m_gate->GetAddLevel() != GATE_ADD_MUST || !deviceSet || !deviceSet->HasXrefGate() || !sheet ||
      !sheet->GetContactXrefX(line))
    return box;
  cObjListIterator<oAny*> it;
  for (it.Begin(deviceSet->Gates()); it.Current(); it.Next())
  {
    oGate* gate = it.Current()->AsGate();
    if (!gate || gate == m_gate || !XrefPlaceholder(gate->GetSymbol()))
      continue;
    const tRect gateBox = gate->GetBoundingRect();
    if (gateBox.IsEmpty())
      continue;
    box.IncludePoint(m_x - gateBox.y2 / 2, line - gateBox.x2);
    box.IncludePoint(m_x + INSTANCE_CONTACT_ROOM + gateBox.y2 / 2, line);
  }
  return box;
}

tRect oInstance::GetTransformedBoundingRect() const
{
  const oSymbol* symbol = GetSymbol();
  if (!symbol)
    return tRect();
  tInstanceContextScope context(this);
  tRect rect = symbol->GetTransformedBoundingRect();
  if (!rect.IsEmpty())
    rect.Transform(GetPlacement());
  return rect;
}

// ---- unpopulated mark and contact images ----

bool oInstance::GetUnpopulatedMark(tPoint lines[4], int32_t& width) const
{
  if (!m_part || !GetSymbol())
    return false;
  if (m_part->GetPopulate())
    return false;
  const double factor = cTalvoRc::Instance().GetDouble(QStringLiteral("Option.UnpopulatedMarkScaling"), 1.0);
  if (!(factor > 0))
    return false;
  tRect box;
  {
    tInstanceContextScope context(this);
    box = GetSymbol()->GetBoundingRect();
  }
  if (box.IsEmpty())
    return false;
  width = INSTANCE_UNPOPULATED_WIDTH;
  if (factor != 1.0)
  {
    box.Scale(factor);
    width = int32_t(factor * INSTANCE_UNPOPULATED_WIDTH);
  }
  box.Transform(GetPlacement());
  const int32_t h = width / 2;
  lines[0] = tPoint{box.x1 + h, box.y1 + h};
  lines[1] = tPoint{box.x2 - h, box.y2 - h};
  lines[2] = tPoint{box.x1 + h, box.y2 - h};
  lines[3] = tPoint{box.x2 - h, box.y1 + h};
  return true;
}

bool oInstance::CollectContactImages(const tTransform& transform, QVector<tContactImage>& images) const
{
  const oDeviceSet* deviceSet = GetDeviceSet();
  const oSheet* sheet = GetOwnerSheet();
  int32_t line = 0;
  if (!m_gate || m_gate->GetAddLevel() != GATE_ADD_MUST || !deviceSet || !sheet || !sheet->GetContactXrefX(line))
    return false;
  int32_t ox = m_x, oy = m_y;
  transform.TransformPoint(ox, oy);
  const QHash<const oGate*, oAny*> placed = m_part ? m_part->GetInstances() : QHash<const oGate*, oAny*>();
  bool found = false;
  cObjListIterator<oAny*> it;
  for (it.Begin(deviceSet->Gates()); it.Current(); it.Next())
  {
    oGate* gate = it.Current()->AsGate();
    if (!gate || gate == m_gate)
      continue;
    const oText* placeholder = XrefPlaceholder(gate->GetSymbol());
    if (!placeholder)
      continue;
    tContactImage image;
    image.gate = gate;
    image.placeholder = placeholder;
    image.placement = tTransform(tRotation(tRotation::QUARTER_TURN), ox + gate->Y(), line - 2 * gate->X());
    image.textX = ox + gate->Y();
    image.textY = line - placeholder->GetSize() / 2 - gate->X();
    const oAny* other = placed.value(gate, nullptr);
    if (const oInstance* instance = InstanceOf(other))
      image.text = instance->GetXrefText();
    images.append(image);
    found = true;
  }
  return found;
}

void oInstance::DrawContactXrefs(AnyPlotDevice* device, const cEditParameters* parameters,
                                 const tTransform& transform)
{
  QVector<tContactImage> images;
  if (!CollectContactImages(transform, images))
    return;
  for (const tContactImage& image : images)
  {
    oSymbol* symbol = image.gate->GetSymbol();
    if (symbol)
    {
      tDeviceSetDrawState& state = DeviceSetDrawState(parameters);
      oGate* previousGate = state.gate;
      state.gate = image.gate;
      {
        tFlagScope flag(parameters, &tDrawFlags::contactImage);
        symbol->Draw(device, parameters, image.placement);
      }
      state.gate = previousGate;
    }
    if (image.text.isEmpty() || !LayerFullyVisible(parameters, image.placeholder->GetLayer()))
      continue;
    oText text(this);
    text.SetProperties(image.textX, image.textY, image.placeholder->GetSize(), image.placeholder->GetRatio(),
                       image.placeholder->GetEffectiveFont(false), tRotation(), image.placeholder->GetLayer(),
                       image.text, 0);
    text.Draw(device, parameters, tTransform::Identity());
  }
}

void oInstance::DrawUnpopulatedMark(AnyPlotDevice* device, const cEditParameters* parameters,
                                    const tTransform& transform)
{
  tPoint lines[4];
  int32_t width = 0;
  if (!GetUnpopulatedMark(lines, width) || !LayerFullyVisible(parameters, INSTANCE_LAYER))
    return;
  for (int i = 0; i < 4; i += 2)
  {
    int32_t x1 = lines[i].x, y1 = lines[i].y, x2 = lines[i + 1].x, y2 = lines[i + 1].y;
    transform.TransformPoint(x1, y1);
    transform.TransformPoint(x2, y2);
    device->WideLine(x1, y1, x2, y2, width, INSTANCE_LAYER);
  }
}

// ---- drawing and decomposition ----

void oInstance::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  int32_t ox = m_x, oy = m_y;
  transform.TransformPoint(ox, oy);
  tInstanceContextScope context(this, parameters);
  const tTransform placement = ComposePlacement(transform);

  if (g_ShowPartOrigins && device && device->OutputKind() == 0 &&
      LayerFullyVisible(parameters, INSTANCE_LAYER))
  {
    device->WideLine(ox - INSTANCE_ORIGIN_SIZE, oy, ox + INSTANCE_ORIGIN_SIZE, oy, 0, INSTANCE_LAYER);
    device->WideLine(ox, oy - INSTANCE_ORIGIN_SIZE, ox, oy + INSTANCE_ORIGIN_SIZE, 0, INSTANCE_LAYER);
  }
  if (oSymbol* symbol = GetSymbol())
  {
    tFlagScope flag(parameters, &tDrawFlags::noOriginMarks);
    symbol->Draw(device, parameters, placement);
  }
  if (!IsEditorCanvas(device))
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->Draw(device, parameters, transform);
  }
  if (m_gate && m_gate->GetAddLevel() == GATE_ADD_MUST)
  {
    tFlagScope flag(parameters, &tDrawFlags::contactXrefs);
    DrawContactXrefs(device, parameters, transform);
  }
  DrawUnpopulatedMark(device, parameters, transform);
}

bool oInstance::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  oSymbol* symbol = GetSymbol();
  if (!symbol || !decomposer.Visit(this, transform))
    return false;
  const cEditParameters* parameters = GetEditParameters();
  tInstanceContextScope context(this, parameters);
  const tTransform placement = ComposePlacement(transform);
  symbol->Decompose(decomposer, placement);
  if (m_part)
    m_part->Decompose(decomposer, placement);
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->Decompose(decomposer, transform);
  }

  QVector<tContactImage> images;
  if (m_gate && m_gate->GetAddLevel() == GATE_ADD_MUST && CollectContactImages(transform, images))
  {
    for (const tContactImage& image : images)
    {
      if (oSymbol* contact = image.gate->GetSymbol())
      {
        tFlagScope flag(parameters, &tDrawFlags::contactImage);
        contact->Decompose(decomposer, image.placement);
      }
      if (image.text.isEmpty())
        continue;
      std::unique_ptr<oText> text(new oText(this));
      text->SetProperties(image.textX, image.textY, image.placeholder->GetSize(), image.placeholder->GetRatio(),
                          image.placeholder->GetEffectiveFont(false), tRotation(), image.placeholder->GetLayer(),
                          image.text, 0);
      text->Decompose(decomposer, tTransform::Identity());
    }
  }

  tPoint lines[4];
  int32_t width = 0;
  if (GetUnpopulatedMark(lines, width))
  {
    for (int i = 0; i < 4; i += 2)
    {
      std::unique_ptr<oWire> wire(new oWire(this));
      wire->Set(lines[i].x, lines[i].y, lines[i + 1].x, lines[i + 1].y, width, INSTANCE_LAYER, 0);
      decomposer.Visit(wire.get(), transform);
    }
  }
  return true;
}

// ---- copies, comparison, exchange ----

oAny* oInstance::Duplicate() const { return new oInstance(*this); }

bool oInstance::IsEqual(const oAny& other) const
{
  const oInstance* instance = other.AsInstance();
  if (!instance || instance->m_x != m_x || instance->m_y != m_y || instance->m_rotation != m_rotation)
    return false;
  const bool gatesEqual =
      m_gate == instance->m_gate || (m_gate && instance->m_gate && m_gate->IsEqual(*instance->m_gate));
  const bool partsEqual =
      m_part == instance->m_part || (m_part && instance->m_part && m_part->IsEqual(*instance->m_part));
  return gatesEqual && partsEqual && oStructured::IsEqual(other);
}

void oInstance::Exchange(oAny& other)
{
  oInstance* instance = other.AsInstance();
  if (!instance || instance == this)
    return;
  // The child lists are handles: swapping them swaps the children.
  const cObjList<oAny*> children = Children();
  Children() = instance->Children();
  instance->Children() = children;
  std::swap(m_part, instance->m_part);
  std::swap(m_gate, instance->m_gate);
  std::swap(m_x, instance->m_x);
  std::swap(m_y, instance->m_y);
  std::swap(m_rotation, instance->m_rotation);
  std::swap(m_spiceHasModelLine, instance->m_spiceHasModelLine);
  std::swap(m_spiceNoBridge, instance->m_spiceNoBridge);
  std::swap(m_attributeTextsBuilt, instance->m_attributeTextsBuilt);
  ExchangeRootData(other);
}

// ---- properties ----

bool oInstance::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_NAME:
  case PROP_ROTATION:
  case PROP_POSITION:
  case PROP_GROUP_REFS:
    return true;
  case PROP_VALUE:
  {
    const oDeviceSet* deviceSet = GetDeviceSet();
    return deviceSet && deviceSet->GetUserValue();
  }
  default:
    return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

bool oInstance::ChangeGroupRefs(const QStringList& groupNames)
{
  bool changed = false;
  const tGroupRefSet groups = GetGroupRefs();
  for (oBaseGroup* group : groups)
  {
    if (!groupNames.contains(PersistentGroupName(group)))
      changed = RemovePersistentGroupMember(group, this) || changed;
  }
  return changed;
}

bool oInstance::ChangeLayer(uint8_t /*value*/) { return false; }

bool oInstance::SetProperties(tObjectProperties& properties)
{
  bool result = GetParent() ? GetParent()->SetProperties(properties) : true;
  if (properties.TakeChanged(PROP_VALUE) && m_part)
    m_part->ChangeValue(properties.Value);
  if (properties.TakeChanged(PROP_NAME) && m_part)
  {
    oSchematicBase* container = m_part->GetParent() ? m_part->GetParent()->AsSchematicBase() : nullptr;
    tNameConflict conflict;
    const bool allowed = !container || container->CheckRename(m_part, properties.Name, &conflict);
    if (allowed)
      m_part->ChangeName(properties.Name);
    else
    {
      result = false;
      if (conflict.moduleInstance)
        ShowError(Tr("Name '%1' leads to a name conflict with '%2' due to module instance '%3'!")
                      .arg(properties.Name, conflict.name, conflict.moduleInstance->GetName()));
      else
        ShowError(Tr("Name '%1' already exists!").arg(properties.Name));
    }
  }
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  const bool moved = properties.TakeChanged(PROP_POSITION) || x || y;
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  if (moved || turned)
  {
    tRotation rotation(properties.Rotation);
    if (!Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false))
      result = false;
  }
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oInstance::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (GetParent())
    GetParent()->GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };

  properties.Name = m_part ? m_part->GetName() : QString();
  present(PROP_NAME);
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  present(PROP_X);
  present(PROP_Y);

  const oDeviceSet* deviceSet = GetDeviceSet();
  const oDevice* device = GetDevice();
  const oSymbol* symbol = GetSymbol();
  if (!multiple && m_gate)
  {
    properties.GateName = m_gate->GetName() + QStringLiteral(" (") + (symbol ? symbol->GetName() : QString()) +
                          QStringLiteral(")");
    present(PROP_GATE);
  }
  const QString shownValue = m_part ? m_part->GetDisplayText() : QString();
  const QString fullName = device && m_part ? device->GetFullName(m_part->GetTechnology()) : QString();
  if ((deviceSet && deviceSet->GetUserValue()) || shownValue != fullName)
  {
    properties.Value = shownValue;
    present(PROP_VALUE);
  }
  if (deviceSet && deviceSet->HasSeveralNonRequestGates() && m_gate)
  {
    properties.AddLevel = m_gate->GetAddLevel();
    properties.SwapLevel = m_gate->GetSwapLevel();
    present(PROP_ADDLEVEL);
    present(PROP_SWAPLEVEL);
  }
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);

  if (!multiple)
  {
    if (device)
    {
      properties.DeviceName = fullName;
      if (deviceSet && deviceSet->GetName() != fullName)
        properties.DeviceName += QStringLiteral(" (%1)").arg(deviceSet->GetName());
      present(PROP_DEVICE_NAME);
    }
    if (deviceSet)
    {
      if (!deviceSet->GetUrn().isEmpty())
      {
        properties.DeviceTooltip = deviceSet->GetUrn();
        present(PROP_DEVICE_TOOLTIP);
        if (deviceSet->GetUrnVersion() >= 0)
        {
          properties.DeviceVersion = QString::number(deviceSet->GetUrnVersion());
          if (deviceSet->IsLocallyModified())
            properties.DeviceVersion += EditsSuffix();
          present(PROP_DEVICE_VERSION);
        }
      }
      if (const oAny* library = deviceSet->GetLibrary())
      {
        properties.LibraryName = library->GetName();
        present(PROP_LIBRARY_NAME);
        const oLibrary* asLibrary = library->AsLibrary();
        const QString urn = asLibrary ? asLibrary->GetLibraryId().GetUrn() : QString();
        if (!urn.isEmpty())
        {
          properties.LibraryTooltip = urn;
          present(PROP_LIBRARY_TOOLTIP);
        }
      }
      const int libraryVersion = deviceSet->GetLibraryVersion();
      if (libraryVersion >= 0)
      {
        properties.LibraryVersion = QString::number(libraryVersion);
        if (deviceSet->GetLibraryLocallyModified())
          properties.LibraryVersion += EditsSuffix();
        present(PROP_LIBRARY_VERSION);
      }
    }
    if (const oPackage* package = device ? device->GetPackage() : nullptr)
    {
      properties.FootprintName = package->GetName();
      present(PROP_FOOTPRINT_NAME);
      if (!package->GetUrn().isEmpty())
      {
        properties.FootprintTooltip = package->GetUrn();
        present(PROP_FOOTPRINT_TOOLTIP);
        if (package->GetUrnVersion() >= 0)
        {
          properties.FootprintVersion = QString::number(package->GetUrnVersion());
          if (package->IsLocallyModified())
            properties.FootprintVersion += EditsSuffix();
          present(PROP_FOOTPRINT_VERSION);
        }
      }
    }
    const oPackage3d* package3d = m_part ? m_part->GetPackage3d() : nullptr;
    if (package3d)
    {
      properties.Package3dName = package3d->GetName();
      present(PROP_PACKAGE3D_NAME);
      properties.Package3dTooltip = package3d->GetUrn();
      present(PROP_PACKAGE3D_TOOLTIP);
      const int version = oLibraryAsset::UrnVersion(package3d->GetUrn());
      if (version >= 0)
      {
        properties.Package3dVersion = QString::number(version);
        present(PROP_PACKAGE3D_VERSION);
      }
    }
    const QString storedUrn = m_part ? m_part->GetOverridePackage3dUrn() : QString();
    if (!storedUrn.isEmpty())
    {
      const bool other = !package3d || UrnWithoutVersion(storedUrn) != UrnWithoutVersion(package3d->GetUrn());
      if (other)
      {
        properties.CustomPackage3dTooltip = storedUrn;
        present(PROP_CUSTOM_PACKAGE3D_TOOLTIP);
      }
      else
      {
        properties.OverriddenTooltip = storedUrn;
        present(PROP_OVERRIDDEN_TOOLTIP);
      }
    }
    if (device)
    {
      properties.Description = device->GetDescription();
      present(PROP_DESCRIPTION);
    }
  }
  if (!GetGroupRefs().isEmpty())
    present(PROP_GROUP_REFS);
}

oAny* oInstance::FindOwnerWithProperty(int propertyId, bool strict)
{
  if (m_part && m_part->GetPropertyIds().Contains(propertyId))
    return m_part;
  return oAny::FindOwnerWithProperty(propertyId, strict);
}

// ---- selection and picking ----

bool oInstance::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  const bool proceed = ((alsoMarked && HasFlags(OBJ_ANY_SELECTED)) || HasFlags(OBJ_PICK_CANDIDATE)) &&
                       !HasFlags(OBJ_PICK_CONTAINER);
  if (!proceed)
    return false;
  oAny::MarkForSelection(x, y, value, layers, alsoMarked);
  oBounded::MarkForSelection(x, y, value, layers, alsoMarked);
  return true;
}

void oInstance::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (pickList.Accepts(this))
  {
    const double dx = double(x) - m_x;
    const double dy = double(y) - m_y;
    pickList.Add(this, int32_t(std::sqrt(dx * dx + dy * dy)));
  }
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->Pick(x, y, pickList);
}

uint32_t oInstance::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  uint32_t result = 0;
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (IsSelectable(layerTable) && area.Contains(m_x, m_y))
  {
    SetFlags(OBJ_SELECTED);
    result = 1024;
  }
  tInstanceContextScope context(this);
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (it.Current()->MarkInArea(area, layerTable, flags))
      result = 1024;
  return result;
}

// ---- changes ----

void oInstance::Transform(const tTransform& transform, bool /*flag*/)
{
  ChangeWithUndo([this, transform] { TransformPoints(transform); });
}

bool oInstance::TransformPoints(const tTransform& transform)
{
  int32_t x = m_x, y = m_y;
  transform.TransformPoint(x, y);
  m_x = x;
  m_y = y;
  m_rotation.Add(transform.Rotation());
  return true;
}

bool oInstance::Uses(const oAny* object, bool /*flag*/) const
{
  if (!object)
    return false;
  const oSymbol* symbol = GetSymbol();
  if (object->AsLayer() && symbol)
  {
    const oAny* asked = object;
    if (m_rotation.IsMirrored())
    {
      const int partner = PartnerLayer(object->GetLayer());
      const oDrawing* drawing = GetDrawing();
      if (partner != object->GetLayer())
        asked = drawing ? drawing->FindLayer(partner) : nullptr;
    }
    if (asked && symbol->Uses(asked, true))
      return true;
  }
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (it.Current()->Uses(object, true))
      return true;
  return false;
}

void oInstance::AfterChange()
{
  if (!HasFlags(OBJ_ANY_SELECTED))
    return;
  if (m_part)
    m_part->AfterChange();
  ChangeFlagsRecursive(OBJ_CHILD_SELECTED, true);
}

void oInstance::RemoveChild(oAny* child, bool /*keepEmpty*/) { oAny::RemoveChild(child, true); }

bool oInstance::DeleteObject(oAny* child, int value)
{
  if (!child || !child->AsAttribute() || child->GetParent() != this)
    return oAny::DeleteObject(child, value);
  oDrawing* drawing = GetDrawing();
  auto remove = [this, child] {
    child->RefreshArea(tTransform::Identity());
    RemoveChild(child, true);
    RefreshArea(tTransform::Identity());
  };
  if (drawing && m_part)
    m_part->ChangeWithUndo(remove);
  else
    remove();
  return true;
}

// ---- the instance element ----

void oInstance::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this, true))
    return;
  writer << "<instance" << XmlAttribute("part", m_part ? m_part->GetName() : QString())
         << XmlAttribute("gate", m_gate ? m_gate->GetName() : QString()) << XmlCoordinate("x", m_x)
         << XmlCoordinate("y", m_y) << XmlAttribute("smashed", QStringLiteral("yes"))
         << XmlRotationAttribute("rot", m_rotation);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
    XmlWriteGroupRefs(writer, this);
  QVector<const oAny*> children;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (!IsFixedTextLabel(it.Current()))
      children.append(it.Current());
  if (Children().Count() == 0)
  {
    writer << "/>\n";
    return;
  }
  writer << ">\n";
  for (const oAny* child : children)
    child->WriteXml(writer);
  writer << "</instance>\n";
}

void XmlReadInstance(cXmlReader& reader, oAny* sheet)
{
  std::unique_ptr<oInstance> instance(new oInstance(sheet));
  QString partName;
  QString gateName;
  QString groupRefs;
  int32_t x = 0;
  int32_t y = 0;
  bool smashed = false;
  tRotation rotation;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    if (key == QLatin1String("part"))
      valid = XmlGetName(value, partName, 0);
    else if (key == QLatin1String("gate"))
      valid = XmlGetName(value, gateName, 0);
    else if (key == QLatin1String("x") || key == QLatin1String("y"))
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
        (key == QLatin1String("x") ? x : y) = integer;
    }
    else if (key == QLatin1String("smashed"))
      valid = XmlGetBool(value, smashed);
    else if (key == QLatin1String("rot"))
    {
      tRotation parsed = rotation;
      valid = parsed.Parse(value.toString()) && parsed.IsOrthogonal();
      if (valid)
        rotation = parsed;
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QString element = reader.name().toString();
    if (element == QLatin1String("attribute"))
      XmlReadAttribute(reader, instance.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;

  if (gateName.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("gate"));
  if (partName.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("part"));

  oSheet* owner = sheet ? sheet->AsSheet() : nullptr;
  oSchematicBase* container = owner ? owner->GetSchematicBaseOwner() : nullptr;
  oPart* part = container ? container->oSchematicBase::FindPart(partName, false, nullptr)
                          : reader.Parts.value(partName, nullptr);
  if (!part)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("part"), partName);
  oDeviceSet* deviceSet = part->GetDeviceSet();
  oGate* gate = deviceSet ? deviceSet->FindGate(gateName) : nullptr;
  if (!gate)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("gate"), gateName);
  if ((container && container->FindInstance(part, gate)) || (owner && owner->FindInstanceOf(part, gate)))
  {
    XmlRaiseError(reader, Tr("gate '%1' of part '%2' already used").arg(gate->GetName(), part->GetName()));
    return;
  }

  instance->SetPlacement(x, y, rotation, part, gate);
  if (reader.FileVersion() < 9 * 256 + 2 && !smashed)
    instance->CreateAttributeTexts();
  instance->SetAttributeTextsBuilt(true);
  XmlAdoptReadObject(sheet, std::move(instance), groupRefs);
  reader.UnusedParts.remove(part);
}
