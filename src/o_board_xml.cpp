// The <board> element of the design file: ReadBoardXml and oBoard::WriteXml.
//
//   <board>
//   <description>...</description>            (only when not empty)
//   <norvexsync .../> <norvexteam .../>        (as the cloud models write them)
//   <plain> ... </plain>
//   <libraries> ... </libraries>
//   <attributes> <attribute name=".." value=".."/> ... </attributes>
//   <variantdefs> ... </variantdefs>
//   <classes> ... </classes>
//   <designrules name=".."> ... </designrules>
//   <autorouter> <pass .../> ... </autorouter>
//   <groups> ... </groups>                     (only with persistent groups)
//   <elements> ... </elements>
//   <signals> ... </signals>
//   <mfgpreviewcolors> ... </mfgpreviewcolors>
//   <errors> <approved hash=".."/> ... </errors>  (only with approved errors)
//   </board>
//
// The reader takes the containers in any order and any number of times.
// The board does not interpret <norvexsync>, <norvexteam>, <classes>,
// <designrules>, <autorouter> and <mfgpreviewcolors>: their content is kept
// as read (see XmlCaptureContent) and written back unchanged.
#include "o_board.h"

#include "filelocation.h"
#include "o_attribute.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_signal.h"
#include "o_text.h"
#include "o_variant.h"
#include "o_wire.h"
#include "objectreaders.h"
#include "padrules.h"
#include "parsexml.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace
{
bool ReadPlainChild(cXmlReader& reader, oBoard* board)
{
  const QString tag = reader.name().toString();
  if (tag == QLatin1String("wire"))
    ReadWireXml(reader, board);
  else if (tag == QLatin1String("text"))
    XmlReadText(reader, board);
  else if (tag == QLatin1String("circle") || tag == QLatin1String("hole") || tag == QLatin1String("rectangle") ||
           tag == QLatin1String("polygon") || tag == QLatin1String("frame") || tag == QLatin1String("dimension") ||
           tag == QLatin1String("spline"))
  {
    tObjectReaderFn read = ObjectReader(tag);
    if (!read)
      return false;
    read(reader, board);
  }
  else
    return false;
  return true;
}
}  // namespace

// The reader's access to the board's private members.
struct tBoardReader
{
  static void Read(cXmlReader& reader, oBoard* board);
  static void ReadApproved(cXmlReader& reader, oBoard* board);
};

void tBoardReader::ReadApproved(cXmlReader& reader, oBoard* board)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QString key = attribute.qualifiedName().toString();
    if (key == QLatin1String("hash"))
    {
      QString hash;
      if (XmlGetString(attribute.value(), hash))
        board->ApproveError(hash);
      else
        XmlWarnInvalidValue(reader, key, attribute.value().toString());
    }
    else
      XmlWarnUnknownAttribute(reader, key);
  }
  XmlSkipChildElements(reader);
}

void tBoardReader::Read(cXmlReader& reader, oBoard* board)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
    XmlWarnUnknownAttribute(reader, attributes.at(i).qualifiedName().toString());

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "signals"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "signal"))
          return false;
        XmlReadSignal(reader, board);
        return true;
      });
    else if (XmlIsStartElement(reader, "elements"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "element"))
          return false;
        XmlReadElement(reader, board);
        return true;
      });
    else if (XmlIsStartElement(reader, "groups"))
      XmlReadContainer(reader, [&] {
        tObjectReaderFn read =
            XmlIsStartElement(reader, "board_group") ? ObjectReader(QStringLiteral("board_group")) : nullptr;
        if (!read)
          return false;
        read(reader, board);
        return true;
      });
    else if (XmlIsStartElement(reader, "attributes"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "attribute"))
          return false;
        XmlReadNameValueMap(reader, board->m_attributes);
        return true;
      });
    else if (XmlIsStartElement(reader, "variantdefs"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "variantdef"))
          return false;
        XmlReadVariantDef(reader, board);
        return true;
      });
    else if (XmlIsStartElement(reader, "libraries"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "library"))
          return false;
        XmlReadLibrary(reader, board, tFileLocation());
        return true;
      });
    else if (XmlIsStartElement(reader, "plain"))
      XmlReadContainer(reader, [&] { return ReadPlainChild(reader, board); });
    else if (XmlIsStartElement(reader, "autorouter"))
    {
      XmlCheckAttributes(reader);
      board->m_rawAutorouter = XmlCaptureContent(reader, false);
    }
    else if (XmlIsStartElement(reader, "classes"))
    {
      XmlCheckAttributes(reader);
      board->m_rawClasses += XmlCaptureContent(reader, false);
    }
    else if (XmlIsStartElement(reader, "designrules"))
    {
      QString attributesText;
      for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributesText +=
            XmlAttribute(attribute.qualifiedName().toString().toUtf8().constData(), attribute.value().toString());
      board->m_rawDesignRulesName = attributesText;
      board->m_rawDesignRules = XmlCaptureContent(reader, false);
      board->m_padRingRules.reset();
    }
    else if (XmlIsStartElement(reader, "errors"))
      XmlReadContainer(reader, [&] {
        if (!XmlIsStartElement(reader, "approved"))
          return false;
        ReadApproved(reader, board);
        return true;
      });
    else if (XmlIsStartElement(reader, "description"))
    {
      const QString text = XmlReadElementText(reader);
      XmlAssignString(text, board->m_description);
    }
    else if (XmlIsStartElement(reader, "norvexsync"))
      board->m_rawSync = XmlCaptureContent(reader, true);
    else if (XmlIsStartElement(reader, "norvexteam"))
      board->m_rawTeam = XmlCaptureContent(reader, true);
    else if (XmlIsStartElement(reader, "mfgpreviewcolors"))
    {
      XmlCheckAttributes(reader);
      board->m_rawMfgColors += XmlCaptureContent(reader, false);
    }
    else
      XmlSkipElement(reader, true);
  }
}

void ReadBoardXml(cXmlReader& reader, oDrawing* drawing)
{
  oBoard* board = new oBoard(drawing);
  tBoardReader::Read(reader, board);
  if (drawing)
    drawing->SetContent(board);
  else
    delete board;
}

// ---- Writing ----

namespace
{
void WriteList(cXmlWriter& writer, const cObjListBase& list)
{
  for (oAny* object : list.ToVector())
    object->WriteXml(writer);
}
}  // namespace

void oBoard::WriteXml(cXmlWriter& writer) const
{
  writer << QStringLiteral("<board>\n");
  if (!m_description.isEmpty())
    writer << QStringLiteral("<description>%1</description>\n").arg(XmlEscape(m_description));

  if (!m_rawSync.isEmpty() && !writer.OmitNorvexSync)
  {
    writer << m_rawSync;
    writer.WroteNorvexSync = true;
  }
  if (!m_rawTeam.isEmpty() && !writer.OmitTeamModel)
  {
    writer << m_rawTeam;
    writer.WroteTeamModel = true;
  }

  writer << QStringLiteral("<plain>\n");
  WriteList(writer, Children());
  writer << QStringLiteral("</plain>\n");

  writer << QStringLiteral("<libraries>\n");
  for (oLibrary* library : m_libraries.Items())
    XmlWriteLibrary(*library, writer, true);
  writer << QStringLiteral("</libraries>\n");

  writer << QStringLiteral("<attributes>\n");
  XmlWriteNameValueMap(writer, m_attributes);
  writer << QStringLiteral("</attributes>\n");

  writer << QStringLiteral("<variantdefs>\n");
  WriteList(writer, m_variantDefs);
  writer << QStringLiteral("</variantdefs>\n");

  writer << QStringLiteral("<classes>\n");
  writer << m_rawClasses;
  writer << QStringLiteral("</classes>\n");

  writer << QStringLiteral("<designrules")
         << (m_rawDesignRulesName.isEmpty() ? XmlAttribute("name", QStringLiteral("")) : m_rawDesignRulesName)
         << QStringLiteral(">\n") << m_rawDesignRules;
  writer << QStringLiteral("</designrules>\n");

  writer << QStringLiteral("<autorouter>\n");
  writer << m_rawAutorouter;
  writer << QStringLiteral("</autorouter>\n");

  if (!m_groups.IsEmpty() && !writer.OmitGroupRefs)
  {
    writer << QStringLiteral("<groups>\n");
    WriteList(writer, m_groups);
    writer << QStringLiteral("</groups>\n");
    writer.WroteGroupRefs = true;
  }

  writer << QStringLiteral("<elements>\n");
  WriteList(writer, m_elements);
  writer << QStringLiteral("</elements>\n");

  writer << QStringLiteral("<signals>\n");
  WriteList(writer, m_signals);
  writer << QStringLiteral("</signals>\n");

  writer << QStringLiteral("<mfgpreviewcolors>\n");
  writer << m_rawMfgColors;
  writer << QStringLiteral("</mfgpreviewcolors>\n");

  if (!m_approvedErrors.isEmpty())
  {
    writer << QStringLiteral("<errors>\n");
    for (const QString& hash : m_approvedErrors)
      writer << QStringLiteral("<approved") << XmlAttribute("hash", hash) << QStringLiteral("/>\n");
    writer << QStringLiteral("</errors>\n");
  }
  writer << QStringLiteral("</board>\n");
}
