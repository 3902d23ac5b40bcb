#include "undo.h"

#include "coreobjects.h"
#include "cstools.h"
#include "drawingowner.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "optionvalues.h"
#include "settings.h"
#include "talvoassert.h"
#include "talvorc.h"

#include <QDateTime>

#include <utility>

namespace
{
int64_t SystemClock()
{
  return QDateTime::currentSecsSinceEpoch();
}

QString Tr(const char* text)
{
  return TranslateInContext("undo", text);
}

void ReportNotRecording(int line)
{
  TalvoAssert(QStringLiteral("IsRecording()"), QStringLiteral("undo"), line);
}

const tTransform& Identity()
{
  static const tTransform identity;
  return identity;
}

// Sets the text option and its key in the settings to the value when it
// differs from the option's current value.
void FollowTextOption(tTextOption& option, const char* key, const QString& value)
{
  if (option.GetValue() == value)
    return;
  option.SetValue(value);
  cTalvoRc::Instance().SetString(QLatin1String(key), value);
}

// The drawing that holds the object (the object itself for a drawing).
oDrawing* DrawingOf(oAny* object)
{
  return object ? object->GetDrawing() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// Entries and ages

QString FormatUndoAge(int64_t nowSeconds, int64_t thenSeconds)
{
  const int32_t seconds = static_cast<int32_t>(nowSeconds - thenSeconds);
  if (seconds < 0)
    return QString();
  if (seconds < 120)
    return Tr("%1s ago").arg(seconds == 0 ? 1 : seconds);
  const int32_t minutes = seconds / 60;
  if (minutes < 120)
    return Tr("%1m ago").arg(minutes);
  const int32_t hours = minutes / 60;
  if (hours < 48)
    return Tr("%1h ago").arg(hours);
  return Tr("%1d ago").arg(hours / 24);
}

QString FormatUndoEntry(const QString& entry, char handlerKind, int64_t nowSeconds)
{
  const QStringList fields = entry.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
  if (fields.size() != 3)
    return entry;
  QString place;
  const QString kind = fields[2];
  if (kind == QLatin1String("B") && handlerKind != 'B')
    place = Tr(", in the board");
  else if (kind == QLatin1String("S") && handlerKind != 'S')
    place = Tr(", in the schematic");
  return fields[1] + QStringLiteral(" (") + FormatUndoAge(nowSeconds, fields[0].toLongLong()) + place +
         QStringLiteral(")");
}

QString FormatHistoryEntry(const QString& entry, int64_t nowSeconds)
{
  const QStringList fields = entry.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
  if (fields.size() != 3)
    return entry;
  return fields[2] + fields[1] + QStringLiteral(" (") + FormatUndoAge(nowSeconds, fields[0].toLongLong()) +
         QStringLiteral(")");
}

// ---------------------------------------------------------------------------
// cUndoEvent

cUndoEvent::cUndoEvent(int kind, oAny* object, oAny* second) : m_object(object), m_second(second), m_kind(kind)
{
}

cUndoEvent::~cUndoEvent()
{
  if (OwnsObject())
    delete m_object;
}

void cUndoEvent::Execute(iDrawingOwner* canvas)
{
  oDrawing* drawing = canvas ? canvas->ShownDrawing() : nullptr;
  if (!drawing)
    drawing = (m_kind == MODIFIED || m_kind == MODIFIED_COPY) ? DrawingOf(m_second) : DrawingOf(m_object);

  switch (m_kind)
  {
    case INSERTED:
      if (drawing && m_object)
      {
        m_second = drawing->UnlinkObject(m_object, true);
        m_kind = REMOVED;
      }
      break;
    case REMOVED:
      if (drawing && m_object)
      {
        drawing->LinkObject(m_object, m_object->GetParent(), m_second);
        m_second = nullptr;
        m_kind = INSERTED;
      }
      break;
    case MODIFIED:
      ExchangeWithCopy(drawing);
      if (canvas)
        canvas->RefreshSidePanel();
      break;
    case MODIFIED_COPY:
      ExchangeWithCopy(drawing);
      break;
    case REORDERED:
      if (oAny* parent = m_object ? m_object->GetParent() : nullptr)
      {
        oAny* follower = parent->Take(m_object);
        parent->AddChild(m_object, m_second);
        m_second = follower;
      }
      break;
    case MOVED:
    case MOVED_LAST:
      MoveBack(drawing, canvas);
      break;
    case PARTNER_MARKER:
      break;
    case AFTER_CHANGE:
    case BEFORE_CHANGE:
      if (m_object)
        m_object->RefreshArea(Identity(), canvas);
      break;
    case SHOW_SHEET:
      if (m_object && m_object->AsSheet() && DrawingOf(m_object) && canvas)
        canvas->ShowSheet(m_object);
      break;
    case SHEET_CHANGE:
      SheetChange(canvas);
      break;
    case VARIANT_SWITCH:
      VariantSwitch(drawing);
      if (canvas)
        canvas->VariantsReorganised();
      break;
    case DRAWING_NOTIFICATION:
      // The marker of a pairing's "Consistency" step: the notification
      // without drawing switches the pair's annotation off.
      if (oDrawing* notified = m_object ? m_object->AsDrawing() : nullptr)
        notified->SendChangeNotification(false);
      m_kind = DRAWING_NOTIFIED;
      break;
    case DRAWING_NOTIFIED:
      m_kind = DRAWING_NOTIFICATION;
      break;
    default:
      break;
  }
}

void cUndoEvent::ExchangeWithCopy(oDrawing* drawing)
{
  oAny* changed = m_second;
  oAny* copy = m_object;
  if (!changed || !copy)
    return;
  auto exchange = [changed, copy]() { changed->Exchange(*copy); };
  if (drawing)
    drawing->ApplyChange(changed, copy, exchange);
  else
    exchange();
}

void cUndoEvent::MoveBack(oDrawing* drawing, iDrawingOwner* canvas)
{
  if (!m_object || !m_second || !drawing)
    return;
  oAny* formerOwner = m_object->GetParent();
  m_object->RefreshView(Identity(), canvas);
  m_object->NotifyChanged(nullptr);
  oAny* follower = formerOwner ? drawing->UnlinkObject(m_object, false) : nullptr;
  oAny* newParent = m_kind == MOVED ? m_second->GetParent() : m_second;
  drawing->LinkObject(m_object, newParent, m_kind == MOVED ? m_second : nullptr);
  m_object->SetParent(newParent);
  m_object->NotifyChanged(nullptr);
  m_object->RefreshArea(Identity(), canvas);
  if (follower)
  {
    m_kind = MOVED;
    m_second = follower;
  }
  else
  {
    m_kind = MOVED_LAST;
    m_second = formerOwner;
  }
}

void cUndoEvent::SheetChange(iDrawingOwner* canvas)
{
  const bool beforeIsSheet = !m_object || m_object->AsSheet();
  const bool afterIsSheet = !m_second || m_second->AsSheet();
  if (beforeIsSheet && afterIsSheet)
  {
    int code = 4;
    const oAny* first = nullptr;
    const oAny* second = nullptr;
    if (!m_object && m_second)
    {
      code = 1;
      first = m_second;
    }
    else if (m_object && !m_second)
    {
      code = 0;
      second = m_object;
    }
    else if (m_object && m_second)
    {
      code = 2;
      first = m_second;
      second = m_object;
    }
    if (canvas)
      canvas->SheetsReorganised(code, first, second);
  }
  std::swap(m_object, m_second);
}

void cUndoEvent::VariantSwitch(oDrawing* drawing)
{
  if (drawing)
  {
    if (!m_object && !m_second)
      drawing->SetCurrentVariant(drawing->GetVariantName(), false, true, true);
    else
    {
      drawing->SetCurrentVariant(m_second ? m_second->GetName() : QString(), false, true, true);
      std::swap(m_object, m_second);
    }
  }
  else if (m_object || m_second)
    std::swap(m_object, m_second);
}

// ---------------------------------------------------------------------------
// tUndoStep

tUndoStep::~tUndoStep()
{
  while (!events.isEmpty())
    delete events.takeLast();
}

// ---------------------------------------------------------------------------
// cUndoHandler

cUndoHandler::cUndoHandler(iDrawingOwner* canvas)
    : m_enabled(canvas != nullptr), m_recordingAllowed(canvas != nullptr ? 1 : 0), m_canvas(canvas),
      m_clock(SystemClock)
{
}

cUndoHandler::~cUndoHandler()
{
  if (partnerHandler && partnerHandler->partnerHandler == this)
    partnerHandler->partnerHandler = nullptr;
  partnerHandler = nullptr;
  if (m_openStep && !m_steps.contains(m_openStep))
    delete m_openStep;
  m_openStep = nullptr;
  while (!m_steps.isEmpty())
    delete m_steps.takeLast();
  m_subStepMarks.clear();
}

cUndoHandler* cUndoHandler::Fallback()
{
  static cUndoHandler* fallback = new cUndoHandler(nullptr);
  fallback->MarkSaved();
  return fallback;
}

void cUndoHandler::SetClock(int64_t (*clock)())
{
  m_clock = clock ? clock : SystemClock;
}

int64_t cUndoHandler::Now() const
{
  return m_clock();
}

void cUndoHandler::SetDrawingKind(const oAny* content)
{
  if (!content)
    m_drawingKind = 'X';
  else if (content->AsBoard())
    m_drawingKind = 'B';
  else if (content->AsSchematic())
    m_drawingKind = 'S';
  else if (content->AsLibrary())
    m_drawingKind = 'L';
  else
    m_drawingKind = 'X';
}

void cUndoHandler::SetPartner(cUndoHandler* partner)
{
  partnerHandler = partner;
  if (!partner)
    return;
  if (recordingLevel > partner->recordingLevel)
    TalvoAssert(QStringLiteral("recordingLevel <= partnerHandler->recordingLevel"), QStringLiteral("undo"),
                __LINE__);
  recordingLevel = partner->recordingLevel;
  // The levels taken over began with the open step as it is now.
  const int start = m_openStep ? m_openStep->events.size() : 0;
  while (m_levelStarts.size() > recordingLevel)
    m_levelStarts.removeLast();
  while (m_levelStarts.size() < recordingLevel)
    m_levelStarts.append(start);
}

void cUndoHandler::SetEnabled(bool on, bool thisOnly, bool clearWhenOff)
{
  if (m_locked || m_enabled == on)
    return;
  m_enabled = on;
  m_recordingAllowed = on ? 1 : 0;
  if (!on && clearWhenOff)
    Clear(false);
  if (!thisOnly && partnerHandler)
    partnerHandler->SetEnabled(on, true, clearWhenOff);
}

// ---- recording levels ----

void cUndoHandler::BeginThis(const QString& description, char kindChar)
{
  if (recordingLevel == 0)
  {
    m_openStep = new tUndoStep;
    m_openStep->entry = QString::number(Now()) + QLatin1Char('\t') + description + QLatin1Char('\t') +
                        QLatin1Char(kindChar);
  }
  m_newStepPending = !m_openStep || m_openStep->events.isEmpty();
  m_levelStarts.append(m_openStep ? m_openStep->events.size() : 0);
  ++recordingLevel;
}

void cUndoHandler::BeginRecording(const QString& description, bool withPartner)
{
  BeginThis(description, m_drawingKind);
  if (withPartner && partnerHandler)
    partnerHandler->BeginThis(description, m_drawingKind);
}

void cUndoHandler::ContinueThis(const QString& description, char kindChar)
{
  // A step that is no longer done (it was undone) cannot be continued: the
  // changes then start a new step.
  if (m_newStepPending || m_steps.isEmpty() || (recordingLevel == 0 && m_position < m_steps.size()))
  {
    BeginThis(description, kindChar);
    return;
  }
  if (recordingLevel == 0)
    m_openStep = m_steps.last();
  m_levelStarts.append(m_openStep ? m_openStep->events.size() : 0);
  ++recordingLevel;
}

void cUndoHandler::BeginOrContinue(const QString& description, bool withPartner)
{
  ContinueThis(description, m_drawingKind);
  if (withPartner && partnerHandler)
    partnerHandler->ContinueThis(QString(), m_drawingKind);
}

void cUndoHandler::EndThis()
{
  if (recordingLevel <= 0)
  {
    ReportNotRecording(__LINE__);
    return;
  }
  --recordingLevel;
  if (!m_levelStarts.isEmpty())
    m_levelStarts.removeLast();
  if (m_openStep)
  {
    m_subStepMarks[recordingLevel].append(m_openStep->events.size());
    for (auto it = m_subStepMarks.begin(); it != m_subStepMarks.end();)
    {
      if (it.key() > recordingLevel)
        it = m_subStepMarks.erase(it);
      else
        ++it;
    }
  }
  if (recordingLevel != 0)
    return;
  if (m_openStep)
  {
    const bool continued = !m_steps.isEmpty() && m_steps.last() == m_openStep;
    if (m_openStep->events.isEmpty())
    {
      if (continued)
      {
        m_steps.removeLast();
        if (m_position > m_steps.size())
          m_position = m_steps.size();
      }
      delete m_openStep;
    }
    else if (!continued)
    {
      DiscardRedoSteps();
      m_steps.append(m_openStep);
      ++m_position;
    }
  }
  m_openStep = nullptr;
  m_subStepMarks.clear();
  m_levelStarts.clear();
  UpdateState(0);
}

void cUndoHandler::EndRecording(bool withPartner)
{
  EndThis();
  if (withPartner && partnerHandler)
    partnerHandler->EndThis();
}

void cUndoHandler::CancelThis()
{
  if (recordingLevel <= 0)
  {
    ReportNotRecording(__LINE__);
    return;
  }
  const int start = m_levelStarts.isEmpty() ? 0 : m_levelStarts.last();
  if (m_openStep && m_openStep->events.size() > start)
  {
    RunEventsBackward(m_openStep, start - 1);
    TrimEvents(m_openStep, start - 1);
  }
  EndThis();
}

void cUndoHandler::CancelRecording(bool withPartner)
{
  if (withPartner && partnerHandler)
    partnerHandler->CancelThis();
  CancelThis();
}

// ---- events ----

void cUndoHandler::AddEvent(cUndoEvent* event, bool noPartnerMarker)
{
  if (!event)
    return;
  if (!IsRecording())
    ReportNotRecording(__LINE__);
  if (!m_openStep)
  {
    // The change happened all the same, and nothing can take it back.
    if (event->IsChange())
      m_savedCounter = -1;
    delete event;
    UpdateState(0);
    return;
  }
  m_newStepPending = false;
  m_openStep->events.append(event);
  if (event->IsChange())
    ++m_changeCounter;
  UpdateState(0);
  if (!noPartnerMarker && partnerHandler)
    partnerHandler->AddEvent(new cUndoEvent(cUndoEvent::PARTNER_MARKER, nullptr, nullptr), true);
}

void cUndoHandler::AddChangeEvent(int kind, oAny* object, oAny* second)
{
  if (m_recordingAllowed <= 0)
  {
    m_savedCounter = -1;
    return;
  }
  AddEvent(new cUndoEvent(kind, object, second));
}

void cUndoHandler::RecordInsert(oAny* object)
{
  AddChangeEvent(cUndoEvent::INSERTED, object, nullptr);
}

void cUndoHandler::RecordModify(oAny* object)
{
  if (!object)
    return;
  if (m_recordingAllowed <= 0)
  {
    m_savedCounter = -1;
    return;
  }
  oAny* copy = object->Duplicate();
  copy->ClearFlags(0xF0);
  AddEvent(new cUndoEvent(cUndoEvent::MODIFIED, copy, object));
}

void cUndoHandler::RecordRemove(oAny* object, oAny* follower)
{
  AddChangeEvent(cUndoEvent::REMOVED, object, follower);
}

void cUndoHandler::RecordModifyWithCopy(oAny* object, oAny* copy)
{
  if (m_recordingAllowed <= 0)
  {
    m_savedCounter = -1;
    delete copy;
    return;
  }
  AddEvent(new cUndoEvent(cUndoEvent::MODIFIED_COPY, copy, object));
}

void cUndoHandler::RecordReorder(oAny* object)
{
  if (m_recordingAllowed <= 0)
  {
    m_savedCounter = -1;
    return;
  }
  oAny* parent = object ? object->GetParent() : nullptr;
  cObjListBase* list = parent ? parent->FindList(object) : nullptr;
  if (!list)
    return;
  const QVector<oAny*> entries = list->ToVector();
  const int index = entries.indexOf(object);
  oAny* next = index >= 0 && index + 1 < entries.size() ? entries[index + 1] : nullptr;
  AddEvent(new cUndoEvent(cUndoEvent::REORDERED, object, next));
}

void cUndoHandler::RecordMove(oAny* object, oAny* formerFollower, oAny* formerOwner)
{
  if (formerFollower)
    AddChangeEvent(cUndoEvent::MOVED, object, formerFollower);
  else
    AddChangeEvent(cUndoEvent::MOVED_LAST, object, formerOwner);
}

void cUndoHandler::RecordAfterChange(oAny* object)
{
  if (m_recordingAllowed > 0)
    AddEvent(new cUndoEvent(cUndoEvent::AFTER_CHANGE, object, nullptr));
}

void cUndoHandler::RecordBeforeChange(oAny* object)
{
  if (m_recordingAllowed > 0)
    AddEvent(new cUndoEvent(cUndoEvent::BEFORE_CHANGE, object, nullptr));
}

void cUndoHandler::RecordShowSheet(oAny* sheet)
{
  if (m_recordingAllowed > 0)
    AddEvent(new cUndoEvent(cUndoEvent::SHOW_SHEET, sheet, nullptr));
}

void cUndoHandler::RecordSheetChange(oAny* sheetBefore, oAny* sheetAfter)
{
  if (m_recordingAllowed > 0)
    AddEvent(new cUndoEvent(cUndoEvent::SHEET_CHANGE, sheetBefore, sheetAfter));
}

void cUndoHandler::RecordVariantSwitch(oAny* newDefinition, oAny* previousDefinition, bool force)
{
  if (m_recordingAllowed <= 0 || (newDefinition == previousDefinition && !force))
    return;
  AddEvent(new cUndoEvent(cUndoEvent::VARIANT_SWITCH, newDefinition, previousDefinition));
}

void cUndoHandler::RecordDrawingNotification(oDrawing* drawing)
{
  if (m_recordingAllowed <= 0)
    return;
  if (m_position > 0)
    AddEvent(new cUndoEvent(cUndoEvent::DRAWING_NOTIFICATION, drawing, nullptr),
             partnerHandler && partnerHandler->m_position == 0);
  DiscardRedoSteps();
  if (partnerHandler)
    partnerHandler->DiscardRedoSteps();
}

// ---- sub-steps and running ----

int cUndoHandler::PopSubStepMark()
{
  if (!IsRecording())
    return -1;
  auto it = m_subStepMarks.find(recordingLevel);
  if (it == m_subStepMarks.end() || it->isEmpty())
    return -1;
  QList<int>& marks = *it;
  marks.removeLast();
  return marks.isEmpty() ? -1 : marks.last();
}

oDrawing* cUndoHandler::CanvasDrawing() const
{
  return m_canvas ? m_canvas->ShownDrawing() : nullptr;
}

oDrawing* cUndoHandler::DrawingOfStep(const tUndoStep* step) const
{
  if (oDrawing* drawing = CanvasDrawing())
    return drawing;
  for (const cUndoEvent* event : step->events)
  {
    const bool copyFirst = event->GetKind() == cUndoEvent::MODIFIED || event->GetKind() == cUndoEvent::MODIFIED_COPY;
    if (oDrawing* drawing = DrawingOf(copyFirst ? event->GetSecond() : event->GetObject()))
      return drawing;
  }
  return nullptr;
}

void cUndoHandler::RunEventsForward(tUndoStep* step)
{
  oDrawing* drawing = DrawingOfStep(step);
  const QList<cUndoEvent*> events = step->events;
  for (cUndoEvent* event : events)
  {
    event->Execute(m_canvas);
    if (event->IsChange())
      ++m_changeCounter;
  }
  if (drawing)
    drawing->NotifyDesignChange(1);
}

void cUndoHandler::RunEventsBackward(tUndoStep* step, int keep)
{
  oDrawing* drawing = DrawingOfStep(step);
  const QList<cUndoEvent*> events = step->events;
  for (int i = events.size() - 1; i > keep && i >= 0; --i)
  {
    events[i]->Execute(m_canvas);
    if (events[i]->IsChange())
      --m_changeCounter;
  }
  if (drawing)
    drawing->NotifyDesignChange(1);
}

void cUndoHandler::TrimEvents(tUndoStep* step, int keep)
{
  while (step->events.size() > keep + 1 && !step->events.isEmpty())
    delete step->events.takeLast();
}

// ---- undo and redo ----

QString cUndoHandler::Undo(bool fromPartner)
{
  const bool recording = IsRecording();
  if (!((recording && m_openStep) || (!recording && m_position > 0)))
    return QString();
  if (!fromPartner && partnerHandler)
    partnerHandler->Undo(true);
  tUndoStep* step = recording ? m_openStep : m_steps[--m_position];
  const QString result = FormatUndoEntry(step->entry, m_drawingKind, Now());
  const int keep = PopSubStepMark();
  oDrawing* drawing = DrawingOfStep(step);
  RunEventsBackward(step, keep);
  UpdateState(0);
  if (!fromPartner)
    RefreshAfterStep();
  if (recording)
    TrimEvents(step, keep);
  else if (!fromPartner)
    FinishDesignChange(drawing);
  return result;
}

QString cUndoHandler::Redo(bool fromPartner)
{
  if (m_position >= m_steps.size())
    return QString();
  tUndoStep* step = m_steps[m_position++];
  const QString result = FormatUndoEntry(step->entry, m_drawingKind, Now());
  oDrawing* drawing = DrawingOfStep(step);
  RunEventsForward(step);
  UpdateState(0);
  if (!fromPartner)
  {
    if (partnerHandler)
      partnerHandler->Redo(true);
    RefreshAfterStep();
    FinishDesignChange(drawing);
  }
  return result;
}

void cUndoHandler::Jump(int steps)
{
  m_jumping = true;
  m_jumpDrawing = nullptr;
  for (int i = 0; i < steps; ++i)
    Redo();
  for (int i = 0; i > steps; --i)
    Undo();
  m_jumping = false;
  oDrawing* drawing = m_jumpDrawing;
  m_jumpDrawing = nullptr;
  FinishDesignChange(drawing);
}

void cUndoHandler::FinishDesignChange(oDrawing* drawing)
{
  if (m_jumping)
  {
    if (drawing)
      m_jumpDrawing = drawing;
    return;
  }
  if (drawing)
    drawing->NotifyDesignChange(0);
}

void cUndoHandler::RefreshAfterStep()
{
  ResetNameGenerators();
  if (m_canvas)
    m_canvas->RefreshAfterUndoStep();
  oDrawing* drawing = CanvasDrawing();
  if (!drawing)
    return;
  if (drawing->GetEditedDeviceSet())
    m_canvas->RefreshDevice();
  // The cross-reference formats of a schematic are also the options that new
  // schematics start with: a step that changed them changes the options.
  if (const oSchematic* schematic = drawing->GetSchematic())
  {
    FollowTextOption(g_XrefLabelFormat, "Option.XrefLabelFormat", schematic->XrefLabelFormat());
    FollowTextOption(g_XrefPartFormat, "Option.XrefPartFormat", schematic->XrefPartFormat());
  }
  drawing->EditParameters().ClearLayerSets();
  if (partnerHandler)
    if (oDrawing* partnerDrawing = partnerHandler->CanvasDrawing())
      partnerDrawing->EditParameters().ClearLayerSets();
}

// ---- clearing and history ----

void cUndoHandler::ClearThis()
{
  if (m_locked)
    return;
  m_savedCounter = m_savedCounter != m_changeCounter ? -1 : 0;
  m_changeCounter = 0;
  m_position = 0;
  DiscardRedoSteps();
}

void cUndoHandler::Clear(bool thisOnly)
{
  ClearThis();
  if (!thisOnly && partnerHandler && !partnerHandler->m_locked)
    partnerHandler->ClearThis();
}

// The open step is left whole: its events are the changes of the action
// still running, which its end keeps and a cancel or undo takes back.
void cUndoHandler::DiscardRedoSteps()
{
  while (m_steps.size() > m_position)
  {
    tUndoStep* step = m_steps.takeLast();
    if (step == m_openStep)
      m_openStep = nullptr;
    delete step;
  }
  UpdateState(0);
}

QStringList cUndoHandler::GetHistory(int* index) const
{
  QStringList history;
  const int64_t now = Now();
  for (const tUndoStep* step : m_steps)
    history.append(FormatHistoryEntry(step->entry, now));
  if (index)
    *index = m_position;
  return history;
}

bool cUndoHandler::CanUndo() const
{
  return m_position > 0 || (m_openStep && !m_openStep->events.isEmpty());
}

bool cUndoHandler::CanRedo() const
{
  return m_position < m_steps.size();
}

void cUndoHandler::UpdateState(int mode)
{
  const bool canUndo = CanUndo();
  const bool canRedo = CanRedo();
  const bool modified = IsModified();
  const bool changed = canUndo != m_lastCanUndo || canRedo != m_lastCanRedo || modified != m_lastModified;
  m_lastCanUndo = canUndo;
  m_lastCanRedo = canRedo;
  m_lastModified = modified;
  if (changed || mode != 0)
    emit StateChanged(canUndo, canRedo, modified);
  if (mode == 2 && partnerHandler)
    partnerHandler->UpdateState(1);
}
