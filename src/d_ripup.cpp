#include "d_ripup.h"

#include "commandtable.h"
#include "cstools.h"
#include "editorevents.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "objlist.h"
#include "ripuptoolutils.h"
#include "selection.h"
#include "settings.h"
#include "undo.h"

#include <QRegularExpression>

namespace
{
// The mode of the next left click chosen in the object context menu; -1
// when unset.
int s_RipupModeOverride = -1;

constexpr int MODE_OBJECT = 0;
constexpr int MODE_CONNECTED = 1;
constexpr int MODE_CONNECTED_SAME_LAYER = 2;
constexpr int MODE_SIGNAL = 3;
constexpr int MODE_BETWEEN = 4;
constexpr int MODE_COUNT = 5;

// Pick categories: elements, and wires and vias (polygon edges among them).
constexpr uint32_t PICK_ELEMENTS = 1;
constexpr uint32_t PICK_WIRES_AND_VIAS = 6;

constexpr int LAYER_FIRST_COPPER = 1;
constexpr int LAYER_LAST_COPPER = 16;
constexpr int LAYER_VIA = 18;
constexpr int LAYER_AIRWIRES = 19;
// A layer counts as displayed when all four low bits of its entry are set.
constexpr uint8_t DISPLAYED_BITS = 0x0F;

QString Tr(const char* text)
{
  return TranslateInContext("d_ripup", text);
}

QString QuickActionName()
{
  return QStringLiteral("Ripup Quick Action");
}

// Whole-name match with "*" (any text) and "?" (one character), ignoring
// case; every other character stands for itself.
bool MatchesPattern(const QString& pattern, const QString& name)
{
  QString expression;
  for (const QChar c : pattern)
  {
    if (c == QLatin1Char('*'))
      expression += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      expression += QLatin1Char('.');
    else
      expression += QRegularExpression::escape(QString(c));
  }
  const QRegularExpression rx(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption);
  return rx.match(name).hasMatch();
}

// The element the object belongs to (the object itself when it is one).
oElement* ElementOf(oAny* object)
{
  for (oAny* o = object; o; o = o->GetParent())
    if (oElement* element = o->AsElement())
      return element;
  return nullptr;
}

bool IsDisplayed(oDrawing& drawing, int layer)
{
  return (drawing.EditParameters().LayerAttributes().flags[layer] & DISPLAYED_BITS) == DISPLAYED_BITS;
}
// The board's signals in list order.
QVector<oSignal*> SignalsOf(oBoard* board)
{
  QVector<oSignal*> result;
  for (oAny* object : board->Signals().ToVector())
    if (oSignal* signal = object ? object->AsSignal() : nullptr)
      result.append(signal);
  return result;
}
}  // namespace

// ---- the mode override ----

void SetRipupModeOverride(const QString& entryText)
{
  static const char* const names[] = {"Trace, via, or polygon", "Connected copper",
                                      "Connected copper On Same Layer", "Signal"};
  for (int mode = 0; mode < 4; ++mode)
    if (entryText == QLatin1String(names[mode]))
      s_RipupModeOverride = mode;
}

int RipupModeOverride()
{
  return s_RipupModeOverride;
}

void ResetRipupModeOverride()
{
  s_RipupModeOverride = -1;
}

// ---- the command ----

cCmdRipup::~cCmdRipup()
{
  if (Board())
  {
    HighlightAllSignals(false);
    Redraw();
  }
  m_FirstElement = nullptr;
  m_DisplayList.clear();
}

oBoard* cCmdRipup::Board() const
{
  oDrawing* drawing = GetDrawing();
  return drawing ? drawing->GetBoard() : nullptr;
}

int cCmdRipup::EffectiveMode() const
{
  if (s_RipupModeOverride != -1)
    return s_RipupModeOverride;
  oDrawing* drawing = GetDrawing();
  return drawing ? drawing->GetRipupMode() : MODE_OBJECT;
}

QString cCmdRipup::ModeGuidance(int mode)
{
  switch (mode)
  {
    case MODE_OBJECT:
      return Tr("Left-click to select trace, via, or polygon to ripup. Hold ctrl to ripup all connected copper or "
                "hold Ctrl+Alt to ripup the entire signal");
    case MODE_CONNECTED:
      return Tr("Left-click to ripup traces and vias physically connected to the selection");
    case MODE_CONNECTED_SAME_LAYER:
      return Tr("Left-click to ripup traces physically connected to the selection on the same layer");
    case MODE_SIGNAL:
      return Tr("Left-click to select Signal to ripup");
    case MODE_BETWEEN:
      return Tr("Left-click on the origin of two components to ripup any connections between them");
    default:
      return QString();
  }
}

void cCmdRipup::ShowRipupModeGuidance(int mode)
{
  const QString text = ModeGuidance(mode);
  if (!text.isEmpty())
    ShowUserGuidance(text);
}

QString cCmdRipup::GroupHint() const
{
  oDrawing* drawing = GetDrawing();
  return drawing && drawing->GetTemporaryObject() ? Tr(" (Ctrl+right-click to ripup group)") : QString();
}

QString cCmdRipup::NormalGuidance() const
{
  return Tr("Left-click to select signal to ripup") + GroupHint();
}

void cCmdRipup::ShowStateGuidance(bool betweenPending)
{
  QString text;
  if (m_ExclusionMode)
  {
    EnableExecuteButton(true);
    text = Tr("Left-click (or type name) to select signal NOT to ripup or click GO to start");
  }
  else
  {
    EnableExecuteButton(false);
    text = betweenPending ? Tr("Left-click to Select another element to ripup connected traces/vias between")
                          : NormalGuidance();
  }
  // The question of a pick with several candidates stays in the status line.
  if (HasSeveralPickCandidates())
    SetGuidance(text);
  else
    ShowUserGuidance(text);
}

void cCmdRipup::Redraw()
{
  if (!Host())
    return;
  tRect all;
  all.x1 = all.y1 = -MAX_COORDINATE;
  all.x2 = all.y2 = MAX_COORDINATE;
  Host()->InvalidateRect(all);
}

void cCmdRipup::ShowDisplayList()
{
  // The window highlights one object at a time: the first of the list.
  if (Host())
    Host()->ShowObject(m_DisplayList.isEmpty() ? nullptr : m_DisplayList.first());
}

void cCmdRipup::DropFirstElement()
{
  const bool shown = m_FirstElement != nullptr;
  m_FirstElement = nullptr;
  m_SecondElementChosen = false;
  if (shown)
  {
    m_DisplayList.clear();
    ShowDisplayList();
  }
}

void cCmdRipup::HighlightAllSignals(bool on)
{
  if (oBoard* board = Board())
    for (oSignal* signal : SignalsOf(board))
    {
      signal->ChangeFlagsRecursive(HIGHLIGHT_MARK, on);
      if (on)
        Redraw();
    }
  m_DisplayList.clear();
}

void cCmdRipup::ExcludeSignal(oSignal* signal)
{
  if (!signal)
    return;
  if (!m_DisplayList.contains(signal))
    m_DisplayList.append(signal);
  ShowDisplayList();
  signal->ChangeFlagsRecursive(HIGHLIGHT_MARK, false);
}

void cCmdRipup::RipupAllSignals(oBoard* board, uint32_t mask)
{
  if (!board)
    return;
  tOverrideCursorGuard busy(true);
  for (oSignal* signal : SignalsOf(board))
  {
    const uint32_t flags = signal->GetFlags();
    const bool taken = mask == 0 || (mask == HIGHLIGHT_MARK && (flags & HIGHLIGHT_MARK)) ||
                       (flags & GROUP_MEMBER_MARK);
    if (taken)
      RipupSignal(signal, true, mask, m_PolygonsOnly);
    // Clearing the status line tells whether the user cancelled the command.
    if (!ClearStatus())
      break;
  }
}

bool cCmdRipup::AskRipupAll()
{
  return ShowMessage(MSG_WARNING | MSG_YES | MSG_NO, Tr("Ripup all signals?")) == MSG_YES;
}

void cCmdRipup::OpenStep(const QString& suffix, bool continueStatement)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  QString name = Entry() ? GetCommandName(int(Entry()->code)) : QStringLiteral("Ripup");
  if (!suffix.isEmpty())
    name += QLatin1Char(' ') + suffix;
  const cUndoHandler* handler = drawing->GetUndoHandler();
  const int count = handler ? handler->GetStepCount() : 0;
  m_StepContinued = continueStatement && m_StatementStep && handler && count == m_StatementStepCount &&
                    handler->GetPosition() == count && count > 0 &&
                    handler->GetStep(count - 1) == m_StatementStepRecord;
  m_StepCountBefore = count;
  if (m_StepContinued)
    drawing->BeginUndoStep(name);
  else
    drawing->StartUndoStep(name);
}

void cCmdRipup::CloseStep()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  drawing->EndUndoStep(0);
  const cUndoHandler* handler = drawing->GetUndoHandler();
  const int count = handler ? handler->GetStepCount() : 0;
  // Only a step that this command recorded is continued by the next name.
  m_StatementStep = handler && count > 0 && (m_StepContinued || count > m_StepCountBefore) &&
                    handler->GetPosition() == count;
  m_StatementStepCount = count;
  m_StatementStepRecord = m_StatementStep ? static_cast<const void*>(handler->GetStep(count - 1)) : nullptr;
}

int cCmdRipup::Begin()
{
  if (!Board())
    return Error(Tr("The Ripup command can only be used in a board!"));
  m_NoSignalGiven = true;
  m_ExclusionMode = false;
  m_PolygonsOnly = false;
  m_StatementStep = false;
  HighlightAllSignals(false);
  ShowUserGuidance(Tr("Left-click to select signal to ripup%1 or click GO to ripup all signals").arg(GroupHint()));
  DropFirstElement();
  Redraw();
  return 1;
}

int cCmdRipup::EndOfParameters()
{
  m_StatementStep = false;
  EnableExecuteButton(true);
  return 1;
}

int cCmdRipup::WordParameter(const QString& text)
{
  oBoard* board = Board();
  if (!board)
    return Error(Tr("The Ripup command can only be used in a board!"));
  if (text == QLatin1String("!"))
  {
    if (m_ExclusionMode)
      return Error(Tr("Only one '!' allowed!"));
    if (!m_NoSignalGiven)
      return Error(Tr("'!' must appear before any signal name!"));
    HighlightAllSignals(true);
    m_ExclusionMode = true;
    EnableExecuteButton(false);
    ShowUserGuidance(Tr("Left-click (or type name) to select signal NOT to ripup"));
    return 1;
  }
  if (text == QLatin1String("@"))
  {
    if (!m_NoSignalGiven)
      return Error(Tr("'@' must appear before any signal name!"));
    m_PolygonsOnly = true;
    return 1;
  }

  QVector<oSignal*> matching;
  for (oSignal* signal : SignalsOf(board))
    if (MatchesPattern(text, signal->GetName()))
      matching.append(signal);
  if (matching.isEmpty())
    return Error(Tr("Signal not found: %1").arg(text));
  if (m_ExclusionMode)
  {
    for (oSignal* signal : matching)
      ExcludeSignal(signal);
  }
  else
  {
    // The names of one statement are one undo step.
    OpenStep(QString(), true);
    for (oSignal* signal : matching)
      RipupSignal(signal, true, 0, m_PolygonsOnly);
    CloseStep();
  }
  ShowStateGuidance(false);
  m_NoSignalGiven = false;
  return 1;
}

void cCmdRipup::Execute()
{
  m_StatementStep = false;
  oBoard* board = Board();
  if (!board)
    return;
  bool proceed = m_ExclusionMode || (m_PolygonsOnly && m_NoSignalGiven);
  if (!proceed)
  {
    // The signals given by name were ripped up as they came.
    if (!m_NoSignalGiven)
      return;
    proceed = AskRipupAll();
  }
  if (!proceed)
    return;
  if (m_NoSignalGiven)
    HighlightAllSignals(true);
  Redraw();
  OpenStep(QString(), false);
  RipupAllSignals(board, m_ExclusionMode ? HIGHLIGHT_MARK : 0);
  CloseStep();
}

int cCmdRipup::LeftClick(int32_t x, int32_t y, uint32_t flags)
{
  m_StatementStep = false;
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetBoard())
    return 1;

  int mode = EffectiveMode();
  if (mode == MODE_OBJECT)
  {
    const uint32_t modifiers = flags & (PT_SHIFT | PT_CTRL | PT_ALT);
    if (modifiers == (PT_CTRL | PT_ALT))
      mode = MODE_SIGNAL;
    else if (modifiers == PT_CTRL)
      mode = MODE_CONNECTED;
    if (mode != MODE_OBJECT)
    {
      ShowRipupModeGuidance(mode);
      PostEvent(EV_PARAMETERS_CHANGED);
    }
  }

  // The displayed copper and via layers; the airwires' layer as well.
  cBitSet layers;
  for (int layer = LAYER_FIRST_COPPER; layer <= LAYER_LAST_COPPER; ++layer)
    if (IsDisplayed(*drawing, layer))
      layers.Include(layer);
  if (IsDisplayed(*drawing, LAYER_VIA))
    layers.Include(LAYER_VIA);
  // The elements are picked at their origins.
  if (mode == MODE_BETWEEN)
  {
    layers.Include(ELEMENT_TOP_ORIGIN_LAYER);
    layers.Include(ELEMENT_BOTTOM_ORIGIN_LAYER);
  }
  cBitSet secondLayers;
  if (mode == MODE_SIGNAL)
    layers.Include(LAYER_AIRWIRES);
  else
    secondLayers.Include(LAYER_AIRWIRES);

  oAny* picked = PickObject(x, y, layers, secondLayers, mode == MODE_BETWEEN ? PICK_ELEMENTS : PICK_WIRES_AND_VIAS,
                            PROP_SELF, m_FirstElement != nullptr);

  if (mode == MODE_BETWEEN && picked)
  {
    oElement* element = ElementOf(picked);
    picked = nullptr;
    if (element)
    {
      if (!m_FirstElement)
        m_FirstElement = element;
      else if (element != m_FirstElement)
      {
        m_SecondElementChosen = true;
        picked = element;
      }
      m_DisplayList.clear();
      m_DisplayList.append(m_FirstElement);
      if (picked)
        m_DisplayList.append(picked);
      ShowDisplayList();
    }
  }

  bool rippedUp = false;
  if (picked)
  {
    if (Host())
      Host()->ShowObject(nullptr);
    if (m_ExclusionMode)
      ExcludeSignal(SignalOfObject(picked));
    else
    {
      rippedUp = true;
      OpenStep(QString(), false);
      bool done = true;
      switch (mode)
      {
        case MODE_OBJECT:
          RipupObject(picked, true, true);
          break;
        case MODE_CONNECTED:
        case MODE_CONNECTED_SAME_LAYER:
          RipupConnectedCopper(picked, mode == MODE_CONNECTED_SAME_LAYER);
          break;
        case MODE_SIGNAL:
          RipupSignalOfObject(picked);
          break;
        case MODE_BETWEEN:
          done = RipupBetweenElements(picked->AsElement(), m_FirstElement);
          m_FirstElement = nullptr;
          m_SecondElementChosen = false;
          m_DisplayList.clear();
          break;
        default:
          break;
      }
      CloseStep();
      m_StatementStep = false;
      if (!done)
        ShowMessage(MSG_INFO | MSG_OK, Tr("Nothing to ripup!"));
      Redraw();
    }
  }

  m_NoSignalGiven = false;
  ShowStateGuidance(mode == MODE_BETWEEN && !rippedUp);
  s_RipupModeOverride = -1;
  return 1;
}

int cCmdRipup::RightClick(int32_t, int32_t, uint32_t flags)
{
  m_StatementStep = false;
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetBoard())
    return 1;
  if (CheckGroup(true))
  {
    OpenStep(QStringLiteral("Group"), false);
    if (!m_ExclusionMode)
      HighlightAllSignals(true);
    RipupAllSignals(drawing->GetBoard(), GROUP_MARKS);
    CloseStep();
    m_StatementStep = false;
    m_NoSignalGiven = false;
    EnableExecuteButton(false);
    ShowUserGuidance(Tr("Left-click to select signal to ripup"));
  }
  else
  {
    const int step = (flags & PT_SHIFT) ? MODE_COUNT - 1 : 1;
    const int mode = (drawing->GetRipupMode() + step) % MODE_COUNT;
    drawing->SetRipupMode(mode);
    ShowRipupModeGuidance(mode);
    if (HasSeveralPickCandidates())
      EndPick();
    PostEvent(EV_PARAMETERS_CHANGED);
  }
  DropFirstElement();
  return 1;
}

void cCmdRipup::KeyPressed(uint32_t key, uint32_t)
{
  if (key != uint32_t(Qt::Key_Escape))
    return;
  oDrawing* drawing = GetDrawing();
  if (!drawing || !Host())
    return;
  if (drawing->GetRipupMode() == MODE_BETWEEN)
  {
    if (m_FirstElement)
    {
      DropFirstElement();
      Redraw();
    }
    return;
  }
  if (HasSeveralPickCandidates())
  {
    EndPick();
    Redraw();
    return;
  }
  // Ends the command: the window runs these after what is queued already.
  Host()->Queue().Add(cEvent(EV_BEGIN));
  Host()->Queue().Add(cEvent(EV_END_TO_GROUP));
  Host()->NoteEscapeEndedCommand();
}

void cCmdRipup::RipupAllPolygons()
{
  oDrawing* drawing = GetDrawing();
  oBoard* board = Board();
  if (!board)
    return;
  for (oSignal* signal : SignalsOf(board))
    for (oAny* child : signal->Children().ToVector())
      if (oPolygon* polygon = child ? child->AsPolygon() : nullptr)
        if (IsDisplayed(*drawing, polygon->GetLayer() & 0xFF))
          RipupPolygon(polygon);
  ResetRipupMode();
}

void cCmdRipup::RipupAllSignalsAsked()
{
  oBoard* board = Board();
  if (board && AskRipupAll())
  {
    if (m_NoSignalGiven)
      HighlightAllSignals(true);
    OpenStep(QString(), false);
    RipupAllSignals(board, m_ExclusionMode ? HIGHLIGHT_MARK : 0);
    CloseStep();
    m_StatementStep = false;
  }
  ResetRipupMode();
}

void cCmdRipup::ResetRipupMode()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  drawing->SetRipupMode(MODE_OBJECT);
  ShowRipupModeGuidance(MODE_OBJECT);
  if (HasSeveralPickCandidates())
    EndPick();
  PostEvent(EV_PARAMETERS_CHANGED);
}

// ---- quick actions ----

namespace
{
QVector<oAny*> SelectedObjects(oDrawing* drawing)
{
  cDocumentSelection* selection = drawing ? drawing->GetSelectionModel() : nullptr;
  return selection ? selection->Objects() : QVector<oAny*>();
}
}  // namespace

void RipupSelectionQuickAction(oDrawing* drawing)
{
  if (!drawing)
    return;
  const QVector<oAny*> objects = SelectedObjects(drawing);
  drawing->StartUndoStep(QuickActionName());
  QVector<oSignal*> touched;
  for (oAny* object : objects)
  {
    oSignal* signal = SignalOfObject(object);
    RipupObject(object, false, false);
    if (signal && !touched.contains(signal))
      touched.append(signal);
  }
  for (oSignal* signal : touched)
    OptimizeSignalIf(signal, true);
  drawing->EndUndoStep(0);
}

bool RipupConnectedCopperQuickAction(oDrawing* drawing, bool sameLayer)
{
  const QVector<oAny*> objects = SelectedObjects(drawing);
  return objects.size() == 1 && RipupConnectedCopper(objects.first(), sameLayer);
}

bool RipupBetweenQuickAction(oDrawing* drawing)
{
  const QVector<oAny*> objects = SelectedObjects(drawing);
  if (objects.size() != 2 || !objects[0] || !objects[1])
    return false;
  oElement* a = objects[0]->AsElement();
  oElement* b = objects[1]->AsElement();
  return a && b && RipupBetweenElements(a, b);
}

void RipupSignalsQuickAction(oDrawing* drawing)
{
  if (!drawing)
    return;
  QVector<oSignal*> touched;
  for (oAny* object : SelectedObjects(drawing))
  {
    oSignal* signal = object ? object->AsSignal() : nullptr;
    if (!signal && object && object->GetParent())
      signal = object->GetParent()->AsSignal();
    if (signal && !touched.contains(signal))
      touched.append(signal);
  }
  drawing->StartUndoStep(QuickActionName());
  for (oSignal* signal : touched)
    RipupSignalOfObject(signal);
  drawing->EndUndoStep(0);
}
