// FANOUT: chooses a device (element) or a signal of the board, by click or
// by name, and hands it to the router, which fans out its pins (short escape
// traces and vias). The command itself changes no design object.
//
// The drawing keeps the fanout mode (0 device, 1 signal, 2 a request for the
// ball-grid-array fanout of AUTO) and the fanout direction (0 out, 1 in,
// 2 alternate). An entry of the object context menu sets a one-shot mode
// override that the next left click uses and then resets.
#pragma once

#include "commands.h"
#include "router.h"

#include <QString>

#include <cstdint>
#include <memory>

class oElement;
class oSignal;

// The one-shot mode override: exactly "Fanout Device" gives 0, exactly
// "Fanout Signal" gives 1, any other text -1 (unset).
void SetFanoutModeOverride(const QString& text);
int FanoutModeOverride();

class cCmdFanout : public cCommand
{
  Q_OBJECT

 public:
  // Screen pixels by which copper is widened for a click, and the reach of
  // a click to an airwire.
  static constexpr double HIT_PIXELS = 5.0;
  static constexpr double AIRWIRE_PIXELS = 20.0;

  // The router fans out what the command chooses; without one (this
  // program has no routing-engine bridge yet) every fanout fails.
  explicit cCmdFanout(std::unique_ptr<iRouter> router = nullptr);
  ~cCmdFanout() override;

  void Execute() override;
  int Begin() override;
  int EndOfParameters() override;
  int WordParameter(const QString& text) override;
  int LeftClick(int32_t x, int32_t y, uint32_t flags) override;
  void Reset(bool keep, bool restart) override;
  void ParametersChanged() override;

  void FanoutDevices(oElement* element);
  void FanoutSignals(oSignal* signal);
  void FanoutPending();
  void ShowFanoutGuidance();

  // The object with a signal that a click at the point means in signal
  // mode: contacts and vias, then wires, of the current layer; the nearest
  // airwire; contacts and vias, then wires, of the other displayed copper
  // layers.
  oAny* FindFanoutSignalObject(tPoint point);
  // The nearest airwire within 20 screen pixels of a signal whose airwires
  // are shown; null when none.
  oAny* FindNearestAirwireAt(tPoint point);
  // Whether the object's copper on the layer, widened by 5 screen pixels,
  // holds the point (inside or on its border).
  bool HitsObjectOnLayer(oAny* object, tPoint point, int layer);

  oElement* PendingDevice() const { return m_PendingDevice; }
  oSignal* PendingSignal() const { return m_PendingSignal; }

 private:
  using tKindTest = bool (*)(const oAny*);
  oAny* FindFanoutCandidate(tPoint point, const cBitSet& layers, tKindTest kind);
  bool MatchesFanoutCandidate(oAny* object, tPoint point, const cBitSet& layers, tKindTest kind);
  bool IsLayerDisplayed(int layer) const;
  int FanoutMode() const;
  void SetFanoutMode(int mode);
  void SetFanoutDirection(int direction);

  std::unique_ptr<iRouter> m_Router;
  oElement* m_PendingDevice = nullptr;
  oSignal* m_PendingSignal = nullptr;
};
