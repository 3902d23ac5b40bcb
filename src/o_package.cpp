// Packages: contact lookups, deletion rules, copper linking on boards and the
// <package> element.

#include "o_package.h"

#include "nametable.h"

#include "objectreaders.h"

#include "cstools.h"
#include "messages.h"
#include "o_board.h"
#include "o_element.h"
#include "o_library.h"
#include "o_pad.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_smd.h"
#include "o_text.h"
#include "o_wire.h"
#include "parsexml.h"
#include "polygonengine.h"
#include "texthelpers.h"
#include "wireoptimize.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace
{
constexpr uint32_t LIBRARY_CHANGED_FLAG = 0x400;
constexpr uint32_t ASSET_EDIT_FLAG = 0x400;
// Marks package copper already attached to a contact while linking.
constexpr uint32_t COPPER_LINKED_FLAG = 0x10000;
constexpr int PADS_LAYER = 17;
// Half the side of the area an empty package shows while it is edited
// (12.7 mm).
constexpr int32_t EMPTY_EDIT_EXTENT = 4064000;

template <class Function>
void ForEachContact(const oPackage& package, Function function)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(package.Children()); it.Current(); it.Next())
    if (oContact* contact = it.Current()->AsContact())
      if (!function(contact))
        return;
}

// The layer a contact lies on for linking: the pads layer for a
// through-hole pad, the SMD's own layer otherwise.
int ContactLayer(const oContact* contact)
{
  return oPackage::IsThroughHole(contact) ? PADS_LAYER : contact->GetLayer();
}

// Crossing test; points on the outline count as inside.
bool PointInOutline(int32_t x, int32_t y, const QVector<tPoint>& points)
{
  const int count = points.size();
  if (count < 3)
    return false;
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++)
  {
    const int64_t xi = points[i].x, yi = points[i].y;
    const int64_t xj = points[j].x, yj = points[j].y;
    // On the edge from j to i?
    const int64_t cross = (xj - xi) * (int64_t(y) - yi) - (yj - yi) * (int64_t(x) - xi);
    if (cross == 0 && x >= std::min(xi, xj) && x <= std::max(xi, xj) && y >= std::min(yi, yj) &&
        y <= std::max(yi, yj))
      return true;
    if ((yi > y) != (yj > y))
    {
      const double crossingX = double(xj - xi) * double(int64_t(y) - yi) / double(yj - yi) + double(xi);
      if (double(x) < crossingX)
        inside = !inside;
    }
  }
  return inside;
}

// The rectangle an empty package reports.
tRect EmptyPackageRect(const oPackage& package)
{
  if (package.IsEdited())
    return tRect(-EMPTY_EDIT_EXTENT, -EMPTY_EDIT_EXTENT, EMPTY_EDIT_EXTENT, EMPTY_EDIT_EXTENT);
  return tRect(0, 0, 0, 0);
}

bool IsEmptyRect(const tRect& rect) { return rect.x1 > rect.x2 || rect.y1 > rect.y2; }

// The package of the library with that name, or null.
oPackage* FindPackageInLibrary(oAny* library, const QString& name)
{
  for (cObjListBase* list : library->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (oPackage* package = it.Current()->AsPackage())
        if (package->GetName() == name)
          return package;
  }
  return nullptr;
}
}  // namespace

// ---- contact name table ----

namespace
{
cNameTable& PadNames() { return NameGenerator(NAME_SLOT_PADS); }
}  // namespace

void cContactNameTable::SetRefillMark() { PadNames().Reset(false); }

bool cContactNameTable::TakeRefillMark(bool clear) { return PadNames().TakeStale(clear); }

void cContactNameTable::Reset()
{
  cNameTable& table = PadNames();
  const bool stale = table.IsStale();
  table.Reset(false);
  if (!stale)
    table.TakeStale(true);
  m_filledFor = nullptr;
}

void cContactNameTable::Enter(const QString& name) { PadNames().MakeUniqueName(name); }

bool cContactNameTable::Contains(const QString& name) const { return PadNames().IsNameUsed(name); }

QString cContactNameTable::MakeUniqueName(const QString& wanted, const QString& prefix)
{
  return PadNames().MakeUniqueName(wanted, prefix);
}

cContactNameTable& ContactNameTable()
{
  static cContactNameTable table;
  return table;
}

// ---- oPackage ----

oPackage::oPackage(oAny* parent) : oLibraryAsset(parent) {}

oPackage::~oPackage() = default;

bool oPackage::IsThroughHole(const oContact* contact) { return contact && contact->AsPad() != nullptr; }

oPackage* oPackage::GetOwningPackage(const oAny* object)
{
  for (oAny* parent = object ? object->GetParent() : nullptr; parent; parent = parent->GetParent())
    if (oPackage* package = parent->AsPackage())
      return package;
  return nullptr;
}

bool oPackage::CanChangeObject(oAny* object, const QString& newName)
{
  if (object && object->AsContact())
    return FindContact(newName) == nullptr;
  return true;
}

bool oPackage::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return oMultiple::Decompose(decomposer, transform);
}

oAny* oPackage::Duplicate() const { return new oPackage(*this); }

bool oPackage::IsEqual(const oAny& other) const
{
  return other.AsPackage() && oLibraryAsset::IsEqual(other);
}

bool oPackage::IsEquivalent(const oAny& other) const
{
  return other.AsPackage() && oLibraryAsset::IsEquivalent(other);
}

void oPackage::Exchange(oAny& other)
{
  oPackage* package = other.AsPackage();
  if (!package || package == this)
    return;
  ExchangeRootData(*package);
  const cObjList<oAny*> children = Children();
  Children() = package->Children();
  package->Children() = children;
  ExchangeAssetData(*package);
}

QString oPackage::GetFileSuffix() const { return QStringLiteral(".fpt"); }

QString oPackage::AdjustText(oAny* object, const QString& text)
{
  if (!object || !object->AsContact())
    return oLibraryAsset::AdjustText(object, text);
  cContactNameTable& table = ContactNameTable();
  // A table filled for another package would hand out names by the wrong
  // contacts: refill it then too.
  if (table.TakeRefillMark(true) || table.FilledFor() != this)
  {
    table.Reset();
    ForEachContact(*this, [&](oContact* contact) {
      table.Enter(contact->GetName());
      return true;
    });
    table.SetFilledFor(this);
  }
  return table.MakeUniqueName(text, text);
}

tRect oPackage::GetBoundingRect() const
{
  // The cached rectangle of an empty package is the degenerate one.
  const tRect rect = oLibraryAsset::GetBoundingRect();
  if (IsEmptyRect(rect) || (rect == tRect(0, 0, 0, 0) && IsEmptyRect(UniteChildRects())))
    return EmptyPackageRect(*this);
  return rect;
}

tRect oPackage::GetTransformedBoundingRect() const
{
  tRect rect;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (child->AsText() || child->AsAttribute())
      continue;
    const tRect childRect = child->GetTransformedBoundingRect();
    if (IsEmptyRect(childRect))
      continue;
    rect.x1 = std::min(rect.x1, childRect.x1);
    rect.y1 = std::min(rect.y1, childRect.y1);
    rect.x2 = std::max(rect.x2, childRect.x2);
    rect.y2 = std::max(rect.y2, childRect.y2);
  }
  return IsEmptyRect(rect) ? EmptyPackageRect(*this) : rect;
}

bool oPackage::Uses(const oAny* object, bool flag) const
{
  if (object && object->AsContact())
  {
    oAny* parent = GetParent();
    return parent ? parent->Uses(object, flag) : false;
  }
  return oMultiple::Uses(object, flag);
}

QString oPackage::GetClassName() const { return QStringLiteral("Package"); }

void oPackage::AfterChange()
{
  if (HasFlags(ASSET_EDIT_FLAG))
    oLibraryAsset::AfterChange();
  else
    ChangeFlagsRecursive(OBJ_SELECTED, true);
  if (oAny* library = GetLibrary())
    library->SetFlags(LIBRARY_CHANGED_FLAG);
}

int oPackage::DeleteContact(oContact* contact, bool inGroup)
{
  if (IsInUse() && Uses(contact, false))
  {
    QString text = TranslateInContext("o_package", "Can't delete pad '%1' because it is connected to a pin!")
                       .arg(contact->GetName());
    int flags = MSG_ERROR | MSG_OK;
    if (inGroup)
    {
      text += TranslateInContext("o_package",
                                 "\n\nClick OK to skip deleting this pad/smd,\nCancel to cancel deleting the group.");
      flags |= MSG_CANCEL;
    }
    const int answer = ShowMessage(flags, text);
    return inGroup && answer == MSG_CANCEL ? -2 : -1;
  }
  return oAny::DeleteObject(contact, 0) ? 1 : -1;
}

bool oPackage::DeleteObject(oAny* child, int context)
{
  if (oContact* contact = child ? child->AsContact() : nullptr)
    return DeleteContact(contact, context != 0) > 0;
  return oAny::DeleteObject(child, context);
}

bool oPackage::IsOnLayer(int layer) const
{
  for (cObjListBase* list : const_cast<oPackage*>(this)->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (it.Current()->IsOnLayer(layer))
        return true;
  }
  return false;
}

void oPackage::AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers)
{
  ForEachContact(*this, [&](oContact* contact) {
    cBitSet contactLayers;
    if (IsThroughHole(contact))
      contactLayers.IncludeRange(1, 16);
    else
      contactLayers.Include(contact->GetLayer());
    for (int layer : contactLayers.ToList())
      if (layers.Contains(layer))
        pointIndex.Add(contact->X(), contact->Y(), layer, contact);
    return true;
  });
}

oAny* oPackage::GetLibrary() const
{
  oAny* parent = GetParent();
  if (!parent)
    return nullptr;
  if (parent->AsLibrary())
    return parent;
  // A placed package is a copy under its element; its library is the one of
  // the package the element places.
  if (const oElement* element = parent->AsElement())
    return element->GetPackage() ? oLibrary::GetLibraryOf(element->GetPackage()) : nullptr;
  return nullptr;
}

// ---- lookups ----

oContact* oPackage::FindContact(const QString& name) const
{
  oContact* result = nullptr;
  ForEachContact(*this, [&](oContact* contact) {
    if (contact->GetName() == name)
      result = contact;
    return result == nullptr;
  });
  return result;
}

oContact* oPackage::FindContactAt(int32_t x, int32_t y, const cBitSet& layers) const
{
  oContact* result = nullptr;
  ForEachContact(*this, [&](oContact* contact) {
    if (contact->X() == x && contact->Y() == y &&
        (IsThroughHole(contact) || layers.Contains(contact->GetLayer())))
      result = contact;
    return result == nullptr;
  });
  return result;
}

oContact* oPackage::FindMatchingContact(const oContact* contact, bool byName) const
{
  if (!contact)
    return nullptr;
  if (byName)
    return FindContact(contact->GetName());
  return FindContactAt(contact->X(), contact->Y(), cBitSet(contact->GetLayer()));
}

QHash<QString, QString> oPackage::MapContactNames(const oPackage& other, bool byName) const
{
  QHash<QString, QString> map;
  ForEachContact(*this, [&](oContact* contact) {
    const oContact* partner = other.FindMatchingContact(contact, byName);
    map.insert(contact->GetName(), partner ? partner->GetName() : QString());
    return true;
  });
  return map;
}

int oPackage::CountContacts() const
{
  int count = 0;
  ForEachContact(*this, [&](oContact*) {
    ++count;
    return true;
  });
  return count;
}

bool oPackage::HasTextWithValue(const QString& text, Qt::CaseSensitivity sensitivity) const
{
  return HasTextChild(text, sensitivity);
}

bool oPackage::IsSmdOnly() const
{
  bool smdOnly = true;
  ForEachContact(*this, [&](oContact* contact) {
    if (!contact->AsSmd())
      smdOnly = false;
    return smdOnly;
  });
  return smdOnly;
}

bool oPackage::IsBallGrid() const
{
  if (!IsSmdOnly())
    return false;
  std::set<int32_t> xs;
  std::set<int32_t> ys;
  int64_t contacts = 0;
  ForEachContact(*this, [&](oContact* contact) {
    xs.insert(contact->X());
    ys.insert(contact->Y());
    ++contacts;
    return true;
  });
  const int64_t columns = int64_t(xs.size());
  const int64_t rows = int64_t(ys.size());
  return columns >= 6 && rows >= 6 && std::abs(columns - rows) <= 5 && contacts >= (columns * rows) / 2;
}

QString oPackage::FindMatchingContacts(const QString& pattern, QVector<oContact*>* matches) const
{
  const QRegularExpression expression(
      QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(pattern)),
      QRegularExpression::CaseInsensitiveOption);
  QString result;
  QStringList names;
  ForEachContact(*this, [&](oContact* contact) {
    if (!expression.match(contact->GetName()).hasMatch())
      return true;
    if (matches)
      matches->append(contact);
    if (result.isEmpty())
      result = contact->GetInfoText();
    names << contact->GetName();
    return true;
  });
  if (names.size() > 1)
  {
    std::sort(names.begin(), names.end());
    result = QStringLiteral("%1: Pads: %2 (%3)")
                 .arg(pattern, QString::number(names.size()), JoinWithEllipsis(names, 5));
  }
  return result;
}

QString oPackage::FindMatchingObjects(const QString& pattern, oContainer* container)
{
  QVector<oContact*> matches;
  const QString text = FindMatchingContacts(pattern, &matches);
  if (container)
    for (oContact* contact : matches)
      container->Add(contact);
  return text;
}

oAny* oPackage::FindObjectByName(const QString& name, QString* errorText, bool)
{
  oContact* contact = FindContact(name);
  if (!contact && errorText)
    *errorText = TranslateInContext("o_package", "Unknown pad: %1").arg(name);
  return contact;
}

// ---- copper linking ----

namespace
{
// Attaches every unlinked wire on the layer that ends at the point to the
// contact and follows each from its other end.
void FollowWireChain(oPackage& package, oContact* contact, int32_t x, int32_t y, int layer)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(package.Children()); it.Current(); it.Next())
  {
    oWire* wire = it.Current()->AsWire();
    if (!wire || wire->GetLayer() != layer || wire->HasFlags(COPPER_LINKED_FLAG))
      continue;
    int32_t nextX = 0;
    int32_t nextY = 0;
    if (wire->X1() == x && wire->Y1() == y)
    {
      nextX = wire->X2();
      nextY = wire->Y2();
    }
    else if (wire->X2() == x && wire->Y2() == y)
    {
      nextX = wire->X1();
      nextY = wire->Y1();
    }
    else
      continue;
    contact->AddToCustomShape(wire);
    wire->SetFlags(COPPER_LINKED_FLAG);
    FollowWireChain(package, contact, nextX, nextY, layer);
  }
}
}  // namespace

void oPackage::LinkCopperToContacts()
{
  ClearFlagsRecursive(COPPER_LINKED_FLAG);
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    it.Current()->ClearFlags(COPPER_LINKED_FLAG);
    if (oContact* contact = it.Current()->AsContact())
      contact->ClearCustomShape();
  }

  // Contacts that already have a polygon, by layer.
  QHash<const oContact*, QSet<int>> polygonLayers;

  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (oWire* wire = child->AsWire())
    {
      const int layer = wire->GetLayer();
      if (!IsCopperLayer(layer))
        continue;
      ForEachContact(*this, [&](oContact* contact) {
        const int contactLayer = ContactLayer(contact);
        if (contactLayer != PADS_LAYER && contactLayer != layer)
          return true;
        int32_t nextX = 0;
        int32_t nextY = 0;
        if (wire->X1() == contact->X() && wire->Y1() == contact->Y())
        {
          nextX = wire->X2();
          nextY = wire->Y2();
        }
        else if (wire->X2() == contact->X() && wire->Y2() == contact->Y())
        {
          nextX = wire->X1();
          nextY = wire->Y1();
        }
        else
          return true;
        contact->AddToCustomShape(wire);
        wire->SetFlags(COPPER_LINKED_FLAG);
        FollowWireChain(*this, contact, nextX, nextY, layer);
        return true;
      });
    }
    else if (oPolygon* polygon = child->AsPolygon())
    {
      const int layer = polygon->GetLayer();
      if (!IsCopperLayer(layer) || polygon->GetPour() == POLYGON_POUR_CUTOUT)
        continue;
      QVector<tPoint> outline;
      if (tMpafPolygon* buffer = polygon->GetOutlinePoints(tTransform::Identity()))
      {
        if (!buffer->IsEnd())
          for (int i = 0; i < buffer->count; ++i)
            outline.append(tPoint{buffer->Point(i).x, buffer->Point(i).y});
        free(buffer);
      }
      ForEachContact(*this, [&](oContact* contact) {
        const int contactLayer = ContactLayer(contact);
        if (contactLayer != PADS_LAYER && contactLayer != layer)
          return true;
        if (polygonLayers.value(contact).contains(layer) || !PointInOutline(contact->X(), contact->Y(), outline))
          return true;
        contact->AddToCustomShape(child);
        child->SetFlags(COPPER_LINKED_FLAG);
        polygonLayers[contact].insert(layer);
        return false;
      });
    }
  }
}

// ---- copies ----

oPackage* oPackage::CopyToBoard(oAny* board, oAny* before)
{
  oBoard* target = board ? board->AsBoard() : nullptr;
  oAny* library = target ? target->GetLibraryFor(GetLibrary()) : nullptr;
  return library ? CopyIntoLibrary(library, before) : nullptr;
}

oPackage* oPackage::CopyIntoLibrary(oAny* library, oAny* before)
{
  if (!library)
    return nullptr;
  oPackage* existing = FindPackageInLibrary(library, GetName());
  if (existing && (existing == this || IsEqual(*existing)))
    return existing;
  oLibraryAsset* asset = oLibraryAsset::CopyIntoLibrary(library, before, false);
  oPackage* copy = asset ? asset->AsPackage() : nullptr;
  if (copy && existing)
  {
    // The caller left a different package of that name: the copy takes the
    // first free "@" name, so that names stay unique in the library.
    QString name = NextAtSuffixName(copy->GetName());
    while (FindPackageInLibrary(library, name))
      name = NextAtSuffixName(name);
    copy->ChangeName(name);
  }
  return copy;
}

// ---- XML ----

void oPackage::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<package" << XmlAttribute("name", GetName(), QStringLiteral(""));
  if (!GetUrn().isEmpty() && !writer.OmitPackageUrns)
  {
    writer << XmlAttribute("urn", GetUrn()) << XmlEnumAttribute("locally_modified", IsLocallyModified() ? 1 : 0, 0);
    writer.WroteUrns = true;
  }
  if (LibraryVersion() != -1 && !writer.LegacyLibraries)
    writer << XmlAttribute("library_version", LibraryVersion())
           << XmlEnumAttribute("library_locally_modified", IsLibraryLocallyModified() ? 1 : 0, 0);
  writer << ">\n";
  if (!GetDescription().isEmpty())
    writer << "<description>" << XmlEscape(GetDescription()) << "</description>\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</package>\n";
}

namespace
{
bool IsPackageChildElement(const QString& tag)
{
  static const QSet<QString> tags = {
      QStringLiteral("wire"),      QStringLiteral("pad"),     QStringLiteral("smd"),
      QStringLiteral("text"),      QStringLiteral("circle"),  QStringLiteral("hole"),
      QStringLiteral("rectangle"), QStringLiteral("polygon"), QStringLiteral("frame"),
      QStringLiteral("dimension")};
  return tags.contains(tag);
}
}  // namespace

void XmlReadPackage(cXmlReader& reader, oAny* library)
{
  std::unique_ptr<oPackage> package(new oPackage(library));
  // Filling the package is no edit of a library asset.
  package->SuspendEditMark(true);
  reader.Contacts.clear();

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    if (key == QLatin1String("name"))
    {
      QString text;
      if (XmlGetName(value, text, 1))
        package->SetName(text);
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else if (!package->ReadAssetAttribute(reader, key, value))
      XmlWarnUnknownAttribute(reader, key.toString());
  }

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QString tag = reader.name().toString();
    if (tag == QLatin1String("description"))
      package->SetDescription(XmlReadElementText(reader));
    else if (tag == QLatin1String("pad"))
      ReadPadXml(reader, package.get());
    else if (tag == QLatin1String("smd"))
      ReadSmdXml(reader, package.get());
    else if (tag == QLatin1String("wire"))
      ReadWireXml(reader, package.get());
    else if (tag == QLatin1String("text"))
      XmlReadText(reader, package.get());
    else if (tObjectReaderFn read = IsPackageChildElement(tag) ? ObjectReader(tag) : nullptr)
      read(reader, package.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
  {
    reader.Contacts.clear();
    return;
  }

  if (package->GetName().isEmpty())
  {
    reader.Contacts.clear();
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (library && FindPackageInLibrary(library, package->GetName()))
  {
    reader.Contacts.clear();
    XmlRaiseRedefinition(reader, package->GetName());
    return;
  }
  if (!library)
  {
    reader.Contacts.clear();
    return;
  }
  oPackage* result = package.release();
  if (library->GetOwningBoard())
    result->LinkCopperToContacts();
  library->AddChild(result);
  result->SuspendEditMark(false);
  reader.Packages.insert(result->GetName(), result);
  reader.PackageContacts.insert(result, reader.Contacts);
  reader.Contacts.clear();
}
