// Pins: data, undoable setters, geometry and the <pin> element.

#include "o_pin.h"

#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "o_text.h"
#include "vectortext.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace
{
constexpr int32_t PIN_LINE_LENGTHS[] = {0, 812800, 1625600, 2438400};
constexpr int32_t CLOCK_LENGTH = 633984;
constexpr int32_t HALF_HEIGHT = 341376;
constexpr int32_t PICK_LIMIT = 316992;
constexpr int LAYER_PINS = 93;
constexpr int LAYER_SYMBOLS = 94;
constexpr int LAYER_NAMES = 95;

std::atomic<const oPin*> s_decomposedPin{nullptr};

tRect MapRect(const tTransform& transform, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  int ax = x1, ay = y1, bx = x2, by = y2;
  transform.TransformPoint(ax, ay);
  transform.TransformPoint(bx, by);
  tRect rect;
  rect.Set(ax, ay, bx, by);
  return rect;
}

QString WordOf(const char* const* table, int count, int index)
{
  return index >= 0 && index < count ? QString::fromLatin1(table[index]) : QString::number(index);
}
}  // namespace

int32_t PinLineLength(int lengthIndex)
{
  return lengthIndex >= 0 && lengthIndex < 4 ? PIN_LINE_LENGTHS[lengthIndex] : 0;
}

oPin::oPin(oAny* parent) : oAny(parent) {}

oPin::oPin(const oPin& other)
    : oAny(other), m_name(other.m_name), m_x(other.m_x), m_y(other.m_y), m_rotation(other.m_rotation),
      m_swapLevel(other.m_swapLevel), m_visible(other.m_visible), m_length(other.m_length),
      m_direction(other.m_direction), m_function(other.m_function)
{
}

oPin::~oPin()
{
  const oPin* self = this;
  s_decomposedPin.compare_exchange_strong(self, nullptr);
}

bool oPin::IsSelectable(tLayerDisplayTable layerTable) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetEditedSymbol())
    return false;
  return oAny::IsSelectable(layerTable);
}

int oPin::GetOriginLayer() const { return LAYER_SYMBOLS; }

bool oPin::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_DIRECTION:
  case PROP_FUNCTION:
  case PROP_LENGTH:
  case PROP_VISIBLE:
  case PROP_SWAPLEVEL:
  case 56:
  case 58:
  case PROP_POSITION:
    return true;
  default:
    return false;
  }
}

bool oPin::ChangeDirection(int value)
{
  if (value == m_direction)
    return false;
  ChangeWithUndo([this, value] { m_direction = value; });
  return true;
}

bool oPin::ChangeFunction(int value)
{
  if (value == m_function)
    return false;
  ChangeWithUndo([this, value] { m_function = value; });
  return true;
}

bool oPin::ChangeSwapLevel(int value)
{
  if (value == m_swapLevel)
    return false;
  ChangeWithUndo([this, value] { m_swapLevel = value; });
  return true;
}

bool oPin::ChangeVisible(int value)
{
  if (value == m_visible)
    return false;
  ChangeWithUndo([this, value] { m_visible = value; });
  return true;
}

bool oPin::ChangeName(const QString& value)
{
  if (value == GetName())
    return false;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oPin::ChangeLength(int value)
{
  if (value == m_length)
    return false;
  // The inner end stays put: the connection point moves along the pin.
  int dx = PinLineLength(m_length) - PinLineLength(value);
  int dy = 0;
  tTransform turn(m_rotation, 0, 0);
  turn.TransformPoint(dx, dy);
  ChangeWithUndo([this, value, dx, dy] {
    m_length = value;
    m_x += dx;
    m_y += dy;
  });
  return true;
}

bool oPin::SetProperties(tObjectProperties& properties)
{
  bool result = true;
  if (properties.TakeChanged(PROP_DIRECTION))
    ChangeDirection(properties.Direction);
  if (properties.TakeChanged(PROP_FUNCTION))
    ChangeFunction(properties.Function);
  if (properties.TakeChanged(PROP_LENGTH))
    ChangeLength(properties.PinLength);
  if (properties.TakeChanged(PROP_SWAPLEVEL))
    ChangeSwapLevel(properties.SwapLevel);
  if (properties.TakeChanged(PROP_VISIBLE))
    ChangeVisible(properties.Visible);
  if (properties.TakeChanged(PROP_NAME))
  {
    const QString name = properties.Name;
    oAny* symbol = GetParent();
    if (!symbol || name == m_name || symbol->CanChangeObject(this, name))
      ChangeName(name);
    else
    {
      ShowError(TranslateInContext("o_pin", "Pin name '%1' already exists!").arg(name));
      result = false;
    }
  }
  const bool turn = properties.TakeChanged(PROP_ROTATION);
  const bool move = properties.TakeChanged(PROP_POSITION);
  properties.TakeChanged(PROP_X);
  properties.TakeChanged(PROP_Y);
  if (turn || move)
  {
    tRotation rotation(properties.Rotation);
    if (turn && !rotation.IsOrthogonal())
      result = false;
    else
    {
      const int32_t x = move ? properties.X : m_x;
      const int32_t y = move ? properties.Y : m_y;
      const tRotation target = turn ? tRotation(uint16_t(rotation.Word() & ~tRotation::MIRROR)) : m_rotation;
      if (x != m_x || y != m_y || target != m_rotation)
        ChangeWithUndo([this, x, y, target] {
          m_x = x;
          m_y = y;
          m_rotation = target;
        });
    }
  }
  return result;
}

bool oPin::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  s_decomposedPin = this;
  const bool result = decomposer.Visit(this, transform);
  s_decomposedPin = nullptr;
  return result;
}

const oPin* oPin::CurrentDecomposedPin() { return s_decomposedPin; }


oAny* oPin::Duplicate() const { return new oPin(*this); }

bool oPin::IsEqual(const oAny& other) const
{
  const oPin* pin = other.AsPin();
  return pin && pin->m_name == m_name && pin->m_x == m_x && pin->m_y == m_y && pin->m_rotation == m_rotation &&
         pin->m_swapLevel == m_swapLevel && pin->m_visible == m_visible && pin->m_length == m_length &&
         pin->m_direction == m_direction && pin->m_function == m_function;
}

void oPin::Exchange(oAny& other)
{
  oPin* pin = other.AsPin();
  if (!pin || pin == this)
    return;
  ExchangeRootData(*pin);
  std::swap(m_name, pin->m_name);
  std::swap(m_x, pin->m_x);
  std::swap(m_y, pin->m_y);
  std::swap(m_rotation, pin->m_rotation);
  std::swap(m_swapLevel, pin->m_swapLevel);
  std::swap(m_visible, pin->m_visible);
  std::swap(m_length, pin->m_length);
  std::swap(m_direction, pin->m_direction);
  std::swap(m_function, pin->m_function);
}

void oPin::ApplyPlacement(tTransform& transform) const
{
  tRotation rotation = m_rotation;
  transform.Compose(rotation, m_x, m_y);
}

tRect oPin::GetTransformedBoundingRect() const
{
  const tTransform placement(m_rotation, m_x, m_y);
  return MapRect(placement, 0, -HALF_HEIGHT, PinLineLength(m_length) + CLOCK_LENGTH, HALF_HEIGHT);
}

tRect oPin::GetBoundingRect() const
{
  // Widths at the name size.
  const cEditParameters* parameters = GetEditParameters();
  auto width = [](const QString& text) { return TextWidthCached(text, 487680, 8, TEXT_FONT_VECTOR, false); };
  const int32_t length = PinLineLength(m_length);
  int32_t padStart = 0;
  if ((m_visible & PIN_VISIBLE_PAD) && parameters)
  {
    const QString pads = DeviceSetPinPadNames(parameters, this);
    if (!pads.isEmpty())
    {
      const bool wide = m_length == PIN_LENGTH_MIDDLE || m_length == PIN_LENGTH_LONG || (m_function & PIN_FUNCTION_DOT);
      padStart = length - width(pads) - (wide ? 747776 : 113792);
    }
  }
  int32_t right = length + 747776;
  if (m_visible & PIN_VISIBLE_PIN)
    right += width(GetPinName());
  const tTransform placement(m_rotation, m_x, m_y);
  return MapRect(placement, std::min(padStart, int32_t(-1381760)), -601472, right, 601472);
}

QString oPin::GetInfoText()
{
  return QStringLiteral("Pin: %1, %2, %3")
      .arg(m_name, WordOf(PinDirectionWords, 9, m_direction), QString::number(m_swapLevel));
}

void oPin::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oAny::GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  present(PROP_X);
  present(PROP_Y);
  properties.Name = m_name;
  present(PROP_NAME);
  properties.Direction = m_direction;
  present(PROP_DIRECTION);
  properties.Function = m_function;
  present(PROP_FUNCTION);
  properties.PinLength = m_length;
  present(PROP_LENGTH);
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);
  properties.SwapLevel = m_swapLevel;
  present(PROP_SWAPLEVEL);
  properties.Visible = m_visible;
  present(PROP_VISIBLE);
}

uint32_t oPin::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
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

bool oPin::Uses(const oAny* object, bool flag) const
{
  if (object && object->AsLayer())
  {
    const int layer = object->GetLayer();
    return layer == LAYER_PINS || layer == LAYER_SYMBOLS || layer == LAYER_NAMES;
  }
  return oAny::Uses(object, flag);
}

void oPin::Transform(const tTransform& transform, bool flag)
{
  Q_UNUSED(flag);
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

QString oPin::GetClassName() const { return QStringLiteral("Pin"); }

void oPin::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

const cBitSet& oPin::GetPropertyIds() const
{
  static const cBitSet ids{48, 26, 22, 23, 24, 25, 50, 51, 69, cBitSet::BSE};
  return ids;
}

const cBitSet& oPin::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 83, 86, 87, 127, 134, cBitSet::BSE};
  return ids;
}

void oPin::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const double dx = double(x) - m_x;
  const double dy = double(y) - m_y;
  const double distance = std::min(std::sqrt(dx * dx + dy * dy), 2147483647.0);
  pickList.Add(this, SoftLimitSize(int32_t(distance), PICK_LIMIT));
}

uint32_t oPin::GetPickCategory() const { return 384; }

bool oPin::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  Rotate(transform.Rotation());
  return true;
}

void oPin::Rotate(tRotation rotation)
{
  if (!rotation.IsOrthogonal())
    return;
  m_rotation.Add(rotation);
  if (m_rotation.IsMirrored())
  {
    m_rotation.SetMirrored(false);
    if (m_rotation.Angle() == 0 || m_rotation.Angle() == 2 * tRotation::QUARTER_TURN)
      m_rotation.SetAngle((m_rotation.Angle() + 2 * tRotation::QUARTER_TURN) % tRotation::FULL_TURN);
  }
}

QString oPin::GetPinName() const
{
  // Names are shown as stored, an "@" suffix included.
  return m_name;
}

tRect oPin::GetLine() const
{
  int ex = PinLineLength(m_length);
  int ey = 0;
  tTransform(m_rotation, m_x, m_y).TransformPoint(ex, ey);
  return tRect(m_x, m_y, ex, ey);
}

void oPin::Set(int32_t x, int32_t y, int direction, int length, tRotation rotation, int function, int visible,
               int swapLevel, const QString& name)
{
  m_x = x;
  m_y = y;
  m_direction = direction;
  m_length = length;
  m_rotation = rotation;
  m_function = function;
  m_visible = visible;
  m_swapLevel = swapLevel;
  m_name = name;
}

// ---- Drawing ----

namespace
{
constexpr int32_t LINE_WIDTH = 48768;
constexpr int32_t NAME_SIZE = 487680;
constexpr int32_t INFO_SIZE = 276352;
constexpr int TEXT_RATIO = 8;
constexpr int32_t DOT_RADIUS = 316992;
constexpr int32_t TEXT_GAP = 747776;
constexpr int32_t TEXT_INSET = 113792;
constexpr int32_t NC_HALF = 195072;


tPoint MapInFrame(const tTransform& frame, int32_t x, int32_t y)
{
  int px = x, py = y;
  frame.TransformPoint(px, py);
  return tPoint{px, py};
}

}  // namespace

// The placement of the pin information and the pad name in the pin's frame.
bool PinTextPlacement(const tTransform& frame, bool deviceMirror, int32_t dx, int32_t dy, tTransform& placement)
{
  const int angle = frame.Rotation().Angle();
  const bool sameMirror = frame.Rotation().IsMirrored() == deviceMirror;
  bool plain;
  if (angle == 0)
    plain = true;
  else if (angle == tRotation::QUARTER_TURN)
    plain = sameMirror;
  else if (angle == 2 * tRotation::QUARTER_TURN)
    plain = false;
  else if (angle == 3 * tRotation::QUARTER_TURN)
    plain = !sameMirror;
  else
    return false;
  placement = frame;
  tRotation turn(plain ? tRotation::MIRROR : uint16_t(2 * tRotation::QUARTER_TURN));
  placement.Compose(turn, dx, plain ? dy : -dy);
  return true;
}

void oPin::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const int font = TEXT_FONT_PROPORTIONAL;
  const QString name = GetPinName();
  const int32_t nameWidth = TextWidthCached(name, NAME_SIZE, TEXT_RATIO, TEXT_FONT_VECTOR, false);

  int ox = m_x, oy = m_y;
  transform.TransformPoint(ox, oy);
  const bool culling = device->ClipMode() == 0;
  if (culling && !device->IsCircleVisible(ox, oy, 2 * (nameWidth + 3072384)))
    return;

  tTransform frame = transform;
  tRotation own = m_rotation;
  frame.Compose(own, m_x, m_y);

  int32_t length = PinLineLength(m_length);
  int32_t padAnchor = 0;
  switch (m_length)
  {
  case PIN_LENGTH_SHORT:
    padAnchor = (m_function & PIN_FUNCTION_DOT) ? 178816 : 812800;
    break;
  case PIN_LENGTH_MIDDLE:
    padAnchor = 991616;
    break;
  case PIN_LENGTH_LONG:
    padAnchor = 1804416;
    break;
  default:
    break;
  }

  const bool drawTexts = !culling || !device->IsEditorCanvas();
  const int32_t smallest = device->MinTextSize();
  const bool mirrorTexts = false;

  if (drawTexts)
  {
    if (smallest <= NAME_SIZE && (m_visible & PIN_VISIBLE_PIN) && IsLayerShown(parameters, LAYER_NAMES))
    {
      tTransform placement = frame;
      tRotation none;
      placement.Compose(none, length + TEXT_GAP, -243840);
      device->ColoredText(NAME_SIZE, TEXT_RATIO, font, placement, name, LAYER_NAMES, 0, 0,
                          device->LayerColor(LAYER_NAMES));
    }
    tTransform placement;
    if (smallest <= INFO_SIZE && IsLayerShown(parameters, LAYER_PINS) &&
        PinTextPlacement(frame, mirrorTexts, -TEXT_INSET, TEXT_INSET, placement))
      device->ColoredText(INFO_SIZE, TEXT_RATIO, font, placement,
                          QStringLiteral("%1 %2").arg(WordOf(PinDirectionWords, 9, m_direction)).arg(m_swapLevel),
                          LAYER_PINS, 0, 0, device->LayerColor(LAYER_PINS));
  }

  if (IsLayerShown(parameters, LAYER_SYMBOLS))
  {
    if (m_function & PIN_FUNCTION_CLK)
    {
      const tPoint tip = MapInFrame(frame, length + CLOCK_LENGTH, 0);
      for (int32_t side : {DOT_RADIUS, -DOT_RADIUS})
      {
        const tPoint start = MapInFrame(frame, length, side);
        device->WideLine(start.x, start.y, tip.x, tip.y, LINE_WIDTH, LAYER_SYMBOLS);
      }
    }
    if (length != 0)
    {
      if (m_function & PIN_FUNCTION_DOT)
      {
        const tPoint centre = MapInFrame(frame, length - DOT_RADIUS, 0);
        device->Circle(centre.x, centre.y, DOT_RADIUS, LINE_WIDTH, LAYER_SYMBOLS);
        length -= CLOCK_LENGTH;
      }
      const tPoint end = MapInFrame(frame, length, 0);
      device->WideLine(ox, oy, end.x, end.y, LINE_WIDTH, LAYER_SYMBOLS);
      if (m_direction == PIN_DIRECTION_NC)
      {
        device->WideLine(ox - NC_HALF, oy - NC_HALF, ox + NC_HALF, oy + NC_HALF, LINE_WIDTH, LAYER_SYMBOLS);
        device->WideLine(ox - NC_HALF, oy + NC_HALF, ox + NC_HALF, oy - NC_HALF, LINE_WIDTH, LAYER_SYMBOLS);
      }
    }
  }

  if (IsLayerShown(parameters, LAYER_PINS))
    device->Circle(ox, oy, DOT_RADIUS, 0, LAYER_PINS);

  if (drawTexts && smallest <= NAME_SIZE && (m_visible & PIN_VISIBLE_PAD) && IsLayerShown(parameters, LAYER_NAMES))
  {
    const oPin* decomposed = CurrentDecomposedPin();
    const QString pads = DeviceSetPinPadNames(parameters, decomposed ? decomposed : this);
    tTransform placement;
    if (!pads.isEmpty() && PinTextPlacement(frame, mirrorTexts, padAnchor - TEXT_INSET, TEXT_INSET, placement))
      device->ColoredText(NAME_SIZE, TEXT_RATIO, font, placement, pads, LAYER_NAMES, 0, 0,
                          device->LayerColor(LAYER_NAMES));
  }
}

// ---- XML ----

void oPin::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<pin" << XmlAttribute("name", m_name) << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y)
         << XmlEnumAttribute("visible", m_visible, PinVisibleWords, PIN_VISIBLE_BOTH)
         << XmlEnumAttribute("length", m_length, PinLengthWords, PIN_LENGTH_LONG)
         << XmlEnumAttribute("direction", m_direction, PinDirectionWords, PIN_DIRECTION_IO)
         << XmlEnumAttribute("function", m_function, PinFunctionWords, PIN_FUNCTION_NONE)
         << XmlIntAttribute("swaplevel", m_swapLevel, 0);
  if (XmlWriteAllAttributes && m_rotation.Word() == 0)
    writer << XmlAttribute("rot", QStringLiteral("R0"));
  else
    writer << XmlRotationAttribute("rot", m_rotation);
  writer << "/>\n";
}

void ReadPinXml(cXmlReader& reader, oAny* symbol)
{
  std::unique_ptr<oPin> pin(new oPin(symbol));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    if (XmlReadName(key, value, *pin, valid) || XmlReadPosition(key, value, *pin, valid))
    {
    }
    else if (key == QLatin1String("visible"))
    {
      valid = XmlFindKeyword(value, PinVisibleWords, integer);
      if (valid)
        pin->SetVisible(integer);
    }
    else if (key == QLatin1String("length"))
    {
      valid = XmlFindKeyword(value, PinLengthWords, integer);
      if (valid)
        pin->SetLength(integer);
    }
    else if (key == QLatin1String("direction"))
    {
      valid = XmlFindKeyword(value, PinDirectionWords, integer);
      if (valid)
        pin->SetDirection(integer);
    }
    else if (key == QLatin1String("function"))
    {
      valid = XmlFindKeyword(value, PinFunctionWords, integer);
      if (valid)
        pin->SetFunction(integer);
    }
    else if (key == QLatin1String("swaplevel"))
    {
      valid = XmlGetInt(value, integer);
      if (valid)
        pin->SetSwapLevel(integer);
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation;
      valid = rotation.Parse(value.toString()) && rotation.IsOrthogonal();
      if (valid)
        pin->SetRotation(rotation);
    }
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  XmlAdoptNamedObject(reader, reader.Pins, symbol, std::move(pin));
}
