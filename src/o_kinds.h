// The design-object classes that answer a kind cast of oAny.
//
// Every class listed here gets a pair of virtual cast operations in oAny
// (As<Kind>() const and As<Kind>()), both answering null in the root. A class
// answers its own pair with itself (TALVO_KIND_CAST), and its subclasses
// inherit that answer, so `obj->AsText()` is non-null for texts, labels,
// attributes and probes alike. Code tests kinds through these casts, never
// through run-time type information.
//
// The list is the single source of the casts: adding a class here adds its
// pair of casts everywhere. The order is the order of the virtual table.
#pragma once

#define TALVO_OBJECT_KINDS(X) \
  X(Attribute)                \
  X(BaseGroup)                \
  X(Board)                    \
  X(BoardGroup)               \
  X(Bus)                      \
  X(Circle)                   \
  X(ContactRef)               \
  X(Contact)                  \
  X(Designblock)              \
  X(Device)                   \
  X(DeviceSet)                \
  X(Dimension)                \
  X(Drawing)                  \
  X(Editable)                 \
  X(Element)                  \
  X(Frame)                    \
  X(NorvexSyncModel)          \
  X(NorvexTeamModel)          \
  X(Gate)                     \
  X(Grid)                     \
  X(Group)                    \
  X(Hole)                     \
  X(Instance)                 \
  X(Junction)                 \
  X(Layer)                    \
  X(Label)                    \
  X(Library)                  \
  X(LibraryAsset)             \
  X(Package)                  \
  X(ModInst)                  \
  X(Module)                   \
  X(Multiple)                 \
  X(Net)                      \
  X(Package3d)                \
  X(Pad)                      \
  X(Part)                     \
  X(Pin)                      \
  X(PinRef)                   \
  X(Polygon)                  \
  X(Port)                     \
  X(PortRef)                  \
  X(Probe)                    \
  X(Project)                  \
  X(Error)                    \
  X(QueryFilter)              \
  X(Rectangle)                \
  X(SchematicBase)            \
  X(Schematic)                \
  X(SchematicGroup)           \
  X(Segment)                  \
  X(Sheet)                    \
  X(SheetGroup)               \
  X(Signal)                   \
  X(Smd)                      \
  X(Structured)               \
  X(SpicePinMapping)          \
  X(Bounded)                  \
  X(Spline)                   \
  X(Symbol)                   \
  X(Text)                     \
  X(VariantDef)               \
  X(Variant)                  \
  X(Via)                      \
  X(Wire)

// Forward declarations of every kind class (class o<Kind>;).
#define TALVO_DECLARE_KIND_CLASS(Kind) class o##Kind;
TALVO_OBJECT_KINDS(TALVO_DECLARE_KIND_CLASS)
#undef TALVO_DECLARE_KIND_CLASS

// Inside the body of class o<Kind>: answers the kind's cast pair with the
// object itself. Example: class oText : public oBounded { TALVO_KIND_CAST(Text) ... };
#define TALVO_KIND_CAST(Kind)                                      \
  const o##Kind* As##Kind() const override { return this; }        \
  o##Kind* As##Kind() override { return this; }

// Number of kinds in the list (64).
namespace ObjectKinds
{
#define TALVO_COUNT_KIND(Kind) +1
constexpr int Count = 0 TALVO_OBJECT_KINDS(TALVO_COUNT_KIND);
#undef TALVO_COUNT_KIND
}  // namespace ObjectKinds
