#include "netstuff.h"

#include "busnames.h"
#include "commands.h"
#include "cstools.h"
#include "docmds.h"
#include "messages.h"
#include "o_board.h"
#include "o_bus.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_net.h"
#include "o_package.h"
#include "o_pad.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_wire.h"
#include "scriptchain.h"
#include "settings.h"
#include "units.h"
#include "sheetlookup.h"
#include "sheetrename.h"

#include <algorithm>
#include <cmath>
#include <utility>

static_assert(OBJ_JOIN_HIGHLIGHT == SEGMENT_VISITED_MARK, "the sheet lookups pass over highlighted segments");

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("netstuff", text);
}

bool AskYesNo(const QString& text)
{
  return ShowMessage(MSG_WARNING | MSG_YES | MSG_NO, text) == MSG_YES;
}

// The word for a kind in the merge question.
QString KindWord(int kind)
{
  switch (kind)
  {
    case JOIN_SUPPLY:
      return Tr("supply net");
    case JOIN_GIVEN:
      return Tr("given net");
    case JOIN_BUS:
      return Tr("bus segment");
    default:
      return Tr("net");
  }
}

// The sheet that is or holds the object.
oSheet* SheetOf(oAny* object)
{
  for (oAny* o = object; o; o = o->GetParent())
    if (oSheet* sheet = o->AsSheet())
      return sheet;
  return nullptr;
}

oSchematicBase* SchematicBaseOf(const oSheet* sheet)
{
  return sheet ? sheet->GetSchematicBaseOwner() : nullptr;
}

// The net class names of the drawing's design rules by number; empty
// without design rules.
QStringList NetClassNames(const cEditParameters* parameters)
{
  QStringList names;
  const iNetClassTable* rules = parameters ? parameters->DesignRules() : nullptr;
  if (rules)
    for (int i = 0; i < rules->NetClassCount(); ++i)
      names << rules->NetClassName(i);
  return names;
}

// Sets or clears the highlight mark on the object and everything it holds.
void MarkAll(oAny* object, bool on)
{
  if (!object)
    return;
  if (on)
    object->SetFlags(OBJ_JOIN_HIGHLIGHT);
  else
    object->ClearFlags(OBJ_JOIN_HIGHLIGHT);
  if (oStructured* structured = object->AsStructured())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(structured->Children()); it.Current(); it.Next())
      MarkAll(it.Current(), on);
  }
}

void Repaint(oAny* object)
{
  if (!object)
    return;
  object->RefreshView(tTransform::Identity(), nullptr);
  object->RefreshArea(tTransform::Identity(), nullptr);
}

// Moves the wire into the segment (as an undoable change inside a drawing).
void PutIntoSegment(oWire* wire, oSegment* segment)
{
  if (wire->GetParent() == segment)
    return;
  oDrawing* drawing = segment->GetDrawing();
  if (wire->GetParent() && drawing)
  {
    drawing->MoveObject(wire, segment, true);
    return;
  }
  if (oAny* parent = wire->GetParent())
    parent->Take(wire);
  segment->InsertObject(wire);
}
}  // namespace

// ---------------------------------------------------------------- choosing a name

int PreselectedCandidate(const QStringList& names, const QString& avoided)
{
  if (names.isEmpty())
    return -1;
  for (int i = 0; i < names.size(); ++i)
    if (avoided.isEmpty() || !names[i].contains(avoided, Qt::CaseSensitive))
      return i;
  return 0;
}

QVector<int> OfferedClasses(const tCombineNamesRequest& request)
{
  QVector<int> offered;
  for (int number = 0; number < request.netClasses.size(); ++number)
    if (request.classes.contains(number))
      offered << number;
  return offered;
}

tCombineNamesChoice PreselectedChoice(const tCombineNamesRequest& request)
{
  tCombineNamesChoice choice;
  const int row = PreselectedCandidate(request.names, request.avoided);
  if (row < 0)
    return choice;
  choice.name = request.names[row];
  if (row < request.classes.size() && OfferedClasses(request).contains(request.classes[row]))
    choice.netClass = request.classes[row];
  return choice;
}

bool ChooseCombinedName(const tCombineNamesRequest& request, tCombineNamesChoice& choice,
                        const tCombineNamesChooser& chooser)
{
  if (request.names.isEmpty())
    return false;
  const int mode = GetConfirmMode();
  if (chooser && (mode == CONFIRM_OFF || mode == CONFIRM_NO))
    return chooser(request, choice);
  choice = PreselectedChoice(request);
  return true;
}

bool ChooseAutomaticName(QString& result, const QString& a, const QString& b, const QString& prefix)
{
  result = a;
  if (a.startsWith(prefix, Qt::CaseSensitive))
  {
    if (!b.startsWith(prefix, Qt::CaseSensitive) || b < a)
      result = b;
    return true;
  }
  return a == b || b.startsWith(prefix, Qt::CaseSensitive);
}

bool ChooseBusName(QString& result, const QString& a, const QString& b)
{
  return ChooseAutomaticName(result, a, b, QStringLiteral("B$"));
}

// ---------------------------------------------------------------- tNetJoin

tNetJoin::tNetJoin(oAny* object)
{
  Init(object);
  m_ownsHighlight = true;
}

tNetJoin::tNetJoin(oAny* object, const QString& name, bool fromBus)
{
  Init(object);
  m_kind = fromBus ? JOIN_BUS : JOIN_GIVEN;
  m_name = name;
  m_netClass = ClassOfName(name);
}

tNetJoin::tNetJoin(oAny* object, int32_t x, int32_t y)
{
  Init(object);
  FindAt(x, y);
  Rank();
}

tNetJoin::~tNetJoin()
{
  // A segment that a merge took over is no longer held here; one that was
  // found but never merged (a refused join) is unmarked, so that it can be
  // found again.
  if ((m_ownsHighlight || m_markedByFind) && m_segment)
    m_segment->ClearFlags(OBJ_JOIN_HIGHLIGHT);
}

void tNetJoin::Init(oAny* object)
{
  m_kind = JOIN_NOTHING;
  m_sheet = SheetOf(object);
  m_parameters = m_sheet ? m_sheet->GetEditParameters() : (object ? object->GetEditParameters() : nullptr);
  m_netClass = -1;
  m_segment = nullptr;
  m_pin = nullptr;
  m_instance = nullptr;
  m_name = QString();
  m_markedByFind = false;
}

int tNetJoin::ClassOfName(const QString& name) const
{
  const int current = m_parameters ? m_parameters->GetNetClass() : 0;
  const oSchematicBase* base = SchematicBaseOf(m_sheet);
  return base ? base->GetNetClassOfNet(name, current) : current;
}

void tNetJoin::FindAt(int32_t x, int32_t y)
{
  if (!m_sheet)
    return;
  if (oSegment* segment = m_sheet->FindSegmentAt(x, y, cBitSet(LAYER_NETS)))
  {
    m_segment = segment;
    m_segment->SetFlags(OBJ_JOIN_HIGHLIGHT);
    m_markedByFind = true;
    return;
  }
  oInstance* instance = nullptr;
  if (oPin* pin = m_sheet->FindPinAt(x, y, false, false, &instance))
  {
    if (oSegment* segment = m_sheet->FindSegmentOfPin(instance, pin))
    {
      m_segment = segment;
      m_segment->SetFlags(OBJ_JOIN_HIGHLIGHT);
      m_markedByFind = true;
    }
    else
    {
      m_pin = pin;
      m_instance = instance;
    }
  }
  // Module ports are not found on a sheet (modules are not read), so
  // nothing further is looked for.
}

void tNetJoin::Rank()
{
  if (m_segment)
  {
    m_name = m_segment->GetName();
    m_kind = m_name.startsWith(QLatin1String("N$"), Qt::CaseSensitive) ? JOIN_AUTO_NET : JOIN_NET;
    bool onBus = false;
    if (m_sheet)
      for (oBus* bus : m_sheet->Buses().Items())
        if (bus->TouchesNetSegment(m_segment))
        {
          onBus = true;
          break;
        }
    if (onBus)
      m_kind = JOIN_BUS;
    else if (m_segment->HasSupplyPin())
      m_kind = JOIN_SUPPLY;
  }
  else if (m_pin && m_pin->GetDirection() == PIN_DIRECTION_SUP)
  {
    m_name = m_pin->GetName();
    m_kind = JOIN_SUPPLY;
  }
  if (!m_name.isEmpty())
    m_netClass = ClassOfName(m_name);
}

void tNetJoin::Highlight(bool on)
{
  MarkAll(m_segment, on);
}

bool tNetJoin::Merge(tNetJoin& other, const tCombineNamesChooser& chooser)
{
  // 1. Names of both sides meet.
  if (m_kind > 0 && other.m_kind > 0 && m_name != other.m_name)
  {
    if (m_kind == other.m_kind)
    {
      if (m_kind == JOIN_BUS)
      {
        ShowError(Tr("Cannot connect bus segments '%1' and '%2'").arg(m_name, other.m_name));
        return false;
      }
      if (m_kind == JOIN_GIVEN)
      {
        if (m_segment)
        {
          ShowError(Tr("Net name already set to: %1").arg(m_name));
          return false;
        }
        m_kind = JOIN_NOTHING;
      }
      else
      {
        tCombineNamesRequest request;
        request.title = Tr("Net Segments");
        request.names = QStringList{m_name, other.m_name};
        request.classes = QVector<int>{m_netClass, other.m_netClass};
        request.avoided = QStringLiteral("N$");
        if (m_netClass != other.m_netClass)
          request.netClasses = NetClassNames(m_parameters);
        tCombineNamesChoice choice;
        if (!ChooseCombinedName(request, choice, chooser))
          return false;
        m_name = choice.name;
        if (!request.netClasses.isEmpty() && choice.netClass >= 0)
          m_netClass = choice.netClass;
      }
    }
    else
    {
      const tNetJoin& strong = m_kind > other.m_kind ? *this : other;
      const tNetJoin& weak = m_kind > other.m_kind ? other : *this;
      if (!AskYesNo(Tr("Merge net segment '%2' into %3 '%1'?").arg(strong.m_name, weak.m_name, KindWord(strong.m_kind))))
        return false;
    }
  }

  // 2. The higher rank's name and class.
  const bool otherStronger = m_kind < other.m_kind;
  if (otherStronger)
  {
    m_kind = other.m_kind;
    m_name = other.m_name;
    m_netClass = other.m_netClass;
  }

  // 3. The sheet.
  if (!m_sheet)
  {
    m_sheet = other.m_sheet;
    if (!m_parameters)
      m_parameters = other.m_parameters;
  }
  if (!m_sheet)
    return true;

  // 4. Segments and pending pins.
  if (other.m_segment)
  {
    if (!m_segment)
      m_segment = other.m_segment;
    else if (m_segment != other.m_segment)
    {
      oSegment* survivor = SheetRename::MergeSegments(m_sheet, m_segment, other.m_segment, otherStronger);
      if (!survivor)
        return false;
      m_segment = survivor;
    }
    other.m_segment = nullptr;
  }
  else if (other.m_pin)
  {
    if (m_pin && !AttachSegment())
      return false;
    m_pin = other.m_pin;
    m_instance = other.m_instance;
    other.m_pin = nullptr;
    other.m_instance = nullptr;
    if (m_segment && !AttachSegment())
      return false;
  }

  // 5. The segment joins the net of the resulting name.
  if (m_segment)
  {
    if (!m_name.isEmpty() && m_segment->GetName() != m_name)
      SheetRename::MoveSegmentToNet(m_sheet, m_segment, m_name);
    oNet* net = m_sheet->FindNet(m_name);
    if (net && m_netClass >= 0 && net->GetNetClass() != m_netClass)
      net->ChangeNetClass(m_netClass);
    if (m_ownsHighlight)
      Highlight(true);
  }
  return true;
}

bool tNetJoin::AttachSegment()
{
  if (!m_sheet)
    return false;
  if (!m_segment)
  {
    oNet* net = m_name.isEmpty() ? nullptr : m_sheet->FindNet(m_name);
    if (!net)
    {
      net = new oNet(m_sheet);
      QString name = m_name;
      if (name.isEmpty())
        name = m_sheet->AdjustText(net, QString());
      const int current = m_parameters ? m_parameters->GetNetClass() : 0;
      int netClass = current;
      const oDrawing* drawing = m_sheet->GetDrawing();
      const oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
      const oBoard* board = partner && partner->GetContent() ? partner->GetContent()->AsBoard() : nullptr;
      const oSchematicBase* base = SchematicBaseOf(m_sheet);
      if (!board || (base && base->AsModule()))
        netClass = base ? base->GetNetClassOfNet(name, current) : current;
      else
        netClass = board->GetNetClassOfSignal(name, current);
      net->SetNameAndClass(name, netClass);
      m_sheet->InsertObject(net, nullptr);
      m_name = net->GetName();
      if (m_netClass < 0)
        m_netClass = netClass;
    }
    oSegment* segment = new oSegment(net);
    net->InsertObject(segment, nullptr);
    m_segment = segment;
    if (m_ownsHighlight)
      Highlight(true);
  }
  if (m_pin)
  {
    if (!m_segment->FindPinRef(m_instance, m_pin))
    {
      oPinRef* reference = new oPinRef(m_segment);
      reference->Set(m_instance, m_pin);
      m_segment->InsertObject(reference, nullptr);
    }
    m_pin = nullptr;
    m_instance = nullptr;
  }
  return m_segment != nullptr;
}

bool tNetJoin::AddObject(oAny* object)
{
  if (!object || !AttachSegment())
    return false;
  if (object->GetParent() != m_segment)
  {
    if (oAny* parent = object->GetParent())
      if (!parent->GetDrawing())
        parent->Take(object);
    if (object->GetParent() && m_segment->GetDrawing())
      m_segment->GetDrawing()->MoveObject(object, m_segment, true);
    else
      m_segment->InsertObject(object, nullptr);
  }
  if (m_ownsHighlight)
    MarkAll(object, true);
  return true;
}

bool tNetJoin::AddWires(const QVector<oWire*>& wires)
{
  if (!AttachSegment())
    return false;
  for (oWire* wire : wires)
    if (wire)
    {
      PutIntoSegment(wire, m_segment);
      if (m_ownsHighlight)
        MarkAll(wire, true);
    }
  return true;
}

bool tNetJoin::IsFreeEnd(int32_t x, int32_t y) const
{
  if (!m_segment)
    return true;
  int connections = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_segment->Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (child->AsJunction())
    {
      int32_t jx = 0, jy = 0;
      child->GetReferencePoint(jx, jy);
      if (jx == x && jy == y)
        return false;
    }
    else if (oWire* wire = child->AsWire())
    {
      connections += (wire->X1() == x && wire->Y1() == y) ? 1 : 0;
      connections += (wire->X2() == x && wire->Y2() == y) ? 1 : 0;
    }
    else if (child->AsPinRef() || child->AsPortRef())
    {
      int32_t px = 0, py = 0;
      child->GetReferencePoint(px, py);
      connections += (px == x && py == y) ? 1 : 0;
    }
  }
  return connections == 1;
}

int tNetJoin::GetHighlightLayer() const
{
  if (!m_segment)
    return 0;
  if (m_segment->GetNet())
    return LAYER_NETS;
  return m_segment->GetBus() ? LAYER_BUSSES : 0;
}

QString tNetJoin::GetStatusText() const
{
  if (m_name.isEmpty())
    return QString();
  QString text = Tr("Net: ") + m_name;
  if (const oNet* net = m_segment ? m_segment->GetNet() : nullptr)
  {
    const int number = net->GetNetClass();
    const QStringList names = NetClassNames(m_parameters);
    text += Tr(", Class: %1 %2").arg(number).arg(number < names.size() ? names[number] : QString());
  }
  return text;
}

// ---------------------------------------------------------------- buses

bool FindBusSegmentAt(oSheet* sheet, oSegment*& segment, QString& name, int32_t x, int32_t y)
{
  segment = nullptr;
  if (!sheet)
    return false;
  oSegment* found = sheet->FindSegmentAt(x, y, cBitSet(LAYER_BUSSES));
  oBus* bus = found ? found->GetBus() : nullptr;
  if (bus)
  {
    const QString busName = bus->GetName();
    if (name.isEmpty())
    {
      name = busName;
      segment = found;
      return true;
    }
    if (name == busName)
    {
      segment = found;
      return true;
    }
    if (!BussesOverlap(name, busName))
    {
      ShowError(Tr("%1 can't be connected with %2").arg(name, busName));
      return false;
    }
    return true;
  }
  if (name.isEmpty())
  {
    oBus probe(sheet);
    name = sheet->AdjustText(&probe, QString());
  }
  return true;
}

oSegment* JoinBusSegments(oSegment* first, oSegment* second, QString& name, const tBusNameChooser& chooser)
{
  if (!first || !second)
    return nullptr;
  if (first == second)
    return first;
  const QString a = first->GetName();
  const QString b = second->GetName();
  if (a != b && !AskYesNo(Tr("Connect %1 and %2?").arg(a, b)))
    return nullptr;
  QString result;
  if (!ChooseBusName(result, a, b))
  {
    if (!chooser || !chooser(QStringList{a, b}, result) || (result != a && result != b))
      return nullptr;
  }
  if (a != b && result == b)
    std::swap(first, second);
  name = result;
  Repaint(first);
  Repaint(second);
  oSheet* sheet = SheetOf(first);
  oSegment* survivor = nullptr;
  if (sheet)
    survivor = SheetRename::MergeSegments(sheet, first, second, false);
  else if (first->MergeFrom(second))
    survivor = first;
  Repaint(survivor);
  return survivor;
}

bool ConnectBusWire(oSheet* sheet, const QVector<oWire*>& wires, QString& name, oSegment*& segment, bool newBus,
                    oBus** createdBus, const tBusNameChooser& chooser)
{
  if (createdBus)
    *createdBus = nullptr;
  if (!sheet || wires.isEmpty() || !wires.first() || !wires.last())
    return false;
  if (!segment)
  {
    // Each end is looked up with the name given to the command, so that the
    // bus found at the start does not refuse the bus at the end: joining
    // the two decides their name.
    oSegment* atStart = nullptr;
    oSegment* atEnd = nullptr;
    QString startName = name;
    QString endName = name;
    if (!FindBusSegmentAt(sheet, atStart, startName, wires.first()->X1(), wires.first()->Y1()))
      return false;
    if (!FindBusSegmentAt(sheet, atEnd, endName, wires.last()->X2(), wires.last()->Y2()))
      return false;
    if (atStart && atEnd)
    {
      segment = JoinBusSegments(atStart, atEnd, name, chooser);
      if (!segment)
        return false;
    }
    else if (atStart || atEnd)
    {
      segment = atStart ? atStart : atEnd;
      name = segment->GetName();
    }
    else
    {
      name = startName;
      oBus* bus = sheet->FindBusByName(name);
      if (!bus || newBus)
      {
        bus = new oBus(sheet);
        bus->SetName(name);
        sheet->InsertObject(bus, nullptr);
        if (createdBus)
          *createdBus = bus;
      }
      segment = new oSegment(bus);
      bus->InsertObject(segment, nullptr);
    }
  }
  for (oWire* wire : wires)
    if (wire)
      PutIntoSegment(wire, segment);
  // Module ports carrying bus members are not found on a sheet (modules are
  // not read), so no port reference is added at the ends.
  return true;
}

// ---------------------------------------------------------------- board

bool JoinSignals(oBoard* board, const QString& names, QString& result, bool givenName,
                 const tCombineNamesChooser& chooser)
{
  if (!board)
    return false;
  const QStringList list = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (list.isEmpty())
    return false;

  // Names of the partner schematic: at most one may take part.
  QString hierarchical;
  if (const oSchematic* schematic = board->GetPartnerSchematic())
  {
    int counted = 0;
    for (int i = 0; i < list.size(); ++i)
    {
      const QString& name = list[i];
      if (schematic->IsHierarchicalNetName(name))
      {
        hierarchical = name;
        result = name;
        if (givenName && i > 0)
          return false;
      }
      else if (!schematic->FindNet(name))
        continue;
      if (++counted > 1)
        return CheckBackannotation(board->GetDrawing());
    }
  }

  if (list.size() == 2)
  {
    oSignal* first = board->FindSignal(list[0]);
    oSignal* second = board->FindSignal(list[1]);
    const bool both = first && second;
    if (hierarchical.isEmpty() || both)
    {
      if (first && !second && !givenName)
      {
        first->ChangeName(list[1]);
        result = list[1];
        return true;
      }
      if (!first && second)
      {
        second->ChangeName(list[0]);
        result = list[0];
        return true;
      }
      // Neither name is a signal: there is nothing to join.
      if (!first)
        return false;
    }
    else
    {
      result = hierarchical;
      return CheckBackannotation(board->GetDrawing());
    }
  }

  int chosenClass = -1;
  if (givenName)
    result = list[0];
  else if (hierarchical.isEmpty())
  {
    tCombineNamesRequest request;
    request.title = Tr("Signals");
    request.names = list;
    request.avoided = QStringLiteral("S$");
    bool differ = false;
    for (const QString& name : list)
    {
      request.classes << board->GetNetClassOfSignal(name, 0);
      if (request.classes.size() > 1 && request.classes.last() != request.classes[request.classes.size() - 2])
        differ = true;
    }
    if (differ)
      request.netClasses = NetClassNames(board->GetEditParameters());
    tCombineNamesChoice choice;
    if (!ChooseCombinedName(request, choice, chooser))
      return false;
    result = choice.name;
    chosenClass = request.netClasses.isEmpty() ? -1 : choice.netClass;
  }
  else if (ShowMessage(MSG_INFO | MSG_OK | MSG_CANCEL,
                       Tr("OK to add signal(s) to hierarchical signal '%1' ?").arg(hierarchical)) != MSG_OK)
    return false;

  for (const QString& name : list)
    if (name != result && board->FindSignal(name))
      board->RenameSignal(name, result);
  oSignal* signal = board->FindSignal(result);
  if (signal && chosenClass >= 0)
    signal->ChangeNetClass(chosenClass);
  return true;
}

// ---------------------------------------------------------------- board: contact picking

tPadPicker::~tPadPicker()
{
  EndStepping();
}

void tPadPicker::Init(oBoard* board, iCommandHost* host)
{
  m_board = board;
  m_host = host;
  m_index = -1;
}

int tPadPicker::Pick(oElement*& element, oContact*& contact, int32_t x, int32_t y)
{
  if (m_index >= 0 && m_index < m_candidates.size())
  {
    element = m_candidates[m_index].element;
    contact = m_candidates[m_index].contact;
    EndStepping();
    return PICK_CHOSEN;
  }
  EndStepping();
  m_element = nullptr;
  m_contact = nullptr;
  if (!m_board)
    return PICK_NOTHING;

  const uint8_t* layerFlags = nullptr;
  if (cEditParameters* parameters = m_board->GetEditParameters())
    layerFlags = parameters->LayerAttributes().flags;
  int64_t best = 1280000000;
  for (oElement* element : m_board->Elements().Items())
  {
    const tRect box = element->GetBoundingRect();
    if (int64_t(box.x2) < x - best || int64_t(box.x1) > x + best || int64_t(box.y2) < y - best ||
        int64_t(box.y1) > y + best)
      continue;
    const oPackage* placed = element->GetPlacedPackage();
    if (!placed)
      continue;
    for (oAny* child : placed->Children().ToVector())
    {
      oContact* contact = child->AsContact();
      if (!contact)
        continue;
      int32_t radius = 0;
      if (const oSmd* smd = child->AsSmd())
        radius = std::min(smd->Dx(), smd->Dy()) / 2;
      else if (const oPad* pad = child->AsPad())
        radius = pad->Diameter() / 2;
      const int layer = contact->GetLayer();
      if (layer != 0 && (!layerFlags || layer >= 256 || (layerFlags[layer] & 0x7) != 0x7))
        continue;
      const double dx = double(contact->X()) - x;
      const double dy = double(contact->Y()) - y;
      const int64_t distance = int64_t(std::sqrt(dx * dx + dy * dy));
      if (distance > best + radius)
        continue;
      m_candidates.append({element, contact, int32_t(distance), radius});
      if (distance <= best)
        m_candidates.erase(std::remove_if(m_candidates.begin(), m_candidates.end(),
                                          [&](const tCandidate& c) { return c.distance > distance + radius; }),
                           m_candidates.end());
      if (distance < best)
      {
        m_element = element;
        m_contact = contact;
        best = distance;
      }
    }
  }

  if (m_candidates.size() > 1)
  {
    if (m_host && m_host->Queue().HasFurtherInput(IsScriptRunning()))
    {
      QString point = QStringLiteral("(%1 %2)").arg(x).arg(y);
      if (cEditParameters* parameters = m_board->GetEditParameters())
        point = parameters->SnapGrid().FormatPoint(x, y);
      ShowError(Tr("Pad selection at %1 is ambiguous!").arg(point));
    }
    m_index = -1;
    ShowNextCandidate();
    return PICK_STEPPING;
  }
  if (m_candidates.isEmpty())
  {
    ShowError(Tr("No object selected!"));
    return PICK_NOTHING;
  }
  EndStepping();
  element = m_element;
  contact = m_contact;
  return PICK_CHOSEN;
}

bool tPadPicker::ShowNextCandidate()
{
  if (m_candidates.isEmpty())
    return false;
  if (m_shown && m_host)
    m_host->SetMovingObject(nullptr, tTransform::Identity());
  m_shown = false;
  m_index = m_index + 1 >= m_candidates.size() ? 0 : m_index + 1;
  m_element = m_candidates[m_index].element;
  m_contact = m_candidates[m_index].contact;
  if (!m_element->GetPackage())
    return true;
  if (m_host)
    m_host->SetMovingObject(m_contact, tTransform::Identity());
  m_shown = true;
  ShowStatusNow(Tr("Select 'Element: %1, %2'? (left=yes, right=next, ESC=cancel)")
                    .arg(m_element->GetName(), m_contact->GetInfoText()));
  return true;
}

void tPadPicker::EndStepping()
{
  if (m_shown)
  {
    if (m_host)
      m_host->SetMovingObject(nullptr, tTransform::Identity());
    ClearStatus();
    m_shown = false;
  }
  // Also without a shown candidate: a later pick must not accept from an
  // emptied list.
  m_index = -1;
  m_candidates.clear();
}
