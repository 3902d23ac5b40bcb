#include "objectreaders.h"

#include "o_attribute.h"
#include "o_boardgroup.h"
#include "o_circle.h"
#include "o_contactref.h"
#include "o_dimension.h"
#include "o_frame.h"
#include "o_hole.h"
#include "o_junction.h"
#include "o_label.h"
#include "o_net.h"
#include "o_pad.h"
#include "o_pinref.h"
#include "o_polygon.h"
#include "o_probe.h"
#include "o_rectangle.h"
#include "o_segment.h"
#include "schematicxml.h"
#include "o_smd.h"
#include "o_spline.h"
#include "o_text.h"
#include "o_via.h"
#include "o_wire.h"

#include <QHash>

namespace
{
void ReadTextElement(cXmlReader& reader, oAny* parent) { XmlReadText(reader, parent); }

const QHash<QString, tObjectReaderFn>& Readers()
{
  static const QHash<QString, tObjectReaderFn> readers = {
      {QStringLiteral("attribute"), &ReadAttributeXml},
      {QStringLiteral("board_group"), &ReadBoardGroupXml},
      {QStringLiteral("circle"), &ReadCircleXml},
      {QStringLiteral("contactref"), &ReadContactRefXml},
      {QStringLiteral("dimension"), &ReadDimensionXml},
      {QStringLiteral("frame"), &ReadFrameXml},
      {QStringLiteral("hole"), &ReadHoleXml},
      {QStringLiteral("junction"), &XmlReadJunction},
      {QStringLiteral("label"), &XmlReadLabel},
      {QStringLiteral("net"), &XmlReadNet},
      {QStringLiteral("pad"), &ReadPadXml},
      {QStringLiteral("pinref"), &XmlReadPinRef},
      {QStringLiteral("polygon"), &ReadPolygonXml},
      {QStringLiteral("portref"), &XmlReadPortRef},
      {QStringLiteral("probe"), &XmlReadProbe},
      {QStringLiteral("rectangle"), &ReadRectangleXml},
      {QStringLiteral("segment"), &XmlReadSegment},
      {QStringLiteral("sheet"), &XmlReadSheet},
      {QStringLiteral("smd"), &ReadSmdXml},
      {QStringLiteral("spline"), &XmlReadSpline},
      {QStringLiteral("text"), &ReadTextElement},
      {QStringLiteral("via"), &ReadViaXml},
      {QStringLiteral("wire"), &ReadWireXml},
  };
  return readers;
}
}  // namespace

tObjectReaderFn ObjectReader(const QString& element) { return Readers().value(element, nullptr); }
