#include "commands.h"

#include "commandtable.h"
#include "cstools.h"
#include "displaydevice.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "optionvalues.h"
#include "status.h"

cCommand::cCommand()
{
  EnableExecuteButton(false);
}

cCommand::~cCommand()
{
  m_Guidance.clear();
  EndPick();
  DeleteSubCommand();
}

void cCommand::Attach(iCommandHost* host, const tCommandTableEntry* entry)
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
    case EV_PARAMETERS_CHANGED:
      HandleParametersChanged();
      break;
    case EV_BEGIN:
      result = Begin();
      break;
    case EV_POINT:
      result = HandlePoint(event);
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
      // The base takes no mouse events: they, command codes and the
      // editor's own kinds continue the command unchanged.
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
  if (!m_Guidance.isEmpty())
    SetStatusText(m_Guidance, false);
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
  if (!m_FollowCursor || !m_AttachedObject || !m_Host)
    return;
  if (m_Host->Queue().HasFurtherInput(IsScriptRunning()))
    return;
  m_CursorPosition = m_Host->CursorPosition();
  m_PlacedPosition = m_CursorPosition;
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

int cCommand::HandlePoint(const cEvent& event)
{
  tPoint point{event.x, event.y};
  if (m_Host)
  {
    if (event.flags & PT_CURSOR)
      point = m_Host->CursorPosition();
    if (event.flags & (PT_RELATIVE | PT_POLAR))
    {
      const tPoint mark = m_Host->MarkPosition();
      point.x += mark.x;
      point.y += mark.y;
    }
  }
  m_PointerFlags = (m_PointerFlags & PT_NO_SNAP) | (event.flags & ~PT_NO_SNAP);
  m_InTypedPoint = true;
  int result;
  if (event.flags & PT_RIGHT_BUTTON)
    result = RightClick(point.x, point.y, event.flags);
  else if (m_AttachedObject)
  {
    m_PlacedPosition = point;
    tRotation orientation;
    if (oDrawing* drawing = GetDrawing())
      orientation = m_UseDefaultOrientation ? drawing->DefaultOrientation() : drawing->PlacementOrientation();
    result = PlaceAt(point.x, point.y, event.flags, orientation);
  }
  else
    result = LeftClick(point.x, point.y, event.flags);
  m_InTypedPoint = false;
  m_CursorPosition = point;
  return result;
}

int cCommand::HandleTextParameter(const cEvent& event)
{
  if (!m_PickCandidates.empty())
    EndPick();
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
  if (!m_PickCandidates.empty())
  {
    EndPick();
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

void cCommand::EndPick()
{
  m_PickCandidates.clear();
  m_PickedObject = nullptr;
}

bool cCommand::HasSeveralPickCandidates()
{
  return m_PickCandidates.size() > 1;
}

void cCommand::Release()
{
  if (m_FinishCount <= 0)
    return;
  if (--m_FinishCount > 0)
    return;
  if (m_Host)
    m_CursorPosition = m_Host->CursorPosition();
  Reset(false, false);
  m_AttachedObject = m_LastWire;
  m_LastWire = nullptr;
}

cCommand* NewCommand(int code, iCommandHost* host, cCommand* running)
{
  return StartCommand(nullptr, code, host, running);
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
  command->Attach(host, entry);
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

