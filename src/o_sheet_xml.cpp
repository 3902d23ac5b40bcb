// The <sheet> element: XmlReadSheet, oSheet::WriteXml and the preparation
// of a write of the selected objects of a sheet.
#include "o_sheet.h"

#include "o_bus.h"
#include "o_instance.h"
#include "o_library.h"
#include "o_modinst.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_text.h"
#include "o_variant.h"
#include "o_wire.h"
#include "objectreaders.h"
#include "parsexml.h"
#include "schematicxml.h"
#include "sheetrename.h"

#include <functional>

namespace
{
// The children of a container element: each child of the expected name goes
// to `read`, any other is skipped with a warning.
void ReadContainer(cXmlReader& reader, const char* child, const std::function<void()>& read)
{
  XmlReadContainer(reader, [&] {
    if (reader.name() != QLatin1String(child))
      return false;
    read();
    return true;
  });
}

// One child of <plain>; false for an element a sheet does not hold there.
bool ReadPlainChild(cXmlReader& reader, oSheet* sheet)
{
  const QString tag = reader.name().toString();
  if (tag == QLatin1String("wire"))
    ReadWireXml(reader, sheet);
  else if (tag == QLatin1String("text"))
    XmlReadText(reader, sheet);
  else if (tag == QLatin1String("rectangle") || tag == QLatin1String("circle") || tag == QLatin1String("polygon") ||
           tag == QLatin1String("frame") || tag == QLatin1String("dimension"))
  {
    tObjectReaderFn read = ObjectReader(tag);
    if (!read)
      return false;
    read(reader, sheet);
  }
  else
    return false;
  return true;
}

// Every live object of the list through its own writer.
void WriteList(cXmlWriter& writer, const cObjListBase& list)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
}

// Nesting of PrepareSheetSelectiveWrite (a sheet prepared further up the
// call chain is not prepared again).
int g_SelectiveWriteNesting = 0;
}  // namespace

void XmlReadSheet(cXmlReader& reader, oAny* owner)
{
  oSheet* sheet = new oSheet(owner);
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "nets"))
      ReadContainer(reader, "net", [&] { XmlReadNet(reader, sheet); });
    else if (XmlIsStartElement(reader, "busses"))
      ReadContainer(reader, "bus", [&] { XmlReadBus(reader, sheet); });
    else if (XmlIsStartElement(reader, "instances"))
      ReadContainer(reader, "instance", [&] { XmlReadInstance(reader, sheet); });
    else if (XmlIsStartElement(reader, "moduleinsts"))
      ReadContainer(reader, "moduleinst", [&] { XmlReadModInst(reader, sheet); });
    else if (XmlIsStartElement(reader, "plain"))
    {
      XmlCheckAttributes(reader);
      while (XmlReadNextInElement(reader))
      {
        if (!reader.isStartElement())
          continue;
        if (!ReadPlainChild(reader, sheet))
          XmlSkipElement(reader, true);
      }
    }
    else if (XmlIsStartElement(reader, "description"))
      sheet->SetDescription(XmlReadElementText(reader));
    else
      XmlSkipElement(reader, true);
  }
  SheetRename::MergeDuplicateBuses(sheet);
  if (owner)
    owner->AddChild(sheet);
  else
    delete sheet;
}

void oSheet::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<sheet>\n";
  if (!m_description.isEmpty())
    writer << "<description>" << XmlEscape(m_description) << "</description>\n";
  writer << "<plain>\n";
  WriteList(writer, Children());
  writer << "</plain>\n";
  if (m_modInsts.Count() > 0)
  {
    writer << "<moduleinsts>\n";
    WriteList(writer, m_modInsts);
    writer << "</moduleinsts>\n";
  }
  writer << "<instances>\n";
  WriteList(writer, m_instances);
  writer << "</instances>\n";
  writer << "<busses>\n";
  WriteList(writer, m_buses);
  writer << "</busses>\n";
  writer << "<nets>\n";
  WriteList(writer, m_nets);
  writer << "</nets>\n";
  writer << "</sheet>\n";
}

void oSheet::AfterChange() { PrepareSheetSelectiveWrite(this); }

void PrepareSheetSelectiveWrite(oSheet* sheet)
{
  if (!sheet)
    return;
  if (g_SelectiveWriteNesting++ == 0)
  {
    oAny* owner = sheet->GetParent();
    oSchematic* schematic = sheet->GetSchematic();
    if (schematic)
    {
      cObjListIterator<oLibrary*> libraries;
      for (libraries.Begin(schematic->Libraries()); libraries.Current(); libraries.Next())
        libraries.Current()->ClearFlagsRecursive(OBJ_UNSELECT_MASK);
      for (oSchematicBase* module : schematic->ModuleVector())
        module->ClearFlags(OBJ_UNSELECT_MASK);
    }
    for (oAny* ancestor = owner; ancestor && ancestor->AsSchematicBase(); ancestor = ancestor->GetParent())
      for (oSheet* other : ancestor->AsSchematicBase()->SheetVector())
        other->ClearFlags(OBJ_UNSELECT_MASK);
    sheet->SetFlags(OBJ_UNSELECT_MASK);
    if (const oSchematicBase* base = owner ? owner->AsSchematicBase() : nullptr)
    {
      cObjListIterator<oPart*> parts;
      for (parts.Begin(base->Parts()); parts.Current(); parts.Next())
        parts.Current()->ClearFlags(OBJ_UNSELECT_MASK);
    }
    if (schematic)
    {
      cObjListIterator<oVariantDef*> definitions;
      for (definitions.Begin(schematic->VariantDefs()); definitions.Current(); definitions.Next())
        definitions.Current()->ClearFlags(OBJ_UNSELECT_MASK);
    }
    if (owner && owner->AsModule())
      owner->SetFlags(OBJ_CHILD_SELECTED);
  }
  // What every editable container does: clear the transient marks below,
  // then let each child of a marked sheet mark what it needs.
  sheet->oEditable::AfterChange();
  --g_SelectiveWriteNesting;
}
