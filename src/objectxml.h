// Reading and writing helpers shared by the element classes: the attributes
// many elements carry (position, layer, locked, group references) and the
// last steps of reading an element.
#pragma once

#include "o_any.h"
#include "parsexml.h"

#include <QHash>
#include <QString>
#include <QStringRef>

#include <memory>

// ---- writing ----

// The "locked" attribute (written only when set), unless the writer omits
// locked flags; records that a locked object was written.
void XmlWriteLocked(cXmlWriter& writer, bool locked);
// The "grouprefs" attribute of the object, unless the writer omits group
// references. With onlyWhenAny the record is kept only when there was
// something to write.
void XmlWriteGroupRefs(cXmlWriter& writer, const oAny* object, bool onlyWhenAny = false);

// ---- reading ----

// A layer number (1 to 255) that the object offers among its layer choices.
bool XmlGetLayerChoice(const QStringRef& value, const oAny& object, int& layer);

// When key is "x" or "y": reads the coordinate into the matching half of the
// object's position (X(), Y(), SetPosition(x, y)), sets valid and answers
// true; otherwise answers false and leaves everything alone.
template <class T>
bool XmlReadPosition(const QStringRef& key, const QStringRef& value, T& object, bool& valid)
{
  const bool isX = key == QLatin1String("x");
  if (!isX && key != QLatin1String("y"))
    return false;
  int coordinate = 0;
  valid = XmlGetCoordinate(value, coordinate);
  if (valid)
  {
    if (isX)
      object.SetPosition(coordinate, object.Y());
    else
      object.SetPosition(object.X(), coordinate);
  }
  return true;
}

// Joins the object to the groups named in groupRefs once the whole drawing of
// parent is read; nothing when the names are empty or there is no drawing.
void XmlDeferGroupRefs(oAny* parent, oAny* object, const QString& groupRefs);
// The last step of reading a plain object: defers its group references and
// hands it to the parent (oAny::AddChild); without a parent it is dropped.
void XmlAdoptReadObject(oAny* parent, std::unique_ptr<oAny> object, const QString& groupRefs);

// Whether a read object's name may be entered into a reader name table: a
// missing name or one read before stops reading the file (false).
bool XmlCheckNewName(cXmlReader& reader, const QString& name, bool taken);

// The last step of reading a named object (pad, SMD, pin): its name must be
// new to the reader name table; it is entered there and handed to the
// parent. Without a parent it is dropped once the name is checked.
template <class T, class U>
void XmlAdoptNamedObject(cXmlReader& reader, QHash<QString, T*>& table, oAny* parent, std::unique_ptr<U> object)
{
  const QString name = object->GetName();
  if (!XmlCheckNewName(reader, name, table.contains(name)) || !parent)
    return;
  table.insert(name, object.get());
  parent->AddChild(object.release());
}

// When key is "name": reads a name (XmlGetName, mode 1) into the object
// (SetName), sets valid and answers true; otherwise answers false.
template <class T>
bool XmlReadName(const QStringRef& key, const QStringRef& value, T& object, bool& valid)
{
  if (key != QLatin1String("name"))
    return false;
  QString name;
  valid = XmlGetName(value, name, 1);
  if (valid)
    object.SetName(name);
  return true;
}

// Reads the element's attributes, the last one first: handle(key, value,
// valid) answers whether it knows the key and clears valid for a value it
// cannot use. Unknown keys and unusable values are warned about.
template <class F>
void XmlReadAttributes(cXmlReader& reader, F handle)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    bool valid = true;
    if (!handle(key, value, valid))
      XmlWarnUnknownAttribute(reader, key.toString());
    else if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }
}
