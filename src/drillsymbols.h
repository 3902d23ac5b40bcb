// Drill symbols of documentation output and the view transform painter.
//
// Documentation output marks every drill hole with one of 18 symbols, each
// standing for one drill diameter. The diameters, the symbol size and the
// symbol line width are settings, loaded at start-up.
#pragma once

#include <QPainter>
#include <QTransform>

constexpr int DRILL_SYMBOL_COUNT = 18;

// Diameters in internal units; 0 means that the symbol stands for no
// diameter.
extern int DrillSymbolDiameters[DRILL_SYMBOL_COUNT];
// Size of a drawn symbol (default 650240 = 80 mil) and its line width
// (default 8128 = 1 mil), internal units.
extern int DrillSymbolSize;
extern int DrillSymbolLineWidth;

// Built-in diameter of symbol nr (0.2 mm to 0.9 mm in steps of 0.05 mm, then
// 1.0 mm; -1 ends the list at 16; 0 outside the table).
int DefaultDrillSymbolDiameter(int nr);

// Reads the symbol size, line width and the 18 diameters from the main
// settings store (stored in units of 32 internal units; missing keys get
// their defaults stored).
void LoadDrillSymbolSettings();

// The symbol whose diameter matches the given one within the drill
// tolerances of the global option set (-E), or -1.
int FindToolWithinTolerance(int diameter);
// The same with explicit relative tolerances.
int FindToolWithinTolerance(int diameter, double tolerancePlus, double toleranceMinus);

// The painter through which the screen device and the drawing canvas draw:
// the toolkit's painter with a transformation matrix kept together with its
// inverse.
class cViewTransform : public QPainter
{
public:
  cViewTransform() = default;
  explicit cViewTransform(QPaintDevice* device) : QPainter(device) {}

  // Each operation is applied to points before the current transform.
  void Rotate(double degrees);
  void Scale(double sx, double sy);
  void Translate(double dx, double dy);

  void ResetMatrix();
  const QTransform& Matrix() const { return m_matrix; }
  const QTransform& Inverse() const { return m_inverse; }

private:
  void Prepend(const QTransform& elementary);

  QTransform m_matrix;
  QTransform m_inverse;
};
