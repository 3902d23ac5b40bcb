// Selection groups.
//
// An oGroup stands for a set of objects inside one container (its parent) and
// lets the editing operations treat that set like one object: transform it,
// change a property of every member, lock it, draw it, join it into the
// container's connectivity, mark it for a move. A group keeps no member
// list: an object inside the container is a member when its flag word shares
// a bit with the group's mask, and cGroupIterator walks the container's child
// lists depth first and yields exactly the members.
//
// Two kinds of group differ only in their construction:
//   - the group of a drawing's content (whole-content flag): mask 0xFFF, the
//     container is the object itself (board, edited sheet, edited library
//     object), the members are the objects that carry selection marks;
//   - the group of one object: mask 0x3F0 (0xBF0 for a sheet group or a
//     persistent group), the container is the object's parent, the object
//     carries 0x100 and the container 0x200.
//
// Constructing a group clears its mask bits in the whole container, so a
// second group on the same container takes the members away from the first.
#pragma once

#include "o_pseudo.h"
#include "objlist.h"

#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class tGroupLink;
class oDrawing;

class oGroup : public oAnyPseudo
{
public:
  TALVO_KIND_CAST(Group)

  // Masks.
  static constexpr uint32_t CONTENT_MASK = 0xFFF;   // group of a drawing's content
  static constexpr uint32_t OBJECT_MASK = 0x3F0;    // group of one object
  static constexpr uint32_t PERSISTENT_BIT = 0x800; // added for sheet and persistent groups

  // Builds a group for the object: for its whole content (the object is the
  // container) or for the object alone (its parent is the container).
  oGroup(oAny* object, bool wholeContent);
  oGroup(const oGroup&) = delete;
  oGroup& operator=(const oGroup&) = delete;
  // Detaches and frees the link record once, clears the group's marks in the
  // container (and the drawing's selection for a group that holds selection
  // or owner marks) and tells the owner window that the group is gone.
  ~oGroup() override;

  uint32_t GetMask() const { return m_mask; }
  // The object whose child lists hold the members (null when none).
  oAny* GetContainer() const { return GetParent(); }
  // Whether the object's flags make it a member of this group (the object
  // must lie inside the container).
  bool IsMember(const oAny* object) const;
  // The members in walk order.
  QVector<oAny*> Members() const;

  // ---- oAny operations ----

  tRotation GetRotation() const override;
  bool CanChangeProperty(int propertyId) const override;

  bool ChangeAddLevel(int value) override;
  bool ChangeAlign(int value) override;
  bool ChangeCap(int value) override;
  bool ChangeCream(uint8_t value) override;
  bool ChangeDiameter(int value) override;
  bool ChangeDirection(int value) override;
  bool ChangeDisplay(int value) override;
  bool ChangeDrill(int value) override;
  bool ChangeDtype(int value) override;
  bool ChangeDline(int x1, int y1, int x2, int y2, int mask) override;
  bool ChangeDunit(uint8_t unit, uint8_t showUnit, int precision, int flags) override;
  bool ChangeFont(int value) override;
  bool ChangeFunction(int value) override;
  bool ChangeIsolate(int value) override;
  // Two passes: the setter with wire optimisation deferred, then every
  // signal that holds a changed member optimises all layers.
  bool ChangeLayer(uint8_t value) override;
  bool ChangeLength(int value) override;
  bool ChangeLineDistance(uint8_t value) override;
  bool ChangeClass(uint8_t value) override;
  bool ChangeOrphans(uint8_t value) override;
  bool ChangePopulate(uint8_t value) override;
  bool ChangePour(int value) override;
  bool ChangeRank(int value) override;
  bool ChangeRatio(uint8_t value) override;
  bool ChangeRoundness(uint8_t value) override;
  bool ChangeShape(int value) override;
  bool ChangeSize(int value) override;
  bool ChangeSmd(int dx, int dy) override;
  bool ChangeSpacing(int value) override;
  bool ChangeStop(uint8_t value) override;
  bool ChangeStyle(int value) override;
  bool ChangeSwapLevel(int value) override;
  bool ChangeText(const QString& value) override;
  bool ChangeThermals(uint8_t value) override;
  bool ChangeVia(uint8_t value) override;
  bool ChangeVisible(int value) override;
  bool ChangeWidth(int value) override;
  bool ChangeXref(uint8_t value) override;

  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  bool ConnectInParent(int value1, int value2) override;
  bool Empty(int value = 0) const override;
  oAny* FindOwnerWithProperty(int propertyId, bool strict) override;
  tRect GetBoundingRect() const override;
  // The members' transformed rectangles, leaving out texts.
  tRect GetTransformedBoundingRect() const override;
  QVector<cObjListBase*> GetChildLists() override;
  bool ChangeLocked(bool locked) override;
  void Transform(const tTransform& transform, bool flag) override;
  void Optimize(const cBitSet& layers) override;
  void RefreshArea(const tTransform& transform, iDrawingOwner* window = nullptr) override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  bool RepositionAttributes() override;

  // Number of members the walk yields.
  virtual int GetMemberCount() const;

  // ---- non-virtual operations ----

  tGroupLink* GetLink() const { return m_link; }
  // Frees the held record when it differs from the new one, then keeps the
  // new one (null allowed).
  void SetLink(tGroupLink* link);
  // Design-block pairing (group checks).
  tGroupLink* GetOrCreateLink();
  // Marks the object as selected over the whole coordinate range and gives
  // every owner up to the root the bits set (with 0x400 when the object now
  // carries a selection mark). Answers the bits given to the owners.
  static uint32_t SelectWhole(oAny* object, oDrawing* drawing);

  // Every member's connect mark (0x800000 on the sheet child) is removed.
  void ClearConnectMarks();
  // The members that answer the module-instance cast, in walk order.
  QVector<oAny*> GetModuleInstances() const;

  // Group editing helpers (the DELETE command, the board clean-up after a
  // move, the empty drawing for design blocks) and the moves between sheets.
  void DeleteMembers();
  bool JoinWireEnds();
  void FixAfterMove(tRotation rotation);
  oDrawing* NewDrawingLikeOwn();
  void CompleteSheetSelection();
  void MoveToSheet(oSheet* target, const tTransform& transform);

private:
  // Applies a setter to the holder of the property of every member.
  template <class Setter>
  bool ApplyToHolders(int propertyId, Setter setter);
  void RemoveZeroLengthLines();

  uint32_t m_mask = OBJECT_MASK;
  tRotation m_rotation;
  tGroupLink* m_link = nullptr;
};

// The walk over the members of a group, depth first in the order of the
// container's child lists:
//   for (cGroupIterator it(group); it.Current(); it.Next()) ...
// Entries removed from a list during the walk are only cleared; the list is
// compacted when the last walk over it ends.
class cGroupIterator
{
public:
  explicit cGroupIterator(const oGroup& group);
  cGroupIterator(const cGroupIterator&) = delete;
  cGroupIterator& operator=(const cGroupIterator&) = delete;
  ~cGroupIterator();

  oAny* Current() const { return m_current; }
  void Next();

private:
  struct tLevel
  {
    uint32_t mask = 0;
    QVector<cObjListBase*> lists;
    int position = 0;
    cObjListIterator<oAny*> iterator;
    oAny* current = nullptr;
  };

  void PushLevel(oAny* container);
  // Stands the level on the first member candidate from its present place
  // (the current entry included).
  void SeekFrom(tLevel& level);
  void Advance(tLevel& level);
  void Descend();

  uint32_t m_mask;
  std::vector<std::unique_ptr<tLevel>> m_levels;
  oAny* m_current = nullptr;
};
