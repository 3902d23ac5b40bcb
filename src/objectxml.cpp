// Reading and writing helpers shared by the element classes.

#include "objectxml.h"

#include "o_any.h"
#include "o_drawin.h"
#include "objref.h"

void XmlWriteLocked(cXmlWriter& writer, bool locked)
{
  if (writer.OmitLocked)
    return;
  writer << XmlEnumAttribute("locked", locked ? 1 : 0, 0);
  if (locked)
    writer.WroteLocked = true;
}

void XmlWriteGroupRefs(cXmlWriter& writer, const oAny* object, bool onlyWhenAny)
{
  if (writer.OmitGroupRefs)
    return;
  const QString refs = XmlGroupRefsAttribute("grouprefs", ' ', object);
  if (onlyWhenAny && refs.isEmpty())
    return;
  writer << refs;
  writer.WroteGroupRefs = true;
}

bool XmlGetLayerChoice(const QStringRef& value, const oAny& object, int& layer)
{
  return XmlGetInt(value, layer) && layer >= 1 && layer <= 255 && object.GetLayerChoices().Contains(layer);
}

void XmlDeferGroupRefs(oAny* parent, oAny* object, const QString& groupRefs)
{
  if (groupRefs.isEmpty() || !parent)
    return;
  if (oDrawing* drawing = parent->GetDrawing())
    drawing->AddDeferredAction([object, groupRefs] { ResolveGroupRefNames(object, groupRefs); });
}

void XmlAdoptReadObject(oAny* parent, std::unique_ptr<oAny> object, const QString& groupRefs)
{
  if (!parent || !object)
    return;
  XmlDeferGroupRefs(parent, object.get(), groupRefs);
  parent->AddChild(object.release());
}

bool XmlCheckNewName(cXmlReader& reader, const QString& name, bool taken)
{
  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return false;
  }
  if (taken)
  {
    XmlRaiseRedefinition(reader, name);
    return false;
  }
  return true;
}
