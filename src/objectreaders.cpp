#include "objectreaders.h"

#include "o_smd.h"
#include "o_text.h"
#include "o_wire.h"

#include <QHash>

namespace
{
void ReadTextElement(cXmlReader& reader, oAny* parent) { XmlReadText(reader, parent); }

const QHash<QString, tObjectReaderFn>& Readers()
{
  static const QHash<QString, tObjectReaderFn> readers = {
      {QStringLiteral("smd"), &ReadSmdXml},
      {QStringLiteral("text"), &ReadTextElement},
      {QStringLiteral("wire"), &ReadWireXml},
  };
  return readers;
}
}  // namespace

tObjectReaderFn ObjectReader(const QString& element) { return Readers().value(element, nullptr); }
