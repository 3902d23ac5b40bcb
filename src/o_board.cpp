// The board object: construction, copying, naming, change notification, the
// child hooks and deletion, the global attributes and variant names.
#include "o_board.h"

#include "anyplotdevice.h"
#include "boardquery.h"
#include "cstools.h"
#include "padrules.h"
#include "drawingowner.h"
#include "drawobservers.h"
#include "messages.h"
#include "nametable.h"
#include "o_boardshape.h"
#include "o_drawin.h"
#include "o_contactref.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_schematic.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_variant.h"
#include "o_wire.h"
#include "ratsnestobserver.h"
#include "spatialindex.h"
#include "talvoassert.h"

#include <QSet>

#include <memory>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_board", text);
}

constexpr int LAYER_DIMENSION = 20;
constexpr int LAYER_MILLING = 46;
constexpr int NOTIFY_NAME_TABLE_REFILLED = 9;
constexpr int NOTIFY_ELEMENT_REMOVING = 5;

bool IsOutlineLayer(const oAny* object)
{
  const int layer = object ? object->GetLayer() : 0;
  return layer == LAYER_DIMENSION || layer == LAYER_MILLING;
}

}  // namespace


// ---- Construction and copying ----

oBoard::oBoard(oAny* parent)
    : oEditable(parent), m_boardShape(std::make_shared<oBoardShape>(this)),
      m_ratsnestObserver(std::make_unique<cRatsNestObserver>())
{
  if (oDrawing* drawing = GetDrawing())
    drawing->AddObserver(m_ratsnestObserver.get());
}

oBoard::oBoard(const oBoard& other) : oEditable(other), m_boardShape(std::make_shared<oBoardShape>(this))
{
  CopyFrom(other);
}

oBoard::~oBoard() = default;

const tPadRingRules& oBoard::PadRingRules() const
{
  if (!m_padRingRules)
    m_padRingRules.reset(new tPadRingRules(tPadRingRules::FromRulesText(m_rawDesignRules)));
  return *m_padRingRules;
}

void oBoard::CopyFrom(const oBoard& other)
{
  if (&other == this)
    return;
  // Root part, plain objects (shared), name index and cached rectangle.
  oEditable::operator=(other);
  m_description = other.m_description;

  m_attributes = other.m_attributes;
  m_elements = other.m_elements;
  m_libraries = other.m_libraries;
  m_signals = other.m_signals;
  m_approvedErrors = other.m_approvedErrors;
  m_groups = other.m_groups;

  m_rawClasses = other.m_rawClasses;
  m_rawDesignRules = other.m_rawDesignRules;
  m_padRingRules.reset();
  m_rawDesignRulesName = other.m_rawDesignRulesName;
  m_rawAutorouter = other.m_rawAutorouter;
  m_rawSync = other.m_rawSync;
  m_rawTeam = other.m_rawTeam;
}

oAny* oBoard::Duplicate() const
{
  return new oBoard(*this);
}

void oBoard::Exchange(oAny& other)
{
  oBoard* board = other.AsBoard();
  if (!board || board == this)
    return;
  const std::unique_ptr<oBoard> keep(new oBoard(*this));
  CopyFrom(*board);
  board->CopyFrom(*keep);
  m_boardShape->Invalidate();
  board->m_boardShape->Invalidate();
}

// ---- Simple answers ----

QString oBoard::GetName() const
{
  const oDrawing* drawing = GetDrawing();
  return drawing ? drawing->GetName() : QString();
}

bool oBoard::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return false;
  ChangeWithUndo([this, value] { m_description = value; });
  return true;
}

bool oBoard::Empty(int) const
{
  return Children().IsEmpty() && m_attributes.isEmpty() && m_elements.IsEmpty() && m_libraries.IsEmpty() &&
         m_signals.IsEmpty() && m_groups.IsEmpty();
}

bool oBoard::IsEqual(const oAny& other) const
{
  const oBoard* board = const_cast<oAny&>(other).AsBoard();
  if (!board)
    return false;
  return m_description == board->m_description && m_attributes == board->m_attributes &&
         m_variantDefs.ToVector() == board->m_variantDefs.ToVector() &&
         m_elements.ToVector() == board->m_elements.ToVector() &&
         m_libraries.ToVector() == board->m_libraries.ToVector() &&
         m_signals.ToVector() == board->m_signals.ToVector() && m_groups.ToVector() == board->m_groups.ToVector() &&
         oStructured::IsEqual(other);
}

cObjListBase* oBoard::FindList(const oAny* child)
{
  oAny* object = const_cast<oAny*>(child);
  if (!object)
    return oEditable::FindList(child);
  if (object->AsSignal())
    return &m_signals;
  if (object->AsElement())
    return &m_elements;
  if (object->AsLibrary())
    return &m_libraries;
  if (object->AsVariantDef())
    return &m_variantDefs;
  if (object->AsBoardGroup())
    return &m_groups;
  return oEditable::FindList(child);
}

tRect oBoard::GetBoundingRect() const
{
  const tRect rect = oEditable::GetBoundingRect();
  if (!rect.IsEmpty())
    return rect;
  return tRect(-4064000, -4064000, 52832000, 32512000);
}

QVector<cObjListBase*> oBoard::GetChildLists()
{
  return {&Children(), &m_groups, &m_elements, &m_signals};
}

QString oBoard::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  const auto found = m_attributes.constFind(name);
  if (found != m_attributes.constEnd())
    return found.value();
  const oDrawing* drawing = GetDrawing();
  return drawing ? drawing->GetAttributeValue(name, value, flag) : QString();
}

void oBoard::NotifyChanged(const oAny* source)
{
  oEditable::NotifyChanged(source ? source : this);
  InvalidateFrameLocations();
  if (source && IsOutlineLayer(source))
    InvalidateBoardShape();
  else
    m_boardShape->Invalidate();
}

void oBoard::AddChild(oAny* child, oAny* before)
{
  if (child)
    if (oSignal* signal = child->AsSignal())
      signal->AttachContacts();
  oEditable::AddChild(child, before);
}

bool oBoard::Uses(const oAny* object, bool flag) const
{
  oAny* asked = const_cast<oAny*>(object);
  if (asked && (asked->AsLibrary() || asked->AsPackage() || asked->AsPackage3d()))
  {
    for (oAny* element : m_elements.ToVector())
    {
      const oAny* package = (element->AsElement() ? element->AsElement()->GetPackage() : nullptr);
      if (asked->AsPackage() && package == object)
        return true;
      if (asked->AsPackage3d() && (element->AsElement() ? element->AsElement()->GetPackage3d() : nullptr) == object)
        return true;
      if (asked->AsLibrary() && package && oLibrary::GetLibraryOf(package) == object)
        return true;
    }
    return false;
  }
  return oEditable::Uses(object, flag);
}

oLibrary* oBoard::GetLibraryFor(const oAny* sourceLibrary)
{
  const oLibrary* source = sourceLibrary ? const_cast<oAny*>(sourceLibrary)->AsLibrary() : nullptr;
  if (!source)
    return nullptr;
  const tLibraryId id = source->GetLibraryId();
  if (oLibrary* library = FindLibrary(id))
    return library;
  oLibrary* library = new oLibrary(this);
  library->SetLibraryId(id);
  library->SetName(id.GetName().isEmpty() ? source->GetName() : id.GetName());
  library->SetDescription(source->GetDescription());
  InsertObject(library);
  return library;
}

oSchematic* oBoard::GetPartnerSchematic() const
{
  const oDrawing* drawing = GetDrawing();
  const oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
  oAny* content = partner ? partner->GetContent() : nullptr;
  return content ? content->AsSchematic() : nullptr;
}

// ---- Naming ----

cNameTable* oBoard::NameTableFor(const oAny* object) const
{
  oAny* asked = const_cast<oAny*>(object);
  if (!asked)
    return nullptr;
  if (asked->AsElement() || asked->AsBoardGroup())
    return &BoardElementNameTable();
  if (asked->AsSignal())
    return &BoardSignalNameTable();
  return nullptr;
}

void oBoard::RebuildNameTable(oAny* object)
{
  if (!object)
    return;
  if (object->AsElement() || object->AsPart() || object->AsBoardGroup())
  {
    cNameTable& table = BoardElementNameTable();
    for (oAny* element : m_elements.ToVector())
      table.MakeUniqueName(element->GetName(), QString(), false);
    for (oAny* group : m_groups.ToVector())
      table.MakeUniqueName(group->GetName(), QString(), false);
  }
  else if (object->AsSignal() || object->AsNet())
  {
    cNameTable& table = BoardSignalNameTable();
    for (oAny* signal : m_signals.ToVector())
      table.MakeUniqueName(signal->GetName(), QString(), false);
  }
  tNotification notification(NOTIFY_NAME_TABLE_REFILLED, object);
  Notify(notification);
}

bool oBoard::CanChangeObject(oAny* object, const QString& newName)
{
  cNameTable* table = NameTableFor(object);
  if (!table)
    return true;
  if (table->TakeStale(true))
    RebuildNameTable(object);
  return !table->IsNameUsed(newName);
}

QString oBoard::AdjustName(oAny* object, const QString& text, const QString& hint)
{
  cNameTable* table = NameTableFor(object);
  if (!table)
    return oEditable::AdjustText(object, text);
  if (table->TakeStale(true))
    RebuildNameTable(object);
  return table->MakeUniqueName(text, hint.isNull() ? text : hint, false);
}

QString oBoard::AdjustText(oAny* object, const QString& text)
{
  return AdjustName(object, text, QString());
}

// ---- Drawing ----

bool oBoard::IsDrawnInPass(const AnyPlotDevice*, const oAny*) const
{
  // The devices offer no switch for leaving out marked objects yet: every
  // object is drawn.
  return true;
}

void oBoard::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  // Printers and other devices draw regardless of their visible area, and a
  // moved or turned board cannot use the layers' index: the board then
  // draws its lists like every editable container.
  oDrawing* drawing = GetDrawing();
  const tRotation rotation = transform.Rotation();
  const bool identity = rotation.Angle() == 0 && !rotation.IsMirrored() &&
                        transform.TranslationX() == transform.CentreX() &&
                        transform.TranslationY() == transform.CentreY();
  if (!device || device->OutputKind() != 0 || !identity || !drawing || drawing->IsIndexSuspended())
  {
    oEditable::Draw(device, parameters, transform);
    return;
  }

  // The objects of the visible area, layer by layer from layer 1 up.
  const tRect visible = device->ClipWindow();
  cBitSet layers;
  layers.IncludeRange(1, 255);
  QVector<oAny*> found;
  drawing->FindObjectsInRect(visible, layers, found);
  QSet<oAny*> drawn;
  for (oAny* object : found)
  {
    if (!object || drawn.contains(object) || !IsDrawnInPass(device, object))
      continue;
    drawn.insert(object);
    if (object->AsElement())
    {
      object->Draw(device, parameters, transform);
      continue;
    }
    oElement* owner = nullptr;
    for (oAny* parent = object->GetParent(); parent && parent != this && !owner; parent = parent->GetParent())
      owner = parent->AsElement();
    if (owner)
      owner->DrawMember(object, device, parameters, transform);
    else
      object->Draw(device, parameters, transform);
  }

  // Objects the index does not hold (probes and the like) draw themselves.
  cObjListIterator<oAny*> plain;
  for (plain.Begin(Children()); plain.Current(); plain.Next())
    if (!IsIndexableKind(plain.Current()) && IsDrawnInPass(device, plain.Current()))
      plain.Current()->Draw(device, parameters, transform);

  // The airwires on top.
  cObjListIterator<oSignal*> signal;
  for (signal.Begin(m_signals); signal.Current(); signal.Next())
  {
    cObjListIterator<oAny*> member;
    for (member.Begin(signal.Current()->Children()); member.Current(); member.Next())
    {
      oAny* wire = member.Current();
      if (!wire->AsWire() || wire->GetLayer() != 19 || !IsDrawnInPass(device, wire))
        continue;
      const tRect rect = wire->GetBoundingRect();
      if (rect.x2 >= visible.x1 && visible.x2 >= rect.x1 && rect.y2 >= visible.y1 && visible.y2 >= rect.y1)
        wire->Draw(device, parameters, transform);
    }
  }
}

// ---- Approved errors and the board outline ----

void oBoard::ApproveError(const QString& hash)
{
  m_approvedErrors.append(hash);
}

bool oBoard::UnapproveError(const QString& hash)
{
  const int index = m_approvedErrors.indexOf(hash);
  if (index < 0)
    return false;
  m_approvedErrors.removeAt(index);
  return true;
}

void oBoard::InvalidateBoardShape()
{
  ++m_shapeInvalidations;
  m_boardShape->Invalidate();
}

// ---- Child hooks and deletion ----

void oBoard::AfterInsertChild(oAny* child)
{
  oEditable::AfterInsertChild(child);
  InvalidateFrameLocations();
  if (IsOutlineLayer(child))
    InvalidateBoardShape();
  else
    m_boardShape->Invalidate();
}

void oBoard::RemoveContactRefsOf(const oAny* element)
{
  for (oAny* signal : m_signals.ToVector())
  {
    oSignal* s = signal->AsSignal();
    QVector<oAny*> references;
    for (oAny* child : s->Children().ToVector())
      if (child->AsContactRef() && ContactRefElement(child) == element)
        references.append(child);
    for (oAny* reference : references)
      s->RemoveChild(reference, false);
  }
}

void oBoard::BeforeRemoveChild(oAny* child)
{
  oEditable::BeforeRemoveChild(child);
  if (!child)
    return;
  if (child->AsElement())
  {
    tNotification notification(NOTIFY_ELEMENT_REMOVING, child);
    Notify(notification);
    RemoveContactRefsOf(child);
  }
  else if (child->AsBoardGroup())
    RemoveGroupMembers(this, child, false);
  if (IsOutlineLayer(child))
    InvalidateBoardShape();
  else
    m_boardShape->Invalidate();
}

void oBoard::RemoveUnusedPackageOf(oAny* element)
{
  oElement* e = element ? element->AsElement() : nullptr;
  if (!e)
    return;
  oAny* assets[2] = {e->GetPackage(), e->GetPackage3d()};
  for (oAny* asset : assets)
  {
    if (!asset)
      continue;
    oLibrary* library = oLibrary::GetLibraryOf(asset);
    if (library && m_libraries.Contains(library) && !Uses(asset, false))
      library->RemoveChild(asset, false);
  }
}

void oBoard::AfterRemoveChild(oAny* child)
{
  oEditable::AfterRemoveChild(child);
  if (child && child->AsElement())
    RemoveUnusedPackageOf(child);
}

void oBoard::AfterChange()
{
  InvalidateFrameLocations();
  for (oAny* library : m_libraries.ToVector())
    library->ClearFlagsRecursive(OBJ_UNSELECT_MASK);
  for (oAny* definition : m_variantDefs.ToVector())
    definition->ClearFlags(OBJ_UNSELECT_MASK);
  oEditable::AfterChange();
}

int oBoard::CalculateRatsnest(oSignal* signal, iDrawingOwner* view)
{
  tOverrideCursorGuard busy(true);
  if (signal)
  {
    if (signal->Empty())
      return 0;
    signal->RemoveAirwires();
    return signal->Empty() ? 0 : signal->CalculateAirwires();
  }
  if (!ClearStatus())
    return -1;
  RemoveAirwires();
  if (view)
    view->RefreshDevice();
  int made = 0;
  for (oAny* child : m_signals.ToVector())
  {
    if (!ClearStatus())
      return -1;
    if (oSignal* each = child ? child->AsSignal() : nullptr)
      made += each->CalculateAirwires();
  }
  return made;
}

int oBoard::DeleteChild(oAny* child, int value)
{
  if (!child)
    return 0;
  oSchematic* schematic = GetPartnerSchematic();
  const bool partner = schematic != nullptr;
  if (child->AsElement() && partner)
  {
    // A part inside a module instance cannot lose its element here.
    if (child->AsElement()->IsConnected() || schematic->IsHierarchicalPartName(child->GetName()))
    {
      ShowError(Tr("Can't backannotate this operation.\nPlease do this in the schematic!"));
      return -1;
    }
  }
  if (child->AsBoardGroup())
  {
    const QVector<oAny*> undeletable = partner ? UndeletableGroupMembers(child) : QVector<oAny*>();
    if (!undeletable.isEmpty())
    {
      const int answer = ShowMessage(
          MSG_WARNING | MSG_OK | MSG_CANCEL,
          Tr("This group contains elements or signals that cannot be deleted,as the operation cannot be "
             "back-annotated. If you wish to revert traces or vias back to airwires, please use the RIPUP "
             "tool.\n\nClick OK to delete all other grouped objects and the group or hit cancel to cancel the "
             "operaton completely."));
      if (answer != MSG_OK)
        return -2;
      for (oAny* member : undeletable)
        ReleaseGroupMember(child, member);
    }
  }
  if (IsOutlineLayer(child))
    InvalidateBoardShape();
  else
    m_boardShape->Invalidate();
  return oEditable::DeleteObject(child, value) ? 1 : 0;
}

bool oBoard::DeleteObject(oAny* child, int value)
{
  return DeleteChild(child, value) > 0;
}

oAny* oBoard::Take(oAny* child)
{
  if (child)
    if (oSignal* signal = child->AsSignal())
      signal->DetachContacts();
  return oEditable::Take(child);
}

// ---- Global attributes ----

QString oBoard::FindGlobalAttribute(const QString& name) const
{
  const auto found = m_attributes.constFind(name);
  return found != m_attributes.constEnd() ? found.value() : QString();
}

void oBoard::SetGlobalAttribute(const QString& name, const QString& value)
{
  const bool isNew = !m_attributes.contains(name);
  ChangeWithUndo([this, name, value] { m_attributes.insert(name, value); });
  if (!isNew)
    return;
  for (oAny* element : m_elements.ToVector())
    if (!element->AsElement()->FindAttribute(name, false))
      element->AsElement()->AddPlaceholderAttributes(name, value);
}

void oBoard::ApplyGlobalAttributes(const QHash<QString, QString>& table, const QHash<QString, QString>& formerNames)
{
  ChangeWithUndo([this, table] { m_attributes = table; });

  for (auto entry = formerNames.constBegin(); entry != formerNames.constEnd(); ++entry)
  {
    const QString& name = entry.key();
    const QString& former = entry.value();
    if (former.isEmpty())
    {
      for (oAny* element : m_elements.ToVector())
        if (!element->AsElement()->FindAttribute(name, false))
          element->AsElement()->AddPlaceholderAttributes(name, former);
    }
    else if (former != name)
    {
      for (oAny* element : m_elements.ToVector())
      {
        if (element->AsElement()->FindAttribute(name, false))
          continue;
        for (oAny* attribute : ElementAttributes(element))
          if (attribute->GetName() == former && AttributeHasNoValue(attribute))
            attribute->ChangeName(name);
      }
    }
  }

  for (auto entry = table.constBegin(); entry != table.constEnd(); ++entry)
    for (oAny* element : m_elements.ToVector())
      for (oAny* attribute : ElementAttributes(element))
        if (attribute->GetName() == entry.key() && AttributeValue(attribute) != entry.value())
          attribute->ChangeValue(entry.value());
}

bool oBoard::DeleteGlobalAttributes(const QStringList& names)
{
  bool any = false;
  for (const QString& name : names)
  {
    if (!m_attributes.contains(name))
      continue;
    any = true;
    QVector<oAny*> touched;
    for (oAny* element : m_elements.ToVector())
      for (oAny* attribute : ElementAttributes(element))
        if (attribute->GetName() == name && AttributeHasNoValue(attribute))
        {
          if (!touched.contains(element))
          {
            touched.append(element);
            if (oDrawing* drawing = GetDrawing())
              drawing->UnindexObject(element);
          }
          element->RemoveChild(attribute, true);
        }
    ChangeWithUndo([this, name] { m_attributes.remove(name); });
    if (oDrawing* drawing = GetDrawing())
      for (oAny* element : touched)
        drawing->IndexObject(element);
  }
  return any;
}

void oBoard::RenameVariantDefs(const QStringList& names)
{
  const QVector<oAny*> definitions = m_variantDefs.ToVector();
  if (definitions.size() != names.size())
    return;
  tNotification start(tNotification::SUSPEND_ANNOTATION, this);
  Notify(start);
  for (int i = 0; i < definitions.size(); ++i)
    definitions.at(i)->ChangeName(names.at(i));
  tNotification end(tNotification::RESUME_ANNOTATION, this);
  Notify(end);
}

// ---- Package replacement ----

namespace
{
const QString RouteUnknown = QStringLiteral("rcUnknown");

// An object of a signal attached to an old contact: a wire end or a via.
struct tAttached
{
  oAny* object;
  int end;  // 0 or 1 for a wire end; 0 for a via
};
}  // namespace

void oBoard::ReplaceElementPackage(oElement* element, oPackage* newPackage, const QHash<QString, QString>& mapping,
                                   bool removeOldPackage)
{
  if (!element)
    return;
  // 1. No new package: the element goes, bracketed as one bulk change.
  if (!newPackage)
  {
    tNotification start(tNotification::SUSPEND_ANNOTATION, this);
    Notify(start);
    element->RefreshArea(tTransform::Identity());
    RemoveChild(element, false);
    tNotification end(tNotification::RESUME_ANNOTATION, this);
    Notify(end);
    return;
  }
  // 2., 3. Without old package, or nothing to change.
  oPackage* oldPackage = element->GetPackage();
  if (!oldPackage)
    return;
  bool identity = true;
  for (auto entry = mapping.constBegin(); entry != mapping.constEnd() && identity; ++entry)
    identity = entry.key() == entry.value();
  const oLibrary* oldLibrary = oLibrary::GetLibraryOf(oldPackage);
  const oLibrary* newLibrary = oLibrary::GetLibraryOf(newPackage);
  const bool sameLibrary = oldLibrary && newLibrary ? oldLibrary->GetLibraryId() == newLibrary->GetLibraryId()
                                                    : oldLibrary == newLibrary;
  if (oldPackage->IsEqual(*newPackage) && sameLibrary && identity)
    return;

  // 4. The board's copy of the new package.
  oPackage* copy = newPackage == oldPackage ? oldPackage : newPackage->CopyToBoard(this, oldPackage);
  if (!copy)
    return;

  // 5. The references to the element and what is attached to their
  // contacts, taken before the placed package is rebuilt.
  struct tReference
  {
    oSignal* signal;
    oContactRef* reference;
    QString oldName;
    QString oldTag;
    tPoint oldPosition;
    QVector<tAttached> attached;
  };
  QVector<tReference> references;
  for (oSignal* signal : m_signals.Items())
    for (oAny* child : signal->Children().ToVector())
    {
      oContactRef* reference = child->AsContactRef();
      if (!reference || reference->GetElement() != element || !reference->GetContact())
        continue;
      const oContact* contact = reference->GetContact();
      tReference entry{signal, reference, contact->GetName(), reference->GetRouteTag(), {contact->X(), contact->Y()},
                       {}};
      for (oAny* object : signal->Children().ToVector())
      {
        if (oWire* wire = object->AsWire())
        {
          if (wire->X1() == contact->X() && wire->Y1() == contact->Y())
            entry.attached.append({wire, 0});
          if (wire->X2() == contact->X() && wire->Y2() == contact->Y())
            entry.attached.append({wire, 1});
        }
        else if (oVia* via = object->AsVia())
        {
          if (via->X() == contact->X() && via->Y() == contact->Y())
            entry.attached.append({via, 0});
        }
      }
      references.append(entry);
    }

  // 6. The working tables.
  QHash<QString, QString> contactMap;
  QHash<QString, QString> routeOfNew;
  QMultiHash<QString, QString> extraContacts;
  for (auto entry = mapping.constBegin(); entry != mapping.constEnd(); ++entry)
  {
    QStringList keys = entry.key().split(QLatin1Char(' '));
    QStringList values = entry.value().split(QLatin1Char(' '));
    const QStringList fullKeys = keys;
    const int s = keys.size() >= 2 ? 1 : 0;
    const QString route = keys.size() < 2 ? RouteUnknown : values.value(0);
    // Same names first.
    for (int j = s; j < keys.size();)
    {
      const int found = values.indexOf(keys.at(j), s);
      if (found >= s)
      {
        contactMap.insert(keys.at(j), values.at(found));
        routeOfNew.insert(values.at(found), route);
        values.removeAt(found);
        keys.removeAt(j);
      }
      else
        ++j;
    }
    // Pairing in order.
    for (int j = s; j < keys.size(); ++j)
    {
      if (values.size() > s)
      {
        const QString name = values.takeAt(s);
        contactMap.insert(keys.at(j), name);
        routeOfNew.insert(name, route);
      }
      else if (!contactMap.contains(keys.at(j)))
        contactMap.insert(keys.at(j), QString());
    }
    // Extra new contacts join the group of every old name of the key.
    for (int n = s; n < values.size(); ++n)
    {
      for (int k = s; k < fullKeys.size(); ++k)
        extraContacts.insert(fullKeys.at(k), values.at(n));
      routeOfNew.insert(values.at(n), route);
    }
  }

  element->RefreshArea(tTransform::Identity());

  // 7. The element takes the copy. Its placed package is built anew, so the
  // references let go of the old contacts first (undoably).
  for (const tReference& entry : references)
    entry.reference->SetContact(nullptr, entry.oldTag);
  element->SetPackage(copy);
  const oPackage* placed = element->GetPlacedPackage();

  // 8. The references follow.
  QHash<QString, QString> oldRoute;
  QVector<QPair<QString, QString>> pending;
  for (const tReference& entry : references)
  {
    oContactRef* reference = entry.reference;
    const QString newName = contactMap.value(entry.oldName);
    oldRoute.insert(newName, entry.oldTag);
    oContact* contact = newName.isEmpty() || !placed ? nullptr : placed->FindContact(newName);
    if (!contact)
    {
      // No counterpart, or a name the new package does not have: the old
      // contact went with the old placed package, so the reference goes.
      entry.signal->RemoveChild(reference, false);
    }
    else
    {
      QString tag = routeOfNew.value(newName, RouteUnknown);
      if (tag == RouteUnknown)
        tag = entry.oldTag;
      reference->SetContact(contact, tag);
      const tPoint to{contact->X(), contact->Y()};
      if (to.x != entry.oldPosition.x || to.y != entry.oldPosition.y)
      {
        for (const tAttached& attached : entry.attached)
        {
          if (oWire* wire = attached.object->AsWire())
          {
            // A wire that an earlier reference shrank away stays removed.
            if (!wire->GetParent())
              continue;
            const int end = attached.end;
            wire->ChangeWithUndo([wire, end, to] { wire->SetEndPoint(end, to, true); });
            if (wire->X1() == wire->X2() && wire->Y1() == wire->Y2() && wire->GetParent())
              wire->GetParent()->RemoveChild(wire, false);
          }
          else if (attached.object->AsVia() && attached.object->GetParent())
            attached.object->Transform(
                tTransform(tRotation(), to.x - entry.oldPosition.x, to.y - entry.oldPosition.y), false);
        }
      }
    }
    while (extraContacts.contains(entry.oldName))
    {
      const QString extra = extraContacts.value(entry.oldName);
      pending.append({entry.signal->GetName(), extra});
      for (auto it = extraContacts.begin(); it != extraContacts.end();)
        it = it.value() == extra ? extraContacts.erase(it) : it + 1;
    }
  }

  // 9. Extra new contacts join their signal.
  for (const auto& addition : pending)
  {
    oSignal* signal = FindSignal(addition.first);
    oContact* contact = signal && placed ? placed->FindContact(addition.second) : nullptr;
    if (!contact)
      continue;
    QString tag = routeOfNew.value(addition.second, RouteUnknown);
    if (tag == RouteUnknown)
      tag = oldRoute.value(addition.second, RouteUnknown);
    oContactRef* reference = new oContactRef(signal);
    reference->Assign(element, contact, tag == RouteUnknown ? QString() : tag);
    signal->InsertObject(reference);
  }

  element->RefreshArea(tTransform::Identity());

  // 11. The old package leaves its library when nothing uses it.
  if (removeOldPackage && oldPackage != copy && !Uses(oldPackage, false))
    if (oLibrary* library = oLibrary::GetLibraryOf(oldPackage))
      library->RemoveChild(oldPackage, false);
}
