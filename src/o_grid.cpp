#include "o_grid.h"

#include "parsexml.h"
#include "units.h"

#include <utility>

const char* const GridUnitKeywords[] = {"mic", "mm", "mil", "inch", nullptr};
const char* const GridStyleKeywords[] = {"lines", "dots", nullptr};

namespace
{
constexpr double DEFAULT_DISTANCE = 50;
// Reals of the grid element are written with 12 decimals, trailing zeros
// removed.
constexpr int GRID_REAL_DECIMALS = 12;
}  // namespace

oGrid::oGrid(oAny* parent)
    : oAny(parent), m_Distance(DEFAULT_DISTANCE), m_AltDistance(DEFAULT_DISTANCE), m_Multiple(1),
      m_DistanceUnit(UNIT_MIL), m_Unit(UNIT_MIL), m_AltDistanceUnit(UNIT_MIL), m_AltUnit(UNIT_MIL),
      m_Style(STYLE_LINES), m_Display(false)
{
}

oGrid::oGrid(const oGrid& other)
    : oAny(other), m_Distance(other.m_Distance), m_AltDistance(other.m_AltDistance), m_Multiple(other.m_Multiple),
      m_DistanceUnit(other.m_DistanceUnit), m_Unit(other.m_Unit), m_AltDistanceUnit(other.m_AltDistanceUnit),
      m_AltUnit(other.m_AltUnit), m_Style(other.m_Style), m_Display(other.m_Display)
{
}

oGrid& oGrid::operator=(const oGrid& other)
{
  if (this != &other)
  {
    oAny::operator=(other);
    AssignValues(other);
  }
  return *this;
}

oGrid::~oGrid() = default;

oAny* oGrid::Duplicate() const
{
  return new oGrid(*this);
}

void oGrid::Exchange(oAny& other)
{
  oGrid* grid = other.AsGrid();
  if (!grid || grid == this)
    return;
  const oGrid saved(*this);
  *this = *grid;
  *grid = saved;
}

QString oGrid::GetClassName() const
{
  return QStringLiteral("Grid");
}

void oGrid::WriteXml(cXmlWriter& writer) const
{
  writer << QStringLiteral("<grid") << XmlAttribute("distance", m_Distance, GRID_REAL_DECIMALS)
         << XmlEnumAttribute("unitdist", m_DistanceUnit, GridUnitKeywords, -1)
         << XmlEnumAttribute("unit", m_Unit, GridUnitKeywords, -1)
         << XmlEnumAttribute("style", m_Style, GridStyleKeywords, -1) << XmlAttribute("multiple", int(m_Multiple))
         << XmlEnumAttribute("display", m_Display ? 1 : 0, -1)
         << XmlAttribute("altdistance", m_AltDistance, GRID_REAL_DECIMALS)
         << XmlEnumAttribute("altunitdist", m_AltDistanceUnit, GridUnitKeywords, -1)
         << XmlEnumAttribute("altunit", m_AltUnit, GridUnitKeywords, -1) << QStringLiteral("/>\n");
}

void oGrid::SetValues(double distance, int multiple, int distanceUnit, int unit, double altDistance,
                      int altDistanceUnit, int altUnit)
{
  m_Distance = distance;
  m_Multiple = multiple;
  m_DistanceUnit = uint8_t(distanceUnit);
  m_Unit = uint8_t(unit);
  m_AltDistance = altDistance;
  m_AltDistanceUnit = uint8_t(altDistanceUnit);
  m_AltUnit = uint8_t(altUnit);
}

void oGrid::CopyValuesFrom(const oGrid& other)
{
  SetValues(other.m_Distance, other.m_Multiple, other.m_DistanceUnit, other.m_Unit, other.m_AltDistance,
            other.m_AltDistanceUnit, other.m_AltUnit);
}

void oGrid::AssignValues(const oGrid& other)
{
  CopyValuesFrom(other);
  m_Style = other.m_Style;
  m_Display = other.m_Display;
}

bool oGrid::HasSameValues(const oGrid& other) const
{
  return m_Distance == other.m_Distance && m_AltDistance == other.m_AltDistance &&
         m_Multiple == other.m_Multiple && m_DistanceUnit == other.m_DistanceUnit && m_Unit == other.m_Unit &&
         m_AltDistanceUnit == other.m_AltDistanceUnit && m_AltUnit == other.m_AltUnit &&
         m_Style == other.m_Style && m_Display == other.m_Display;
}

const oGrid& DefaultBoardGrid()
{
  static const oGrid grid = [] {
    oGrid g;
    g.SetValues(50, 1, UNIT_MIL, UNIT_MIL, 5, UNIT_MIL, UNIT_MIL);
    return g;
  }();
  return grid;
}

const oGrid& DefaultSchematicGrid()
{
  static const oGrid grid = [] {
    oGrid g;
    g.SetValues(0.1, 1, UNIT_INCH, UNIT_INCH, 0.01, UNIT_INCH, UNIT_INCH);
    return g;
  }();
  return grid;
}

oGrid* ReadGridXml(cXmlReader& reader, oDrawing* /*drawing*/)
{
  auto* grid = new oGrid(nullptr);
  double distance = grid->Distance(), altDistance = grid->AltDistance();
  int multiple = grid->Multiple(), style = grid->Style();
  int distanceUnit = grid->DistanceUnit(), unit = grid->Unit();
  int altDistanceUnit = grid->AltDistanceUnit(), altUnit = grid->AltUnit();
  bool display = grid->Display();

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef name = attribute.name();
    const QStringRef value = attribute.value();
    bool valid = true;
    auto keyword = [&](const char* const* table, int& target) {
      int index = 0;
      if (XmlFindKeyword(value, table, index))
        target = index;
      else
        valid = false;
    };
    if (name == QLatin1String("style"))
      keyword(GridStyleKeywords, style);
    else if (name == QLatin1String("display"))
      valid = XmlGetBool(value, display);
    else if (name == QLatin1String("multiple"))
    {
      int number = 0;
      valid = XmlGetInt(value, number) && number > 0;
      if (valid)
        multiple = number;
    }
    else if (name == QLatin1String("distance"))
      valid = XmlGetReal(value, distance);
    else if (name == QLatin1String("altdistance"))
      valid = XmlGetReal(value, altDistance);
    else if (name == QLatin1String("unit"))
      keyword(GridUnitKeywords, unit);
    else if (name == QLatin1String("unitdist"))
      keyword(GridUnitKeywords, distanceUnit);
    else if (name == QLatin1String("altunit"))
      keyword(GridUnitKeywords, altUnit);
    else if (name == QLatin1String("altunitdist"))
      keyword(GridUnitKeywords, altDistanceUnit);
    else
    {
      XmlWarnUnknownAttribute(reader, attribute.qualifiedName().toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, name.toString(), value.toString());
  }
  grid->SetValues(distance, multiple, distanceUnit, unit, altDistance, altDistanceUnit, altUnit);
  grid->SetStyle(style);
  grid->SetDisplay(display);

  XmlSkipChildElements(reader);
  return grid;
}

// ---------------------------------------------------------------------------
// Snap grid <-> drawing grid

void cSnapGrid::SetFromGrid(const oGrid& grid)
{
  Set(grid.DistanceUnit(), grid.Unit(), grid.Distance(), grid.AltDistanceUnit(), grid.AltUnit(),
      grid.AltDistance());
}

void cSnapGrid::ApplyToGrid(oGrid& grid) const
{
  grid.SetValues(ToUnit(m_distance, m_distanceUnit), grid.Multiple(), m_distanceUnit, m_displayUnit,
                 ToUnit(m_altDistance, m_altDistanceUnit), m_altDistanceUnit, m_altDisplayUnit);
}
