// Polygons: closed areas drawn as a chain of straight or curved edges.
//
// oPolygon serves boards (plain drawing objects and the copper pours of
// signals), packages, symbols and schematic sheets with one class and one
// <polygon> element. Its children are wires, one per edge in outline order:
// each wire runs from one vertex to the next, the last back to the first. A
// polygon of a board signal on a copper layer is a copper pour whose fill is
// computed from the outline by the pour calculation; any other polygon is
// drawn as its outline area.
//
// The pour calculation lives in polygonpour.cpp (Calculate). Outside the
// editor canvas a polygon is drawn as its filled area; the editor shows the
// outline wires. A plain polygon moved to a copper layer of a board goes into
// a new signal of the board.
#pragma once

#include "o_multip.h"

#include <QString>

#include <cstdint>
#include <functional>

class cXmlReader;
class oWire;
struct tMpafPolygon;

// Pour modes (stored values of the pour member).
enum ePolygonPour : int
{
  POLYGON_POUR_SOLID = 0,
  POLYGON_POUR_HATCH = 1,
  POLYGON_POUR_CUTOUT = 2
};

// The pour keywords of the files, by stored value, null-terminated.
extern const char* const PolygonPourKeywords[];

// Default hatch grid distance (1.27 mm).
constexpr int32_t POLYGON_DEFAULT_SPACING = 406400;
// Largest width, spacing and isolate read from a file (200 mm).
constexpr int32_t POLYGON_MAX_LENGTH = 64000000;
// The wire style of the outline wires of signal polygons.
constexpr int POLYGON_SIGNAL_EDGE_STYLE = 15;
// The pick category of polygons.
constexpr uint32_t POLYGON_PICK_CATEGORY = 256;

class oPolygon;

// The process-wide deferral of oPolygon::Optimize: while it is not 0, an
// optimization that is asked for sets it to 1 and does nothing else.
int& PolygonOptimizeDeferral();

class oPolygon : public oStructured
{
public:
  TALVO_KIND_CAST(Polygon)

  explicit oPolygon(oAny* parent = nullptr);
  // Assign: copies the root part, shares the child list, copies all members
  // but the fill; the copy has no fill.
  oPolygon(const oPolygon& other);
  oPolygon& operator=(const oPolygon&) = delete;
  ~oPolygon() override;

  // ---- members (no undo) ----

  void SetAll(int32_t width, int32_t spacing, int32_t isolate, int layer, int pour, int rank, bool thermals,
              bool orphans);
  int32_t GetWidth() const { return m_width; }
  int32_t GetIsolate() const { return m_isolate; }
  int32_t GetSpacing() const { return m_spacing; }
  int GetRank() const { return m_rank; }
  int GetPour() const { return m_pour; }
  bool GetOrphans() const { return m_orphans; }
  bool GetThermals() const { return m_thermals; }
  bool GetLockedField() const { return m_locked; }
  void SetWidth(int32_t width) { m_width = width; }
  void SetIsolate(int32_t isolate) { m_isolate = isolate; }
  void SetSpacing(int32_t spacing) { m_spacing = spacing; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetRank(int rank) { m_rank = uint8_t(rank); }
  void SetPour(int pour) { m_pour = pour; }
  void SetOrphans(bool on) { m_orphans = on; }
  void SetThermals(bool on) { m_thermals = on; }
  void SetLocked(bool on) { m_locked = on; }
  bool ClosingGuard() const { return m_closingGuard; }

  // Whether the polygon belongs to a board signal.
  bool InSignal() const;
  // Inside a signal and on a copper layer (1 to 16).
  bool IsPour() const;
  // The edges in outline order.
  QVector<oWire*> Wires() const;

  // ---- fill ----

  // Frees the current fill unless it is borrowed and takes the buffer.
  void SetFill(tMpafPolygon* buffer);
  // Takes over the other polygon's fill as a borrowed fill.
  void ShareFill(const oPolygon* other);
  tMpafPolygon* GetFill() const { return m_fill; }
  bool IsFillBorrowed() const { return m_borrowedFill != nullptr; }
  // A new buffer (caller frees with free()) with the outline as one contour
  // under the transformation; arcs become polylines.
  tMpafPolygon* GetOutlinePoints(const tTransform& transform) const;
  // With `recalculate`: computes the pour of a signal polygon on its board
  // (a "cutout" polygon or one outside a signal gets no fill) and answers
  // the fill; null while another calculation runs. Without: the fill under
  // the transformation (the fill itself for the identity, else a new copy),
  // or a new outline buffer when there is no fill. Compare with GetFill()
  // before freeing.
  tMpafPolygon* Calculate(const tTransform& transform, bool recalculate);

  // ---- whole-polygon marks (wire moves) ----

  // Selector 240 tests the mark bits 0x30, 15 the bits 0x03, anything else
  // answers true; false when a wire has only part of the tested bits or two
  // wires differ.
  bool AllWiresMarkedAlike(int selector) const;
  // Every wire has a bit of the mask (both bits 0x30 for 240, both 0x03 for 15).
  bool AllWiresMarked(int mask) const;
  // Inserts a duplicate of every object of the source sequence.
  void CopyChildrenFrom(const QVector<oAny*>& source);

  // ---- undoable property changes ----

  bool ChangeIsolate(int value) override;
  bool ChangeLayer(uint8_t value) override;
  bool ChangeOrphans(uint8_t value) override;
  bool ChangePour(int value) override;
  bool ChangeRank(int value) override;
  bool ChangeSpacing(int value) override;
  bool ChangeThermals(uint8_t value) override;
  bool ChangeWidth(int value) override;
  bool ChangeLocked(bool locked) override;
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  bool CanChangeProperty(int propertyId) const override;
  cBitSet GetLayerChoices() const override;

  // Deletes an edge (or with whole the polygon) as the DELETE command does:
  // with a pick point nearer to the wire's end than to its start, the edge
  // that starts at that end goes instead; without a pick point a wire lacking
  // flag 1 is refused (-1). Answers 1 when something was deleted.
  int DeleteEdge(oAny* wire, const tPoint* point, bool whole);
  // Not supported for polygons: a message on the standard error stream.
  bool ShapePolygon();

  // ---- oAny ----

  void ForEachGroupRef() override;
  void SetParent(oAny* parent) override;
  oAny* CopyTransformed(const tTransform& transform) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oPolygon(*this); }
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override { return QStringLiteral("Polygon"); }
  // The removal of an edge through the drawing: with the closing guard on,
  // the previous edge takes the removed edge's end (undoable).
  void BeforeRemoveChild(oAny* child) override;
  void Optimize(const cBitSet& layers) override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  // A wire of another layer handed in makes the polygon take that layer.
  void AfterInsertChild(oAny* child) override;
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  // value 0: an edge without pick point (DeleteEdge); the polygon itself as
  // child deletes it whole.
  bool DeleteObject(oAny* child, int value = 0) override;
  uint32_t GetPickCategory() const override { return POLYGON_PICK_CATEGORY; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == m_layer; }
  void WriteXml(cXmlWriter& writer) const override;

  // Sets the selection marks 0x30 on the polygon and all wires.
  void MarkAllChildren();
  // Edges are never split at a point.
  void SplitWiresAt(const cBitSet& layers, int32_t x, int32_t y, int32_t distance) override;

private:
  void ReleaseFill();
  // Runs after a property change: recalculates a previous fill and repaints.
  void AfterPropertyChange(bool hadFill);
  void SetWiresStyle(int style);
  bool MergeEdges(oWire* first, oWire* second);

  int32_t m_width = 0;
  int32_t m_isolate = 0;
  int32_t m_spacing = POLYGON_DEFAULT_SPACING;
  uint8_t m_layer = 0;
  uint8_t m_rank = 0;
  int32_t m_pour = POLYGON_POUR_SOLID;
  bool m_orphans = false;
  bool m_thermals = true;
  bool m_locked = false;
  bool m_closingGuard = true;
  tMpafPolygon* m_borrowedFill = nullptr;
  tMpafPolygon* m_fill = nullptr;
};

// Reads a <polygon> element with its <vertex> children into a new polygon
// handed to the owner (oAny::AddChild).
void ReadPolygonXml(cXmlReader& reader, oAny* parent);
