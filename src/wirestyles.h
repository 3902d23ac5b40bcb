// Styled wires as series of pieces.
//
// A wire whose style is not continuous is shown as long dashes, short
// dashes, dash and dot, or the fine dots of polygon edges. The processor
// splits one styled wire into those pieces, each a temporary continuous wire
// (straight or curved), and hands them one by one, from the wire's start to
// its end, to HandlePiece. The drawer draws each piece on a device; other
// users derive their own handlers.
#pragma once

#include <cstdint>

class AnyPlotDevice;
class oWire;

class cWireStyleProcessor
{
public:
  // Stores the two pointers (neither is owned; the device may be null).
  cWireStyleProcessor(const oWire* wire, AnyPlotDevice* device);
  virtual ~cWireStyleProcessor();

  cWireStyleProcessor(const cWireStyleProcessor&) = delete;
  cWireStyleProcessor& operator=(const cWireStyleProcessor&) = delete;

  // Splits the wire and hands every piece to HandlePiece.
  void Process();
  // Makes the piece for the fraction range [a, b] of the wire (0 start,
  // 1 end) and hands it over; the piece is destroyed afterwards.
  void EmitPiece(double a, double b);

  // Dash and gap lengths of a style for a width; p is the dot size in
  // drawing units (at least 1).
  static void DashAndGap(int style, int32_t width, int32_t p, double& dash, double& gap);

protected:
  // Receives one piece, a temporary wire owned by the processor for the call.
  virtual void HandlePiece(const oWire& piece) = 0;

  const oWire* m_wire;
  double m_cx = 0;
  double m_cy = 0;
  double m_radius = 0;
  double m_startAngle = 0;
  double m_sweep = 0;
  AnyPlotDevice* m_device;
};

class cWireStyleDrawer : public cWireStyleProcessor
{
public:
  cWireStyleDrawer(const oWire* wire, AnyPlotDevice* device);

protected:
  void HandlePiece(const oWire& piece) override;
};
