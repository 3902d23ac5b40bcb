// The base of the vector output devices: every primitive becomes strokes of a
// round pen that moves up to a point and draws down to a point. The device
// definition gives the texts of six pen commands (MOVE, DRAW, PENUP, PENDOWN,
// AREABEGIN, AREAEND) that are printed with the coordinates in device steps.
// Lines are drawn from the end nearer the pen, lines that continue each other
// without lifting the pen, and wide lines, arcs, rings, octagons and
// rectangles are filled with overlapping strokes.
#pragma once

#include "p_device.h"

class DrawingDevice : public cPlotDevice
{
public:
  DrawingDevice();
  ~DrawingDevice() override;

  // DRAW, MOVE, PENDOWN, PENUP, AREABEGIN and AREAEND; others go to the base.
  bool HandleEntry(const QString& key, const QString& value, const QString& index) override;

  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Polygon(const tMpafPolygon* polygon) override;
  void GetPenPosition(int32_t& x, int32_t& y) const override;
  bool Flush() override;
  void Text(int32_t size, int ratio, int font, const tTransform& placement, const QString& text, int layer,
            int alignment, int lineDistance, const QBrush& brush) override;
  void WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override;
  void RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                    const tTransform& transform) override;
  void CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override;
  void ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep, uint8_t capStyle,
              int layer) override;
  void DiscNow(int32_t x, int32_t y, int32_t diameter, int layer) override;
  void OctagonNow(int32_t x, int32_t y, int32_t diameter, int layer, const tTransform& transform) override;
  bool OpenOutput(const QString& drawingPath, const cBitSet* layers, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) override;

  // The pen commands; derived devices write their own syntax here.
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void DrawTo(int32_t x, int32_t y);
  virtual void PenUp();
  virtual void PenDown();

  // Helpers for derived devices.
  void EnsurePenUp();
  void EnsurePenDown();
  void MovePen(int32_t x, int32_t y);
  void DrawPen(int32_t x, int32_t y);
  void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Draws a held-back line; (a, b) and (c, d) are the ends of the next line.
  void FlushPendingLine(int32_t a, int32_t b, int32_t c, int32_t d);
  void DrawArcPass(int32_t cx, int32_t cy, int32_t r, double start, double sweep);
  void DrawCirclePass(int32_t cx, int32_t cy, int32_t r);
  void DrawWideArc(int32_t cx, int32_t cy, int32_t r, int32_t w, double start, double sweep, bool roundEnds);
  void DrawRing(int32_t cx, int32_t cy, int32_t r, int32_t w);
  void DrawDisc(int32_t cx, int32_t cy, int32_t d);
  void FillOctagon(int32_t cx, int32_t cy, int32_t d, const tTransform& t);
  void FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void FillWideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w);

  int32_t PenX() const { return m_PenX; }
  int32_t PenY() const { return m_PenY; }
  bool IsPenUp() const { return m_PenIsUp; }
  int FillDepth() const { return m_FillDepth; }

protected:
  // Prints a command into the output (nothing while no output is open).
  void Print(cBinaryString& command, std::initializer_list<tPrintValue> values = {});

  cBinaryString m_PenDownCommand{10, 20};
  cBinaryString m_DrawCommand{10, 20};
  cBinaryString m_MoveCommand{10, 20};
  cBinaryString m_PenUpCommand{10, 20};
  cBinaryString m_AreaBeginCommand{10, 20};
  cBinaryString m_AreaEndCommand{10, 20};
  int32_t m_PenX = 0;
  int32_t m_PenY = 0;
  int32_t m_PrevStartX = 0;
  int32_t m_PrevStartY = 0;
  int32_t m_PrevEndX = 0;
  int32_t m_PrevEndY = 0;
  int32_t m_PrevWidth = INT32_MIN;
  int32_t m_CurrentWidth = INT32_MIN;
  bool m_PenIsUp = true;
  bool m_Join = false;
  bool m_ArcContinues = false;
  bool m_DeferLines = false;
  bool m_Pending = false;
  int m_FillDepth = 0;
  int32_t m_PendingX1 = 0;
  int32_t m_PendingY1 = 0;
  int32_t m_PendingX2 = 0;
  int32_t m_PendingY2 = 0;

private:
  void DrawRectangleOutline(int32_t l, int32_t t, int32_t r, int32_t b);
  bool PenAt(int32_t x, int32_t y) const { return m_PenX == x && m_PenY == y; }
};
