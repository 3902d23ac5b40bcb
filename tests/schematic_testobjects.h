// Small schematics for the tests of sheets, the schematic container and the
// module-instance paths: a drawing holding a schematic, stand-ins for
// modules, module instances, nets and persistent groups (whose classes are
// built elsewhere), and helpers that place real parts, gate instances,
// buses, segments, wires and junctions.
#pragma once

#include "modulepaths.h"
#include "o_attribute.h"
#include "nametable.h"
#include "o_basegroup.h"
#include "o_bus.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_modinst.h"
#include "o_part.h"
#include "o_module.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "standinobjects.h"

#include <functional>

namespace SchematicTest
{
constexpr int32_t MM = 320000;

// A module made with its name (the real module class).
class tModule : public oModule
{
public:
  tModule(oAny* parent, const QString& moduleName) : oModule(parent) { SetName(moduleName); }
};

// A module instance placing the module with the offset (the module and
// offset are also kept as given).
class tModInst : public oModInst
{
public:
  tModInst(const QString& instanceName, oSchematicBase* placed, int partOffset)
      : oModInst(nullptr), module(placed), offset(partOffset)
  {
    SetName(instanceName);
    SetModule(placed ? placed->AsModule() : nullptr);
    SetOffset(partOffset);
  }
  oSchematicBase* module;
  int offset;
};

// A net holding segments.
class tNet : public Standin::tBox
{
public:
  explicit tNet(oAny* parent = nullptr, const QString& netName = QString()) : Standin::tBox(parent), name(netName) {}
  STANDIN_KIND(Net)
  QString GetName() const override { return name; }
  void SetName(const QString& value) override { name = value; }
  bool ChangeName(const QString& value) override
  {
    ++renames;
    if (onRename)
      onRename();
    name = value;
    return true;
  }
  oAny* Duplicate() const override { return new tNet(*this); }

  QString name;
  int netClass = 0;
  int renames = 0;
  std::function<void()> onRename;
};

// A persistent group of the schematic.
class tGroup : public oBaseGroup
{
public:
  explicit tGroup(oAny* parent, const QString& groupName, bool selectable) : oBaseGroup(parent)
  {
    SetName(groupName);
    SetSelectable(selectable);
  }
  STANDIN_KIND(SchematicGroup)
  bool RepositionAttributes() override { return false; }
  void UpdateAttributeTexts(const QString&, const QString&) override {}
  oAny* Duplicate() const override { return new tGroup(*this); }
  void Exchange(oAny&) override {}
  void WriteXml(cXmlWriter&) const override {}
};

// A free attribute text of the name on the attribute layer.
inline oAttribute* NewAttribute(const QString& name)
{
  oAttribute* attribute = new oAttribute;
  attribute->SetName(name);
  attribute->SetLayer(95);
  return attribute;
}

// A drawing with a schematic; helpers to add the schematic's objects.
struct tSchematicFixture
{
  oDrawing drawing;
  oSchematic* schematic = nullptr;

  tSchematicFixture()
  {
    ResetNameGenerators();
    schematic = new oSchematic(&drawing);
    drawing.SetContent(schematic);
  }

  static oSheet* AddSheet(oSchematicBase* owner)
  {
    oSheet* sheet = new oSheet(owner);
    owner->Sheets().Insert(sheet);
    return sheet;
  }
  tModule* AddModule(const QString& name, int sheets = 1)
  {
    tModule* module = new tModule(schematic, name);
    schematic->Modules().InsertAny(module);
    for (int i = 0; i < sheets; ++i)
      AddSheet(module);
    return module;
  }
  static tModInst* Place(oSheet* sheet, const QString& name, oSchematicBase* module, int offset = 0)
  {
    tModInst* modInst = new tModInst(name, module, offset);
    modInst->SetParent(sheet);
    sheet->ModInsts().InsertAny(modInst);
    return modInst;
  }
  static oPart* AddPart(oSchematicBase* owner, const QString& name, oDevice* device = nullptr)
  {
    oPart* part = new oPart(owner);
    part->SetName(name);
    if (device)
      part->SetDevice(device);
    owner->Parts().Insert(part);
    return part;
  }
  static oInstance* AddInstance(oSheet* sheet, oPart* part, oGate* gate, int32_t x = 0, int32_t y = 0)
  {
    oInstance* instance = new oInstance(sheet);
    instance->SetPlacement(x, y, tRotation(), part, gate);
    sheet->Instances().Insert(instance);
    return instance;
  }
  static tNet* AddNet(oSheet* sheet, const QString& name)
  {
    tNet* net = new tNet(sheet, name);
    sheet->Nets().InsertAny(net);
    return net;
  }
  static oBus* AddBus(oSheet* sheet, const QString& name)
  {
    oBus* bus = new oBus(sheet);
    bus->SetName(name);
    sheet->Buses().Insert(bus);
    return bus;
  }
  static oSegment* AddSegment(oAny* owner)
  {
    oSegment* segment = new oSegment(owner);
    segment->SetParent(owner);
    owner->AsStructured()->Children().InsertAny(segment);
    return segment;
  }
  static oWire* AddWire(oSegment* segment, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer = 91)
  {
    oWire* wire = new oWire(segment);
    wire->Set(x1, y1, x2, y2, 0, layer, 0);
    segment->Children().InsertAny(wire);
    return wire;
  }
  static oJunction* AddJunction(oSegment* segment, int32_t x, int32_t y)
  {
    oJunction* junction = new oJunction(segment);
    junction->Set(x, y, 91);
    segment->Children().InsertAny(junction);
    return junction;
  }
};

// A device set with gates of the given add levels (named A, B, ...) and one
// device.
struct tDeviceSetFixture
{
  oDeviceSet deviceSet;
  oDevice* device = nullptr;
  QVector<oGate*> gates;

  explicit tDeviceSetFixture(const QVector<int>& addLevels)
  {
    char letter = 'A';
    for (int level : addLevels)
    {
      oGate* gate = new oGate(&deviceSet);
      gate->SetName(QString(QLatin1Char(letter++)));
      gate->SetAddLevel(level);
      deviceSet.Children().InsertAny(gate);
      gates.append(gate);
    }
    device = new oDevice(&deviceSet);
    deviceSet.Devices().Insert(device);
  }
};
}  // namespace SchematicTest
