// Containers with children: the chain of classes between oAny and every
// design object that contains other design objects.
//
//   oMultiple    passes every whole-object operation to each child of each
//                child list (oAny::GetChildLists)
//   oStructured  one owning child list of its own, the copy map, deep
//                copies, merging and the lookup of child texts
//   oBounded     a cached bounding rectangle validated against a
//                process-wide generation, and culling when drawing on screen
//   oEditable    what a top-level editable content has (sheets, boards,
//                library assets): clearing of transient marks after a change
//                and the name lookups of the editors
//
// Children are walked with list iterators, so a child that an operation
// removes from its list during the walk does not disturb the walk, and
// children appended during the walk are reached.
#pragma once

#include "o_any.h"
#include "objlist.h"

#include <QHash>
#include <QString>

#include <cstdint>

class cOptimizePointIndex;
class oContainer;

// ---- oMultiple ----

class oMultiple : public oAny
{
public:
  TALVO_KIND_CAST(Multiple)

  explicit oMultiple(oAny* parent = nullptr) : oAny(parent) {}
  oMultiple(const oMultiple& other) = default;
  oMultiple& operator=(const oMultiple& other) = default;
  ~oMultiple() override = default;

  bool ForEachObject(void* argument, tObjectCallback callback) override;
  bool CheckChild(const oAny* object) const override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  // Not supported by containers that do not take part in undo themselves:
  // reports the invalid call and ends the process.
  [[noreturn]] void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  void AfterChange() override;
  void AfterPaste() override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  void SelectionChanged(bool selected) override;

protected:
  // The union of the children's bounding rectangles (the oMultiple answer
  // that the derived classes build on).
  tRect UniteChildRects() const;
  // Calls the function on every live child of every child list.
  template <class Function>
  void ForEachChild(Function function) const;
};

// ---- oStructured ----

class oStructured : public oMultiple
{
public:
  TALVO_KIND_CAST(Structured)

  using tCopyMap = QHash<const oAny*, oAny*>;

  explicit oStructured(oAny* parent = nullptr);
  // Shares the source's child list (the same children) and copies the copy
  // map; see DuplicateInto and CopyTransformed for copies of their own.
  oStructured(const oStructured& other) = default;
  oStructured& operator=(const oStructured& other) = default;
  ~oStructured() override;

  oAny* DuplicateInto() const override;
  oAny* CopyTransformed(const tTransform& transform) override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  cObjListBase* FindList(const oAny* child) override;
  QVector<cObjListBase*> GetChildLists() override;
  QString GetClassName() const override;
  void CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform) override;

  // Moves every child of the other structured object into this one and
  // removes the other; false (and nothing changed) when it is this object.
  virtual bool MergeFrom(oStructured* other);
  // The first child text whose text equals the given text ignoring case.
  virtual oText* FindChildByName(const QString& text) const;
  // Joins the wire pieces of the container on the layers that continue each
  // other (wireoptimize.h); AddOptimizePoints lets net segments, signals and
  // packages enter further points.
  void Optimize(const cBitSet& layers) override;
  virtual void AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers);
  // Splits the container's wires on the layers that pass (x, y).
  virtual void SplitWiresAt(const cBitSet& layers, int32_t x, int32_t y, int32_t distance);

  cObjList<oAny*>& Children() { return m_children; }
  const cObjList<oAny*>& Children() const { return m_children; }
  // Source child -> its copy, filled by the last CopyTransformed.
  const tCopyMap& CopyMap() const { return m_copyMap; }

protected:
  // Gives this object a new, empty child list when it shares its list with
  // another object.
  void DetachSharedChildList();

private:
  cObjList<oAny*> m_children;
  tCopyMap m_copyMap;
};

// ---- oBounded ----

class oBounded : public oStructured
{
public:
  TALVO_KIND_CAST(Bounded)

  explicit oBounded(oAny* parent = nullptr) : oStructured(parent) {}
  oBounded(const oBounded& other) = default;
  oBounded& operator=(const oBounded& other) = default;
  ~oBounded() override = default;

  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  tRect GetBoundingRect() const override;
  void NotifyChanged(const oAny* source) override;

  // Whether the cached rectangle is valid (its stamp equals the generation).
  bool IsRectCached() const;
  // Stores the rectangle with the current generation.
  void CacheRect(const tRect& rect) const;
  const tRect& CachedRect() const { return m_cachedRect; }
  int32_t CacheStamp() const { return m_cacheStamp; }

  // Makes every cached rectangle stale at once.
  static void InvalidateAllBoundingRects();
  static int32_t BoundingGeneration();

private:
  mutable tRect m_cachedRect;
  mutable int32_t m_cacheStamp = -1;
};

// ---- oEditable ----

class oEditable : public oBounded
{
public:
  TALVO_KIND_CAST(Editable)

  explicit oEditable(oAny* parent = nullptr) : oBounded(parent) {}
  oEditable(const oEditable& other) = default;
  oEditable& operator=(const oEditable& other) = default;
  ~oEditable() override = default;

  void AfterChange() override;

  // A description of the objects whose names match the pattern, each added
  // to the container when one is given; a null text here.
  virtual QString FindMatchingObjects(const QString& pattern, oContainer* container);
  // The object of the name (a part or element name may be joined to an
  // attribute name by '>'); null here. A message goes to the error text when
  // one is given.
  virtual oAny* FindObjectByName(const QString& name, QString* errorText, bool flag);
};
