// The board: the content of a board drawing.
//
// oBoard is the one object under a board drawing that owns everything a
// printed circuit board holds: the plain drawing objects (wires outside
// signals, texts, circles, rectangles, holes, dimensions, frames, splines,
// polygons outside signals), the board's copies of the libraries whose
// packages are placed, the placed packages (elements), the signals with their
// copper, the persistent groups, the assembly-variant definitions, the
// global attributes, the approved design-rule errors, the autorouter
// parameters and the manufacturing-preview colours. It owns the board's two
// change observers (live design-rule check and ratsnest), guards the names of
// elements, persistent groups and signals, and reads and writes the <board>
// element of the design file (o_board_xml.cpp).
//
// The element, library, signal and group lists and the plain-object list are
// reference-counted: a snapshot board made by the copy constructor (the undo
// handler keeps one before a board-level change) shares them with the live
// board, and Exchange swaps exactly what CopyFrom takes over.
//
// Neighbouring subsystems (design rules, connectivity observers, autorouter,
// manufacturing preview, cloud models) are reached through BoardServices().
// While one of them is not registered, the board keeps the file content of
// its element verbatim and writes it back unchanged, so nothing is lost.
#pragma once

#include "o_multip.h"
#include "objlist.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class cArParams;
class cArPassList;
class cDesignRules;
class cMfgPreviewColors;
class cNameTable;
class cObserver;
class cXmlReader;
class cXmlWriter;
struct tApprovedError;
struct tLibraryId;

// ---- Services of neighbouring subsystems ----
// Each is registered by its subsystem. An unset service is unavailable: the
// board does without it as noted and never pretends that it did its work.
struct tBoardServices
{
  // Connectivity (observers). Not registered: the board has no observer of
  // that kind; live DRC switching and its suspension then do nothing.
  std::function<cObserver*(oBoard* board, oDrawing* drawing, cDesignRules* rules)> newDrcObserver;
  std::function<cObserver*(oBoard* board)> newRatsNestObserver;

  // Autorouter parameters: a new record with the default passes; a copy of
  // a record's passes; the reset to the default passes; one <pass> element
  // read; the text of all <pass> elements; a pass list taken over whole.
  // Not registered: the board has no record and keeps the content of its
  // <autorouter> element as read.
  std::function<std::shared_ptr<cArParams>()> newAutorouterParameters;
  std::function<std::shared_ptr<cArParams>(const cArParams& source)> copyAutorouterParameters;
  std::function<void(cArParams& parameters)> resetAutorouterParameters;
  std::function<void(cArParams& parameters, cXmlReader& reader, cDesignRules* rules)> readAutorouterPass;
  std::function<QString(const cArParams& parameters)> writeAutorouterParameters;
  std::function<void(cArParams& parameters, cArPassList* passes)> setAutorouterPasses;

  // Manufacturing-preview colours: a record with the default colours; the
  // <mfgpreviewcolor> children of <mfgpreviewcolors> read; their lines.
  std::function<std::shared_ptr<cMfgPreviewColors>()> newMfgPreviewColors;
  std::function<void(cMfgPreviewColors& colours, cXmlReader& reader)> readMfgPreviewColors;
  std::function<QString(const cMfgPreviewColors& colours)> writeMfgPreviewColors;

  // Cloud models (each an oNorvexSyncModel / oNorvexTeamModel with the board
  // as parent); reading the <norvexsync> / <norvexteam> element into one.
  // The models write themselves through WriteXml.
  std::function<std::shared_ptr<oAny>(oBoard* board)> newSyncModel;
  std::function<std::shared_ptr<oAny>(oBoard* board)> newTeamModel;
  std::function<void(oAny* model, cXmlReader& reader)> readSyncModel;
  std::function<void(oAny* model, cXmlReader& reader)> readTeamModel;

  // Design rules of the drawing: the rule set's name, its <designrules>
  // element read whole and its body written, one <class> element read and
  // the <class> elements written. Not registered (or a drawing without rule
  // set): the board keeps the file content of <classes> and <designrules>.
  std::function<QString(const cDesignRules& rules)> designRulesName;
  std::function<void(cDesignRules& rules, cXmlReader& reader)> readDesignRules;
  std::function<void(const cDesignRules& rules, cXmlWriter& writer)> writeDesignRules;
  std::function<void(cDesignRules& rules, cXmlReader& reader)> readNetClass;
  std::function<void(const cDesignRules& rules, cXmlWriter& writer)> writeNetClasses;

  // Approved design-rule errors: the record of a hash text and the hash
  // text of a record. Not registered: the board keeps the hash text alone.
  std::function<std::shared_ptr<const tApprovedError>(const QString& hash)> parseApprovedErrorHash;
  std::function<QString(const tApprovedError& error)> formatApprovedErrorHash;

  // Board shape: marks the detected outline out of date (not registered:
  // the board only counts the requests, see GetShapeInvalidations).
  std::function<void(oAny* boardShape)> invalidateBoardShape;
  std::function<std::shared_ptr<oAny>(oBoard* board)> newBoardShape;

  // The drawing's table of element frame locations is emptied and marked
  // stale (not registered: nothing to empty).
  std::function<void(oDrawing* drawing)> invalidateFrameLocations;

  // The UNGROUP command is deleting groups (not registered: it is not).
  std::function<bool()> ungroupDeletingGroups;

  // The partner schematic of a paired board: whether there is one, and
  // whether deleting the element of a name cannot be back-annotated because
  // the part lies inside a module instance (not registered: no partner).
  std::function<bool(const oBoard* board)> hasPartnerSchematic;
  std::function<bool(const oBoard* board, const QString& elementName)> isPartDeletionUnannotatable;
  // The net class the partner schematic gives its net of the name; false
  // when there is no partner schematic.
  std::function<bool(const oBoard* board, const QString& netName, int& netClass)> partnerNetClass;
};
tBoardServices& BoardServices();

// An approved design-rule error as the board keeps it: the design-rule
// subsystem's record (null while that subsystem is not registered) and the
// hash text, which is also the file form of the record.
struct tBoardApprovedError
{
  std::shared_ptr<const tApprovedError> record;
  QString hash;
};

// The content of a file element that the board carries without a
// registered reader for it: the text as the writer would put it out.
using tBoardRawContent = QString;

class oBoard : public oEditable
{
public:
  TALVO_KIND_CAST(Board)

  // A complete, empty board; the parent chain should reach the drawing
  // (the DRC observer is made for the drawing's rule set).
  explicit oBoard(oAny* parent);
  // A snapshot board: fresh empty own lists and no observers, then CopyFrom.
  oBoard(const oBoard& other);
  oBoard& operator=(const oBoard&) = delete;
  ~oBoard() override;

  // ---- oAny ----
  QString GetDescription() const override { return m_description; }
  // The name of the owning drawing; empty without one.
  QString GetName() const override;
  bool ChangeDescription(const QString& value) override;
  bool CanChangeObject(oAny* object, const QString& newName) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  void RebuildNameTable(oAny* object) override;
  cObjListBase* FindList(const oAny* child) override;
  // The proposed name made unique in the object's name table (the proposed
  // name is the hint); other objects get the name unchanged.
  QString AdjustText(oAny* object, const QString& text) override;
  tRect GetBoundingRect() const override;
  QVector<cObjListBase*> GetChildLists() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void NotifyChanged(const oAny* source) override;
  void AddChild(oAny* child, oAny* before = nullptr) override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override { return QStringLiteral("Board"); }
  // The child hooks of the drawing's insertion and removal.
  void AfterInsertChild(oAny* child) override;
  void BeforeRemoveChild(oAny* child) override;
  void AfterRemoveChild(oAny* child) override;
  void AfterChange() override;
  // -1 refused (back-annotation), -2 cancelled by the user; else the common
  // deletion's answer (as 1 or 0).
  bool DeleteObject(oAny* child, int value = 0) override;
  oAny* Take(oAny* child) override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- own virtual ----
  // Takes over the other board's content (see the .cpp).
  virtual void CopyFrom(const oBoard& other);

  // AdjustText with an explicit hint (null: the proposed name is the hint).
  QString AdjustName(oAny* object, const QString& text, const QString& hint);
  // The deletion with its full answer: -1 refused, -2 cancelled, else 1
  // when the common deletion deleted, 0 when not.
  int DeleteChild(oAny* child, int value = 0);

  // ---- members ----
  void SetDescription(const QString& text) { m_description = text; }
  cObjList<oElement*>& Elements() { return m_elements; }
  const cObjList<oElement*>& Elements() const { return m_elements; }
  cObjList<oLibrary*>& Libraries() { return m_libraries; }
  const cObjList<oLibrary*>& Libraries() const { return m_libraries; }
  cObjList<oSignal*>& Signals() { return m_signals; }
  const cObjList<oSignal*>& Signals() const { return m_signals; }
  cObjList<oBoardGroup*>& Groups() { return m_groups; }
  const cObjList<oBoardGroup*>& Groups() const { return m_groups; }
  cObjList<oVariantDef*>& VariantDefs() { return m_variantDefs; }
  const cObjList<oVariantDef*>& VariantDefs() const { return m_variantDefs; }
  QHash<QString, QString>& GlobalAttributes() { return m_attributes; }
  const QHash<QString, QString>& GlobalAttributes() const { return m_attributes; }
  const QVector<tBoardApprovedError>& ApprovedErrors() const { return m_approvedErrors; }
  cArParams* GetAutorouterParameters() const { return m_arParams.get(); }
  cMfgPreviewColors* GetMfgPreviewColors() const { return m_mfgColors.get(); }
  oAny* GetSyncModel() const { return m_syncModel.get(); }
  oAny* GetTeamModel() const { return m_teamModel.get(); }
  // The detected board outline (shared), null while none can be made.
  const std::shared_ptr<oAny>& GetBoardShape() const { return m_boardShape; }
  // How often the board asked for the outline to be detected again.
  int GetShapeInvalidations() const { return m_shapeInvalidations; }
  oAny* GetOutlinePolygon() const { return m_outlinePolygon; }
  void SetOutlinePolygon(oAny* polygon) { m_outlinePolygon = polygon; }
  cObserver* GetDrcObserver() const { return m_drcObserver.get(); }
  cObserver* GetRatsNestObserver() const { return m_ratsObserver.get(); }
  // The drawing's rule set; null when none.
  cDesignRules* GetDesignRules() const;

  // Appends an approved-error record.
  void ApproveError(const tBoardApprovedError& error);
  void ApproveError(const QString& hash);
  // Removes the first record with the hash; false when none.
  bool UnapproveError(const QString& hash);
  // true raises the DRC observer's suspension count, false lowers it (not
  // below 0).
  void SuspendLiveDrc(bool suspend);
  void SetLiveDrc(bool on);
  bool IsLiveDrcOn() const;
  // Marks the detected board outline out of date.
  void InvalidateBoardShape();
  // Whether the device's pass draws the object.
  bool IsDrawnInPass(const AnyPlotDevice* device, const oAny* object) const;

  // ---- global attributes and variant names (o_board.cpp) ----
  QString FindGlobalAttribute(const QString& name) const;
  void SetGlobalAttribute(const QString& name, const QString& value);
  void ApplyGlobalAttributes(const QHash<QString, QString>& table, const QHash<QString, QString>& formerNames);
  bool DeleteGlobalAttributes(const QStringList& names);
  void RenameVariantDefs(const QStringList& names);

  // ---- package replacement (o_board.cpp) ----
  // Gives the element another package (null removes the element) while the
  // signals follow: the mapping names, for old contact names, the new
  // contacts (keys and values are blank-separated word lists; with two or
  // more words the first is a route tag). References to old contacts the
  // mapping does not carry over are removed, wire ends and vias attached to
  // a moved contact follow it, and with `removeOldPackage` the old package
  // leaves its library when nothing uses it any more.
  void ReplaceElementPackage(oElement* element, oPackage* newPackage, const QHash<QString, QString>& mapping,
                             bool removeOldPackage);

  // ---- lookups (boardquery.cpp): live entries in list order, first match ----
  oElement* FindElement(const QString& name) const;
  oSignal* FindSignal(const QString& name) const;
  oBoardGroup* FindGroup(const QString& name) const;
  oLibrary* FindLibrary(const tLibraryId& id) const;
  // Compared ignoring case.
  oVariantDef* FindVariantDef(const QString& name) const;
  QStringList GetVariantDefNames() const;
  // 1-based; n <= 1 gives the first; null beyond the count.
  oSignal* GetSignalByIndex(int n) const;
  oSignal* FindSignalOfContact(const oElement* element, const QString& contactName) const;
  oContact* FindContactAt(tPoint point, const cBitSet& layers, oElement** element = nullptr) const;
  oSignal* FindSignalAt(tPoint point, const cBitSet& layers, const oSignal* passOver) const;
  int GetNetClassOfSignal(const QString& name, int defaultClass) const;
  QVector<tLibraryId> GetLibraryIdsByName(const QString& name) const;
  bool PackageDiffers(const oLibrary* library, const oPackage* package, QStringList* names) const;
  bool Package3dDiffers(const oLibrary* library, const oPackage3d* package3d, QStringList* names) const;

  // ---- editing helpers (boardquery.cpp) ----
  void SnapSignalsToElementContacts(oElement* element);
  bool RenameSignal(const QString& oldName, const QString& newName);
  void AddOutlineRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void SetAutorouterPasses(cArPassList* passes);
  void CollectGroupable(QVector<oAny*>& list);
  void CollectUngrouped(QSet<oAny*>& set);

  // ---- contents kept verbatim while their subsystem is not registered ----
  const tBoardRawContent& RawClasses() const { return m_rawClasses; }
  const tBoardRawContent& RawDesignRules() const { return m_rawDesignRules; }
  const QString& RawDesignRulesName() const { return m_rawDesignRulesName; }
  const tBoardRawContent& RawAutorouter() const { return m_rawAutorouter; }
  const tBoardRawContent& RawMfgPreviewColors() const { return m_rawMfgColors; }

private:
  friend void ReadBoardXml(cXmlReader& reader, oDrawing* drawing);
  friend struct tBoardReader;

  // The element table for elements and groups, the signal table for
  // signals, null for other objects.
  cNameTable* NameTableFor(const oAny* object) const;
  void RemoveContactRefsOf(const oAny* element);
  void RemoveUnusedPackageOf(oAny* element);

  QString m_description;
  std::shared_ptr<oAny> m_syncModel;
  std::shared_ptr<oAny> m_teamModel;
  QHash<QString, QString> m_attributes;
  cObjList<oVariantDef*> m_variantDefs;
  cObjList<oElement*> m_elements;
  cObjList<oLibrary*> m_libraries;
  cObjList<oSignal*> m_signals;
  cObjList<oBoardGroup*> m_groups;
  QVector<tBoardApprovedError> m_approvedErrors;
  std::shared_ptr<cArParams> m_arParams;
  oAny* m_outlinePolygon = nullptr;
  std::shared_ptr<cObserver> m_drcObserver;
  std::shared_ptr<cObserver> m_ratsObserver;
  std::shared_ptr<oAny> m_boardShape;
  std::shared_ptr<cMfgPreviewColors> m_mfgColors;
  int m_shapeInvalidations = 0;

  tBoardRawContent m_rawClasses;
  tBoardRawContent m_rawDesignRules;
  QString m_rawDesignRulesName;
  tBoardRawContent m_rawAutorouter;
  tBoardRawContent m_rawMfgColors;
  tBoardRawContent m_rawSync;
  tBoardRawContent m_rawTeam;
};

// Reads the <board> element at which the reader stands into a new board and
// makes it the drawing's content.
void ReadBoardXml(cXmlReader& reader, oDrawing* drawing);
