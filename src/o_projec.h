// The pairing of a schematic with its board.
//
// oProject is the parent of the pair's two drawings, so every change
// notification that an object of either drawing passes up its parent chain
// (oAny::Notify) ends here. The project decides whether forward and back
// annotation is active for the pair: only while both drawings are present,
// their file names match (unless the owner switched the name test off) and
// the consistency check finds them consistent. While it is active the two
// drawings' undo handlers are partners, so that one undo takes back the
// changes of both sides; each drawing answers the other as its partner
// (oAny::GetPartner), and the project finds the counterparts of objects on
// the other side.
//
// Owners: each document link (Document/DocumentLink.h) owns one project; a
// project lives as long as its owner and leaves both drawings without parent
// when it goes.
#pragma once

#include "o_pseudo.h"

#include <QString>
#include <QVector>

class oBoard;
class oDesignblock;
class oDevice;
class oDrawing;
class oElement;
class oNet;
class oPackage3d;
class oPart;
class oPinRef;
class oSchematic;
class oSegment;

class oProject : public oAnyPseudo
{
public:
  TALVO_KIND_CAST(Project)

  // The states of the editor windows' annotation indicators.
  enum eAnnotationState : int
  {
    ANNOTATION_NOT_AVAILABLE = 0,  // no partner, none lost while active
    ANNOTATION_ACTIVE = 1,         // paired and consistent
    ANNOTATION_NOT_POSSIBLE = 2,   // both present, file names differ
    ANNOTATION_NOT_ACTIVE = 3,     // both present, names match, not active
    ANNOTATION_SEVERED = 4         // the partner went while active
  };

  oProject();
  oProject(const oProject&) = delete;
  oProject& operator=(const oProject&) = delete;
  // Leaves both drawings without parent; neither is deleted.
  ~oProject() override;

  // Attaches a drawing (null detaches), runs the activation check and
  // applies the current assembly variant again without recording.
  void SetBoard(oDrawing* drawing);
  void SetSchematic(oDrawing* drawing);
  oDrawing* GetBoardDrawing() const { return m_board; }
  oDrawing* GetSchematicDrawing() const { return m_schematic; }

  // Whether the activation check requires equal file names (without their
  // extensions). On by default; a document link switches it off.
  void SetCompareFileNames(bool compare) { m_compareFileNames = compare; }
  bool GetCompareFileNames() const { return m_compareFileNames; }

  // The design block whose drawings this pair edits; null for a plain pair.
  void SetDesignBlock(oDesignblock* block) { m_designBlock = block; }
  oDesignblock* GetDesignBlock() const { return m_designBlock; }

  // The activation check (see o_projec.cpp); answers the new active state.
  // With `check` false annotation is switched off.
  bool Activate(bool check);
  bool IsActive() const { return m_active; }
  bool IsBusy() const { return m_busy; }
  int GetSuspensionCount() const { return m_suspensionCount; }

  // The drawings of the pair under one project parent: the dispatcher of
  // the change notifications.
  bool Notify(tNotification& notification) override;
  oProject* GetProject() const override { return const_cast<oProject*>(this); }
  // The other drawing of the pair for one of the two, while annotation is
  // active and not suspended; null otherwise.
  oAny* GetPartner(oAny* asking, int value1, int value2) override;
  // The first counterpart of the object (FindCounterparts without
  // collecting container).
  oAny* GetPartnerObject(oAny* object, int value) override;

  // The objects on the other side that stand for the object (an element's
  // part, a part's elements, a signal's net, a net's signals; a gate
  // instance stands for its part). With a collecting container every
  // counterpart found is added to it; the answer is the single counterpart
  // (elements and signals of parts and nets: null with a container, else
  // the first). Null when the pair is not active.
  oAny* FindCounterparts(oAny* object, oContainer* collect);
  // The board elements that stand for the part (the element of its name);
  // empty without board.
  QVector<oElement*> ElementsOfPart(const oPart* part) const;

  // Connectivity carried over between the drawings (o_projec_nets.cpp).
  // Each runs while the project is busy, inside the sender's undo step.
  // A net's or a signal's class changed: the other side follows.
  void OnNetClassChanged(oAny* object);
  // The signal of the old name takes the new name, or joins the signal of
  // the new name when there is one.
  void OnNetRenameOrJoin(const QString& oldName, const QString& newName);
  // A net leaves its sheet: its signal goes when no other sheet has the
  // net and the signal holds neither a contact reference nor a polygon.
  void OnNetRemoved(oNet* net);
  // The contacts of the net's (segment's) pins move to the signal of the
  // new name.
  void OnNetMoved(oNet* net, const QString& newName);
  void OnSegmentMoved(oSegment* segment, const QString& newName);
  // A net was renamed: its signal takes the new name.
  void OnNetRenamed(oNet* net, const QString& oldName);
  // A pin joined a net / is about to leave it.
  void OnPinRefAdded(oPinRef* pinRef);
  void OnPinRefRemoved(oPinRef* pinRef);
  // A signal was renamed or absorbed another: the nets of the old name
  // take the new one.
  void OnSignalRenamed(const QString& oldName, const QString& newName);
  // Connects the pads of one pin of the part on the element of the name to
  // the signal of the net name (created with the class when missing).
  void ConnectPinOnBoard(oPinRef* pinRef, const QString& netName, int netClass, oPart* part,
                         const QString& elementName);

  // A window takes up or lets go of one of the drawings, which changes its
  // undo handler: the handlers are unlinked before, and linked again after
  // while annotation is active.
  void UnlinkUndoHandlers();
  void LinkUndoHandlers();

  // The indicator state last set for a drawing whose partner is missing
  // (process-wide).
  static int MissingPartnerState();

  bool IsSelectable(tLayerDisplayTable) const override { return false; }
  QString GetClassName() const override { return QStringLiteral("Project"); }

private:
  void Attach(oDrawing*& slot, oDrawing* drawing);
  // Lets go of the drawing of the slot: it loses its parent and its undo
  // handler's partner.
  void Release(oDrawing*& slot);
  // ---- carrying changes of parts and elements (o_projec_parts.cpp) ----
  // Runs the handler of a part, element or variant notification; false for
  // the other kinds.
  bool HandlePartNotification(const tNotification& notification);
  oBoard* AnnotatedBoard() const;
  oSchematic* AnnotatedSchematic() const;
  // The part of the top schematic named like the element.
  oPart* PartOfElementName(const QString& name) const;
  void OnElementAttributeChanged(oAny* element, const QString& name, const QString& value);
  void OnElementDeleted(oAny* element);
  void OnPinSwap(oAny* element1, oAny* contact1, oAny* element2, oAny* contact2);
  void OnElementRenamed(const QString& oldName, const QString& newName);
  void OnElementValueChanged(const QString& name, const QString& value);
  void OnNamesReserved(oAny* object);
  void OnPartAdded(oPart* part);
  void ConnectSupplyPins(oPart* part, const QString& elementName);
  void OnPartDeviceChanged(oPart* part, const oDevice* previousDevice, oPackage3d* previousPackage3d);
  void OnGatePinSwap(oAny* instance1, oAny* pin1, oAny* instance2, oAny* pin2);
  void OnPartDeleted(oPart* part);
  void OnPartRenamed(oPart* part, const QString& oldName, const QString& newName);
  void OnPartValueChanged(oPart* part, const QString& value);
  void OnPartAttributeChanged(oPart* part, const QString& name, const QString& value, const QString& previousName);
  void OnPartAttributeRemoved(oPart* part, const QString& name);
  void OnPartOverrideChanged(oPart* part, int kind, const QString& previous);
  void OnVariantEntryChanged(oAny* entry);
  void OnVariantDefAdded(oAny* definition);
  void OnVariantDefsChanged();
  void OnVariantDefRenamed(oAny* definition, const QString& oldName);
  void OnVariantDefRemoved(oAny* definition);

  // Records a "Consistency" step in the drawing whose marker switches
  // annotation off when it is undone.
  static void RecordConsistencyStep(oDrawing* drawing);

  oDrawing* m_board = nullptr;      // not owned; its parent is the project
  oDrawing* m_schematic = nullptr;  // not owned; its parent is the project
  bool m_active = false;
  bool m_busy = false;
  bool m_compareFileNames = true;
  oDesignblock* m_designBlock = nullptr;
  int m_suspensionCount = 0;
};
