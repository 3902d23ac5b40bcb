// The grid of a drawing: the step to which points snap, the units in which
// the step and coordinates are given, how the grid is shown, and an
// alternative grid with its own step and units. Every drawing holds one; new
// boards take DefaultBoardGrid, new schematics and libraries
// DefaultSchematicGrid. In design files it is the element <grid>.
#pragma once

#include "o_any.h"

class cXmlReader;
class oDrawing;

class oGrid : public oAny
{
public:
  // Style codes.
  enum eStyle
  {
    STYLE_LINES = 0,
    STYLE_DOTS = 1,
  };

  // 50 mil, alternative 50 mil, multiple 1, all units mil, lines, not shown.
  explicit oGrid(oAny* parent = nullptr);
  oGrid(const oGrid& other);
  // The oAny part and every value, style and display included.
  oGrid& operator=(const oGrid& other);
  ~oGrid() override;

  const oGrid* AsGrid() const override { return this; }
  oGrid* AsGrid() override { return this; }
  oAny* Duplicate() const override;
  // With another grid: both swap their oAny parts and all values; any other
  // object leaves both unchanged.
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  void WriteXml(cXmlWriter& writer) const override;

  // Sets the seven step and unit values; style and display stay.
  void SetValues(double distance, int multiple, int distanceUnit, int unit, double altDistance,
                 int altDistanceUnit, int altUnit);
  // Copies the same seven values from the other grid; style and display stay.
  void CopyValuesFrom(const oGrid& other);
  // Copies every value (style and display too), not the oAny part.
  void AssignValues(const oGrid& other);
  // Whether every value equals the other grid's.
  bool HasSameValues(const oGrid& other) const;

  double Distance() const { return m_Distance; }
  double AltDistance() const { return m_AltDistance; }
  int Multiple() const { return m_Multiple; }
  int DistanceUnit() const { return m_DistanceUnit; }
  int Unit() const { return m_Unit; }
  int AltDistanceUnit() const { return m_AltDistanceUnit; }
  int AltUnit() const { return m_AltUnit; }
  int Style() const { return m_Style; }
  bool Display() const { return m_Display; }

  void SetStyle(int style) { m_Style = style; }
  void SetDisplay(bool display) { m_Display = display; }

private:
  double m_Distance;
  double m_AltDistance;
  int32_t m_Multiple;
  uint8_t m_DistanceUnit;
  uint8_t m_Unit;
  uint8_t m_AltDistanceUnit;
  uint8_t m_AltUnit;
  int32_t m_Style;
  bool m_Display;
};

// Unit words of the grid element in unit-code order ("mic", "mm", "mil",
// "inch") and style words ("lines", "dots"); both end with a null entry.
extern const char* const GridUnitKeywords[];
extern const char* const GridStyleKeywords[];

// The built-in grids of new drawings: boards 50 mil with a 5 mil alternative,
// schematics and libraries 0.1 inch with a 0.01 inch alternative.
const oGrid& DefaultBoardGrid();
const oGrid& DefaultSchematicGrid();

// Reads the <grid> element at which the reader stands, to its end, and
// answers a new grid without parent (the caller owns it). Invalid values are
// warned about and leave the default; unknown attributes and child elements
// are warned about and skipped. No attribute is required.
oGrid* ReadGridXml(cXmlReader& reader, oDrawing* drawing);
