// Creating a board drawing from a schematic.
#include "sch2brd.h"

#include "consist.h"
#include "cstools.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_grid.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "o_variant.h"
#include "modulepaths.h"
#include "paths.h"
#include "primitiv.h"
#include "settings.h"
#include "supplylist.h"
#include "texthelpers.h"

#include <QFileInfo>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

namespace
{
constexpr int32_t kCoordinateLimit = 640000000;
// The first row of a new board's elements ends 12.7 mm left of the origin.
constexpr int32_t kArrangeStartX = -4064000;
const QChar kTab = QLatin1Char('\t');

QString Tr(const char* text)
{
  return TranslateInContext("sch2brd", text);
}

// Whether a gate symbol of the device has a pin of direction "sup".
bool HasSupplyPin(const oDevice* device)
{
  const oDeviceSet* deviceSet = device ? device->GetDeviceSet() : nullptr;
  if (!deviceSet)
    return false;
  bool supply = false;
  for (oAny* object : deviceSet->Gates().ToVector())
    if (oGate* gate = object->AsGate())
      ForEachPinOf(gate->GetSymbol(), [&](oPin* pin) {
        if (pin->GetDirection() == PIN_DIRECTION_SUP)
          supply = true;
      });
  return supply;
}

// The arrangement grid for one arrangement: the one the BOARD command gave,
// else the default board grid; the flag is cleared either way.
const cSnapGrid& TakeArrangementGrid()
{
  cSnapGrid& grid = BoardArrangementGrid();
  if (!BoardArrangementGridGiven())
    grid.SetFromGrid(DefaultBoardGrid());
  BoardArrangementGridGiven() = false;
  return grid;
}

// Moves a new element (at the origin, rotation 0) to the point.
void PlaceElementAt(oElement* element, int32_t x, int32_t y)
{
  element->SetPosition(x, y);
  tTransform placement(tRotation(), x, y);
  placement.UpdateSinCos();
  element->TransformPlacedPackage(placement);
}

bool IsInRange(int32_t value)
{
  return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}
}  // namespace

// ---- placement lists ----

tPlacementList::~tPlacementList()
{
  qDeleteAll(m_items);
}

void tPlacementList::Append(tPlacementItem* item)
{
  if (item)
    m_items.append(item);
}

double tPlacementList::GridArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const cSnapGrid& grid)
{
  const double width = double(grid.SnapStep(x2, 1)) - double(x1);
  const double height = double(grid.SnapStep(y2, 1)) - double(y1);
  return width * height;
}

int32_t tPlacementList::LimitFromArea(double area)
{
  const double root = area > 0 ? std::sqrt(area) : 0.0;
  return root >= double(kCoordinateLimit) ? kCoordinateLimit : int32_t(root);
}

void tPlacementList::Arrange(int32_t x, int32_t y, int mode, const cSnapGrid& grid, int32_t limit)
{
  (void)mode;  // rows growing to the left is the one placement there is
  if (m_items.isEmpty())
    return;
  if (limit <= 0)
  {
    double area = 0;
    for (const tPlacementItem* item : m_items)
      area += GridArea(item->x1, item->y1, item->x2, item->y2, grid);
    limit = LimitFromArea(area);
  }
  QVector<tPlacementItem*> order = m_items;
  std::stable_sort(order.begin(), order.end(), [](const tPlacementItem* a, const tPlacementItem* b) {
    const int64_t heightA = int64_t(a->y2) - a->y1;
    const int64_t heightB = int64_t(b->y2) - b->y1;
    if (heightA != heightB)
      return heightA > heightB;
    const int64_t widthA = int64_t(a->x2) - a->x1;
    const int64_t widthB = int64_t(b->x2) - b->x1;
    if (widthA != widthB)
      return widthA > widthB;
    return CompareNatural(a->name, b->name) < 0;
  });

  const int64_t leftLimit = int64_t(x) - limit;
  int64_t cursor = x;
  int64_t base = y;
  int64_t top = y;
  bool rowStart = true;
  for (tPlacementItem* item : order)
  {
    auto place = [&] {
      item->dx = grid.SnapStep(int32_t(std::max<int64_t>(cursor - item->x2, -kCoordinateLimit)), -1);
      item->dy = grid.SnapStep(int32_t(std::min<int64_t>(base - item->y1, kCoordinateLimit)), 1);
    };
    place();
    const int64_t left = int64_t(item->x1) + item->dx;
    const int64_t bottom = int64_t(item->y1) + item->dy;
    if (!rowStart && (left < leftLimit || bottom < -kCoordinateLimit))
    {
      cursor = x;
      base = top;
      place();
    }
    rowStart = false;
    top = std::max<int64_t>(top, int64_t(item->y2) + item->dy);
    cursor = int64_t(item->x1) + item->dx;
  }
}

bool tPlacementList::FindOffset(const QString& name, int32_t& dx, int32_t& dy)
{
  for (int i = 0; i < m_items.size(); ++i)
  {
    const tPlacementItem* item = m_items[i];
    if (item->name != name)
      continue;
    m_cursor = i;
    const bool inRange = IsInRange(item->dx) && IsInRange(item->dy);
    dx = inRange ? item->dx : 0;
    dy = inRange ? item->dy : 0;
    return true;
  }
  return false;
}

// ---- the module tree ----

cModVertex::cModVertex(const QString& name, cModVertex* parent, oAny* moduleInstance)
    : m_name(name), m_parent(parent), m_moduleInstance(moduleInstance), m_placementList(new tPlacementList)
{
}

cModVertex::~cModVertex() = default;

cModVertex* cModVertex::AddChild(cModVertexTree& tree, const QString& name, oAny* moduleInstance)
{
  cModVertex* child = new cModVertex(name, this, moduleInstance);
  tree.Adopt(child);
  m_children.append(child);
  return child;
}

QString cModVertex::GetPathName() const
{
  QString path;
  for (const cModVertex* vertex = this; vertex && vertex->m_moduleInstance; vertex = vertex->m_parent)
    path.prepend(vertex->m_moduleInstance->GetName() + QLatin1Char(':'));
  return path;
}

QString cModVertex::GetHierarchicalPartName(const QString& partName) const
{
  QString name = partName;
  for (const cModVertex* vertex = this; vertex && vertex->m_moduleInstance; vertex = vertex->m_parent)
    name = HierarchicalPartName(vertex->m_moduleInstance, name);
  return name;
}

void cModVertex::Widen(const tRect& rect)
{
  m_x1 = std::min(m_x1, rect.x1);
  m_y1 = std::min(m_y1, rect.y1);
  m_x2 = std::max(m_x2, rect.x2);
  m_y2 = std::max(m_y2, rect.y2);
}

void cModVertex::Arrange(int32_t x, int32_t y, int mode, const cSnapGrid& grid, int32_t limit)
{
  for (cModVertex* child : m_children)
  {
    child->Arrange(x, y, mode, grid, limit);
    m_placementList->Append(new tPlacementItem(child->GetPathName(), child->m_x1, child->m_y1, child->m_x2,
                                               child->m_y2));
  }
  for (oElement* element : m_elements)
  {
    const tRect rect = element->GetBoundingRect();
    m_placementList->Append(new tPlacementItem(element->GetName(), rect.x1, rect.y1, rect.x2, rect.y2));
  }
  m_placementList->Arrange(x, y, mode, grid, limit);

  m_x1 = m_x2 = x;
  m_y1 = m_y2 = y;
  for (oElement* element : m_elements)
  {
    int32_t dx = 0, dy = 0;
    if (!m_placementList->FindOffset(element->GetName(), dx, dy))
    {
      std::cerr << "cModVertex::Arrange: can't find element\n";
      continue;
    }
    const tRect rect = element->GetBoundingRect();
    const int32_t mx = dx - element->X();
    const int32_t my = dy - element->Y();
    Widen(tRect(rect.x1 + mx, rect.y1 + my, rect.x2 + mx, rect.y2 + my));
  }
  for (cModVertex* child : m_children)
  {
    int32_t dx = 0, dy = 0;
    if (!m_placementList->FindOffset(child->GetPathName(), dx, dy))
    {
      std::cerr << "cModVertex::Arrange: can't find module instance\n";
      continue;
    }
    const int32_t mx = dx - child->m_originX;
    const int32_t my = dy - child->m_originY;
    Widen(tRect(child->m_x1 + mx, child->m_y1 + my, child->m_x2 + mx, child->m_y2 + my));
  }
}

void cModVertex::SetCoordinates(int32_t x, int32_t y)
{
  for (oElement* element : m_elements)
  {
    int32_t dx = 0, dy = 0;
    if (!m_placementList->FindOffset(element->GetName(), dx, dy))
    {
      std::cerr << "cModVertex::SetCoordinates: can't find element\n";
      continue;
    }
    const bool reindex = oDrawing::UnindexIfIndexed(element);
    const int32_t px = x + dx;
    const int32_t py = y + dy;
    PlaceElementAt(element, px, py);
    for (oAny* child : element->Children().ToVector())
      if (oAttribute* attribute = child->AsAttribute())
        attribute->SetPosition(px, py);
    element->NotifyChanged(nullptr);
    if (reindex)
      if (oDrawing* drawing = element->GetDrawing())
        drawing->IndexObject(element);
  }
  for (cModVertex* child : m_children)
  {
    int32_t dx = 0, dy = 0;
    if (m_placementList->FindOffset(child->GetPathName(), dx, dy))
      child->SetCoordinates(x + dx, y + dy);
    else
      std::cerr << "cModVertex::SetCoordinates: can't find module instance\n";
  }
}

cModVertexTree::cModVertexTree() : m_root(new cModVertex(QString(), nullptr, nullptr))
{
  m_vertices.append(m_root);
}

cModVertexTree::~cModVertexTree()
{
  qDeleteAll(m_vertices);
}

// ---- the arrangement grid ----

cSnapGrid& BoardArrangementGrid()
{
  static cSnapGrid grid;
  return grid;
}

bool& BoardArrangementGridGiven()
{
  static bool given = false;
  return given;
}

// ---- the run ----

cBoardFromSchematic::cBoardFromSchematic(oDrawing* schematicDrawing)
    : m_schematicDrawing(schematicDrawing), m_schematic(nullptr)
{
  oAny* content = schematicDrawing ? schematicDrawing->GetContent() : nullptr;
  m_schematic = content ? content->AsSchematic() : nullptr;
}

cBoardFromSchematic::~cBoardFromSchematic() = default;

oDrawing* cBoardFromSchematic::CreateBoard(const QString& path)
{
  if (!m_schematicDrawing || !m_schematic)
    return nullptr;
  // The old file stays until the new board has passed every check; the
  // caller's save then replaces it.
  const bool replaceFile = QFileInfo::exists(path);
  if (replaceFile &&
      ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_DEFAULT_SECOND,
                  Tr("File '%1' already exists.\n\nOverwrite?").arg(path)) != MSG_YES)
    return nullptr;

  tOverrideCursorGuard busy(true);
  if (!CheckDevices())
  {
    ShowStatusNow(Tr("Stopped!"));
    BeepIfEnabled();
    return nullptr;
  }
  ShowStatus(Tr("Creating board %1...").arg(path));

  std::unique_ptr<oDrawing> drawing(new oDrawing(nullptr));
  drawing->InitNewDrawing(m_schematicDrawing->GetName(), oDrawing::KIND_BOARD);
  drawing->AddMissingLayersFrom(m_schematic);
  oBoard* board = drawing->GetBoard();

  CopyVariantDefinitions(board);
  board->AddOutlineRectangle(0, 0, DefaultBoardWidth, DefaultBoardHeight);
  CreateElements(board);
  ArrangeElements(board);
  ProcessPowerPins(board, nullptr);
  ProcessNets(board);

  drawing->SetGridFrom(BoardArrangementGrid());
  board->SetCurrentVariant(m_schematicDrawing->GetVariantName(), false);

  ShowStatus(Tr("Processing signals..."));
  board->CalculateRatsnest(nullptr);

  drawing->SetName(StripExtension(FileNameOf(path)));
  drawing->SetFileName(path);
  drawing->SetUntitled(m_schematicDrawing->IsUntitled());

  cConsistencyCheck check(drawing.get(), m_schematicDrawing, nullptr);
  if (check.Run())
    drawing->SendChangeNotification(true);
  ClearStatus();

  if (replaceFile && QFileInfo::exists(path) && !QFile::remove(path))
    ShowError(Tr("Can't remove file '%1'!").arg(path));
  return drawing.release();
}

bool cBoardFromSchematic::CheckDevices()
{
  ShowStatus(Tr("Checking devices..."));
  bool ok = true;
  for (oPart* part : m_schematic->Parts().Items())
  {
    const oDevice* device = part->GetDevice();
    if (!device || !device->HasPins())
      continue;
    QString error;
    if (device->GetPackage())
    {
      const QString unconnected = device->CheckConnects();
      if (!unconnected.isEmpty())
        error = Tr("ERROR: %1 %2!").arg(part->GetName(), unconnected);
    }
    else if (!HasSupplyPin(device) && !device->IsExternal())
      error = Tr("ERROR: %1 has no package!").arg(part->GetName());
    if (error.isEmpty())
      continue;
    if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, error) != MSG_OK)
      return false;
    ok = false;
  }
  return ok;
}

void cBoardFromSchematic::CopyVariantDefinitions(oBoard* board)
{
  for (oVariantDef* definition : m_schematic->VariantDefs().Items())
  {
    oAny* copy = definition->DuplicateInto();
    oVariantDef* copied = copy ? copy->AsVariantDef() : nullptr;
    if (!copied)
    {
      delete copy;
      continue;
    }
    board->InsertObject(copied);
    m_variantDefCopies.insert(definition, copied);
  }
}

void cBoardFromSchematic::CreateElements(oBoard* board)
{
  ShowStatus(Tr("Processing elements..."));
  m_elements.clear();
  // The parts by board name. Parts inside modules would follow under their
  // hierarchical names; no module instance places a module yet.
  QMap<QString, QPair<oPart*, oVariant*>> parts;
  for (oPart* part : m_schematic->Parts().Items())
    parts.insert(part->GetName(), qMakePair(part, static_cast<oVariant*>(nullptr)));

  for (auto it = parts.cbegin(); it != parts.cend(); ++it)
  {
    oPart* part = it->first;
    oVariant* variant = it->second;
    const oDevice* device = part->GetDevice();
    if (!device || !device->GetPackage())
      continue;
    oPackage* package = device->GetPackage()->CopyToBoard(board, nullptr);
    if (!package)
      continue;
    oElement* element = new oElement(board);
    element->SetName(it.key());
    element->SetValue(part->GetVariantValue(variant));
    element->SetPopulate(part->GetVariantPopulate(variant));
    element->AssignPackage(package);
    element->StoreOverrides(part->GetOverridePackage3dUrn(), part->GetOverridePackageUrn(),
                            element->GetOverrideLocallyModified());
    if (oPackage3d* package3d = part->GetPackage3d())
      if (oPackage3d* copy = package3d->CopyToBoard(board, nullptr))
        element->AssignPackage3d(copy);
    m_elements.insert(it.key(), element);
    board->InsertObject(element);
    CopyPartAttributes(element, part, variant);
  }
}

void cBoardFromSchematic::CopyPartAttributes(oElement* element, oPart* part, oVariant* variant)
{
  const tAttributeMap attributes = part->GetAttributes(false, false, variant);
  cEditParameters* parameters = element->GetEditParameters();
  const int32_t size = parameters ? parameters->TextSizes().GetValue(0) : ATTRIBUTE_DEFAULT_SIZE;
  const int ratio = parameters ? parameters->GetTextRatio() : 8;
  const int font = parameters ? parameters->GetTextFont() : 0;
  for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
  {
    oAttribute* attribute = new oAttribute(element);
    attribute->SetProperties(element->X(), element->Y(), size, ratio, font, tRotation(), ATTRIBUTE_TOP_VALUES_LAYER,
                             0, it.key(), it.value(), 0);
    element->InsertObject(attribute);
  }
}

void cBoardFromSchematic::ArrangeElements(oBoard* board)
{
  cModVertexTree tree;
  for (oPart* part : m_schematic->Parts().Items())
    if (oElement* element = m_elements.value(part->GetName(), nullptr))
      tree.Root()->Elements().append(element);
  BuildModuleTree(tree, tree.Root(), m_schematic);
  if (tree.Root()->Children().isEmpty())
  {
    ArrangeFlat(board);
    return;
  }
  const cSnapGrid& grid = TakeArrangementGrid();
  double area = 0;
  for (const cModVertex* vertex : tree.Vertices())
    for (const oElement* element : vertex->Elements())
    {
      const tRect rect = element->GetBoundingRect();
      area += tPlacementList::GridArea(rect.x1, rect.y1, rect.x2, rect.y2, grid);
    }
  tree.Root()->Arrange(kArrangeStartX, 0, 2, grid, tPlacementList::LimitFromArea(area));
  tree.Root()->SetCoordinates(0, 0);
}

void cBoardFromSchematic::BuildModuleTree(cModVertexTree& tree, cModVertex* vertex, oSchematicBase* schematic)
{
  // Each module instance on the sheets becomes a block of its own. The
  // instances do not yet name the module they place, so no parts reach the
  // blocks and the walk ends at the first level.
  for (oSheet* sheet : schematic->SheetVector())
    for (oAny* moduleInstance : sheet->ModInsts().ToVector())
      vertex->AddChild(tree, moduleInstance->GetName(), moduleInstance);
}

void cBoardFromSchematic::ArrangeFlat(oBoard* board)
{
  tPlacementList list;
  for (oElement* element : board->Elements().Items())
  {
    const tRect rect = element->GetBoundingRect();
    list.Append(new tPlacementItem(element->GetName(), rect.x1, rect.y1, rect.x2, rect.y2));
  }
  const cSnapGrid& grid = TakeArrangementGrid();
  list.Arrange(kArrangeStartX, 0, 2, grid, 0);
  for (oElement* element : board->Elements().Items())
  {
    int32_t dx = 0, dy = 0;
    if (!list.FindOffset(element->GetName(), dx, dy))
      continue;
    // The spatial index follows the element to its new place.
    const bool reindex = oDrawing::UnindexIfIndexed(element);
    PlaceElementAt(element, dx, dy);
    element->Smash();
    element->NotifyChanged(nullptr);
    if (reindex)
      if (oDrawing* drawing = element->GetDrawing())
        drawing->IndexObject(element);
  }
}

void cBoardFromSchematic::ProcessPowerPins(oBoard* board, oSchematicBase* module)
{
  ShowStatus(Tr("Processing power pins..."));
  oSchematicBase* schematic = module ? module : m_schematic;
  SheetSupplyList supplies(schematic);
  // The placed gates by part name TAB gate name, with their sheets.
  QHash<QString, QPair<oInstance*, oSheet*>> placed;
  for (oSheet* sheet : schematic->SheetVector())
    for (oInstance* instance : sheet->Instances().Items())
      if (instance->GetPart() && instance->GetGate())
        placed.insert(instance->GetPart()->GetName() + kTab + instance->GetGate()->GetName(),
                      qMakePair(instance, sheet));

  // A module's parts reach the board only through module instances that
  // place the module; none does yet, so only the top level has targets.
  if (!module)
    for (oPart* part : schematic->Parts().Items())
    {
      const oDevice* device = part->GetDevice();
      const oDeviceSet* deviceSet = part->GetDeviceSet();
      if (!device || !device->GetPackage() || !deviceSet)
        continue;
      bool partSheetKnown = false;
      oSheet* partSheet = nullptr;
      for (oAny* gateObject : deviceSet->Gates().ToVector())
      {
        oGate* gate = gateObject->AsGate();
        if (!gate)
          continue;
        const QPair<oInstance*, oSheet*> found = placed.value(part->GetName() + kTab + gate->GetName());
        oInstance* instance = found.first;
        oSheet* sheet = found.second;
        if (!instance)
        {
          if (!partSheetKnown)
          {
            partSheet = schematic->FindSheetOfPart(part, nullptr);
            partSheetKnown = true;
          }
          sheet = partSheet;
        }
        if (!sheet)
          continue;
        const int sheetNumber = schematic->GetSheetNumber(sheet);
        ForEachPinOf(gate->GetSymbol(), [&](oPin* pin) {
          const bool qualifies = instance ? SheetSupplyList::IsUnconnectedPowerPin(instance, pin)
                                          : SheetSupplyList::IsPowerPin(nullptr, nullptr, pin);
          if (!qualifies)
            return;
          const QString netName = supplies.GetNetName(sheetNumber, pin->GetPinName());
          QSet<oContact*> pads;
          int32_t route = 0;
          device->GetPinPads(gate, pin, pads, route);
          if (pads.isEmpty())
            return;
          ConnectPads(board, netName, part->GetName(), pads, route, gate->GetName() + QLatin1Char('.') + pin->GetName(),
                      schematic->GetNetClassOfNet(netName, 0));
        });
      }
    }

  if (!module)
    for (oSchematicBase* child : m_schematic->ModuleVector())
      ProcessPowerPins(board, child);
}

void cBoardFromSchematic::ProcessNets(oBoard* board)
{
  ShowStatus(Tr("Processing nets..."));
  board->SetRawClasses(m_schematic->RawClasses());
  for (oSheet* sheet : m_schematic->SheetVector())
    for (oNet* net : sheet->Nets().Items())
      for (oAny* segmentObject : net->Children().ToVector())
      {
        oSegment* segment = segmentObject->AsSegment();
        if (!segment)
          continue;
        for (oAny* member : segment->Children().ToVector())
        {
          oPinRef* pinRef = member->AsPinRef();
          oInstance* instance = pinRef ? pinRef->GetInstance() : nullptr;
          oPin* pin = pinRef ? pinRef->GetPin() : nullptr;
          oPart* part = instance ? instance->GetPart() : nullptr;
          const oDevice* device = part ? part->GetDevice() : nullptr;
          if (!device || !pin || !instance->GetGate())
            continue;
          QSet<oContact*> pads;
          int32_t route = 0;
          device->GetPinPads(instance->GetGate(), pin, pads, route);
          if (pads.isEmpty())
            continue;
          ConnectPads(board, net->GetName(), part->GetName(), pads, route,
                      instance->GetGate()->GetName() + QLatin1Char('.') + pin->GetName(), net->GetNetClass());
        }
      }
  // The nets of modules would join the signals of their module-instance
  // paths; no module instance places a module yet.
}

void cBoardFromSchematic::ConnectPads(oBoard* board, const QString& signalName, const QString& elementName,
                                      const QSet<oContact*>& pads, int route, const QString& routeTag,
                                      int netClass)
{
  // A pin without a net name would make a nameless signal.
  if (signalName.isEmpty())
    return;
  oSignal* signal = board->FindSignal(signalName);
  if (!signal)
  {
    signal = new oSignal(board);
    signal->SetName(signalName);
    signal->SetNetClass(uint8_t(netClass));
    board->InsertObject(signal);
  }
  QStringList names;
  for (const oContact* pad : pads)
    names.append(pad->GetName());
  SortStringsNaturally(&names);

  oElement* element = board->FindElement(elementName);
  oPackage* placed = element ? element->GetPlacedPackage() : nullptr;
  if (!placed)
    return;
  for (const QString& name : names)
  {
    oContact* contact = placed->FindContact(name);
    if (!contact)
      continue;
    oContactRef* reference = new oContactRef(signal);
    reference->Assign(element, contact, route == PIN_ROUTE_ANY ? routeTag : QString());
    signal->InsertObject(reference);
  }
}
