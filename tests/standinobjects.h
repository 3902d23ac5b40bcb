// Small design objects for the tests of the containers, the selection, the
// spatial index and picking: a leaf with a fixed rectangle and layer that
// records what is asked of it, containers of each level of the container
// chain, and stand-ins for the kinds whose classes are built elsewhere
// (boards, signals, elements, texts, wires ...). A stand-in answers its kind's
// cast with itself; the pointer is only compared and tested for null, never
// used as that class. The real board, signal and element register services
// that use their own members (the board's object lists for the spatial
// index, a signal's contacts, ...): wherever such a service runs, for
// instance when a drawing with a board shown in a window rebuilds its
// index, a test uses the real oBoard, oSignal and oElement instead.
#pragma once

#include "o_any.h"
#include "o_multip.h"
#include "picklist.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <cstdlib>

#define STANDIN_KIND(Kind)                                                                              \
  const o##Kind* As##Kind() const override { return reinterpret_cast<const o##Kind*>(this); }           \
  o##Kind* As##Kind() override { return reinterpret_cast<o##Kind*>(this); }

namespace Standin
{
// Objects of the leaf class alive right now.
inline int& LiveLeaves()
{
  static int count = 0;
  return count;
}

class tLeaf : public oAny
{
public:
  explicit tLeaf(const tRect& rect = tRect(), int layer = 0, const QString& name = QString())
      : oAny(nullptr), rect(rect), layer(layer), name(name)
  {
    ++LiveLeaves();
  }
  tLeaf(const tLeaf& other)
      : oAny(other), rect(other.rect), layer(other.layer), name(other.name), text(other.text),
        category(other.category), acceptCopy(other.acceptCopy), rotation(other.rotation)
  {
    ++LiveLeaves();
  }
  ~tLeaf() override { --LiveLeaves(); }

  oAny* Duplicate() const override { return new tLeaf(*this); }
  void Exchange(oAny& other) override { std::swap(rect, static_cast<tLeaf&>(other).rect); }
  QString GetClassName() const override { return QStringLiteral("Leaf"); }
  void WriteXml(cXmlWriter&) const override {}

  QString GetName() const override { return name; }
  void SetName(const QString& value) override { name = value; }
  int GetLayer() const override { return layer; }
  bool IsOnLayer(int value) const override { return value == layer; }
  QString GetDisplayText() const override { return text; }
  tRotation GetRotation() const override { return rotation; }
  uint32_t GetPickCategory() const override { return category; }

  tRect GetBoundingRect() const override
  {
    ++rectRequests;
    return rect;
  }
  void Draw(AnyPlotDevice*, const cEditParameters*, const tTransform&) override { ++draws; }
  bool Uses(const oAny* object, bool flag) const override
  {
    ++usesCalls;
    usesFlag = flag;
    return object && object == usesTarget;
  }
  uint32_t MarkInArea(const tMarkArea&, tLayerDisplayTable, uint32_t) override { return markBits; }
  bool PassesCopyFilter(tCopyFilter& filter) const override
  {
    if (!acceptCopy)
      filter.objectsLeftOut = true;
    return acceptCopy;
  }
  void Transform(const tTransform& transform, bool) override
  {
    if (!rect.IsEmpty())
      rect.Transform(transform);
  }
  bool Supersedes(const oAny* other) const override { return supersedes.contains(other); }
  // Offers itself at the larger axis distance from its rectangle's centre.
  void Pick(int32_t x, int32_t y, cPickList& list) override
  {
    ++picks;
    if (!list.Accepts(this))
      return;
    const int64_t cx = (int64_t(rect.x1) + rect.x2) / 2;
    const int64_t cy = (int64_t(rect.y1) + rect.y2) / 2;
    list.Add(this, int32_t(std::max(std::llabs(x - cx), std::llabs(y - cy))));
  }
  void AfterChange() override { ++afterChanges; }

  tRect rect;
  int layer;
  QString name;
  QString text;
  uint32_t category = 0;
  uint32_t markBits = 0;
  bool acceptCopy = true;
  tRotation rotation;
  const oAny* usesTarget = nullptr;
  QSet<const oAny*> supersedes;
  mutable int rectRequests = 0;
  mutable int usesCalls = 0;
  mutable bool usesFlag = false;
  int draws = 0;
  int picks = 0;
  int afterChanges = 0;
};

template <class Base>
class tBoxOf : public Base
{
public:
  explicit tBoxOf(oAny* parent = nullptr) : Base(parent) {}
  tBoxOf(const tBoxOf& other) = default;
  oAny* Duplicate() const override { return new tBoxOf(*this); }
  void WriteXml(cXmlWriter&) const override {}
  // Appends a child outside any drawing.
  template <class T>
  T* Add(T* child)
  {
    this->InsertObject(child, nullptr);
    return child;
  }
};

using tStructuredBox = tBoxOf<oStructured>;
using tBox = tBoxOf<oBounded>;
using tEditableBox = tBoxOf<oEditable>;

// Kind stand-ins.
#define STANDIN_LEAF(Kind)                                                                      \
  class t##Kind##Leaf : public tLeaf                                                            \
  {                                                                                             \
  public:                                                                                       \
    using tLeaf::tLeaf;                                                                         \
    STANDIN_KIND(Kind)                                                                          \
    oAny* Duplicate() const override { return new t##Kind##Leaf(*this); }                       \
  };
STANDIN_LEAF(Text)
STANDIN_LEAF(Wire)
STANDIN_LEAF(Via)
STANDIN_LEAF(Hole)
STANDIN_LEAF(Circle)
STANDIN_LEAF(Rectangle)
STANDIN_LEAF(Pad)
#undef STANDIN_LEAF

#define STANDIN_BOX(Kind, Base)                                         \
  class t##Kind : public tBoxOf<Base>                                   \
  {                                                                     \
  public:                                                               \
    using tBoxOf<Base>::tBoxOf;                                         \
    STANDIN_KIND(Kind)                                                  \
    oAny* Duplicate() const override { return new t##Kind(*this); }     \
  };
STANDIN_BOX(Board, oEditable)
STANDIN_BOX(Signal, oBounded)
STANDIN_BOX(Polygon, oStructured)
STANDIN_BOX(Package, oEditable)
STANDIN_BOX(Symbol, oEditable)
STANDIN_BOX(Group, oBounded)
#undef STANDIN_BOX

class tElement : public tBoxOf<oBounded>
{
public:
  using tBoxOf<oBounded>::tBoxOf;
  STANDIN_KIND(Element)
  oAny* Duplicate() const override { return new tElement(*this); }
  tRotation GetRotation() const override { return rotation; }
  int GetLayer() const override { return 0; }
  tRect GetBoundingRect() const override { return rect; }
  tRotation rotation;
  tRect rect{0, 0, 10, 10};
};
}  // namespace Standin
