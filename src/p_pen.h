// The pen plotter device: a pen number for every layer, one plotting pass per
// pen with a pen change at its start (after a first pass that only collects
// the pens in use), native circle and arc commands of the plotter where the
// device definition gives them, the pen speed and the pen width that the
// fills compensate for.
#pragma once

#include "bitset.h"
#include "drawingdevice.h"

class PenPlotDevice : public DrawingDevice
{
public:
  PenPlotDevice();
  ~PenPlotDevice() override;

  void Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry) override;
  void ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep, bool reverse) override;
  // Ends a pass: true when every pen has been plotted, false when the page
  // is wanted again for the next pen.
  bool Flush() override;
  void WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override;
  void RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                    const tTransform& transform) override;
  void CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override;
  void ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep, uint8_t capStyle,
              int layer) override;
  void DiscNow(int32_t x, int32_t y, int32_t diameter, int layer) override;
  void OctagonNow(int32_t x, int32_t y, int32_t diameter, int layer, const tTransform& transform) override;
  // Splines take part in the passes like every other shape: drawn once, in
  // the pass of their layer's pen.
  void SplineNow(const tPoint points[4], int32_t width, int layer, const tTransform& transform) override;
  bool OpenOutput(const QString& drawingPath, const cBitSet* layers, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) override;
  // Writes the pen select command with the pen number.
  virtual void SelectPen(int pen);
  // The pen keywords; others go to the drawing device.
  bool HandleEntry(const QString& key, const QString& value, const QString& index) override;

  int CurrentPen() const { return m_CurrentPen; }
  const cBitSet& PendingPens() const { return m_PendingPens; }
  double PenVelocity() const { return m_PenVelocity; }

private:
  static QString Tr(const char* text);
  // Whether a primitive of the layer is drawn in this pass; selects the pen
  // before the first primitive of a pass.
  bool PenGate(int layer);

  cBinaryString m_ArcCommand{10, 20};
  cBinaryString m_CircleCxCyRxCxCyRx{10, 20};
  cBinaryString m_CircleCxCyRxRy{10, 20};
  cBinaryString m_CircleRxCxCy{10, 20};
  cBinaryString m_CircleRxN{10, 20};
  cBinaryString m_CircleRxRx{10, 20};
  cBinaryString m_SelectCommand{10, 20};
  cBinaryString m_SpeedCommand{10, 20};
  double m_PenVelocity = 0;
  uint16_t m_CurrentPen = 0;
  cBitSet m_PendingPens;
  // Pens found by the collecting pass.
  int m_PensInUse = 0;
};
