// The board: the content of a board drawing.
//
// oBoard is the one object under a board drawing that owns everything a
// printed circuit board holds: the plain drawing objects (wires outside
// signals, texts, circles, rectangles, holes, dimensions, frames, splines,
// polygons outside signals), the board's copies of the libraries whose
// packages are placed, the placed packages (elements), the signals with their
// copper, the persistent groups, the assembly-variant definitions, the
// global attributes, the approved design-rule errors and the file content
// it carries unread (net classes, design rules, autorouter passes,
// manufacturing-preview colours, cloud models). It guards the names of
// elements, persistent groups and signals, and reads and writes the <board>
// element of the design file (o_board_xml.cpp).
//
// The element, library, signal and group lists and the plain-object list are
// reference-counted: a snapshot board made by the copy constructor (the undo
// handler keeps one before a board-level change) shares them with the live
// board, and Exchange swaps exactly what CopyFrom takes over.
//
// The content it carries unread is written back unchanged, so nothing is
// lost. A paired board asks its partner schematic (the partner drawing's
// content) directly.
#pragma once

#include "o_multip.h"
#include "objlist.h"
#include "primitiv.h"
#include "signalsplit.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class cNameTable;
class iDrawingOwner;
class oBoardShape;
class cRatsNestObserver;
class cXmlReader;
class cXmlWriter;
class oNet;
class oPinRef;
class oSchematic;
class oSegment;
struct tLibraryId;
struct tPadRingRules;

// The content of a file element that the board carries without
// interpreting it: the text as the writer would put it out.
using tBoardRawContent = QString;

class oBoard : public oEditable
{
public:
  TALVO_KIND_CAST(Board)

  // A complete, empty board.
  explicit oBoard(oAny* parent);
  // A snapshot board: fresh empty own lists, then CopyFrom.
  oBoard(const oBoard& other);
  oBoard& operator=(const oBoard&) = delete;
  ~oBoard() override;

  // The observer that keeps the airwires current after each finished change;
  // registered with the drawing's observers. Null on a snapshot board.
  cRatsNestObserver* GetRatsnestObserver() const { return m_ratsnestObserver.get(); }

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

  // ---- airwires ----
  // The airwires of the signal anew, or (without one) of every signal after
  // all old airwires are removed and the view (when given) repainted.
  // Answers the number made, or -1 when the status check asked to stop.
  int CalculateRatsnest(oSignal* signal, iDrawingOwner* view = nullptr);
  // Removes the airwires of the signals whose flags share a bit with the
  // mask (0: every signal); true when one was removed.
  bool RemoveAirwires(uint32_t signalMask = 0);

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
  // The hashes of the approved design-rule errors, in file order.
  const QStringList& ApprovedErrors() const { return m_approvedErrors; }
  // How often the board asked for the outline to be detected again.
  int GetShapeInvalidations() const { return m_shapeInvalidations; }
  oAny* GetOutlinePolygon() const { return m_outlinePolygon; }
  // Calculates the polygons of every signal (oSignal::CalculatePolygons with
  // the arguments, without refresh), the outline signal "_OUTLINES_" last
  // when it holds the board's outline polygon (its one object, a polygon of
  // rank 6). First checks the plain polygons of the board and the polygons
  // of its packages on the copper, keepout and restrict layers; an invalid
  // one is shown with OK and Cancel. False when a signal failed or the user
  // cancelled.
  bool CalculatePolygons(bool recalculate, uint32_t flagMask, bool includeFilled, const tTransform& transform);
  void SetOutlinePolygon(oAny* polygon) { m_outlinePolygon = polygon; }

  // The board's library with the library id of `sourceLibrary`; when the
  // board has none, a new one with that id, name and description is
  // inserted as an undoable change. Null without a source library.
  oLibrary* GetLibraryFor(const oAny* sourceLibrary);
  // The schematic of the partner drawing of a paired board; null when the
  // board is not paired.
  oSchematic* GetPartnerSchematic() const;

  // Appends an approved error's hash.
  void ApproveError(const QString& hash);
  // Removes the first record with the hash; false when none.
  bool UnapproveError(const QString& hash);
  // Marks the detected board outline out of date.
  void InvalidateBoardShape();
  // The board's detected outline and cutouts (made with the board; shared
  // copies of the pointer).
  std::shared_ptr<oBoardShape> GetBoardShape() const { return m_boardShape; }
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

  // ---- updating packages from a library (boardpkgupdate.cpp) ----
  // Bits the update operations set in the caller's flag word.
  enum : int
  {
    UPDATE_CHANGED = 0x2,            // an element got a new package or 3D package
    UPDATE_NO_MAPPING = 0x1000,      // no contact mapping chosen (cancelled or impossible)
    UPDATE_UNMAPPABLE_PAD = 0x8000   // a connected contact has no counterpart
  };
  // Brings the board's library of the source's library id up to the source:
  // the one package (with its 3D package) when given, else every package and
  // 3D package the board's copy holds. A package (3D package) that the
  // partner schematic's copy of the library holds in another version is
  // left alone and its name appended to the conflict list, when the caller
  // passes one. False when a package update failed.
  bool CheckLibraryPackages(const oLibrary* source, oPackage* package, oPackage3d* package3d, int* flags,
                            QStringList* packageConflicts, QStringList* package3dConflicts);
  // Gives every element placing the old package the new version (the board
  // elements whose name names no part of the partner schematic), its
  // connected contacts mapped by the chosen contact mapping. Connected
  // contacts without counterpart stop the update (after the error) before
  // anything changes. The old package leaves its library when nothing uses
  // it any more. True when nothing had to change or the change succeeded.
  // Mode 1 always asks for the mapping.
  bool UpdatePackage(oPackage* oldPackage, oPackage* newPackage, int mode, int* flags);
  // The same for a 3D package; always true.
  bool UpdatePackage3d(oPackage3d* oldPackage3d, oPackage3d* newPackage3d, int mode, int* flags);
  // Renames the board's library of the id to the next free "@" name (with
  // a URN the first one derived); false when the board has no such library.
  bool RenameLibraryAside(const tLibraryId& id);
  // Whether the partner schematic has a part of the element's name (parts
  // inside module instances included); false without a partner.
  bool HasPartInPartner(const oElement* element) const;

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

  // ---- names for commands and bookkeeping (boardlookup.cpp) ----
  // The element, selectable persistent group or visible element attribute
  // ("R1>VALUE") the name denotes; null with a message in errorText (when
  // one is given) otherwise.
  oAny* FindObjectByName(const QString& name, QString* errorText, bool flag) override;
  // The signals, elements and persistent groups whose names match the
  // wildcard pattern (case ignored, whole names), each added to the
  // container when one is given, and a one-line description of them.
  QString FindMatchingObjects(const QString& pattern, oContainer* container) override;
  // Makes the variant definition of the name (case ignored; empty: no
  // variant) the drawing's current assembly variant, with the definition's
  // own name text; false, and nothing changes, when the board has no
  // definition of a non-empty name. With `record` the switch is an undo event.
  bool SetCurrentVariant(const QString& name, bool record);
  // Fills the frame-location table: for every element the column (high
  // byte) and row (low byte) of the frame cell that holds its origin. The
  // frame is the board's first plain frame, else the first frame of an
  // element's package placed with that element. The table is valid
  // afterwards, also when there is no frame (then it is empty).
  void UpdateFrameLocations();
  // The element's entry of the frame-location table (filled first when not
  // valid); 0 when the element lies in no frame cell.
  uint16_t GetFrameLocation(const oElement* element);
  void InvalidateFrameLocations() { m_frameLocationsValid = false; }
  bool FrameLocationsValid() const { return m_frameLocationsValid; }

  // ---- pasting into the board (boardpaste.cpp) ----
  // Copies the source's content into this board under the transformation:
  // plain objects, persistent groups, variant definitions, packages and 3D
  // packages, elements and signals, with references re-pointed to the
  // copies, names made free (or, with the filter's keep-names switch, kept
  // and signals merged into those of equal name) and group memberships
  // carried over. Part of the caller's undo step.
  void CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform) override;

  // ---- editing helpers (boardquery.cpp) ----
  void SnapSignalsToElementContacts(oElement* element);
  bool RenameSignal(const QString& oldName, const QString& newName);
  void AddOutlineRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void CollectGroupable(QVector<oAny*>& list);
  void CollectUngrouped(QSet<oAny*>& set);

  // ---- signal operations (boardsignalops.cpp) ----
  // The contacts of the set leave the source signal for the target (created
  // with the net class when the board has none; a null name removes them);
  // the source's copper is divided with them (cSignalSplitter) and an
  // emptied source is removed. True when a contact reference moved or went.
  bool MoveContactsToSignal(const tContactSet& contacts, const QString& sourceName, const QString& targetName,
                            int netClass);
  // The same for the pin references of every segment of the net / of one
  // segment, from the net's (segment's) name to the new name.
  bool MoveNetContactsToSignal(const oNet* net, const QString& newName);
  bool MoveSegmentContactsToSignal(const oSegment* segment, const QString& newName);
  // Splits a signal that fell apart: removed when at most one contact
  // reference and nothing else is left; two pieces become two signals (the
  // heavier piece keeps the old one). False (after a message) for more than
  // two pieces.
  bool SplitSignal(oSignal* signal);
  // Exchanges the signal connections of two contacts; wire ends and vias at
  // the contacts follow them.
  void SwapPads(oElement* element1, oContact* contact1, oElement* element2, oContact* contact2);
  void MoveSignalEndsAtPad(oSignal* signal, tPoint from, int fromLayer, tPoint to, int toLayer);
  // Moves the object into the signal of the name (created when missing); an
  // emptied former signal goes.
  void MoveToSignal(oAny* object, const QString& signalName);
  // The contacts that the part's device connects to the referenced pin, on
  // the element of the name (of the part's name when empty).
  void AddPinRefContacts(const oPinRef* pinRef, tContactSet& contacts, const QString& elementName = QString());
  void AddSegmentContacts(const oSegment* segment, tContactSet& contacts);
  // Takes the pin reference's contacts out of the signal, with the copper
  // that only served them.
  bool DetachPinRefContacts(const oPinRef* pinRef, const QString& signalName, const QString& elementName);
  bool UsesNetClass(int netClass) const;

  // ---- file contents kept verbatim ----
  const tBoardRawContent& RawClasses() const { return m_rawClasses; }
  // Without undo: the net classes of a new board (taken over from its
  // schematic).
  void SetRawClasses(const tBoardRawContent& classes) { m_rawClasses = classes; }
  const tBoardRawContent& RawDesignRules() const { return m_rawDesignRules; }
  const QString& RawDesignRulesName() const { return m_rawDesignRulesName; }
  // The pad ring rules of the design rules, read from them on first use.
  const tPadRingRules& PadRingRules() const;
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
  QHash<QString, QString> m_attributes;
  cObjList<oVariantDef*> m_variantDefs;
  cObjList<oElement*> m_elements;
  cObjList<oLibrary*> m_libraries;
  cObjList<oSignal*> m_signals;
  cObjList<oBoardGroup*> m_groups;
  QStringList m_approvedErrors;
  oAny* m_outlinePolygon = nullptr;
  int m_shapeInvalidations = 0;
  QHash<const oElement*, uint16_t> m_frameLocations;
  bool m_frameLocationsValid = false;
  std::shared_ptr<oBoardShape> m_boardShape;
  std::unique_ptr<cRatsNestObserver> m_ratsnestObserver;

  tBoardRawContent m_rawClasses;
  tBoardRawContent m_rawDesignRules;
  mutable std::unique_ptr<tPadRingRules> m_padRingRules;  // read from m_rawDesignRules
  QString m_rawDesignRulesName;
  tBoardRawContent m_rawAutorouter;
  tBoardRawContent m_rawMfgColors;
  tBoardRawContent m_rawSync;
  tBoardRawContent m_rawTeam;
};

// Reads the <board> element at which the reader stands into a new board and
// makes it the drawing's content.
void ReadBoardXml(cXmlReader& reader, oDrawing* drawing);
