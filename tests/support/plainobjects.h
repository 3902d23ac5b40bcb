// What the tests of the plain drawing objects (circles, rectangles, frames,
// dimensions, polygons, holes, vias, pads, SMDs ...) and of the library
// objects share: an object's element as written, reading one element into a
// container, reading the parts of a library text, a drawing with its layers
// shown and a drawing whose changes go to an undo handler.
//
//   PlainObjects::tShownLayers f;
//   const PlainObjects::tReadElement r = PlainObjects::ReadElement(f.box, "<circle .../>", ReadCircleXml);
//   EXPECT_EQ(r.written, ...);
#pragma once

#include "../standinobjects.h"

#include "o_any.h"
#include "o_deviceset.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_symbol.h"
#include "o_drawin.h"
#include "standinowner.h"
#include "objlist.h"
#include "parsexml.h"
#include "settings.h"
#include "undo.h"

#include <QString>
#include <QStringList>

namespace PlainObjects
{
// The object's own element exactly as a save writes it.
inline QString Written(const oAny& object)
{
  QString out;
  {
    cXmlWriter writer(&out, false);
    object.WriteXml(writer);
    writer.flush();
  }
  return out;
}

// What reading one element left behind.
struct tReadElement
{
  oAny* object = nullptr;  // the new child (owned by the container), else null
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;  // the new child's element written back
};

// Reads the first element of the text with the reader into the owner (whose
// first child list takes the new object).
inline tReadElement ReadElement(oAny* owner, const QString& element, void (*read)(cXmlReader&, oAny*))
{
  tReadElement result;
  cXmlReader reader(element);
  reader.readNextStartElement();
  auto children = [owner]() -> cObjListBase* {
    return owner->GetChildLists().isEmpty() ? nullptr : owner->GetChildLists().first();
  };
  const int before = children() ? children()->Count() : 0;
  read(reader, owner);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  if (children() && children()->Count() > before)
  {
    result.object = children()->ToVector().last();
    result.written = Written(*result.object);
  }
  return result;
}

// What reading a text reported.
struct tReadReport
{
  QStringList warnings;
  bool error = false;
  QString errorText;
};

// Reads the parts of a <library> text in file order with one reader, as the
// library reader does: the elements two levels down (symbol, package,
// package3d, deviceset) go into the library, everything else is skipped.
inline tReadReport ReadLibraryText(oAny& library, const QString& text)
{
  tReadReport result;
  cXmlReader reader(text);
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    while (XmlReadNextInElement(reader))
    {
      if (!reader.isStartElement())
        continue;
      const QStringRef tag = reader.name();
      if (tag == QLatin1String("symbol"))
        ReadSymbolXml(reader, &library);
      else if (tag == QLatin1String("package"))
        XmlReadPackage(reader, &library);
      else if (tag == QLatin1String("package3d"))
        XmlReadPackage3d(reader, &library);
      else if (tag == QLatin1String("deviceset"))
        XmlReadDeviceSet(reader, &library);
      else
        XmlSkipElement(reader, true);
    }
  }
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  return result;
}

// A drawing with layers 1 to 200 usable and shown, and a container in it.
struct tShownLayers
{
  oDrawing drawing;
  Standin::tBox* box;

  tShownLayers()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = layer <= 200 ? 0x0F : 0;
    box = new Standin::tBox(&drawing);
  }
  ~tShownLayers() { delete box; }
  tShownLayers(const tShownLayers&) = delete;
  tShownLayers& operator=(const tShownLayers&) = delete;
};

// tShownLayers whose drawing belongs to a window with an undo handler, so
// that changes become undoable steps.
struct tShownLayersWithUndo : tShownLayers
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  cUndoHandler handler{window};

  tShownLayersWithUndo()
  {
    owner.handler = &handler;
    drawing.SetOwnerDocument(window);
  }
  ~tShownLayersWithUndo()
  {
    handler.Clear();
    drawing.SetOwnerDocument(nullptr);
  }
};
}  // namespace PlainObjects
