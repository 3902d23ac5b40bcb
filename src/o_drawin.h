// The drawing document.
//
// oDrawing is one open design document: a board, a schematic or a library.
// It is the root of the object tree of that document (every design object
// finds it by walking up its parents to the first that answers AsDrawing()),
// and it owns the document-wide data: the layers, the content object, the
// query filters, the grid, the edit parameters, the design rules, the
// selection, the observers, the text settings and the file name. It is the
// single entry point for undoable changes, and through its second base
// DesignDocument it is the document that views, panels and observers attach
// to.
//
// A drawing is shown by at most one drawing window, its owner. The owner
// provides the screen device the drawing refreshes, the document view listed
// among the drawing's views and the undo handler that records its changes. A
// drawing without owner (clipboard, merge or comparison drawings) works the
// same but records no undo and refreshes nothing.
//
// The operations are implemented in several files, named at each group
// below: o_drawin.cpp (document, content, owner, settings), dflayers.cpp
// (layer operations), o_drawin_undo.cpp (undoable changes), the selection and
// spatial-index files, and the design-file head and drawing-file modules.
#pragma once

#include "o_any.h"
#include "objlist.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AnyPlotDevice;
class cDesignRules;
class cDocumentSelection;
class iDocumentView;
class iDrawingOwner;
class cEditParameters;
class cEvent;
class cFile;
class cLockFile;
class cObserver;
class cObserverManager;
class cSnapGrid;
class cXmlWriter;
class oGrid;
class oLayer;
class oQueryFilter;
struct tDeviceTextSettings;
struct tFileLocation;

// ---- Document interface ----

class IDesignDocument
{
public:
  virtual ~IDesignDocument() = default;
  virtual std::string GetDocumentText1() const = 0;
  virtual std::string GetDocumentText2() const = 0;
  virtual void DocumentNoOperation() = 0;
  virtual std::string GetDocumentText3() const = 0;
  virtual void AddView(iDocumentView* view) = 0;
  virtual void RemoveView(iDocumentView* view) = 0;
  virtual int GetViewCount() const = 0;
  virtual iDocumentView* GetView(int32_t index) const = 0;
  virtual iDocumentView* FindView(const std::string& name) const = 0;
  virtual void AddObserver(cObserver* observer) = 0;
  virtual void RemoveObserver(cObserver* observer) = 0;
};

class DesignDocument : public IDesignDocument
{
public:
  DesignDocument() = default;
  DesignDocument(const DesignDocument&) = default;
  DesignDocument& operator=(const DesignDocument&) = default;
  ~DesignDocument() override;

  // The three text queries answer "NOT IMPLEMENTED YET".
  std::string GetDocumentText1() const override;
  std::string GetDocumentText2() const override;
  void DocumentNoOperation() override;
  std::string GetDocumentText3() const override;
  // Appends the view (the same view may be appended twice).
  void AddView(iDocumentView* view) override;
  // Removes the first entry equal to the view; nothing when absent.
  void RemoveView(iDocumentView* view) override;
  int GetViewCount() const override;
  // Null for an index that is negative or not below the count.
  iDocumentView* GetView(int32_t index) const override;
  // The first view whose name equals the name byte for byte.
  iDocumentView* FindView(const std::string& name) const override;
  void AddObserver(cObserver* observer) override;
  void RemoveObserver(cObserver* observer) override;

protected:
  void ClearViews() { m_views.clear(); }

private:
  std::vector<iDocumentView*> m_views;
};

// Every element, every member of every signal and every plain object of a
// board, in this order; empty for anything else.
QVector<oAny*> ObjectsOfBoard(const oAny* board);

// ---- The drawing ----

class oDrawing : public oAny, public DesignDocument
{
public:
  TALVO_KIND_CAST(Drawing)

  // Drawing kinds of InitNewDrawing (the editor-kind bits of the command
  // table).
  enum eKind : int
  {
    KIND_BOARD = 1,
    KIND_SCHEMATIC = 2,
    KIND_LIBRARY = 4
  };

  // ---- construction and copying (o_drawin.cpp) ----

  explicit oDrawing(oAny* parent = nullptr);
  // Shares the layer, content and query-filter lists, the observer manager
  // and the design rules with the source; copies the names, flags, grid,
  // edit parameters, text settings, owner, device and change flags. The
  // lock file, the temporary object, the pending move, the editor flag, the
  // declined close and the index suspension start cleared; the copy has its
  // own (empty) selection and no views. Its destruction does not announce
  // the end of the document (it is a snapshot of it).
  oDrawing(const oDrawing& other);
  // Copies every member from the other drawing (serves Exchange). The owned
  // lock file, temporary object and pending move group are not copied: this
  // drawing keeps its own.
  oDrawing& operator=(const oDrawing& other);
  ~oDrawing() override;

  // Makes this a new drawing of kind 1 (board), 2 (schematic) or 4
  // (library); any other kind sounds the bell and leaves it without content.
  void InitNewDrawing(const QString& name, int kind);

  // ---- content and edited object (o_drawin.cpp) ----

  oAny* GetContent() const;
  oBoard* GetBoard();
  const oBoard* GetBoard() const;
  oSchematic* GetSchematic();
  const oSchematic* GetSchematic() const;
  oLibrary* GetLibrary();
  const oLibrary* GetLibrary() const;
  void SetBoard(oAny* board);
  void SetSchematic(oAny* schematic);
  void SetLibrary(oAny* library);
  // Generic form of the three setters (chooses by the content's cast).
  void SetContent(oAny* content);

  void SetEditedObject(oAny* object);
  oAny* GetEditedObject() const { return m_editedObject; }
  oSheet* GetEditedSheet() const;
  oPackage* GetEditedPackage() const;
  oSymbol* GetEditedSymbol() const;
  oDeviceSet* GetEditedDeviceSet() const;
  oSchematicBase* GetEditedSchematicBase() const;
  oModule* GetEditedModule() const;
  bool IsBoardLike() const;

  // ---- owner and device (o_drawin.cpp) ----

  // The window that shows the drawing (null: none). The drawing takes its
  // screen device and lists its document view.
  void SetOwnerDocument(iDrawingOwner* window);
  iDrawingOwner* GetOwner() const { return m_owner; }
  // Makes the dock panels of the owner's editor window for this drawing;
  // answers the number made (0 without owner).
  int CreatePanels();
  // Routes refreshes and text sizing to another device; clears the owner.
  void SetDevice(AnyPlotDevice* device);
  AnyPlotDevice* GetDevice() const { return m_device; }

  // ---- query filters (o_drawin.cpp) ----

  oQueryFilter* FindQueryFilter(const QString& name) const;
  QStringList GetQueryFilterNames() const;
  // The filter is an oQueryFilter (taken as its root so that this header
  // needs no filter class).
  bool AddQueryFilter(oAny* filter);
  bool RemoveQueryFilter(oAny* filter);
  cObjList<oQueryFilter*>& QueryFilters() { return m_queryFilters; }
  const cObjList<oQueryFilter*>& QueryFilters() const { return m_queryFilters; }

  // ---- placing ----

  // The orientation new objects are placed with (commands turn and mirror
  // it), and the default orientation that MOVE can place with instead.
  tRotation& PlacementOrientation() { return m_placementOrientation; }
  tRotation& DefaultOrientation() { return m_defaultOrientation; }

  // ---- ripup ----

  // The mode of RIPUP's left click (0 to 4), kept across commands; not
  // copied with the drawing.
  int32_t GetRipupMode() const { return m_ripupMode; }
  void SetRipupMode(int32_t mode) { m_ripupMode = mode; }

  // ---- assembly variants (o_drawin.cpp) ----

  bool SetCurrentVariant(const QString& name, bool record, bool apply, bool partner);
  const QString& GetVariantName() const { return m_variantName; }
  void SetVariantName(const QString& name) { m_variantName = name; }
  // The partner drawing of a paired board and schematic; null when unpaired.
  oDrawing* GetPartnerDrawing() const;
  // While the drawing is annotated with its partner (o_projec.cpp): whether
  // this side holds no part (a schematic: no part and no module instance) or
  // no element (a board) of the name; false for other objects and when the
  // drawing is not annotated. Tells which side of the pair holds a name that
  // was refused.
  bool IsNameFreeInDrawing(oAny* object, const QString& name);

  // ---- files, lock, names (o_drawin.cpp) ----

  const QString& GetFileName() const { return m_fileName; }
  void SetFileName(const QString& fileName) { m_fileName = fileName; }
  // The drawing's lock-file object for its file name, made on first use.
  cLockFile* GetLockFile();
  bool HasLockFile() const { return m_lockFile != nullptr; }
  // Deletes the lock-file object (which removes the lock file when this
  // process holds it).
  void ReleaseLockFile();
  bool GetSaveFlag() const { return m_saveFlag; }
  void SetSaveFlag(bool flag) { m_saveFlag = flag; }
  bool IsUntitled() const { return m_untitled; }
  void SetUntitled(bool untitled) { m_untitled = untitled; }
  bool IsChangedSinceBackup() const { return m_changedSinceBackup; }
  void SetChangedSinceBackup(bool changed) { m_changedSinceBackup = changed; }
  bool IsChangedSinceSave() const { return m_changedSinceSave; }
  void SetChangedSinceSave(bool changed) { m_changedSinceSave = changed; }
  bool GetEditorFlag() const { return m_editorFlag; }
  void SetEditorFlag(bool flag) { m_editorFlag = flag; }
  void SetDeclinedClose(uint32_t attempt) { m_declinedClose = attempt; }
  uint32_t GetDeclinedClose() const { return m_declinedClose; }
  // True when the close attempt in progress (odd number) is the one this
  // drawing was declined in; clears the declined close in any case.
  bool TakeDeclinedClose(uint32_t currentAttempt);

  // ---- grid (o_drawin.cpp) ----

  oGrid& Grid() { return *m_grid; }
  const oGrid& Grid() const { return *m_grid; }
  // Copies a grid's distances and units (keeps style and display).
  void SetGrid(const oGrid& grid);
  // Copies a grid whole (its oAny part, values, style and display).
  void AssignGrid(const oGrid& grid);
  // Distances and units from a snap-grid record; keeps the multiple.
  void SetGridFrom(const cSnapGrid& settings);

  // ---- edit parameters, design rules, text settings (o_drawin.cpp) ----

  cEditParameters& EditParameters() { return *m_editParameters; }
  const cEditParameters& EditParameters() const { return *m_editParameters; }
  // Design rules are not available yet: null.
  cDesignRules* GetDesignRules() const { return m_designRules.get(); }
  const std::shared_ptr<cDesignRules>& DesignRulesPointer() const { return m_designRules; }
  void ShareDesignRules(std::shared_ptr<cDesignRules> rules) { m_designRules = std::move(rules); }

  bool GetAlwaysVectorFont() const { return m_alwaysVectorFont; }
  bool GetKeepOldVectorFont() const { return m_keepOldVectorFont; }
  int32_t GetVerticalText() const { return m_verticalText; }
  // Without undo (the XML reader and the undo actions).
  void StoreAlwaysVectorFont(bool value) { m_alwaysVectorFont = value; }
  void StoreKeepOldVectorFont(bool value) { m_keepOldVectorFont = value; }
  void StoreVerticalText(int32_t value) { m_verticalText = value; }
  // Undoable setters; nothing when the value is unchanged.
  void SetAlwaysVectorFont(bool value);
  void SetKeepOldVectorFont(bool value);
  void SetVerticalText(int32_t value);
  // "Interface.VectorFont" and "Interface.VerticalText" (vector font always
  // off for a library).
  void ReadTextSettings();

  // ---- layer display (o_drawin.cpp) ----

  // Makes the layers of the set inactive and invisible and writes their
  // state into the edit parameters' layer tables.
  void HideLayers(const cBitSet& layers);
  void RefreshLayerDisplay();

  // ---- layers (dflayers.cpp) ----

  cObjList<oLayer*>& Layers() { return m_layers; }
  const cObjList<oLayer*>& Layers() const { return m_layers; }
  void AddLayer(uint8_t number, uint8_t display, uint8_t fill, uint8_t colour, const char* name);
  void AddCopperLayers();
  void AddDefaultBoardLayers();
  void AddDefaultSchematicLayers();
  oLayer* FindLayer(int number) const;
  oLayer* FindLayerByName(const QString& text, bool allowPrefix) const;
  bool AddMissingLayersFrom(const oAny* object);
  void RefreshLayerParameters();
  void RebuildLayerMap();

  // ---- pending move and temporary object (o_drawin.cpp) ----

  // The temporary group over the edited object (owned; a selection group).
  oGroup* GetTemporaryObject() const;
  void SetTemporaryObject(oAny* group);
  bool IsPendingMoveAnnounced() const { return m_pendingMove; }
  oGroup* GetPendingMove(int32_t* x = nullptr, int32_t* y = nullptr) const;
  void AnnouncePendingMove(int32_t x, int32_t y);
  void ClearPendingMove();

  // ---- deferred actions (o_drawin.cpp) ----

  void AddDeferredAction(std::function<void()> action);
  // Runs every action in the order of adding; the list is kept.
  void RunDeferredActions();
  int DeferredActionCount() const { return m_deferredActions.size(); }

  // ---- notifications and refresh (o_drawin.cpp) ----

  const std::shared_ptr<cObserverManager>& GetObserverManager() const { return m_observers; }
  void NotifyUserActionDone(const cEvent* event);
  void SendChangeNotification(bool withDrawing);
  // Tells the observers of every object of the board content (see
  // ObjectsOfBoard).
  void AnnounceBoardObjects();
  // An editor window takes up the drawing: the observers hear from now on;
  // for a board they hear of every object of it; then the observers of the
  // drawing and of its partner hear that the design change is finished.
  void TakeUpInEditor();
  bool IsIndexSuspended() const { return m_indexSuspended; }
  void SetIndexSuspended(bool suspended) { m_indexSuspended = suspended; }

  // ---- undoable changes (o_drawin_undo.cpp) ----

  bool InsertObject(oAny* object, oAny* parent, oAny* successor);
  bool RemoveObject(oAny* object, bool keepParents);
  bool MoveObject(oAny* object, oAny* newParent, bool keepParent);
  void ModifyWithUndo(oAny* object, const std::function<void()>& action);
  void LinkObject(oAny* object, oAny* parent, oAny* successor);
  oAny* UnlinkObject(oAny* object, bool unselect);
  void ApplyChange(oAny* object, oAny* copy, std::function<void()> action);
  void StartUndoStep(const QString& description);
  void BeginUndoStep(const QString& description);
  void EndUndoStep(int mode);
  // Closes the innermost open step after taking back every change recorded
  // in it (in this drawing and its partner): the step of a failed action.
  // Without an owner window nothing was recorded and nothing is taken back.
  void CancelUndoStep();
  // Tells the observers of the drawing and of its partner that a design
  // change is finished (mode 0) or that an intermediate state is reached
  // (any other mode).
  void NotifyDesignChange(int mode);
  void RefreshPersistentGroups();

  // ---- selection (the selection module) ----

  bool IsSelected(const oAny* object) const;
  cDocumentSelection* GetSelectionModel();
  QVector<oAny*> GetSelectedObjects(int objectType) const;
  void AppendSelectedObjects(int objectType, QVector<oAny*>& objects) const;
  void SetSelected(oAny* object, bool select);
  void SelectRecursive(oAny* object);
  void UnselectRecursive(oAny* object);
  void SelectObjects(const QVector<oAny*>& objects);
  void UnselectObjects(const QVector<oAny*>& objects);
  void ClearSelection();
  bool HasSelectedAncestor(const oAny* object) const;

  // ---- spatial index (the spatial-index module) ----

  bool SkipsIndex(const oAny* object) const;
  void IndexObject(oAny* object);
  void UnindexObject(oAny* object);
  bool IsIndexed(const oAny* object) const;
  static bool UnindexIfIndexed(oAny* object);
  void IndexOnLayer(oAny* object);
  void UnindexOnLayer(oAny* object);
  void ClearSpatialIndex();
  void RebuildSpatialIndex();
  void FindObjectsInRect(const tRect& rect, const cBitSet& layers, QVector<oAny*>& result) const;
  void FindObjectsAt(int32_t x, int32_t y, const cBitSet& layers, QVector<oAny*>& result) const;
  void FindObjectsBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const cBitSet& layers,
                          QVector<oAny*>& result) const;

  // ---- design file (design-file head and drawing-file modules) ----

  void WriteDocument(cXmlWriter& writer, bool olderFormat) const;
  bool SaveToFile(const QString& path, bool saveAs, bool backup, QString* lockMessage, bool olderFormat,
                  bool omitSymbolUrns);
  bool WriteToFile(cFile& file, bool olderFormat, bool omitSymbolUrns);
  QString ToXmlString() const;

  // ---- document interface ----

  void AddObserver(cObserver* observer) override;
  void RemoveObserver(cObserver* observer) override;

  // ---- oAny operations (o_drawin.cpp, WriteXml in the design-file head) ----

  QString GetName() const override;
  void SetName(const QString& name) override;
  void InsertObject(oAny* child, oAny* before = nullptr) override;
  // When the decomposer accepts the drawing: the grid, every layer, then the
  // content.
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  QVector<cObjListBase*> GetChildLists() override;
  void NotifyChanged(const oAny* source) override;
  QString GetLayerName(int layer) const override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  // The drawing's text variables (textvariables.h).
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void AfterInsertChild(oAny* child) override;
  void BeforeRemoveChild(oAny* child) override;
  void RefreshArea(const tTransform& transform, iDrawingOwner* window = nullptr) override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  void DeleteContent();
  void DeleteOwnedTransients();
  void CopyEditParametersFrom(const oDrawing& other);

  QString m_name;
  QString m_fileName;
  std::unique_ptr<cLockFile> m_lockFile;  // owned; never copied
  bool m_saveFlag = true;
  bool m_untitled = true;
  std::shared_ptr<cObserverManager> m_observers;
  cObjList<oQueryFilter*> m_queryFilters;
  cObjList<oLayer*> m_layers;
  cObjList<oAny*> m_content;
  oAny* m_editedObject = nullptr;
  std::unique_ptr<oGrid> m_grid;
  std::unique_ptr<cEditParameters> m_editParameters;
  std::shared_ptr<cDesignRules> m_designRules;
  bool m_alwaysVectorFont = false;
  bool m_keepOldVectorFont = false;
  int32_t m_verticalText = 0;
  iDrawingOwner* m_owner = nullptr;
  AnyPlotDevice* m_device = nullptr;
  std::unique_ptr<oAny> m_temporaryObject;  // owned selection group; never copied
  bool m_pendingMove = false;
  std::unique_ptr<oAny> m_pendingMoveGroup;  // owned selection group; never copied
  int32_t m_pendingMoveX = 0;
  int32_t m_pendingMoveY = 0;
  bool m_changedSinceBackup = false;
  bool m_changedSinceSave = false;
  bool m_editorFlag = false;
  uint32_t m_declinedClose = 0;
  bool m_indexSuspended = false;
  QVector<std::function<void()>> m_deferredActions;
  std::shared_ptr<cDocumentSelection> m_selection;  // made by the selection module on first use
  QHash<uint8_t, oLayer*> m_layerMap;
  QString m_variantName;
  tRotation m_placementOrientation;
  tRotation m_defaultOrientation;
  int32_t m_ripupMode = 0;
  // A copy (the saved state in an undo record, a temporary of Exchange): its
  // end is not the end of the document, so it tells no one that it goes.
  bool m_snapshot = false;
};

// One undo step of a user action on a drawing: opened when made (a new step,
// or the latest step continued), closed by Commit; a step that is not
// committed (the action failed or left early) is rolled back whole when the
// scope ends.
class cUndoStepScope
{
public:
  cUndoStepScope(oDrawing& drawing, const QString& description, bool continueLatest = false);
  ~cUndoStepScope();
  cUndoStepScope(const cUndoStepScope&) = delete;
  cUndoStepScope& operator=(const cUndoStepScope&) = delete;

  // Ends the step with its changes (mode as for EndUndoStep).
  void Commit(int mode = 0);

private:
  oDrawing& m_drawing;
  bool m_open = true;
};
