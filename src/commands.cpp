#include "commands.h"

#include "commandtable.h"
#include "cstools.h"
#include "d_fanout.h"
#include "d_lock.h"
#include "d_newgroup.h"
#include "d_ripup.h"
#include "d_ungroup.h"
#include "displaydevice.h"
#include "editortables.h"
#include "layerset.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_group.h"
#include "optionvalues.h"
#include "picklist.h"
#include "settings.h"
#include "status.h"
#include "talvoassert.h"
#include "talvorc.h"
#include "units.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace
{
// The object preselected for the next command, and whether it survives the
// construction of one more command.
oAny* s_PreselectedObject = nullptr;
bool s_KeepPreselection = false;

// Highlight marks of picking in the object flag word.
constexpr uint32_t PICK_MARKS = 0x300;
// Catch limit while a script runs or without a catch factor: the span of
// the whole coordinate range.
constexpr double NO_CATCH_LIMIT = 1280000000.0;
// Screen pixels a button-held move must go before it counts as a drag.
constexpr double DRAG_PIXELS = 20.0;
constexpr int CODE_GROUP = 64;
constexpr int CODE_MOVE = 86;

Qt::KeyboardModifiers Modifiers(uint32_t flags)
{
  return Qt::KeyboardModifiers(flags & (PT_SHIFT | PT_CTRL | PT_ALT));
}

QString Tr(const char* text)
{
  return TranslateInContext("commands", text);
}
}  // namespace

void SetPreselectedObject(oAny* object)
{
  s_PreselectedObject = object;
}

oAny* PreselectedObject()
{
  return s_PreselectedObject;
}

void KeepPreselection()
{
  if (s_PreselectedObject)
    s_KeepPreselection = true;
}

void ClearPreselection()
{
  s_KeepPreselection = false;
  s_PreselectedObject = nullptr;
}

cCommand::cCommand() : m_PickList(new cPickList), m_LayerSet(UsableLayers())
{
  if (s_KeepPreselection)
    s_KeepPreselection = false;
  else
    s_PreselectedObject = nullptr;
  EnableExecuteButton(false);
}

cCommand::~cCommand()
{
  m_Guidance.clear();
  EndPick();
  DeleteSubCommand();
}

void cCommand::Bind(iCommandHost* host, const tCommandTableEntry* entry)
{
  m_Host = host;
  m_Entry = entry;
}

uint32_t cCommand::HandleEvent(const cEvent& event)
{
  if (m_Abandoned)
    return END_COMMAND;

  const int button = MouseButton(event);
  if (event.mouseType == MOUSE_PRESS && (button == MOUSE_LEFT || button == MOUSE_RIGHT))
    SetPressPosition(event);

  int result = 1;
  switch (event.kind)
  {
    case EV_MOUSE:
      result = HandleMouseEvent(event);
      break;
    case EV_PARAMETERS_CHANGED:
      HandleParametersChanged();
      break;
    case EV_BEGIN:
      result = Begin();
      break;
    case EV_POINT:
      result = HandlePoint(event, false, event.x, event.y);
      break;
    case EV_STRING:
    case EV_WORD:
      result = HandleTextParameter(event);
      break;
    case EV_END_OF_LINE:
      result = HandleEndOfLine();
      break;
    case EV_EXECUTE:
      m_StatementEnded = true;
      result = 3;
      break;
    case EV_ESCAPE:
      result = HandleEscape();
      break;
    case EV_KEY_PRESS:
      KeyPressed(event.key, event.flags);
      break;
    default:
      // Command codes and the editor's own kinds continue the command
      // unchanged.
      break;
  }
  if (m_Abandoned)
    result = 0;
  return ResultToAction(result, event.kind);
}

uint32_t cCommand::ResultToAction(int result, uint32_t kind)
{
  switch (result)
  {
    case 0:
      Error();
      return END_COMMAND;
    case 2:
      m_AcceptParameters = false;
      return kind;
    case 3:
      Error();
      Execute();
      return END_COMMAND;
    case 4:
      Error();
      Execute();
      return END_TO_GROUP;
    case 5:
      Error();
      return END_TO_GROUP_NO_EXECUTE;
    default:
      return kind;
  }
}

int cCommand::Error(const QString& message)
{
  if (!m_Host)
    return 0;
  m_Guidance.clear();
  if (!m_StatementEnded && m_Host->Queue().DiscardStatement() == EV_EXECUTE)
    m_Abandoned = true;
  m_StatementEnded = true;
  if (!message.isEmpty())
    ShowError(message);
  return 0;
}

void cCommand::PostEvent(uint32_t kind)
{
  PushEvent(cEvent(kind));
}

void cCommand::PushEvent(const cEvent& event)
{
  if (m_Host)
    m_Host->Queue().Add(event, true);
}

void cCommand::EnableExecuteButton(bool enabled)
{
  m_ExecuteEnabled = enabled;
  if (!IsScriptRunning())
    emit EnableButton(EV_EXECUTE, enabled);
}

oDrawing* cCommand::GetDrawing() const
{
  return m_Host ? m_Host->Drawing() : nullptr;
}

void cCommand::RestoreState()
{
  EnableExecuteButton(m_ExecuteEnabled);
  ShowUserGuidance();
}

cCommand* cCommand::TakeParent()
{
  cCommand* parent = m_Parent;
  m_Parent = nullptr;
  return parent;
}

void cCommand::HandleParametersChanged()
{
  ParametersChanged();
  UpdateAttachedObject();
}

void cCommand::UpdateAttachedObject()
{
  if (!m_AttachedObject || !m_Host)
    return;
  if (m_FollowCursor && !m_Host->Queue().HasFurtherInput(IsScriptRunning()))
    m_AttachedObject->MovePoint(m_CursorPosition.x, m_CursorPosition.y, int(m_PointerFlags));
  DrawAttachedObject();
}

int cCommand::MouseButton(const cEvent& event)
{
  return event.kind == EV_MOUSE ? event.button : 0;
}

bool cCommand::IsMiddleRelease(const cEvent& event)
{
  return event.kind == EV_MOUSE && event.mouseType == MOUSE_RELEASE && event.button == MOUSE_MIDDLE;
}

bool cCommand::IsDoubleClick(const cEvent& event, int button)
{
  return event.kind == EV_MOUSE && event.mouseType == MOUSE_DOUBLE_CLICK && event.button == button;
}

void cCommand::SetPressPosition(const cEvent& event)
{
  const cDisplayDevice* device = m_Host ? m_Host->ScreenDevice() : nullptr;
  if (!device)
    return;
  m_PressPosition = {device->ToDrawingX(event.x), device->ToDrawingY(event.y)};
}

bool cCommand::IsGroupDefaultMode()
{
  return g_GroupDefault && !IsScriptRunning();
}

int cCommand::HandleTextParameter(const cEvent& event)
{
  if (!m_PickList->IsEmpty())
  {
    EndPick();
    ShowUserGuidance();
  }
  const int result = event.kind == EV_STRING ? StringParameter(event.text) : WordParameter(event.text);
  UpdateAttachedObject();
  return result;
}

int cCommand::HandleEndOfLine()
{
  m_StatementEnded = true;
  if (!m_AcceptParameters)
    return 3;
  const int result = EndOfParameters();
  UpdateAttachedObject();
  return result;
}

int cCommand::HandleEscape()
{
  if (m_Host && m_Host->LabelFollowUpActive())
    return 3;
  if (IsGroupDefaultMode() && m_Host && m_Host->Queue().IsEmpty() && IsIdle())
    return 5;
  if (!m_PickList->IsEmpty())
  {
    EndPick();
    ShowUserGuidance();
    return 1;
  }
  Cancel();
  return HandleEndOfLine();
}

// ---- base behaviour of the virtual operations ----

bool cCommand::RightButtonPressed(int32_t, int32_t)
{
  return false;
}

void cCommand::Execute() {}

bool cCommand::WantsRawMouseEvents(const cEvent&)
{
  return false;
}

int cCommand::Begin()
{
  return 1;
}

int cCommand::EndOfParameters()
{
  return 1;
}

int cCommand::StringParameter(const QString& text)
{
  return WordParameter(text);
}

int cCommand::WordParameter(const QString& text)
{
  return Error(TranslateInContext("commands", "unexpected parameter: %1").arg(text));
}

int cCommand::LeftClick(int32_t, int32_t, uint32_t)
{
  return 1;
}

int cCommand::PlaceAt(int32_t, int32_t, uint32_t, tRotation)
{
  return 1;
}

int cCommand::MiddleClick(int32_t, int32_t, uint32_t)
{
  oDrawing* drawing = GetDrawing();
  if (m_AllowMirror && drawing)
  {
    tRotation& orientation = drawing->PlacementOrientation();
    orientation.SetMirrored(!orientation.IsMirrored());
    PostEvent(EV_PARAMETERS_CHANGED);
  }
  return 1;
}

int cCommand::RightClick(int32_t, int32_t, uint32_t flags)
{
  if (oDrawing* drawing = GetDrawing())
  {
    const uint16_t turn = (flags & PT_SHIFT) ? 0xC00 : 0x400;
    drawing->PlacementOrientation().Add(tRotation(turn));
  }
  PostEvent(EV_PARAMETERS_CHANGED);
  return 1;
}

int cCommand::ClickReleased(int32_t, int32_t, uint32_t, tRotation, int)
{
  return 1;
}

bool cCommand::DragStart(int32_t, int32_t, uint32_t)
{
  return false;
}

void cCommand::Finish(bool cancelled)
{
  const bool keepsLastWire = m_Entry && (m_Entry->properties & CMD_KEEP_LAST_WIRE);
  if (m_FinishCount == 0)
  {
    EndPick();
    if (!cancelled || keepsLastWire)
      m_LastWire = m_AttachedObject;
    if (m_Host)
    {
      if (!cancelled)
        m_KeptPreview = m_Host->PreviewFlag();
      m_Host->SetPreviewFlag(false);
      m_Host->SetPreviewWire(nullptr, tTransform::Identity());
    }
    m_AttachedObject = nullptr;
    Reset(true, cancelled);
  }
  else if (cancelled)
  {
    Reset(false, true);
    if (!keepsLastWire)
      m_LastWire = nullptr;
  }
  ++m_FinishCount;
}

void cCommand::Cancel()
{
  Finish(true);
  Release();
}

void cCommand::Reset(bool, bool) {}

void cCommand::AdjustSnappedPoint(int32_t, int32_t, int32_t&, int32_t&, uint32_t) {}

void cCommand::AdjustSnappedPointFinal(int32_t, int32_t, int32_t&, int32_t&, uint32_t) {}

bool cCommand::PointerAt(tPoint point, uint32_t flags)
{
  return MouseMoved(point, flags);
}

void cCommand::RawLeftPress(tPoint, uint32_t) {}

bool cCommand::MouseMoved(tPoint, uint32_t)
{
  return false;
}

void cCommand::RawMiddleRelease(tPoint, uint32_t) {}

void cCommand::RawRightPress(tPoint, uint32_t) {}

void cCommand::RawRightRelease(tPoint, uint32_t) {}

void cCommand::KeyPressed(uint32_t, uint32_t) {}

void cCommand::ParametersChanged() {}

bool cCommand::IsIdle()
{
  return !m_AttachedObject;
}

bool cCommand::HasAttachedObject()
{
  return m_AttachedObject != nullptr;
}

tRotation cCommand::GetAttachedObjectRotation()
{
  return m_AttachedObject ? m_AttachedObject->GetRotation() : tRotation();
}

void cCommand::DeleteSubCommand()
{
  if (!m_Parent)
    return;
  if (m_Entry && (m_Entry->properties & CMD_TRANSPARENT) && m_Parent->m_FinishCount > 0)
    m_Parent->Reset(false, true);
  delete m_Parent;
  m_Parent = nullptr;
}

void cCommand::HighlightPrompt(oAny* object)
{
  if (!m_Host)
    return;
  const QString info = object ? object->GetInfoText() : QString();
  const QString what = info.isEmpty() ? Tr("highlighted object") : QStringLiteral("'%1'").arg(info);
  m_Host->SetStatusDetail(Tr("Select %1? (left=yes, ESC=cancel)").arg(what));
}

void cCommand::EndPick()
{
  const bool highlighted = m_PickList->Count() > 1;
  m_PickList->Clear();
  m_PickedObject = nullptr;
  if (highlighted && m_Host)
    m_Host->ShowObject(nullptr);
}

bool cCommand::HasSeveralPickCandidates()
{
  return m_PickList->Count() > 1;
}

void cCommand::Release()
{
  if (m_FinishCount <= 0)
    return;
  if (--m_FinishCount > 0)
    return;
  tPoint cursor;
  if (MousePoint(cursor, m_PointerFlags))
    m_CursorPosition = cursor;
  Reset(false, false);
  m_AttachedObject = m_LastWire;
  if (m_Host)
  {
    if (m_AttachedObject)
      m_Host->SetPreviewWire(m_AttachedObject, tTransform(m_Orientation, m_PlacedPosition.x, m_PlacedPosition.y));
    m_Host->SetPreviewFlag(m_KeptPreview);
  }
  m_LastWire = nullptr;
  DrawAttachedObject();
}

cCommand* NewCommand(int code, iCommandHost* host, cCommand* running)
{
  cCommand* command = nullptr;
  switch (code)
  {
    case CMD_NEWGROUP:
      command = new cCmdNewGroup;
      break;
    case CMD_UNGROUP:
      command = new cCmdUngroup;
      break;
    case CMD_FANOUT:
      command = new cCmdFanout;
      break;
    case CMD_LOCK:
      command = new cCmdLock;
      break;
    case CMD_RIPUP:
      command = new cCmdRipup;
      break;
    default:
      break;
  }
  return StartCommand(command, code, host, running);
}

cCommand* StartCommand(cCommand* command, int code, iCommandHost* host, cCommand* running)
{
  const tCommandTableEntry* entry = CommandEntry(code);
  if (!command)
  {
    delete running;
    if (entry && code >= CMD_FIRST_CODE && code <= CMD_LAST_CODE)
      ShowError(QObject::tr("%1: not available in this program").arg(GetCommandName(code)));
    return nullptr;
  }
  command->Bind(host, entry);
  const bool transparent = entry && (entry->properties & CMD_TRANSPARENT);
  const int runningCode = running && running->Entry() ? int(running->Entry()->code) : 0;
  if (running && runningCode != code && transparent)
  {
    running->Finish((entry->properties & CMD_CANCEL_INTERRUPTED) != 0);
    command->SetParent(running);
  }
  else
    delete running;
  command->PostEvent(EV_BEGIN);
  return command;
}


// ---- positions ----

tPoint cCommand::EventPoint(const cEvent& event) const
{
  const cDisplayDevice* device = m_Host ? m_Host->ScreenDevice() : nullptr;
  if (!device)
    return {event.x, event.y};
  return {device->ToDrawingX(event.x), device->ToDrawingY(event.y)};
}

bool cCommand::MousePoint(tPoint& point, uint32_t flags)
{
  tPoint pixels;
  const cDisplayDevice* device = m_Host ? m_Host->ScreenDevice() : nullptr;
  if (!device || !m_Host->MousePosition(pixels))
    return false;
  point = SnapToGrid(device->ToDrawingX(pixels.x), device->ToDrawingY(pixels.y), flags, SNAP_GRID);
  return true;
}

void cCommand::TakePointerFlags(uint32_t flags)
{
  m_PointerFlags = (flags & ~PT_NO_SNAP) | (m_PointerFlags & PT_NO_SNAP);
}

void cCommand::ClearStatusLine()
{
  if (m_Host)
    m_Host->SetStatusDetail(QString());
}

// ---- picking ----

void cCommand::PickRadii(double& radius, double& limit) const
{
  const tRect area = m_Host ? m_Host->VisibleArea() : tRect();
  const double v = std::min(double(area.x2) - area.x1, double(area.y2) - area.y1);
  const bool groupDefault = IsGroupDefaultMode();
  radius = v * (groupDefault ? 0.05 : g_SelectFactor);
  limit = NO_CATCH_LIMIT;
  if (IsScriptRunning() || g_CatchFactor == 0)
    return;
  double t = groupDefault ? 0.01 : g_CatchFactor;
  const double b = groupDefault ? 4064000.0 : 32512000.0;
  if (b >= v)
  {
    const double w = 0.75 * t + 0.25;
    if (v > 406399)
      t = t + (w - t) * std::log(v / b) / std::log(406400.0 / b);
    else
      t = w;
  }
  limit = v * t;
}

bool cCommand::CollectCandidates(cPickList& list, int32_t x, int32_t y, const cBitSet& layersA,
                                 const cBitSet& layersB, uint32_t kindFilter, int propertyFilter)
{
  oDrawing* drawing = GetDrawing();
  oAny* root = drawing ? drawing->GetEditedObject() : nullptr;
  if (!root && drawing)
    root = drawing->GetContent();
  if (!root)
    return false;
  // A copy of the layer table without the layers outside the two sets.
  uint8_t table[LAYER_COUNT];
  std::copy(std::begin(drawing->EditParameters().LayerAttributes().flags),
            std::end(drawing->EditParameters().LayerAttributes().flags), table);
  if (layersA.IsNotEmpty() || layersB.IsNotEmpty())
  {
    cBitSet outside(AllLayers());
    for (int layer : AllLayers().ToList())
      if (layersA.Contains(layer) || layersB.Contains(layer))
        outside.Exclude(layer);
    UpdateFlagTableForBitSet(table, outside, 0, 0xFF, 0);
  }
  double radius = 0;
  double limit = 0;
  PickRadii(radius, limit);
  return list.Find(x, y, root, table, kindFilter, propertyFilter, int32_t(std::lround(radius)),
                   int32_t(std::min(limit, NO_CATCH_LIMIT)));
}

oAny* cCommand::PickObject(int32_t x, int32_t y, const cBitSet& layersA, const cBitSet& layersB,
                           uint32_t kindFilter, int propertyFilter, bool quiet, oAny** highlighted)
{
  if (highlighted)
    *highlighted = nullptr;
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetContent())
    return nullptr;
  if (s_PreselectedObject)
  {
    m_PickedObject = s_PreselectedObject;
    ClearPreselection();
  }
  oAny* picked = m_PickedObject;
  if (picked)
    EndPick();
  else
    m_PickList->NextCandidate();
  DeleteSubCommand();
  drawing->GetContent()->ClearFlagsRecursive(PICK_MARKS);
  if (picked)
    return picked;

  if (m_PickList->IsEmpty() &&
      !CollectCandidates(*m_PickList, x, y, layersA, layersB, kindFilter, propertyFilter))
  {
    if (!quiet && !(m_Entry && m_Entry->code == CODE_GROUP))
      BeepIfEnabled();
    return nullptr;
  }

  oAny* object = m_PickList->Current();
  if (quiet)
    SetStatusText(object->GetInfoText(), true);
  if (m_PickList->Count() == 1 || IsScriptRunning() || m_InTypedPoint)
  {
    m_PickList->Clear();
    return object;
  }
  // Several candidates: offer the current one until a left click confirms
  // it, a right click asks for the next or escape ends the pick.
  if (m_Host)
  {
    const QString info = object->GetInfoText();
    const QString what = info.isEmpty() ? Tr("highlighted object") : QStringLiteral("'%1'").arg(info);
    m_Host->SetStatusDetail(Tr("Select %1? (left=yes, right=next, ESC=cancel)").arg(what));
    m_Host->ShowObject(object);
  }
  if (highlighted)
    *highlighted = object;
  return nullptr;
}

oAny* cCommand::FindObjectAt(int32_t x, int32_t y, const cBitSet& layersA, const cBitSet& layersB,
                             uint32_t kindFilter, int propertyFilter)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetContent())
    return nullptr;
  drawing->GetContent()->ClearFlagsRecursive(PICK_MARKS);
  cPickList list;
  if (!CollectCandidates(list, x, y, layersA, layersB, kindFilter, propertyFilter))
    return nullptr;
  return list.Current();
}

// ---- snapping ----

void cCommand::ClearSnapReference()
{
  oDrawing* drawing = GetDrawing();
  if (TALVO_ASSERT(m_Host && drawing))
    drawing->EditParameters().SnapGrid().ClearReference();
}

tPoint cCommand::SnapToGrid(int32_t x, int32_t y, uint32_t flags, int mode)
{
  tPoint point{x, y};
  oDrawing* drawing = GetDrawing();
  if (!TALVO_ASSERT(m_Host && drawing))
    return point;
  if (mode & (SNAP_GRID | SNAP_ADJUST | SNAP_ADJUST_FINAL))
    drawing->EditParameters().SnapGrid().SnapPoint(point.x, point.y, Modifiers(flags));
  if (mode & SNAP_ADJUST)
    AdjustSnappedPoint(x, y, point.x, point.y, flags);
  if (mode & SNAP_ADJUST_FINAL)
    AdjustSnappedPointFinal(x, y, point.x, point.y, flags);
  return point;
}

void cCommand::SnapPoint(tPoint& point, uint32_t flags, int mode)
{
  point = SnapToGrid(point.x, point.y, flags, mode);
}

// ---- the attached object ----

void cCommand::Attach(oAny* object, bool keepRaw)
{
  if (object)
    m_FollowCursor = true;
  oDrawing* drawing = GetDrawing();
  const tRotation orientation = drawing ? drawing->DefaultOrientation() : tRotation();
  AttachObject(object, 0, 0, orientation, false, m_PointerFlags, keepRaw);
  m_PlacedPosition = m_CursorPosition;
}

void cCommand::AttachObject(oAny* object, int32_t x, int32_t y, tRotation orientation, bool keepPlacedPoint,
                            uint32_t pointerFlags, bool preview)
{
  m_KeepPlacedPoint = keepPlacedPoint;
  oDrawing* drawing = GetDrawing();
  if (object)
  {
    if (m_Host)
      m_Host->ShowObject(nullptr);
    m_PlacedPosition = {x, y};
    tPoint cursor;
    if (m_Host && !m_Host->Queue().HasFurtherInput(IsScriptRunning()) && MousePoint(cursor, pointerFlags))
      m_CursorPosition = cursor;
    if (orientation.Word() == 0 && !keepPlacedPoint)
      orientation = object->GetRotation();
    if (drawing)
    {
      tRotation difference = drawing->PlacementOrientation();
      orientation.Apply(difference);
      if (difference.Word() != 0)
      {
        drawing->PlacementOrientation() = orientation;
        m_Orientation = orientation;
        PostEvent(EV_PARAMETERS_CHANGED);
      }
    }
    m_PointerFlags = pointerFlags;
  }
  else
    m_PointerFlags &= ~PT_NO_SNAP;

  if (m_Host)
  {
    const bool wasPreview = m_Host->PreviewFlag();
    const bool nowPreview = object && preview;
    m_Host->SetPreviewFlag(nowPreview);
    if (wasPreview && !object && m_AttachedObject)
      m_Host->InvalidateRect(m_AttachedObject->GetBoundingRect());
    if (nowPreview)
      m_Host->InvalidateRect(object->GetBoundingRect());
    if (!object)
      m_Host->SetPreviewWire(nullptr, tTransform::Identity());
  }
  m_AttachedObject = object;
  UpdateAttachedObject();
  if (!m_AttachedObject)
    m_FollowCursor = false;
}

void cCommand::DrawAttachedObject()
{
  oDrawing* drawing = GetDrawing();
  if (!m_AttachedObject || !m_Host || !drawing)
    return;
  const tRotation orientation = m_UseDefaultOrientation ? drawing->DefaultOrientation()
                                                        : drawing->PlacementOrientation();
  m_Orientation = orientation;
  tPoint position = m_PlacedPosition;
  if (!(m_PointerFlags & PT_NO_SNAP))
    SnapPoint(position, m_PointerFlags, SNAP_GRID);
  if (m_FollowCursor)
  {
    m_Host->SetPreviewWire(m_AttachedObject, tTransform(orientation, position.x, position.y));
    return;
  }
  // The object's reference point goes to the cursor (or stays at the placed
  // point), the object turned from its own rotation to the orientation.
  tRotation turn = orientation;
  m_AttachedObject->GetRotation().Apply(turn);
  int32_t rx = 0;
  int32_t ry = 0;
  m_AttachedObject->GetReferencePoint(rx, ry);
  const tPoint target = m_KeepPlacedPoint ? position : m_CursorPosition;
  tTransform placement(turn, target.x, target.y, rx, ry);
  placement.UpdateSinCos();
  m_Host->SetMovingObject(m_AttachedObject, placement);
}

// ---- layers ----

bool cCommand::IsLayerUsable(int layer) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || layer < 1 || layer >= LAYER_COUNT || !drawing->FindLayer(layer))
    return false;
  const uint8_t flags = drawing->EditParameters().LayerAttributes().flags[layer];
  return (flags & (LAYER_AVAILABLE | LAYER_ACTIVE)) == (LAYER_AVAILABLE | LAYER_ACTIVE);
}

void cCommand::MakeLayerCurrent(int layer)
{
  GetDrawing()->EditParameters().SetCurrentLayer(layer);
  PostEvent(EV_PARAMETERS_CHANGED);
  if (m_Host)
    m_Host->SetDisplayedLayers(cBitSet(layer));
}

void cCommand::SetCurrentLayer(int layer, bool show)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !UsableLayers().Contains(layer))
    return;
  if (!drawing->FindLayer(layer))
    ShowError(Tr("Unavailable layer: %1").arg(layer));
  else if (layer != drawing->EditParameters().GetLayer())
  {
    drawing->EditParameters().SetCurrentLayer(layer);
    PostEvent(EV_PARAMETERS_CHANGED);
    if (show && m_Host)
      m_Host->SetDisplayedLayers(cBitSet(layer));
  }
  if (m_Host)
  {
    tRect all;
    all.x1 = all.y1 = -MAX_COORDINATE;
    all.x2 = all.y2 = MAX_COORDINATE;
    m_Host->InvalidateRect(all);
  }
}

bool cCommand::SetLayerSet(const cBitSet& layers, bool show)
{
  m_LayerSet = layers;
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return false;
  const int current = drawing->EditParameters().GetLayer();
  if (layers.Contains(current))
  {
    if (show && m_Host)
      m_Host->SetDisplayedLayers(cBitSet(current));
    return true;
  }
  for (int layer = 1; layer < LAYER_COUNT; ++layer)
    if (layers.Contains(layer) && IsLayerUsable(layer))
    {
      SetCurrentLayer(layer, show);
      return true;
    }
  return false;
}

bool cCommand::ChooseLayer(const cBitSet& layers, int current)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return false;
  const cBitSet& set = layers.IsEmpty() ? UsableLayers() : layers;
  cBitSet candidates;
  for (int layer = 1; layer < LAYER_COUNT; ++layer)
    if (set.Contains(layer) && IsLayerUsable(layer))
      candidates.Include(layer);
  int chosen = -1;
  if (candidates.Count() > 2)
  {
    chosen = m_Host ? m_Host->ChooseLayerFromMenu(candidates, current) : -1;
    if (!candidates.Contains(chosen))
      return false;
  }
  else
  {
    // The next candidate after the current layer, once round the numbers.
    for (int step = 1; step <= LAYER_COUNT && chosen < 0; ++step)
    {
      const int layer = (current + step) % LAYER_COUNT;
      if (candidates.Contains(layer))
        chosen = layer;
    }
    if (chosen < 0)
      return false;
  }
  if (chosen != drawing->EditParameters().GetLayer())
    MakeLayerCurrent(chosen);
  return true;
}

// ---- checks ----

bool cCommand::CheckCoordinateRange(int32_t x, int32_t y)
{
  if (x >= -MAX_COORDINATE && x <= MAX_COORDINATE && y >= -MAX_COORDINATE && y <= MAX_COORDINATE)
    return true;
  oDrawing* drawing = GetDrawing();
  const cSnapGrid fallback;
  const cSnapGrid& grid = drawing ? drawing->EditParameters().SnapGrid() : fallback;
  Finish(false);
  Error(Tr("Coordinates %1 are out of range!\n\nMaximum allowed range is +/-%2 %3")
            .arg(grid.FormatPoint(x, y), grid.FormatValue(MAX_COORDINATE),
                 QLatin1String(UnitName(grid.DisplayUnit()))));
  Release();
  return false;
}

bool cCommand::CheckGroup(bool quiet)
{
  oDrawing* drawing = GetDrawing();
  oGroup* group = drawing ? drawing->GetTemporaryObject() : nullptr;
  const bool defined = group != nullptr;
  const bool filled = defined && !group->Empty(0);
  if (filled || quiet)
    return filled;
  Error();
  SetStatusText(defined ? Tr("Group is empty!") : Tr("No group defined!"), true);
  BeepIfEnabled();
  return false;
}

bool cCommand::CheckDefaultVariant(bool report)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || drawing->GetVariantName().isEmpty())
    return true;
  if (report)
    Error(Tr("The %1 command can only be used in the default assembly variant!")
              .arg(m_Entry ? GetCommandName(int(m_Entry->code)) : QString()));
  return false;
}

bool cCommand::EnterAlias()
{
  if (++m_AliasDepth <= MAX_ALIAS_DEPTH)
    return false;
  Error(Tr("Alias nesting level exceeded!"));
  return true;
}

bool cCommand::IsDragDistanceReached(int32_t x, int32_t y)
{
  const cDisplayDevice* device = m_Host ? m_Host->ScreenDevice() : nullptr;
  if (!device)
    return false;
  const double distance = std::hypot(double(x) - m_PressPosition.x, double(y) - m_PressPosition.y);
  return distance > device->ToDrawingDistanceX(DRAG_PIXELS);
}

void cCommand::ShowUserGuidance(const QString& text)
{
  if (!text.isNull())
    m_Guidance = text;
  if (IsScriptRunning() || !m_Host)
    return;
  const bool on = cTalvoRc::Instance().GetInt(QStringLiteral("Interface.UserGuidance"), 1, false) != 0;
  m_Host->SetStatusDetail(on ? m_Guidance : QString());
}

void cCommand::FlashObject(oAny* object)
{
  if (!m_Host || !m_Host->Queue().IsEmpty())
    return;
  m_Host->ShowObject(object);
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 100)
    QCoreApplication::processEvents(QEventLoop::AllEvents, int(100 - timer.elapsed()));
  m_Host->ShowObject(nullptr);
}

// ---- points and mouse events ----

int cCommand::HandlePoint(const cEvent& event, bool fromMouse, int32_t x, int32_t y)
{
  if (!fromMouse)
  {
    if (event.flags & PT_CURSOR)
    {
      tPoint cursor;
      if (!MousePoint(cursor, event.flags))
        return 0;
      x = cursor.x;
      y = cursor.y;
    }
    if ((event.flags & (PT_RELATIVE | PT_POLAR)) && m_Host)
    {
      const tPoint mark = m_Host->MarkPosition();
      x += mark.x;
      y += mark.y;
    }
    m_InTypedPoint = true;
    PointerAt({x, y}, event.flags);
  }
  const int result =
      HasAttachedObject() ? ClickWithAttachedObject(event, fromMouse, x, y) : Click(event, fromMouse, x, y);
  // The question of a running pick stays in the status line.
  if (m_Guidance.isEmpty() && m_PickList->IsEmpty())
    ShowUserGuidance();
  m_InTypedPoint = false;
  return result;
}

int cCommand::Click(const cEvent& event, bool fromMouse, int32_t x, int32_t y)
{
  const uint32_t flags = event.flags | (m_PointerFlags & PT_NO_SNAP);
  if (fromMouse && m_SnapClicks)
  {
    const tPoint snapped = SnapToGrid(x, y, flags, SNAP_ADJUST);
    x = snapped.x;
    y = snapped.y;
    ClearSnapReference();
  }
  if (!CheckCoordinateRange(x, y))
    return 1;
  const bool press = event.mouseType == MOUSE_PRESS || event.mouseType == MOUSE_DOUBLE_CLICK;
  const bool release = event.mouseType == MOUSE_RELEASE;
  if (flags & PT_RIGHT_BUTTON)
  {
    const int result = RightClick(x, y, flags);
    if (fromMouse || result != 1)
      return result;
  }
  else if (!fromMouse || (press && event.button == MOUSE_LEFT))
  {
    const int result = LeftClick(x, y, flags);
    if (result != 1)
      return result;
  }
  if (!fromMouse || (release && (event.button == MOUSE_LEFT || event.button == MOUSE_RIGHT)))
  {
    oDrawing* drawing = GetDrawing();
    const tRotation orientation = drawing ? drawing->DefaultOrientation() : tRotation();
    return ClickReleased(x, y, flags, orientation, fromMouse ? event.button : 0);
  }
  return 1;
}

int cCommand::ClickWithAttachedObject(const cEvent& event, bool fromMouse, int32_t x, int32_t y)
{
  uint32_t flags = event.flags | (m_PointerFlags & PT_NO_SNAP);
  if (fromMouse)
  {
    const tPoint snapped = SnapToGrid(x, y, flags, SNAP_GRID);
    x = snapped.x;
    y = snapped.y;
  }
  tRotation orientation;
  if (oDrawing* drawing = GetDrawing())
  {
    if (m_UseDefaultOrientation)
      orientation = drawing->DefaultOrientation();
    else
    {
      orientation = drawing->PlacementOrientation();
      GetAttachedObjectRotation().Apply(orientation);
    }
  }
  if (fromMouse && event.mouseType == MOUSE_RELEASE)
  {
    if ((event.button == MOUSE_LEFT || event.button == MOUSE_RIGHT) && m_Dragging)
      return ClickReleased(x, y, flags, orientation, event.button);
    return 1;
  }
  if (flags & PT_RIGHT_BUTTON)
    return RightClick(x, y, flags);
  if (!CheckCoordinateRange(x, y))
    return 1;
  // The object leaves the cursor and is placed at the point.
  if (m_Host)
    m_Host->SetPreviewWire(nullptr, tTransform::Identity());
  if (m_FollowCursor && m_AttachedObject)
    m_AttachedObject->MovePoint(x, y, int(fromMouse ? m_PointerFlags : (m_PointerFlags | PT_NO_SNAP)));
  m_PlacedPosition = {x, y};
  return PlaceAt(x, y, flags, orientation);
}

int cCommand::HandleMouseEvent(const cEvent& event)
{
  if (WantsRawMouseEvents(event))
    return DispatchRawMouseEvent(event);
  const tPoint point = EventPoint(event);
  const bool press = event.mouseType == MOUSE_PRESS || event.mouseType == MOUSE_DOUBLE_CLICK;
  const bool onlyOneButton =
      event.buttons == 0 || event.buttons == MOUSE_LEFT || event.buttons == MOUSE_RIGHT;
  if (press && event.button == MOUSE_LEFT)
  {
    m_Dragging = false;
    tPoint at = point;
    if (m_PickList->Count() > 1)
    {
      m_PickedObject = m_PickList->Current();
      at = {m_PickList->X(), m_PickList->Y()};
      ClearStatusLine();
    }
    return HandlePoint(event, true, at.x, at.y);
  }
  if (event.mouseType == MOUSE_RELEASE && (event.button == MOUSE_LEFT || event.button == MOUSE_RIGHT))
    return HandlePoint(event, true, point.x, point.y);
  if (event.mouseType == MOUSE_RELEASE && event.button == MOUSE_MIDDLE)
    return HandleContextClick(event, true);
  if (press && event.button == MOUSE_RIGHT)
    return HandleContextClick(event, false);
  if (event.mouseType == MOUSE_MOVE && onlyOneButton)
    return HandleMouseMove(event);
  return 1;
}

int cCommand::DispatchRawMouseEvent(const cEvent& event)
{
  const tPoint point = EventPoint(event);
  const bool press = event.mouseType == MOUSE_PRESS || event.mouseType == MOUSE_DOUBLE_CLICK;
  if (event.mouseType == MOUSE_PRESS && event.button == MOUSE_LEFT)
    RawLeftPress(point, event.flags);
  else if (event.mouseType == MOUSE_RELEASE && event.button == MOUSE_MIDDLE)
    RawMiddleRelease(point, event.flags);
  else if (press && event.button == MOUSE_RIGHT)
    RawRightPress(point, event.flags);
  else if (event.mouseType == MOUSE_RELEASE && event.button == MOUSE_RIGHT)
    RawRightRelease(point, event.flags);
  else if (event.mouseType == MOUSE_MOVE &&
           (event.buttons == 0 || event.buttons == MOUSE_LEFT || event.buttons == MOUSE_RIGHT))
    MouseMoved(point, event.flags);
  return 1;
}

int cCommand::HandleContextClick(const cEvent& event, bool middle)
{
  m_Dragging = false;
  const tPoint point = EventPoint(event);
  int result = 1;
  if (middle)
    result = MiddleClick(point.x, point.y, event.flags);
  else if (m_PickList->Count() > 1)
    // "right=next": the command's own left click picks again, which offers
    // the next candidate.
    result = LeftClick(m_PickList->X(), m_PickList->Y(), event.flags);
  else
  {
    const bool handled = RightButtonPressed(point.x, point.y);
    const bool ctrl = (event.flags & PT_CTRL) != 0;
    if (!handled && !m_AttachedObject && m_Host && !m_Host->IsPanning() &&
        ctrl == g_ToggleCtrlForGroupSelectionAndContextMenu)
      result = RunContextMenu(event, point);
    else
      result = RightClick(point.x, point.y, event.flags);
  }
  TakePointerFlags(event.flags);
  UpdateAttachedObject();
  return result;
}

int cCommand::RunContextMenu(const cEvent& event, tPoint point)
{
  oDrawing* drawing = GetDrawing();
  const auto pickAgain = [&]() {
    oAny* object = PickObject(point.x, point.y, cBitSet(), cBitSet(), 0, PROP_SELF, true);
    if (!object)
      object = m_PickList->Current();
    m_Host->ShowObject(object);
    return object;
  };
  oAny* object = pickAgain();
  int result = 1;
  for (;;)
  {
    tObjectContextMenuRequest request;
    request.object = object;
    request.entry = m_Entry;
    request.groupNotEmpty = CheckGroup(true);
    request.severalCandidates = m_PickList->Count() > 1;
    request.board = drawing && drawing->GetBoard();
    tObjectContextMenuChoice choice;
    const int answer = m_Host->RunObjectContextMenu(request, choice);
    if (answer < 0)
    {
      BeepIfEnabled();
      m_Host->ShowObject(nullptr);
      break;
    }
    m_Host->ShowObject(nullptr);
    if (answer == 0)
      break;
    if (choice.code == EV_ESCAPE)
    {
      object = pickAgain();
      continue;
    }
    cEventQueue& queue = m_Host->Queue();
    if (choice.code == uint32_t(CODE_GROUP))
    {
      result = RightClick(point.x, point.y, event.flags);
      if (result == 1)
      {
        const tRotation orientation = drawing ? drawing->DefaultOrientation() : tRotation();
        result = ClickReleased(point.x, point.y, event.flags, orientation, event.button);
      }
    }
    else if (choice.code == EV_WORD)
      queue.Add(cEvent(EV_REST_OF_LINE, choice.text));
    else if (choice.code != 0)
      queue.Add(cEvent(choice.code));
    if (!choice.text.endsWith(QLatin1Char(';')))
    {
      const tPoint snapped = SnapToGrid(point.x, point.y, choice.flags, SNAP_GRID);
      queue.Add(cEvent(EV_POINT, snapped.x, snapped.y, choice.flags));
      queue.Add(cEvent(EV_END_OF_LINE));
      SetPreselectedObject(object);
      KeepPreselection();
    }
    break;
  }
  if (!m_AttachedObject)
    EndPick();
  ClearStatusLine();
  return result;
}

int cCommand::HandleMouseMove(const cEvent& event)
{
  const tPoint point = EventPoint(event);
  m_LastMousePosition = point;
  if (event.buttons != 0 || (m_Dragging && m_AttachedObject))
  {
    m_Dragging = DragStart(point.x, point.y, event.flags);
    if (!m_Dragging)
    {
      if (m_Host && m_Host->DragStartsMove())
      {
        m_Host->Queue().Add(cEvent(EV_EXECUTE));
        m_Host->Queue().Add(cEvent(CODE_MOVE));
      }
      return 1;
    }
  }
  if (MouseMoved(point, event.flags))
    return 1;
  if (!m_AttachedObject)
  {
    const tPoint snapped = SnapToGrid(point.x, point.y, event.flags, SNAP_ADJUST);
    ClearSnapReference();
    int result = 1;
    if (IsGroupDefaultMode() && m_Host && m_Host->QuickGroupPending() && !m_PickList->IsEmpty())
    {
      m_PickedObject = m_PickList->Current();
      m_PickList->Clear();
      m_Host->ClearQuickGroup();
      ClearStatusLine();
      const uint32_t flags = (event.flags | PT_CTRL) & ~PT_ALT;
      oDrawing* drawing = GetDrawing();
      const tRotation orientation = drawing ? drawing->DefaultOrientation() : tRotation();
      LeftClick(snapped.x, snapped.y, flags);
      result = ClickReleased(snapped.x, snapped.y, flags, orientation, MOUSE_LEFT);
    }
    m_CursorPosition = snapped;
    return result;
  }
  ClearSnapReference();
  const tPoint snapped = SnapToGrid(point.x, point.y, event.flags, SNAP_GRID);
  if (snapped == m_CursorPosition)
    return 1;
  if (m_FollowCursor)
  {
    m_AttachedObject->MovePoint(snapped.x, snapped.y, int(m_PointerFlags));
    m_PlacedPosition = SnapToGrid(point.x, point.y, event.flags, SNAP_ADJUST_FINAL);
  }
  m_CursorPosition = snapped;
  TakePointerFlags(event.flags);
  UpdateAttachedObject();
  return 1;
}
