// Creating a board drawing from a schematic.
//
// cBoardFromSchematic makes, in one run, the board of a schematic that has
// none yet: it checks the schematic's devices, creates a board drawing with
// one element per part that has a package, arranges the new elements in rows
// left of the board origin (one block per module instance when the schematic
// is hierarchical), creates the signals with their contact references from
// the nets and from the implicit supply connections of power pins, copies
// the net classes and the assembly-variant definitions and finally checks
// the new board against the schematic. The run does not save the board: the
// caller saves or opens the drawing it returns.
//
// The arrangement works on placement lists (tPlacementList): named
// rectangles that are laid out side by side in rows growing to the left. A
// module tree (cModVertexTree) mirrors the module hierarchy: each vertex
// (cModVertex) arranges the elements of its level and the blocks of its
// sub-levels.
#pragma once

#include "units.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class oAny;
class oBoard;
class oContact;
class oDrawing;
class oElement;
class oPart;
class oSchematic;
class oSchematicBase;
class oVariant;
class oVariantDef;
struct tRect;

// ---- placement lists ----

// One rectangle to be placed: its name, its extent before placing and the
// displacement the placement finds for it.
struct tPlacementItem
{
  tPlacementItem(const QString& name_, int32_t x1_, int32_t y1_, int32_t x2_, int32_t y2_)
      : name(name_), x1(x1_), y1(y1_), x2(x2_), y2(y2_)
  {
  }

  QString name;
  int32_t x1, y1, x2, y2;
  int32_t dx = 0, dy = 0;
};

// Rectangles placed side by side (owning its items).
class tPlacementList
{
public:
  tPlacementList() = default;
  tPlacementList(const tPlacementList&) = delete;
  tPlacementList& operator=(const tPlacementList&) = delete;
  ~tPlacementList();

  void Append(tPlacementItem* item);
  int Count() const { return m_items.size(); }
  const QVector<tPlacementItem*>& Items() const { return m_items; }
  int Cursor() const { return m_cursor; }

  // Arranges the items (mode 2, the only mode there is: rows growing to the
  // left from x, stacked upward from y). Every item's displacement is a
  // multiple of the grid where its edges allow; a limit of 0 or less is
  // replaced by the square root of the items' summed areas.
  void Arrange(int32_t x, int32_t y, int mode, const cSnapGrid& grid, int32_t limit);
  // The displacement of the first item of that name; (0, 0) when it lies
  // outside the coordinate range. False when no item has the name.
  bool FindOffset(const QString& name, int32_t& dx, int32_t& dy);

  // The sum of the items' areas with the right and top edges rounded up to
  // the grid, as the row length limit is computed from it.
  static double GridArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const cSnapGrid& grid);
  // The square root of the area, truncated, at most 640000000.
  static int32_t LimitFromArea(double area);

private:
  QVector<tPlacementItem*> m_items;
  int32_t m_cursor = 0;
};

// ---- the module tree ----

class cModVertexTree;

// One level of the module hierarchy: the schematic itself (the root) or one
// module instance.
class cModVertex
{
public:
  // Does not register the vertex anywhere (see AddChild).
  cModVertex(const QString& name, cModVertex* parent, oAny* moduleInstance);
  cModVertex(const cModVertex&) = delete;
  cModVertex& operator=(const cModVertex&) = delete;
  ~cModVertex();

  const QString& Name() const { return m_name; }
  cModVertex* Parent() const { return m_parent; }
  const QVector<cModVertex*>& Children() const { return m_children; }
  QVector<oElement*>& Elements() { return m_elements; }
  const QVector<oElement*>& Elements() const { return m_elements; }
  oAny* ModuleInstance() const { return m_moduleInstance; }
  tPlacementList& PlacementList() { return *m_placementList; }
  int32_t X1() const { return m_x1; }
  int32_t Y1() const { return m_y1; }
  int32_t X2() const { return m_x2; }
  int32_t Y2() const { return m_y2; }
  int32_t OriginX() const { return m_originX; }
  int32_t OriginY() const { return m_originY; }

  // A new vertex under this one, entered in the tree and in the children.
  cModVertex* AddChild(cModVertexTree& tree, const QString& name, oAny* moduleInstance);
  // The instance names from the root down, each followed by ':' ("A:B:").
  QString GetPathName() const;
  // The name the part of this level has on the board.
  QString GetHierarchicalPartName(const QString& partName) const;
  // Arranges the sub-levels, then the elements of this level, and computes
  // the extent.
  void Arrange(int32_t x, int32_t y, int mode, const cSnapGrid& grid, int32_t limit);
  // Moves the elements of this level and of every sub-level to their places
  // relative to (x, y).
  void SetCoordinates(int32_t x, int32_t y);

private:
  void Widen(const tRect& rect);

  QString m_name;
  cModVertex* m_parent;
  QVector<cModVertex*> m_children;  // not owned: the tree owns every vertex
  QVector<oElement*> m_elements;
  oAny* m_moduleInstance;
  std::unique_ptr<tPlacementList> m_placementList;
  int32_t m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
  int32_t m_originX = 0, m_originY = 0;
};

// The vertices of one arrangement (owning), the root first.
class cModVertexTree
{
public:
  cModVertexTree();
  cModVertexTree(const cModVertexTree&) = delete;
  cModVertexTree& operator=(const cModVertexTree&) = delete;
  ~cModVertexTree();

  cModVertex* Root() const { return m_root; }
  const QVector<cModVertex*>& Vertices() const { return m_vertices; }
  // Takes the vertex into the tree's ownership.
  void Adopt(cModVertex* vertex) { m_vertices.append(vertex); }

private:
  QVector<cModVertex*> m_vertices;
  cModVertex* m_root;
};

// ---- the arrangement grid ----

// The grid the next arrangement uses when the BOARD command gave one (the
// flag), else the application's default board grid. Every arrangement
// clears the flag.
cSnapGrid& BoardArrangementGrid();
bool& BoardArrangementGridGiven();

// ---- the run ----

class cBoardFromSchematic
{
public:
  // The drawing whose content is the schematic (not owned).
  explicit cBoardFromSchematic(oDrawing* schematicDrawing);
  cBoardFromSchematic(const cBoardFromSchematic&) = delete;
  cBoardFromSchematic& operator=(const cBoardFromSchematic&) = delete;
  ~cBoardFromSchematic();

  // The new board drawing for the file path (owned by the caller), or null
  // when the user refused to overwrite an existing file or the device check
  // stopped the run. An existing file at the path is removed only once the
  // board has been built.
  oDrawing* CreateBoard(const QString& path);

  oDrawing* SchematicDrawing() const { return m_schematicDrawing; }
  oSchematic* Schematic() const { return m_schematic; }
  const QMap<QString, oElement*>& ElementMap() const { return m_elements; }
  const QHash<oVariantDef*, oVariantDef*>& VariantDefCopies() const { return m_variantDefCopies; }

  // Gives the element one attribute text per attribute of the part (with
  // the variant entry's technology when one applies).
  static void CopyPartAttributes(oElement* element, oPart* part, oVariant* variant);
  // Connects the element's contacts of those pad names, in natural order, to
  // the signal of the name (created with the class when missing); the route
  // tag is kept for route "any" only.
  static void ConnectPads(oBoard* board, const QString& signalName, const QString& elementName,
                          const QSet<oContact*>& pads, int route, const QString& routeTag, int netClass);

  // Default size of the board outline of a new board (100 mm x 80 mm).
  static constexpr int32_t DefaultBoardWidth = 32000000;
  static constexpr int32_t DefaultBoardHeight = 25600000;

private:
  bool CheckDevices();
  void CopyVariantDefinitions(oBoard* board);
  void CreateElements(oBoard* board);
  void ArrangeElements(oBoard* board);
  void ProcessPowerPins(oBoard* board, oSchematicBase* module);
  void ProcessNets(oBoard* board);

  void ArrangeFlat(oBoard* board);
  void BuildModuleTree(cModVertexTree& tree, cModVertex* vertex, oSchematicBase* schematic);

  oDrawing* m_schematicDrawing;
  oSchematic* m_schematic;
  QHash<oVariantDef*, oVariantDef*> m_variantDefCopies;
  QMap<QString, oElement*> m_elements;
};
