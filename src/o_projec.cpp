// The pairing of a schematic with its board.

#include "o_projec.h"

#include "consist.h"
#include "cstools.h"
#include "drawingowner.h"
#include "messages.h"
#include "nametable.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "paths.h"
#include "undo.h"

#include <QCoreApplication>

namespace
{
// The indicator state for a drawing whose partner is missing: 0, or 4 once
// a partner went away while annotation was active.
int s_missingPartnerState = oProject::ANNOTATION_NOT_AVAILABLE;

// Warnings are shown only when the program runs with an application object.
bool RunsWithoutApplicationObject()
{
  return QCoreApplication::instance() == nullptr;
}

void SetAnnotationIndicator(oDrawing* drawing, int state)
{
  if (iDrawingOwner* window = drawing ? drawing->GetOwner() : nullptr)
    window->AnnotationStateChanged(state);
}

// The handler that records the drawing's changes; null for the process-wide
// fallback, which records nothing and has no partner.
cUndoHandler* RecordingHandlerOf(const oDrawing* drawing)
{
  cUndoHandler* handler = drawing ? drawing->GetUndoHandler() : nullptr;
  return handler && handler != cUndoHandler::Fallback() ? handler : nullptr;
}

void UnlinkUndoHandler(const oDrawing* drawing)
{
  if (cUndoHandler* handler = RecordingHandlerOf(drawing))
    handler->SetPartner(nullptr);
}
}  // namespace

oProject::oProject() : oAnyPseudo(nullptr) {}

oProject::~oProject()
{
  Release(m_board);
  Release(m_schematic);
  // Without the pair, parts and elements name themselves apart again.
  if (m_active)
    SelectBoardNameTables(false);
}

void oProject::Release(oDrawing*& slot)
{
  // A drawing that another pairing took over since is left to it.
  if (slot && slot->GetParent() == this)
  {
    UnlinkUndoHandler(slot);
    slot->SetParent(nullptr);
  }
  slot = nullptr;
}

int oProject::MissingPartnerState()
{
  return s_missingPartnerState;
}

// ---- attaching ----

void oProject::SetBoard(oDrawing* drawing)
{
  Attach(m_board, drawing);
}

void oProject::SetSchematic(oDrawing* drawing)
{
  Attach(m_schematic, drawing);
}

void oProject::Attach(oDrawing*& slot, oDrawing* drawing)
{
  s_missingPartnerState = m_active && !drawing ? ANNOTATION_SEVERED : ANNOTATION_NOT_AVAILABLE;

  // The drawing that leaves keeps no link to the other side's history.
  Release(slot);
  slot = drawing;
  if (drawing)
    drawing->SetParent(this);

  const bool active = Activate(true);

  // The current assembly variant is applied again, without recording: the
  // board follows the schematic while the pair is annotated.
  if (active)
    m_board->SetCurrentVariant(m_schematic->GetVariantName(), false, true, true);
  else if (m_board)
    m_board->SetCurrentVariant(m_board->GetVariantName(), false, true, true);
  if (iDrawingOwner* window = m_board ? m_board->GetOwner() : nullptr)
    window->VariantsReorganised();
}

// ---- activation check ----

bool oProject::Activate(bool check)
{
  for (oDrawing* drawing : {m_board, m_schematic})
    if (drawing)
    {
      UnlinkUndoHandler(drawing);
      SetAnnotationIndicator(drawing, s_missingPartnerState);
    }

  const bool wasActive = m_active;
  const bool quiet = RunsWithoutApplicationObject();
  if (!m_board || !m_schematic)
    m_active = false;
  else
  {
    m_active = true;
    // The two files must be the same design: equal paths without their
    // extensions, compared as the file system compares names.
    if (m_compareFileNames)
      m_active = SameFilePath(StripExtension(m_board->GetFileName()), StripExtension(m_schematic->GetFileName()));
    const int state = m_active ? ANNOTATION_NOT_ACTIVE : ANNOTATION_NOT_POSSIBLE;
    SetAnnotationIndicator(m_board, state);
    SetAnnotationIndicator(m_schematic, state);
    if (!check)
      m_active = false;

    if (m_active)
    {
      if (CheckPairForAnnotation(m_board, m_schematic, quiet))
      {
        LinkUndoHandlers();
        if (!wasActive)
        {
          RecordConsistencyStep(m_board);
          RecordConsistencyStep(m_schematic);
        }
        SetAnnotationIndicator(m_board, ANNOTATION_ACTIVE);
        SetAnnotationIndicator(m_schematic, ANNOTATION_ACTIVE);
      }
      else
        m_active = false;
    }
    else if (!quiet)
      ShowMessage(MSG_WARNING | MSG_OK,
                  TranslateInContext("o_projec", "No forward-/backannotation will be performed!"));
  }

  // Parts and elements draw their default names from one table while the
  // pair is annotated, from a table each otherwise.
  SelectBoardNameTables(m_active);
  return m_active;
}

void oProject::LinkUndoHandlers()
{
  if (!m_active)
    return;
  // Drawings that no window shows share the fallback handler, which records
  // nothing: they get partners once windows show them.
  cUndoHandler* boardHandler = RecordingHandlerOf(m_board);
  cUndoHandler* schematicHandler = RecordingHandlerOf(m_schematic);
  if (boardHandler && schematicHandler && boardHandler != schematicHandler)
  {
    boardHandler->SetPartner(schematicHandler);
    schematicHandler->SetPartner(boardHandler);
  }
}

void oProject::UnlinkUndoHandlers()
{
  UnlinkUndoHandler(m_board);
  UnlinkUndoHandler(m_schematic);
}

void oProject::RecordConsistencyStep(oDrawing* drawing)
{
  cUndoHandler* handler = RecordingHandlerOf(drawing);
  if (!handler || !drawing->GetOwner())
    return;
  drawing->StartUndoStep(TranslateInContext("o_projec", "Consistency"));
  handler->RecordDrawingNotification(drawing);
  drawing->EndUndoStep(0);
}

// ---- notifications ----

bool oProject::Notify(tNotification& notification)
{
  oAny* object = notification.objects[0];
  switch (notification.kind)
  {
    case 3:  // a drawing is being destroyed
      if (object && object == m_board)
        SetBoard(nullptr);
      else if (object && object == m_schematic)
        SetSchematic(nullptr);
      break;
    case tNotification::RESUME_ANNOTATION:
      --m_suspensionCount;
      break;
    case tNotification::SUSPEND_ANNOTATION:
      ++m_suspensionCount;
      break;
    default:
      break;
  }

  if (!m_active)
    return false;
  if (m_busy || m_suspensionCount != 0)
    return true;

  m_busy = true;
  switch (notification.kind)
  {
    case tNotification::DRAWING_CHANGED:
      // With a drawing the pair is checked again; without one (the undo of
      // the "Consistency" step, a lost consistency) annotation stops.
      Activate(object && object->AsDrawing());
      break;
    case 14:
      OnNetClassChanged(object);
      break;
    case 15:
      OnNetRenameOrJoin(notification.texts[0], notification.texts[1]);
      break;
    case 16:
      OnNetRemoved(object ? object->AsNet() : nullptr);
      break;
    case 17:
      OnNetMoved(object ? object->AsNet() : nullptr, notification.texts[0]);
      break;
    case 18:
      OnSegmentMoved(object ? object->AsSegment() : nullptr, notification.texts[0]);
      break;
    case 19:
      OnNetRenamed(object ? object->AsNet() : nullptr, notification.texts[0]);
      break;
    case 30:
      OnPinRefAdded(object ? object->AsPinRef() : nullptr);
      break;
    case 31:
      OnPinRefRemoved(object ? object->AsPinRef() : nullptr);
      break;
    case 36:
    case 37:
      OnSignalRenamed(notification.texts[0], notification.texts[1]);
      break;
    default:
      // Changes of parts, elements and variants are carried over here; a
      // kind without handler stays on its own side.
      HandlePartNotification(notification);
      break;
  }
  m_busy = false;
  return true;
}

oAny* oProject::GetPartner(oAny* asking, int, int)
{
  if (!m_active || m_suspensionCount != 0 || !asking)
    return nullptr;
  if (asking == m_board)
    return m_schematic;
  if (asking == m_schematic)
    return m_board;
  return nullptr;
}

// ---- counterparts ----

oAny* oProject::GetPartnerObject(oAny* object, int)
{
  return FindCounterparts(object, nullptr);
}

QVector<oElement*> oProject::ElementsOfPart(const oPart* part) const
{
  QVector<oElement*> elements;
  const oBoard* board = m_board ? m_board->GetBoard() : nullptr;
  if (!board || !part)
    return elements;
  // Module instances place no module, so a part stands for the one element
  // of its own name.
  if (oElement* element = board->FindElement(part->GetName()))
    elements.append(element);
  return elements;
}

oAny* oProject::FindCounterparts(oAny* object, oContainer* collect)
{
  if (!m_board || !m_schematic || !m_active || !object)
    return nullptr;
  oBoard* board = m_board->GetBoard();
  oSchematic* schematic = m_schematic->GetSchematic();
  if (oInstance* instance = object->AsInstance())
    object = instance->GetPart();
  if (!object)
    return nullptr;

  oAny* found = nullptr;
  if (object->AsElement())
    found = schematic ? schematic->FindPart(object->GetName(), true) : nullptr;
  else if (object->AsSignal())
  {
    const oSheet* sheet = m_schematic->GetEditedSheet();
    found = sheet ? sheet->FindNet(object->GetName()) : nullptr;
  }
  else if (const oPart* part = object->AsPart())
  {
    const QVector<oElement*> elements = ElementsOfPart(part);
    if (collect)
    {
      for (oElement* element : elements)
        collect->Add(element);
      return nullptr;
    }
    return elements.isEmpty() ? nullptr : elements.first();
  }
  else if (object->AsNet())
  {
    oSignal* signal = board ? board->FindSignal(object->GetName()) : nullptr;
    if (collect)
    {
      collect->Add(signal);
      return nullptr;
    }
    return signal;
  }

  if (found && collect)
    collect->Add(found);
  return found;
}

// ---- names on either side ----

bool oDrawing::IsNameFreeInDrawing(oAny* object, const QString& name)
{
  oAny* parent = GetParent();
  if (!object || !parent || !parent->AsProject() || !parent->GetPartner(this, 0, 0))
    return false;
  if (object->AsPart())
  {
    oSchematic* schematic = GetSchematic();
    return schematic && !schematic->oSchematicBase::FindPart(name) && !schematic->FindModInstByName(name);
  }
  if (object->AsElement())
  {
    const oBoard* board = GetBoard();
    return board && !board->FindElement(name);
  }
  return false;
}
