#include "o_modinst.h"

#include "cstools.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_module.h"
#include "o_pinref.h"
#include "o_port.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_text.h"
#include "o_variant.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"
#include "talvoassert.h"
#include "textreaders.h"

#include <memory>

namespace
{
QString Tr(const char* text) { return TranslateInContext("o_modinst", text); }

constexpr int kLayerModules = 90;
constexpr int kLayerNames = 95;
constexpr int32_t kNameSize = 650240;
constexpr int kNameRatio = 8;
constexpr uint32_t kFlagPortPicked = 128;
constexpr int kNotifyModInstChanged = 12;
constexpr int kNotifyModInstVariantChanged = 13;

// The 1-based position of the variant among the module's definitions; 0
// for none.
int VariantIndex(const oModule* module, const oVariantDef* variant)
{
  if (!module || !variant)
    return 0;
  int index = 0;
  cObjListIterator<oVariantDef*> it;
  for (it.Begin(module->VariantDefs()); it.Current(); it.Next())
  {
    ++index;
    if (it.Current()->GetName() == variant->GetName())
      return index;
  }
  return 0;
}

oVariantDef* VariantAt(const oModule* module, int index)
{
  if (!module || index <= 0)
    return nullptr;
  int position = 0;
  cObjListIterator<oVariantDef*> it;
  for (it.Begin(module->VariantDefs()); it.Current(); it.Next())
    if (++position == index)
      return it.Current();
  return nullptr;
}
}  // namespace

oModInst::oModInst(oAny* sheet) : oBounded(sheet) {}

oModInst::~oModInst() = default;

void oModInst::Set(int32_t x, int32_t y, tRotation rotation, const QString& name, oModule* module,
                   oVariantDef* variant)
{
  m_x = x;
  m_y = y;
  m_rotation = rotation;
  m_name = name;
  m_module = module;
  m_variant = variant;
  CreateNameAttribute();
}

void oModInst::SetPickedPort(oPort* port)
{
  m_pickedPort = port;
  if (port)
    SetFlags(kFlagPortPicked);
  else
    ClearFlags(kFlagPortPicked);
}

void oModInst::CreateNameAttribute()
{
  TALVO_ASSERT(!FindAttribute(QStringLiteral("NAME"), false));
  oAttribute* attribute = new oAttribute(this);
  attribute->SetProperties(m_x, m_y, kNameSize, kNameRatio, TEXT_FONT_PROPORTIONAL, m_rotation, kLayerNames,
                           TEXT_SHOW_VALUE, QStringLiteral("NAME"), QString(), ALIGN_BOTTOM_CENTER);
  InsertObject(attribute);
}

void oModInst::UpdateNameAttribute()
{
  oAttribute* attribute = FindAttribute(QStringLiteral("NAME"), false);
  if (!attribute)
  {
    TalvoAssert(QStringLiteral("NameAttr"), QStringLiteral(__FILE__), __LINE__);
    return;
  }
  attribute->ChangeValue(m_name);
}

oAttribute* oModInst::FindAttribute(const QString& name, bool skipSystemNames) const
{
  if (skipSystemNames && IsSystemAttributeName(name))
    return nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAttribute* attribute = it.Current()->AsAttribute();
    if (attribute && attribute->GetName() == name)
      return attribute;
  }
  return nullptr;
}

void oModInst::ChangeOffset(int32_t offset)
{
  if (offset == m_offset)
    return;
  std::unique_ptr<oAny> old(Duplicate());
  ChangeWithUndo([this, offset] { m_offset = offset; });
  tNotification changed(kNotifyModInstChanged, this, old.get());
  Notify(changed);
}

void oModInst::ChangeVariant(oVariantDef* variant)
{
  if (variant == m_variant)
    return;
  std::unique_ptr<oAny> old(Duplicate());
  ChangeWithUndo([this, variant] { m_variant = variant; });
  tNotification changed(kNotifyModInstVariantChanged, this, old.get());
  Notify(changed);
}

QString oModInst::GetVariantName() const { return m_variant ? m_variant->GetName() : QString(); }

oPort* oModInst::FindPortAt(int32_t x, int32_t y) const
{
  if (!m_module)
    return nullptr;
  const tTransform placement = GetPlacement();
  cObjListIterator<oPort*> it;
  for (it.Begin(m_module->Ports()); it.Current(); it.Next())
  {
    int32_t px = 0, py = 0;
    it.Current()->GetConnectionPointAndSide(px, py, nullptr, placement);
    if (px == x && py == y)
      return it.Current();
  }
  return nullptr;
}

int32_t oModInst::GetLeft() const { return m_x - (m_module ? m_module->Width() : MODINST_DEFAULT_WIDTH) / 2; }
int32_t oModInst::GetRight() const { return m_x + (m_module ? m_module->Width() : MODINST_DEFAULT_WIDTH) / 2; }
int32_t oModInst::GetBottom() const { return m_y - (m_module ? m_module->Height() : MODINST_DEFAULT_HEIGHT) / 2; }
int32_t oModInst::GetTop() const { return m_y + (m_module ? m_module->Height() : MODINST_DEFAULT_HEIGHT) / 2; }

tTransform oModInst::GetPlacement() const { return tTransform(m_rotation, m_x, m_y); }

// ---- oAny ----

int oModInst::GetOriginLayer() const { return kLayerModules; }

bool oModInst::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_NAME:
  case PROP_ROTATION:
  case PROP_POSITION:
  case PROP_MODULE_OFFSET:
  case PROP_VARIANT:
  case PROP_GROUP_REFS:
    return true;
  default:
    return m_module && m_module->CanChangeProperty(propertyId);
  }
}

bool oModInst::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  std::unique_ptr<oAny> old(Duplicate());
  ChangeWithUndo([this, value] { SetName(value); });
  UpdateNameAttribute();
  tNotification changed(kNotifyModInstChanged, this, old.get());
  Notify(changed);
  return true;
}

bool oModInst::SetProperties(tObjectProperties& properties)
{
  bool result = m_module ? m_module->SetProperties(properties) : true;
  if (properties.TakeChanged(PROP_NAME))
  {
    oAny* owner = GetParent();
    if (!owner || owner->CanChangeObject(this, properties.Name))
      ChangeName(properties.Name);
    else
    {
      ShowError(Tr("Name '%1' already exists!").arg(properties.Name));
      result = false;
    }
  }
  if (properties.TakeChanged(PROP_MODULE_OFFSET))
  {
    // An offset is a multiple of 100 and only instances on the schematic's
    // own sheets carry one.
    const oSchematicBase* container = GetContainingSchematicBase(this);
    const bool accepted = properties.ModuleOffset % 100 == 0 &&
                          (properties.ModuleOffset == 0 || !container || !container->AsModule());
    if (accepted)
      ChangeOffset(properties.ModuleOffset);
    else
      result = false;
  }
  if (properties.TakeChanged(PROP_VARIANT))
    ChangeVariant(VariantAt(m_module, properties.Variant));
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  const bool moved = properties.TakeChanged(PROP_POSITION) || x || y;
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  if (moved || turned)
  {
    tRotation rotation(properties.Rotation);
    if (!Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false))
      result = false;
  }
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

oAny* oModInst::Duplicate() const { return new oModInst(*this); }

bool oModInst::IsEqual(const oAny& other) const
{
  const oModInst* instance = other.AsModInst();
  if (!instance || instance->m_name != m_name || instance->m_x != m_x || instance->m_y != m_y ||
      instance->m_offset != m_offset || instance->m_rotation != m_rotation)
    return false;
  const bool modulesEqual = m_module == instance->m_module ||
                            (m_module && instance->m_module && m_module->IsEqual(*instance->m_module));
  return modulesEqual && oStructured::IsEqual(other);
}

void oModInst::Exchange(oAny& other)
{
  oModInst* instance = other.AsModInst();
  if (!instance || instance == this)
    return;
  // The child lists are handles: swapping them swaps the children.
  const cObjList<oAny*> children = Children();
  Children() = instance->Children();
  instance->Children() = children;
  std::swap(m_name, instance->m_name);
  std::swap(m_module, instance->m_module);
  std::swap(m_variant, instance->m_variant);
  std::swap(m_offset, instance->m_offset);
  std::swap(m_x, instance->m_x);
  std::swap(m_y, instance->m_y);
  std::swap(m_rotation, instance->m_rotation);
  std::swap(m_pickedPort, instance->m_pickedPort);
  ExchangeRootData(other);
}

tRect oModInst::GetBoundingRect() const
{
  // The frame, turned with the instance.
  int32_t halfWidth = (GetRight() - GetLeft()) / 2;
  int32_t halfHeight = (GetTop() - GetBottom()) / 2;
  if (m_rotation.Angle() % (2 * tRotation::QUARTER_TURN) != 0)
    std::swap(halfWidth, halfHeight);
  return tRect(m_x - halfWidth, m_y - halfHeight, m_x + halfWidth, m_y + halfHeight);
}

QString oModInst::GetInfoText()
{
  QString text;
  if (m_pickedPort)
    text = m_pickedPort->GetInfoText();
  else
  {
    text = Tr("Module instance: ") + m_name;
    if (m_offset != 0)
      text += Tr(", Offset: %1").arg(m_offset);
  }
  text += Tr(", Module: %1").arg(m_module ? m_module->GetName() : QString());
  if (m_variant)
    text += Tr(", Variant: %1").arg(m_variant->GetName());
  return text;
}

QString oModInst::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  Q_UNUSED(value);
  Q_UNUSED(flag);
  return name == QLatin1String("NAME") ? m_name : QString();
}

void oModInst::GetProperties(tObjectProperties& properties, bool multiple) const
{
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, true);
  properties.ModuleOffset = m_offset;
  properties.MarkPresent(PROP_MODULE_OFFSET, true);
  properties.Variant = VariantIndex(m_module, m_variant);
  properties.MarkPresent(PROP_VARIANT, true);
  properties.X = m_x;
  properties.Y = m_y;
  properties.MarkPresent(PROP_POSITION, true);
  properties.MarkPresent(PROP_X, true);
  properties.MarkPresent(PROP_Y, true);
  properties.Rotation = m_rotation.Word();
  properties.MarkPresent(PROP_ROTATION, true);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    properties.MarkPresent(PROP_GROUP_REFS, true);
  }
  if (m_module)
    m_module->GetProperties(properties, multiple);
}

int oModInst::GetLayer() const { return kLayerModules; }

QString oModInst::GetClassName() const { return QStringLiteral("ModInst"); }

void oModInst::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

const cBitSet& oModInst::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_ROTATION, 51, PROP_POSITION, PROP_MODULE_OFFSET, PROP_VARIANT};
  return ids;
}

uint32_t oModInst::GetPickCategory() const { return 129; }

void oModInst::AfterChange()
{
  if (!HasFlags(OBJ_ANY_SELECTED))
    return;
  if (m_module)
    m_module->AfterChange();
  ChangeFlagsRecursive(OBJ_CHILD_SELECTED, true);
}

void oModInst::RemoveChild(oAny* child, bool /*keepEmpty*/) { oAny::RemoveChild(child, true); }

bool oModInst::Unsmash()
{
  oAttribute* attribute = FindAttribute(QStringLiteral("NAME"), false);
  if (!attribute)
    TalvoAssert(QStringLiteral("NameAttr"), QStringLiteral(__FILE__), __LINE__);
  else
    RemoveChild(attribute, true);
  CreateNameAttribute();
  return true;
}

void oModInst::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this, true))
    return;
  writer << "<moduleinst" << XmlAttribute("name", m_name, QString(""))
         << XmlAttribute("module", m_module ? m_module->GetName() : QString(), QString(""))
         << XmlAttribute("modulevariant", GetVariantName(), QString("")) << XmlCoordinate("x", m_x)
         << XmlCoordinate("y", m_y) << XmlIntAttribute("offset", m_offset, 0)
         << XmlRotationAttribute("rot", m_rotation);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this, true);
  if (Children().Count() == 0)
  {
    writer << "/>\n";
    return;
  }
  writer << ">\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</moduleinst>\n";
}

oSchematicBase* GetContainingSchematicBase(const oAny* object)
{
  const oAny* sheet = object ? object->GetParent() : nullptr;
  oAny* owner = sheet ? sheet->GetParent() : nullptr;
  return owner ? owner->AsSchematicBase() : nullptr;
}

// ---- the <moduleinst> element ----

void XmlReadModInst(cXmlReader& reader, oAny* sheet)
{
  std::unique_ptr<oModInst> instance(new oModInst(sheet));
  QString name, moduleName, variantName, groupRefs;
  int32_t x = 0, y = 0;
  int offset = 0;
  bool smashed = false;
  tRotation rotation;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    if (key == QLatin1String("name"))
      valid = XmlGetName(value, name, 1);
    else if (key == QLatin1String("module"))
      valid = XmlGetName(value, moduleName, 0);
    else if (key == QLatin1String("modulevariant"))
      XmlGetString(value, variantName);
    else if (key == QLatin1String("x") || key == QLatin1String("y"))
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
        (key == QLatin1String("x") ? x : y) = integer;
    }
    else if (key == QLatin1String("offset"))
    {
      valid = XmlGetInt(value, integer) && integer % 100 == 0;
      if (valid)
        offset = integer;
    }
    else if (key == QLatin1String("smashed"))
      valid = XmlGetBool(value, smashed);
    else if (key == QLatin1String("rot"))
    {
      tRotation parsed = rotation;
      valid = parsed.Parse(value.toString()) && parsed.IsOrthogonal();
      if (valid)
        rotation = parsed;
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("attribute"))
      XmlReadAttribute(reader, instance.get());
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;

  // Only the NAME text belongs to an instance.
  QVector<oAny*> foreign;
  cObjListIterator<oAny*> it;
  for (it.Begin(instance->Children()); it.Current(); it.Next())
    if (it.Current()->AsAttribute() && it.Current()->GetName() != QLatin1String("NAME"))
      foreign.append(it.Current());
  for (oAny* attribute : foreign)
    delete instance->Children().TakeAny(attribute);

  oSheet* owner = sheet ? sheet->AsSheet() : nullptr;
  oSchematicBase* container = owner ? owner->GetSchematicBaseOwner() : nullptr;
  oSchematic* schematic = owner ? owner->GetSchematic() : nullptr;
  oSchematicBase* found = schematic ? schematic->FindModuleByName(moduleName) : nullptr;
  if (!found && schematic)
    found = schematic->FindModuleByName(moduleName.toUpper());
  oModule* module = found ? found->AsModule() : nullptr;

  if (name.isEmpty())
    return XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
  if ((container && container->FindModInstByName(name)) || (owner && owner->FindModInst(name)))
    return XmlRaiseRedefinition(reader, name);
  if (container && container->AsModule() && offset != 0)
  {
    XmlRaiseError(reader, Tr("Invalid offset of Module instance '%1' in module '%2'.").arg(name, moduleName));
    return;
  }
  if (!module && container && container->AsModule() && schematic)
  {
    // A module may place a module that comes later in the file: the
    // instance is completed once the whole schematic is read.
    instance->SetName(name);
    instance->SetX(x);
    instance->SetY(y);
    instance->SetRotation(rotation);
    if (!smashed && reader.FileVersion() < 9 * 256 + 2 && !instance->FindAttribute(QStringLiteral("NAME"), false))
      instance->CreateNameAttribute();
    reader.PendingModInsts.append(qMakePair(static_cast<oAny*>(instance.get()), QStringList{moduleName, variantName}));
    XmlAdoptReadObject(sheet, std::move(instance), groupRefs);
    return;
  }
  if (!module)
    return XmlRaiseUndefinedReference(reader, QStringLiteral("module"), moduleName);
  oVariantDef* variant = nullptr;
  if (!variantName.isEmpty())
  {
    variant = module->FindVariantDef(variantName);
    if (!variant)
      return XmlRaiseUndefinedReference(reader, QStringLiteral("modulevariant"), variantName);
  }

  instance->SetName(name);
  instance->SetModule(module);
  instance->SetVariant(variant);
  instance->SetX(x);
  instance->SetY(y);
  instance->SetRotation(rotation);
  instance->SetOffset(offset);
  if (!smashed && reader.FileVersion() < 9 * 256 + 2 && !instance->FindAttribute(QStringLiteral("NAME"), false))
    instance->CreateNameAttribute();
  XmlAdoptReadObject(sheet, std::move(instance), groupRefs);
}

void XmlResolvePendingModInsts(cXmlReader& reader, oSchematic* schematic)
{
  const QVector<QPair<oAny*, QStringList>> instances = reader.PendingModInsts;
  const QVector<QPair<oAny*, QString>> references = reader.PendingPortRefs;
  reader.PendingModInsts.clear();
  reader.PendingPortRefs.clear();
  if (reader.hasError())
    return;
  for (const auto& pending : instances)
  {
    oModInst* instance = pending.first->AsModInst();
    const QString& moduleName = pending.second.value(0);
    const QString& variantName = pending.second.value(1);
    oSchematicBase* found = schematic ? schematic->FindModuleByName(moduleName) : nullptr;
    if (!found && schematic)
      found = schematic->FindModuleByName(moduleName.toUpper());
    oModule* module = found ? found->AsModule() : nullptr;
    if (!module)
      return XmlRaiseUndefinedReference(reader, QStringLiteral("module"), moduleName);
    oVariantDef* variant = nullptr;
    if (!variantName.isEmpty())
    {
      variant = module->FindVariantDef(variantName);
      if (!variant)
        return XmlRaiseUndefinedReference(reader, QStringLiteral("modulevariant"), variantName);
    }
    instance->SetModule(module);
    instance->SetVariant(variant);
  }
  for (const auto& pending : references)
  {
    oPortRef* reference = pending.first->AsPortRef();
    oModInst* instance = reference ? reference->GetModInst() : nullptr;
    oPort* port = instance && instance->GetModule() ? instance->GetModule()->FindPort(pending.second) : nullptr;
    if (!port)
      return XmlRaiseUndefinedReference(reader, QStringLiteral("port"), pending.second);
    reference->Set(instance, port);
  }
}
