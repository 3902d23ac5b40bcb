// The drawing document: construction and copying, content and edited object,
// owner window and device, query filters, assembly variants, lock file,
// grid, text settings, design rules, layer display and the document
// interface.
#include "o_drawin.h"

#include "documentview.h"
#include "textvariables.h"

#include "anyplotdevice.h"
#include "cstools.h"
#include "decomposer.h"
#include "dflayers.h"
#include "documentif.h"
#include "drawingowner.h"
#include "drawobservers.h"
#include "lockfile.h"
#include "messages.h"
#include "o_board.h"
#include "o_grid.h"
#include "o_layer.h"
#include "o_library.h"
#include "o_projec.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "optionvalues.h"
#include "settings.h"
#include "talvoassert.h"
#include "talvorc.h"
#include "units.h"

#include <algorithm>

QVector<oAny*> ObjectsOfBoard(const oAny* content)
{
  QVector<oAny*> objects;
  const oBoard* board = content ? const_cast<oAny*>(content)->AsBoard() : nullptr;
  if (!board)
    return objects;
  objects += board->Elements().ToVector();
  for (oSignal* signal : board->Signals().Items())
    objects += signal->Children().ToVector();
  objects += board->Children().ToVector();
  return objects;
}

// ---- DesignDocument ----

DesignDocument::~DesignDocument() = default;

std::string DesignDocument::GetDocumentText1() const
{
  return "NOT IMPLEMENTED YET";
}

std::string DesignDocument::GetDocumentText2() const
{
  return "NOT IMPLEMENTED YET";
}

void DesignDocument::DocumentNoOperation()
{
}

std::string DesignDocument::GetDocumentText3() const
{
  return "NOT IMPLEMENTED YET";
}

void DesignDocument::AddView(iDocumentView* view)
{
  m_views.push_back(view);
}

void DesignDocument::RemoveView(iDocumentView* view)
{
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it != m_views.end())
    m_views.erase(it);
}

int DesignDocument::GetViewCount() const
{
  return static_cast<int>(m_views.size());
}

iDocumentView* DesignDocument::GetView(int32_t index) const
{
  if (index < 0 || index >= GetViewCount())
    return nullptr;
  return m_views[static_cast<size_t>(index)];
}

iDocumentView* DesignDocument::FindView(const std::string& name) const
{
  for (iDocumentView* view : m_views)
    if (view && view->GetViewName() == name)
      return view;
  return nullptr;
}

void DesignDocument::AddObserver(cObserver*)
{
}

void DesignDocument::RemoveObserver(cObserver*)
{
}

int oDrawing::CreatePanels()
{
  return CreateDocumentPanels(this, m_owner);
}

// ---- Construction, copying, destruction ----

oDrawing::oDrawing(oAny* parent)
    : oAny(parent), m_observers(cObserverManager::Create()), m_grid(new oGrid(this)),
      m_editParameters(new cEditParameters(0))
{
}

oDrawing::oDrawing(const oDrawing& other)
    : oAny(other), DesignDocument(), m_name(other.m_name), m_fileName(other.m_fileName),
      m_saveFlag(other.m_saveFlag), m_untitled(other.m_untitled), m_observers(other.m_observers),
      m_queryFilters(other.m_queryFilters), m_layers(other.m_layers), m_content(other.m_content),
      m_editedObject(other.m_editedObject), m_grid(new oGrid(*other.m_grid)),
      m_editParameters(new cEditParameters(other.m_editParameters->GetDrawingKind())),
      m_designRules(other.m_designRules), m_alwaysVectorFont(other.m_alwaysVectorFont),
      m_keepOldVectorFont(other.m_keepOldVectorFont), m_verticalText(other.m_verticalText),
      m_owner(other.m_owner), m_device(other.m_device), m_changedSinceBackup(other.m_changedSinceBackup),
      m_changedSinceSave(other.m_changedSinceSave), m_variantName(other.m_variantName)
{
  m_snapshot = true;
  m_grid->SetParent(this);
  CopyEditParametersFrom(other);
  RebuildLayerMap();
}

oDrawing& oDrawing::operator=(const oDrawing& other)
{
  if (this == &other)
    return *this;
  oAny::operator=(other);
  m_name = other.m_name;
  m_fileName = other.m_fileName;
  m_saveFlag = other.m_saveFlag;
  m_untitled = other.m_untitled;
  m_observers = other.m_observers;
  m_queryFilters = other.m_queryFilters;
  m_layers = other.m_layers;
  m_content = other.m_content;
  m_editedObject = other.m_editedObject;
  m_grid->AssignValues(*other.m_grid);
  CopyEditParametersFrom(other);
  m_designRules = other.m_designRules;
  m_alwaysVectorFont = other.m_alwaysVectorFont;
  m_keepOldVectorFont = other.m_keepOldVectorFont;
  m_verticalText = other.m_verticalText;
  m_owner = other.m_owner;
  m_device = other.m_device;
  m_pendingMove = other.m_pendingMove;
  m_pendingMoveX = other.m_pendingMoveX;
  m_pendingMoveY = other.m_pendingMoveY;
  m_changedSinceBackup = other.m_changedSinceBackup;
  m_changedSinceSave = other.m_changedSinceSave;
  m_editorFlag = other.m_editorFlag;
  m_declinedClose = other.m_declinedClose;
  m_indexSuspended = other.m_indexSuspended;
  m_deferredActions = other.m_deferredActions;
  m_variantName = other.m_variantName;
  RebuildLayerMap();
  return *this;
}

oDrawing::~oDrawing()
{
  DeleteOwnedTransients();
  m_lockFile.reset();

  if (oAny* parent = m_snapshot ? nullptr : GetParent())
  {
    tNotification notification(3, this);
    parent->Notify(notification);
  }

  // Release the object lists while every other member still exists, so that
  // objects deleted with the last share of a list may still reach the
  // drawing's parameters.
  m_layerMap.clear();
  m_editedObject = nullptr;
  m_queryFilters = cObjList<oQueryFilter*>();
  m_content = cObjList<oAny*>();
  m_layers = cObjList<oLayer*>();
}

void oDrawing::DeleteOwnedTransients()
{
  m_pendingMoveGroup.reset();
  m_temporaryObject.reset();
  m_pendingMove = false;
}

void oDrawing::CopyEditParametersFrom(const oDrawing& other)
{
  *m_editParameters = *other.m_editParameters;
  m_editParameters->SetDrawingKind(other.m_editParameters->GetDrawingKind());
  m_editParameters->LayerAttributes() = other.m_editParameters->LayerAttributes();
  m_editParameters->LayerSet() = const_cast<cEditParameters&>(*other.m_editParameters).LayerSet();
}

void oDrawing::InitNewDrawing(const QString& name, int kind)
{
  m_name = name;
  m_fileName.clear();
  switch (kind)
  {
    case KIND_BOARD:
      AssignGrid(DefaultBoardGrid());
      AddDefaultBoardLayers();
      SetBoard(new oBoard(this));
      break;
    case KIND_SCHEMATIC:
      AssignGrid(DefaultSchematicGrid());
      AddDefaultSchematicLayers();
    {
      oSchematic* schematic = new oSchematic(this);
      schematic->Sheets().Insert(new oSheet(schematic));
      SetSchematic(schematic);
      schematic->SetXrefLabelFormat(g_XrefLabelFormat.GetValue());
      schematic->SetXrefPartFormat(g_XrefPartFormat.GetValue());
    }
      break;
    case KIND_LIBRARY:
      AssignGrid(DefaultSchematicGrid());
      AddDefaultBoardLayers();
      AddDefaultSchematicLayers();
      SetLibrary(new oLibrary(this));
      break;
    default:
      BeepIfEnabled();
      break;
  }
  ReadTextSettings();
}

// ---- Content and edited object ----

oAny* oDrawing::GetContent() const
{
  return m_content.FirstAny();
}

oBoard* oDrawing::GetBoard()
{
  oAny* content = GetContent();
  return content ? content->AsBoard() : nullptr;
}

const oBoard* oDrawing::GetBoard() const
{
  const oAny* content = GetContent();
  return content ? content->AsBoard() : nullptr;
}

oSchematic* oDrawing::GetSchematic()
{
  oAny* content = GetContent();
  return content ? content->AsSchematic() : nullptr;
}

const oSchematic* oDrawing::GetSchematic() const
{
  const oAny* content = GetContent();
  return content ? content->AsSchematic() : nullptr;
}

oLibrary* oDrawing::GetLibrary()
{
  oAny* content = GetContent();
  return content ? content->AsLibrary() : nullptr;
}

const oLibrary* oDrawing::GetLibrary() const
{
  const oAny* content = GetContent();
  return content ? content->AsLibrary() : nullptr;
}

void oDrawing::SetContent(oAny* content)
{
  if (!content)
    return;

  int kind = 0;
  if (content->AsBoard())
    kind = KIND_BOARD;
  else if (content->AsSchematic())
    kind = KIND_SCHEMATIC;
  else if (content->AsLibrary())
    kind = KIND_LIBRARY;

  DeleteContent();
  content->SetParent(this);
  m_content.InsertAny(content);

  if (kind == KIND_BOARD)
  {
    SetEditedObject(content);
    cBitSet schematicLayers;
    schematicLayers.IncludeRange(88, 99);
    HideLayers(schematicLayers);
  }
  else if (kind == KIND_SCHEMATIC)
  {
    cBitSet boardLayers;
    boardLayers.IncludeRange(1, 80);
    HideLayers(boardLayers);
  }
  if (kind)
    m_editParameters->SetDrawingKind(kind);
  if (kind == KIND_BOARD || kind == KIND_SCHEMATIC)
    SetCurrentVariant(m_variantName, false, true, true);
}

void oDrawing::SetBoard(oAny* board)
{
  SetContent(board);
}

void oDrawing::SetSchematic(oAny* schematic)
{
  SetContent(schematic);
}

void oDrawing::SetLibrary(oAny* library)
{
  SetContent(library);
}

void oDrawing::DeleteContent()
{
  const QVector<oAny*> present = m_content.ToVector();
  if (present.isEmpty())
    return;
  // Groups and the edited object may point into the content (a schematic's
  // edited object is one of its sheets): they go before the content does.
  bool editedInContent = false;
  for (const oAny* object = m_editedObject; object && !editedInContent; object = object->GetParent())
    editedInContent = present.contains(const_cast<oAny*>(object));
  if (editedInContent)
    SetEditedObject(nullptr);
  m_temporaryObject.reset();
  m_pendingMoveGroup.reset();
  m_pendingMove = false;
  for (oAny* content : present)
  {
    m_content.TakeAny(content);
    delete content;
  }
  m_content.PurgeRemoved();
}

void oDrawing::SetEditedObject(oAny* object)
{
  if (m_pendingMove)
  {
    m_pendingMoveGroup = std::move(m_temporaryObject);
    m_pendingMove = false;
  }
  m_temporaryObject.reset();
  m_editedObject = object;
  if (m_owner)
    m_owner->SetBoardLike(IsBoardLike());
}

oSheet* oDrawing::GetEditedSheet() const
{
  return m_editedObject ? m_editedObject->AsSheet() : nullptr;
}

oPackage* oDrawing::GetEditedPackage() const
{
  return m_editedObject ? m_editedObject->AsPackage() : nullptr;
}

oSymbol* oDrawing::GetEditedSymbol() const
{
  return m_editedObject ? m_editedObject->AsSymbol() : nullptr;
}

oDeviceSet* oDrawing::GetEditedDeviceSet() const
{
  return m_editedObject ? m_editedObject->AsDeviceSet() : nullptr;
}

oSchematicBase* oDrawing::GetEditedSchematicBase() const
{
  if (!GetEditedSheet())
    return nullptr;
  for (oAny* object = m_editedObject->GetParent(); object; object = object->GetParent())
    if (oSchematicBase* base = object->AsSchematicBase())
      return base;
  return nullptr;
}

oModule* oDrawing::GetEditedModule() const
{
  if (!GetEditedSheet())
    return nullptr;
  for (oAny* object = m_editedObject->GetParent(); object; object = object->GetParent())
  {
    if (oModule* module = object->AsModule())
      return module;
    if (object->AsSchematicBase())
      return nullptr;
  }
  return nullptr;
}

bool oDrawing::IsBoardLike() const
{
  return GetBoard() != nullptr || GetEditedPackage() != nullptr;
}

// ---- Owner and device ----

void oDrawing::SetOwnerDocument(iDrawingOwner* window)
{
  const iDrawingOwner* former = m_owner;
  // The window's undo handler records the drawing's changes: a paired
  // drawing's new handler becomes the partner's handler's partner.
  oProject* project = former != window ? GetProject() : nullptr;
  if (project)
    project->UnlinkUndoHandlers();
  m_device = window ? window->ScreenDevice() : nullptr;
  if (iDocumentView* view = m_owner ? m_owner->DocumentView() : nullptr)
    RemoveView(view);
  m_owner = window;
  if (window && GetBoard())
    window->BecomeCurrentBoardWindow();
  if (iDocumentView* view = window ? window->DocumentView() : nullptr)
    AddView(view);
  if (former != window)
    RebuildSpatialIndex();
  if (project)
    project->LinkUndoHandlers();
}

void oDrawing::SetDevice(AnyPlotDevice* device)
{
  m_device = device;
  m_owner = nullptr;
}

// ---- Query filters ----

oQueryFilter* oDrawing::FindQueryFilter(const QString& name) const
{
  if (name.isEmpty())
    return nullptr;
  for (oAny* filter : m_queryFilters.ToVector())
    if (filter->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return filter->AsQueryFilter();
  return nullptr;
}

QStringList oDrawing::GetQueryFilterNames() const
{
  QStringList names;
  for (oAny* filter : m_queryFilters.ToVector())
    names.append(filter->GetName());
  std::sort(names.begin(), names.end());
  return names;
}

bool oDrawing::AddQueryFilter(oAny* filter)
{
  if (filter)
    InsertObject(filter);
  return false;
}

bool oDrawing::RemoveQueryFilter(oAny* filter)
{
  if (!filter)
    return false;
  DeleteObject(filter);
  return true;
}

// ---- Assembly variants ----

bool oDrawing::SetCurrentVariant(const QString& name, bool record, bool apply, bool partner)
{
  if (record && m_variantName != name)
    ModifyWithUndo(this, [] {});

  oAny* content = GetContent();
  if (content && content->AsBoard())
  {
    // A board switches to any of its variant definitions.
    if (!content->AsBoard()->SetCurrentVariant(name, false))
      return false;
  }
  else if (content && content->AsSchematic())
  {
    // Switching the content to a variant is not available: only the base
    // (empty name) is accepted.
    if (!name.isEmpty())
      return false;
    m_variantName = name;
  }

  if (partner)
    if (oDrawing* partnerDrawing = GetPartnerDrawing())
      return partnerDrawing->SetCurrentVariant(name, record, apply, false);
  return true;
}

oDrawing* oDrawing::GetPartnerDrawing() const
{
  oDrawing* self = const_cast<oDrawing*>(this);
  oAny* partner = self->GetPartner(self, 0, 0);
  oDrawing* drawing = partner ? partner->GetDrawing() : nullptr;
  return drawing != this ? drawing : nullptr;
}

// ---- Files and lock ----

cLockFile* oDrawing::GetLockFile()
{
  if (!m_lockFile)
    m_lockFile.reset(new cLockFile(m_fileName));
  return m_lockFile.get();
}

void oDrawing::ReleaseLockFile()
{
  m_lockFile.reset();
}

bool oDrawing::TakeDeclinedClose(uint32_t currentAttempt)
{
  const bool declined = (currentAttempt & 1) != 0 && currentAttempt == m_declinedClose;
  m_declinedClose = 0;
  return declined;
}

// ---- Grid ----

void oDrawing::SetGrid(const oGrid& grid)
{
  m_grid->CopyValuesFrom(grid);
}

void oDrawing::AssignGrid(const oGrid& grid)
{
  *m_grid = grid;
  m_grid->SetParent(this);
}

void oDrawing::SetGridFrom(const cSnapGrid& settings)
{
  settings.ApplyToGrid(*m_grid);
}

// ---- Text settings ----

namespace
{
void RefreshOwnerDevice(const oDrawing& drawing)
{
  if (iDrawingOwner* owner = drawing.GetOwner())
    owner->RefreshDevice();
}
}  // namespace

void oDrawing::SetAlwaysVectorFont(bool value)
{
  if (value == m_alwaysVectorFont)
    return;
  ModifyWithUndo(this, [this, value] { m_alwaysVectorFont = value; });
  RefreshOwnerDevice(*this);
}

void oDrawing::SetKeepOldVectorFont(bool value)
{
  if (value == m_keepOldVectorFont)
    return;
  ModifyWithUndo(this, [this, value] { m_keepOldVectorFont = value; });
  RefreshOwnerDevice(*this);
}

void oDrawing::SetVerticalText(int32_t value)
{
  if (value == m_verticalText)
    return;
  ModifyWithUndo(this, [this, value] { m_verticalText = value; });
  RefreshOwnerDevice(*this);
}

void oDrawing::ReadTextSettings()
{
  cTalvoRc& settings = cTalvoRc::Instance();
  if (GetLibrary() || (!GetContent() && m_editParameters->GetDrawingKind() == KIND_LIBRARY))
    m_alwaysVectorFont = false;
  else
    m_alwaysVectorFont = settings.GetInt(QStringLiteral("Interface.VectorFont"), 0) != 0;
  m_verticalText = settings.GetInt(QStringLiteral("Interface.VerticalText"), 0);
}

// ---- Layer display ----

void oDrawing::HideLayers(const cBitSet& layers)
{
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
  {
    oLayer* layer = it.Current();
    if (!layers.Contains(layer->GetNumber()))
      continue;
    layer->SetActive(false);
    layer->SetVisible(false);
    layer->Draw(nullptr, m_editParameters.get(), tTransform::Identity());
  }
}

void oDrawing::RefreshLayerDisplay()
{
  const bool boardLike = IsBoardLike();
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
  {
    oLayer* layer = it.Current();
    const int number = layer->GetNumber();
    bool fits = true;
    if (m_owner && number < 100)
      fits = boardLike ? (number >= 1 && number <= 80) : !(number >= 1 && number <= 80);
    if (fits)
      layer->Draw(nullptr, m_editParameters.get(), tTransform::Identity());
  }
}

// ---- Pending move and temporary object ----

oGroup* oDrawing::GetTemporaryObject() const
{
  return m_temporaryObject ? m_temporaryObject->AsGroup() : nullptr;
}

void oDrawing::SetTemporaryObject(oAny* group)
{
  if (group == m_temporaryObject.get())
    return;
  m_temporaryObject.reset(group);
}

oGroup* oDrawing::GetPendingMove(int32_t* x, int32_t* y) const
{
  if (x)
    *x = m_pendingMoveX;
  if (y)
    *y = m_pendingMoveY;
  return m_pendingMoveGroup ? m_pendingMoveGroup->AsGroup() : nullptr;
}

void oDrawing::AnnouncePendingMove(int32_t x, int32_t y)
{
  if (m_pendingMoveGroup)
    return;
  m_pendingMoveX = x;
  m_pendingMoveY = y;
  m_pendingMove = true;
}

void oDrawing::ClearPendingMove()
{
  m_pendingMoveGroup.reset();
  m_pendingMove = false;
  m_pendingMoveX = 0;
  m_pendingMoveY = 0;
}

// ---- Deferred actions ----

void oDrawing::AddDeferredAction(std::function<void()> action)
{
  m_deferredActions.append(std::move(action));
}

void oDrawing::RunDeferredActions()
{
  // Actions may add further actions; those run too, in order.
  for (int i = 0; i < m_deferredActions.size(); ++i)
  {
    const std::function<void()> action = m_deferredActions[i];
    if (action)
      action();
  }
}

// ---- Notifications ----

void oDrawing::NotifyUserActionDone(const cEvent* event)
{
  if (m_observers)
    m_observers->NotifyUserActionDone(event);
}

void oDrawing::SendChangeNotification(bool withDrawing)
{
  tNotification notification(tNotification::DRAWING_CHANGED, withDrawing ? this : nullptr);
  Notify(notification);
}

void oDrawing::AnnounceBoardObjects()
{
  for (oAny* object : ObjectsOfBoard(GetContent()))
    m_observers->NotifyObjectInserted(object);
}

void oDrawing::TakeUpInEditor()
{
  m_observers->SetEnabled(true);
  AnnounceBoardObjects();
  NotifyDesignChange(0);
}

// ---- Document interface ----

void oDrawing::AddObserver(cObserver* observer)
{
  m_observers->Register(observer);
}

void oDrawing::RemoveObserver(cObserver* observer)
{
  m_observers->Unregister(observer);
}

// ---- oAny ----

QString oDrawing::GetName() const
{
  return m_name;
}

void oDrawing::SetName(const QString& name)
{
  m_name = name;
}

void oDrawing::InsertObject(oAny* child, oAny* before)
{
  if (child && !before)
    if (oLayer* layer = child->AsLayer())
    {
      oLayer* successor = nullptr;
      cObjListIterator<oLayer*> it;
      for (it.Begin(m_layers); it.Current(); it.Next())
        if (it.Current()->GetNumber() > layer->GetNumber() &&
            (!successor || it.Current()->GetNumber() < successor->GetNumber()))
          successor = it.Current();
      before = successor;
    }
  InsertObject(child, this, before);
}

void oDrawing::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  // The device draws texts by this drawing's text settings.
  if (device)
    device->SetTextSettingsFrom(*this);
  if (m_editedObject)
    m_editedObject->Draw(device, parameters, transform);
}

oAny* oDrawing::Duplicate() const
{
  return new oDrawing(*this);
}

bool oDrawing::Empty(int) const
{
  return false;
}

void oDrawing::Exchange(oAny& other)
{
  oDrawing* drawing = other.AsDrawing();
  if (!drawing || drawing == this)
    return;
  DeleteOwnedTransients();

  // The plain members change places through a copy; the owned transients
  // move to this drawing and the other is left without them. The lock file
  // belongs to the document's file, not to its state: this drawing keeps its
  // own (and takes the other's only when it has none).
  oDrawing saved(*this);
  saved.m_pendingMove = m_pendingMove;
  saved.m_pendingMoveX = m_pendingMoveX;
  saved.m_pendingMoveY = m_pendingMoveY;
  saved.m_editorFlag = m_editorFlag;
  saved.m_declinedClose = m_declinedClose;
  saved.m_indexSuspended = m_indexSuspended;
  saved.m_deferredActions = m_deferredActions;

  *this = *drawing;
  m_temporaryObject = std::move(drawing->m_temporaryObject);
  m_pendingMoveGroup = std::move(drawing->m_pendingMoveGroup);
  if (!m_lockFile)
    m_lockFile = std::move(drawing->m_lockFile);

  *drawing = saved;
  drawing->m_temporaryObject.reset();
  drawing->m_pendingMoveGroup.reset();
  drawing->m_pendingMove = false;
  drawing->m_lockFile.reset();
}

cObjListBase* oDrawing::FindList(const oAny* child)
{
  if (!child)
    return nullptr;
  if (child->AsLayer())
    return &m_layers;
  if (child->AsQueryFilter())
    return &m_queryFilters;
  return nullptr;
}

QVector<cObjListBase*> oDrawing::GetChildLists()
{
  return {&m_layers, &m_content, &m_queryFilters};
}

void oDrawing::NotifyChanged(const oAny* source)
{
  m_changedSinceBackup = true;
  m_changedSinceSave = true;
  oAny::NotifyChanged(source ? source : this);
}

bool oDrawing::Uses(const oAny* object, bool flag) const
{
  if (object && object->AsLayer())
  {
    const oAny* content = GetContent();
    return content ? content->Uses(object, true) : false;
  }
  return oAny::Uses(object, flag);
}

QString oDrawing::GetClassName() const
{
  return QStringLiteral("Drawing");
}

void oDrawing::AfterInsertChild(oAny* child)
{
  if (oLayer* layer = child ? child->AsLayer() : nullptr)
    m_layerMap.insert(layer->GetNumber(), layer);
}

void oDrawing::BeforeRemoveChild(oAny* child)
{
  if (oLayer* layer = child ? child->AsLayer() : nullptr)
    m_layerMap.remove(layer->GetNumber());
}

void oDrawing::RefreshArea(const tTransform&, iDrawingOwner* window)
{
  if (!window)
    window = m_owner;
  if (!window)
    return;
  window->InvalidateRect(tRect(-640000000, -640000000, 640000000, 640000000));
}

bool oDrawing::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  m_grid->Decompose(decomposer, transform);
  cObjListIterator<oLayer*> it;
  for (it.Begin(m_layers); it.Current(); it.Next())
    it.Current()->Decompose(decomposer, transform);
  if (oAny* content = GetContent())
    content->Decompose(decomposer, transform);
  return true;
}

QString oDrawing::GetAttributeValue(const QString& name, const QString&, int) const
{
  return DrawingTextVariable(*this, name);
}
