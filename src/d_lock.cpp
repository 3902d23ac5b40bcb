#include "d_lock.h"

#include "commandtable.h"
#include "cstools.h"
#include "editortables.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_group.h"
#include "o_layer.h"
#include "o_multip.h"
#include "o_wire.h"
#include "settings.h"
#include "status.h"
#include "texthelpers.h"

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("d_lock", text);
}

constexpr int LOCK_CODE = 74;
constexpr int AIRWIRE_LAYER = 19;
// A mask without bits outside these matches every object.
constexpr uint32_t ALL_OBJECTS_BITS = 0xC00;
}  // namespace

// ---- cLockDecomposer ----

cLockDecomposer::cLockDecomposer(bool lock, uint32_t categoryMask) : m_Lock(lock), m_CategoryMask(categoryMask) {}

void cLockDecomposer::SetLayerFilter(int layer)
{
  m_LayerFilterOn = true;
  m_Layer = uint8_t(layer);
}

bool cLockDecomposer::Visit(oAny* object, const tTransform&)
{
  if (!object)
    return false;
  const bool matches = (m_CategoryMask & ~ALL_OBJECTS_BITS) == 0 || (object->GetPickCategory() & m_CategoryMask) != 0;
  if (matches && (!m_LayerFilterOn || object->IsOnLayer(m_Layer)))
    object->ChangeLocked(m_Lock);
  return !(object->AsText() || object->AsElement() || object->AsHole() || object->AsDimension() ||
           object->AsFrame() || object->AsPolygon());
}

// ---- cCmdLock ----

cCmdLock::~cCmdLock()
{
  m_Words.clear();
}

QString cCmdLock::StepName() const
{
  return GetCommandName(Entry() ? int(Entry()->code) : LOCK_CODE);
}

void cCmdLock::Execute()
{
  if (!m_ParametersDone)
    EndOfParameters();
}

int cCmdLock::Begin()
{
  oDrawing* drawing = GetDrawing();
  const bool board = drawing && drawing->GetBoard();
  const bool package = drawing && drawing->GetLibrary() && drawing->GetEditedPackage();
  if (!board && !package)
    return Error(Tr("The Lock command can only be used in a board or footprint editor!"));
  QString guidance = Tr("Left-click to select part to ") + Tr("lock") + Tr(".");
  if (drawing->GetTemporaryObject())
    guidance += Tr(" Ctrl+right-click to ") + Tr("lock") + Tr(" group.");
  guidance += Tr(" Hold shift to ") + Tr("unlock") + Tr(".");
  ShowUserGuidance(guidance);
  return 1;
}

int cCmdLock::WordParameter(const QString& text)
{
  m_Words << text;
  return 1;
}

int cCmdLock::EndOfParameters()
{
  m_ParametersDone = true;
  if (m_Words.isEmpty())
    return 1;
  QString last = m_Words.last();
  const bool lock = !last.startsWith(QLatin1Char('-'));
  if (!lock)
    last.remove(0, 1);
  if (m_Words.size() == 1)
  {
    if (last == QLatin1String("*"))
      LockAll(lock);
    else
      LockByName(last, lock);
  }
  else if (m_Words.size() == 2 && m_Words.first().compare(QLatin1String("layer"), Qt::CaseInsensitive) == 0)
  {
    if (const int layer = ParseLockLayer(last))
      LockAllOnLayer(layer, lock);
  }
  else
    ShowError(Tr("Invalid Lock command."));
  m_Words.clear();
  return 1;
}

int cCmdLock::ParseLockLayer(const QString& word)
{
  if (word.isEmpty())
  {
    ShowError(Tr("Missing layer!"));
    return 0;
  }
  bool number = false;
  const int value = word.toInt(&number, 10);
  if (number)
    return value >= 1 && value <= 255 ? value : 0;
  oDrawing* drawing = GetDrawing();
  if (oLayer* layer = drawing ? drawing->FindLayerByName(word, true) : nullptr)
    return layer->GetNumber();
  ShowError(Tr("Unknown layer: %1").arg(word));
  return 0;
}

void cCmdLock::LockByName(const QString& name, bool lock)
{
  oDrawing* drawing = GetDrawing();
  oAny* edited = drawing ? drawing->GetEditedObject() : nullptr;
  oEditable* editable = edited ? edited->AsEditable() : nullptr;
  if (!editable || name.isEmpty())
    return;
  QString message;
  if (oAny* object = editable->FindObjectByName(ToUpperAscii(name), &message, false))
    LockObject(object, lock);
  else if (!message.isEmpty())
    ShowError(message);
}

void cCmdLock::LockAll(bool lock)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  drawing->StartUndoStep(StepName() + QStringLiteral(" All"));
  cLockDecomposer decomposer(lock, cLockDecomposer::LOCK_CATEGORIES);
  drawing->Decompose(decomposer, tTransform::Identity());
  drawing->EndUndoStep(0);
  SetStatusText(Tr("%1 all.").arg(lock ? Tr("Locked") : Tr("Unlocked")), true);
}

void cCmdLock::LockAllOnLayer(int layer, bool lock)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  drawing->StartUndoStep(StepName() + QStringLiteral(" All"));
  cLockDecomposer decomposer(lock, cLockDecomposer::LOCK_CATEGORIES);
  decomposer.SetLayerFilter(layer);
  drawing->Decompose(decomposer, tTransform::Identity());
  drawing->EndUndoStep(0);
  SetStatusText(Tr("%1 all.").arg(lock ? Tr("Locked") : Tr("Unlocked")), true);
}

void cCmdLock::LockObject(oAny* object, bool lock)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !object)
    return;
  const bool isGroup = object == drawing->GetTemporaryObject();
  drawing->StartUndoStep(isGroup ? StepName() + QStringLiteral(" Group") : StepName());
  const bool changed = object->ChangeLocked(lock);
  const QString state = lock ? Tr("locked") : Tr("unlocked");
  QString message;
  if (isGroup)
    message = changed ? Tr("Parts in group %1").arg(state) : Tr("Lock: No parts in group");
  else if (object->AsElement())
    message = Tr("Element %1 %2.").arg(object->GetName(), state);
  else if (object->AsWire() || object->AsVia() || object->AsPolygon())
  {
    oAny* parent = object->GetParent();
    QString owner = parent ? parent->GetName() : QString();
    if (parent && (parent->AsNet() || parent->AsSignal()))
      owner = Tr("in net ") + owner;
    const char* text = object->AsWire() ? "Wire %1 %2." : object->AsVia() ? "Via %1 %2." : "Polygon %1 %2.";
    message = Tr(text).arg(owner, state);
  }
  else if (object->AsHole())
    message = Tr("Hole %1.").arg(state);
  else if (object->AsBaseGroup())
    message = Tr("Group %1 %2.").arg(object->GetName(), state);
  else
    message = state;
  drawing->EndUndoStep(0);
  SetStatusText(message, true);
}

int cCmdLock::LeftClick(int32_t x, int32_t y, uint32_t flags)
{
  cBitSet pickable(AllLayers());
  pickable -= AIRWIRE_LAYER;
  // Nothing found sounds the bell in the pick itself; several candidates
  // are offered until a click confirms one.
  oAny* object = PickObject(x, y, pickable, cBitSet(), cLockDecomposer::LOCK_CATEGORIES, PROP_SELF, false);
  if (!object)
    return 1;
  if (oWire* wire = object->AsWire())
  {
    if (wire->IsAirwire())
      return 1;
    oAny* parent = wire->GetParent();
    if (parent && parent->AsPolygon())
      object = parent;
  }
  const bool unlock = (flags & PT_SHIFT) != 0;
  if (unlock == object->IsLocked())
  {
    LockObject(object, !unlock);
    FlashObject(object);
  }
  return 1;
}

int cCmdLock::RightClick(int32_t, int32_t, uint32_t flags)
{
  if (!CheckGroup(false))
    return 1;
  LockObject(GetDrawing()->GetTemporaryObject(), (flags & PT_SHIFT) == 0);
  return 1;
}

void cCmdLock::KeyPressed(uint32_t, uint32_t) {}

void cCmdLock::LockAllFromToolbar()
{
  LockAll(true);
}

void cCmdLock::UnlockAllFromToolbar()
{
  LockAll(false);
}

void cCmdLock::LockLayerFromToolbar(bool lock)
{
  if (oDrawing* drawing = GetDrawing())
    LockAllOnLayer(drawing->EditParameters().GetLayer(), lock);
}
