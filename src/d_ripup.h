// The RIPUP command: turns routed copper of a board back into airwires.
//
// A left click rips up what the drawing's ripup mode says (the picked wire,
// via or polygon fill; the copper connected to it, on all layers or on its
// own layer; its whole signal; or the connections between two elements
// clicked one after the other). Typed names (with "*" and "?") rip up their
// signals at once; "!" turns the names into signals NOT to rip up and the end
// of the statement rips up all the others; "@" limits the work to polygon
// fills; a right click rips up the group, or steps through the modes. The
// statement without names asks before it rips up every signal.
//
// Every change a statement or a click makes is one undo step named with the
// command word. The command keeps its state in itself; the marks it sets on
// the design objects are removed when it ends.
#pragma once

#include "commands.h"

#include <QString>
#include <QVector>

#include <cstdint>

class oAny;
class oBoard;
class oDrawing;
class oElement;
class oSignal;

class cCmdRipup : public cCommand
{
 public:
  // The mark on a signal and its objects that means "to be ripped up" while
  // names are excluded.
  static constexpr uint32_t HIGHLIGHT_MARK = 0x4000;
  // The group marks of the objects of the drawing's group.
  static constexpr uint32_t GROUP_MARKS = 0xF;
  // The mark on a container that holds group-marked objects.
  static constexpr uint32_t GROUP_MEMBER_MARK = 0x400;

  cCmdRipup() = default;
  // Removes the marks from all signals and forgets the display list.
  ~cCmdRipup() override;

  void Execute() override;
  int Begin() override;
  int EndOfParameters() override;
  int WordParameter(const QString& text) override;
  int LeftClick(int32_t x, int32_t y, uint32_t flags) override;
  int RightClick(int32_t x, int32_t y, uint32_t flags) override;
  void KeyPressed(uint32_t key, uint32_t modifiers) override;

  // ---- the parameter toolbar's buttons while the command runs ----

  // Drops the fills of all polygons on displayed layers (derived data: no
  // undo step), then resets the mode.
  void RipupAllPolygons();
  // Asks "Ripup all signals?"; on Yes rips them up (in exclusion mode all
  // but the excluded ones) as one undo step. Then resets the mode.
  void RipupAllSignalsAsked();
  // Sets the drawing's mode to 0, shows its guidance, ends a pick with
  // several candidates and asks the toolbar to refresh.
  void ResetRipupMode();

  // The objects the window shows highlighted: the excluded signals, or the
  // elements chosen in the between-elements mode (not owned).
  const QVector<oAny*>& DisplayList() const { return m_DisplayList; }
  oElement* FirstElement() const { return m_FirstElement; }
  bool ExclusionMode() const { return m_ExclusionMode; }
  bool PolygonsOnly() const { return m_PolygonsOnly; }
  bool NoSignalGiven() const { return m_NoSignalGiven; }

  // The guidance text of a mode (0 to 4; empty for other values).
  static QString ModeGuidance(int mode);

 private:
  oBoard* Board() const;
  // The override of the next click when set, else the drawing's mode.
  int EffectiveMode() const;
  void ShowRipupModeGuidance(int mode);
  // "Left-click to select signal to ripup" with the group hint.
  QString NormalGuidance() const;
  QString GroupHint() const;
  // The guidance after a name or a click.
  void ShowStateGuidance(bool betweenPending);
  void Redraw();
  void ShowDisplayList();
  void DropFirstElement();

  // Sets (on) or removes the highlight mark on every signal and its
  // objects; clears the display list.
  void HighlightAllSignals(bool on);
  // Takes the signal off the list of signals to rip up.
  void ExcludeSignal(oSignal* signal);
  // Rips up the signals taken by the mask (0 all, HIGHLIGHT_MARK the marked
  // ones; a signal holding group members is always taken), stopping when
  // the user cancels the running command.
  void RipupAllSignals(oBoard* board, uint32_t mask);
  // Rips up every signal when the user says Yes.
  bool AskRipupAll();

  // One undo step named with the command word and the suffix. With
  // `continueStatement` the step of the statement's earlier names is
  // continued while it is still the latest step.
  void OpenStep(const QString& suffix, bool continueStatement);
  void CloseStep();

  bool m_SecondElementChosen = false;
  oElement* m_FirstElement = nullptr;
  bool m_NoSignalGiven = true;
  bool m_ExclusionMode = false;
  bool m_PolygonsOnly = false;
  QVector<oAny*> m_DisplayList;

  // The undo step that the names of the running statement record into.
  bool m_StatementStep = false;
  bool m_StepContinued = false;
  int m_StepCountBefore = 0;
  int m_StatementStepCount = 0;
  const void* m_StatementStepRecord = nullptr;
};

// The one-shot mode of the next left click of RIPUP, set from the text of an
// entry of the object context menu: "Trace, via, or polygon" 0, "Connected
// copper" 1, "Connected copper On Same Layer" 2, "Signal" 3; any other text
// leaves it unchanged. -1 when unset; the next left click resets it.
void SetRipupModeOverride(const QString& entryText);
int RipupModeOverride();
void ResetRipupModeOverride();

// Quick actions on the drawing's selection.
// Rips up every selected wire, via and polygon fill as one undo step "Ripup
// Quick Action" and optimises each signal touched once.
void RipupSelectionQuickAction(oDrawing* drawing);
// With exactly one object selected: rips up the copper connected to it.
bool RipupConnectedCopperQuickAction(oDrawing* drawing, bool sameLayer);
// With exactly two elements selected: rips up the connections between them.
bool RipupBetweenQuickAction(oDrawing* drawing);
// Rips up the signals of the selection (a selected signal, or the signal
// of a selected object) as one undo step "Ripup Quick Action".
void RipupSignalsQuickAction(oDrawing* drawing);
