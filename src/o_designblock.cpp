#include "o_designblock.h"

#include "paths.h"

#include "consist.h"
#include "cstools.h"
#include "drawingfiles.h"
#include "editortables.h"
#include "files.h"
#include "filelocation.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "o_projec.h"
#include "objlist.h"
#include "parsexml.h"
#include "primitiv.h"
#include "undo.h"
#include "units.h"
#include "xmlhead.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace
{
const char* const kContext = "o_designblock";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

QString WithoutMarker(QString path) { return path.remove(UntitledMarker); }

// Children of the designblock element that a reader still wants.
enum : int
{
  WANT_DESCRIPTION = 1,
  WANT_ATTRIBUTES = 2,
  WANT_DRAWINGS = 4
};

void ReadDesignblock(cXmlReader& reader, oDesignblock* block, bool headOnly)
{
  int wanted = WANT_DESCRIPTION | WANT_ATTRIBUTES | (headOnly ? 0 : WANT_DRAWINGS);
  XmlCheckAttributes(reader);
  while (wanted && XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if ((wanted & WANT_DRAWINGS) && XmlIsStartElement(reader, "drawings"))
    {
      wanted &= ~WANT_DRAWINGS;
      XmlReadContainer(reader, [&]() {
        if (!XmlIsStartElement(reader, "drawing"))
          return false;
        std::unique_ptr<oDrawing> drawing = ReadDrawingElement(reader, block, QString(), tFileLocation());
        if (!drawing || reader.hasError())
          return true;
        bool taken = false;
        if (drawing->GetBoard())
          taken = block->AddBoardDrawing(drawing.get(), true);
        else if (drawing->GetSchematic())
          taken = block->SetSchematicDrawing(drawing.get(), true);
        if (taken)
          drawing.release();
        return true;
      });
    }
    else if ((wanted & WANT_ATTRIBUTES) && XmlIsStartElement(reader, "attributes"))
    {
      wanted &= ~WANT_ATTRIBUTES;
      QHash<QString, QString> attributes;
      XmlReadContainer(reader, [&]() {
        if (!XmlIsStartElement(reader, "attribute"))
          return false;
        XmlReadNameValueMap(reader, attributes);
        return true;
      });
      block->SetAttributesPlain(attributes);
    }
    else if ((wanted & WANT_DESCRIPTION) && XmlIsStartElement(reader, "description"))
    {
      wanted &= ~WANT_DESCRIPTION;
      block->SetDescriptionPlain(XmlReadElementText(reader));
    }
    else
      XmlSkipElement(reader, true);
  }
}

// Reads the document text; the block read (also when reading stopped with an
// error) or null when the document held no designblock element.
oDesignblock* ReadDesignblockDocument(cXmlReader& reader, bool headOnly)
{
  oDesignblock* block = nullptr;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() != QLatin1String("talvo"))
    {
      XmlRaiseError(reader, Tr("This is not an TALVO file."));
      break;
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    for (int i = attributes.size() - 1; i >= 0 && !reader.hasError(); --i)
    {
      if (attributes.at(i).name() == QLatin1String("version"))
        reader.SetFileVersion(attributes.at(i).value().toString());
      else
        XmlWarnUnknownAttribute(reader, attributes.at(i).qualifiedName().toString());
    }
    while (!reader.hasError() && XmlReadNextInElement(reader))
    {
      if (!reader.isStartElement())
        continue;
      if (XmlIsStartElement(reader, "designblock"))
      {
        auto* read = new oDesignblock(nullptr, headOnly);
        delete block;
        block = read;
        ReadDesignblock(reader, block, headOnly);
        if (headOnly)
          return block;
      }
      else
        XmlSkipElement(reader, true);
    }
    break;
  }
  return block;
}

// Calls the function on every object below the object, depth first.
void ForEachDescendant(oAny* object, const std::function<void(oAny*)>& function)
{
  for (cObjListBase* list : object->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      function(it.Current());
      ForEachDescendant(it.Current(), function);
    }
  }
}
}  // namespace

QString StripUrnVersion(const QString& urn)
{
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? urn : urn.left(slash);
}

oDesignblock::oDesignblock(oAny* parent, bool headOnly) : oAny(parent), m_headOnly(headOnly) {}

oDesignblock::~oDesignblock()
{
  if (m_ownsSchematic)
    delete m_schematic;
  DeleteBoardDrawings();
}

oDesignblock* oDesignblock::CreateNew(const QString& path)
{
  const bool untitled = path.contains(UntitledMarker);
  const QString fileName = WithoutMarker(path);
  if (!untitled && QFileInfo::exists(fileName))
    return nullptr;
  std::unique_ptr<oDrawing> board = CreateNewDrawing(fileName, oDrawing::KIND_BOARD, untitled);
  std::unique_ptr<oDrawing> schematic = CreateNewDrawing(fileName, oDrawing::KIND_SCHEMATIC, untitled);
  if (!board || !schematic)
    return nullptr;
  auto* block = new oDesignblock(nullptr, false);
  block->m_boards.push_back(board.release());
  block->m_boardOwned.push_back(true);
  block->m_schematic = schematic.release();
  block->m_ownsSchematic = true;
  block->m_fileName = fileName;
  block->m_untitled = untitled;
  return block;
}

oDesignblock* oDesignblock::Load(const QString& path, bool headOnly)
{
  const QString fileName = WithoutMarker(path);
  oDesignblock* block = nullptr;
  if (headOnly)
    block = LoadHead(fileName);
  else
  {
    cFile file(fileName, "rt");
    if (!file.IsOpen())
      return nullptr;
    block = LoadFull(file.ReadAll());
  }
  if (block)
    block->SetFileName(path);
  return block;
}

oDesignblock* oDesignblock::LoadFull(const QString& text)
{
  cXmlReader reader(text);
  oDesignblock* block = ReadDesignblockDocument(reader, false);
  if (reader.hasError())
  {
    ShowError(Tr("Can't load Design Block file:\n %1").arg(XmlGetReport(reader)));
    delete block;
    return nullptr;
  }
  return block;
}

oDesignblock* oDesignblock::LoadHead(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return nullptr;
  QTextStream in(&file);
  in.setCodec("UTF-8");
  QString text;
  bool skipping = false;
  bool complete = false;
  while (!in.atEnd())
  {
    const QString line = in.readLine();
    if (!skipping && line.contains(QLatin1String("<drawings>")))
      skipping = true;
    if (skipping)
    {
      if (line.contains(QLatin1String("</drawings>")))
        skipping = false;
      continue;
    }
    text += line + QLatin1Char('\n');
    if (text.contains(QLatin1String("<attributes>")) && text.contains(QLatin1String("</attributes>")) &&
        text.contains(QLatin1String("<description>")) && text.contains(QLatin1String("</description>")))
    {
      complete = true;
      break;
    }
  }
  if (complete && !in.atEnd())
    text += QStringLiteral("</designblock>\n</talvo>\n");
  cXmlReader reader(text);
  return ReadDesignblockDocument(reader, true);
}

QString oDesignblock::WriteToText()
{
  UpdateAutomaticAttributes();
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")
           << QStringLiteral("<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n")
           << QStringLiteral("<talvo version=\"%1.%2.%3\">\n").arg(9).arg(5).arg(1)
           << QStringLiteral("<designblock>\n");
    WriteXml(writer);
    writer << QStringLiteral("</designblock>\n</talvo>\n");
    writer.flush();
  }
  return text;
}

bool oDesignblock::SaveToFile(const QString& path, bool backup)
{
  const QString text = WriteToText();
  {
    tOverrideCursorGuard busy(true);
    cFile file(WithoutMarker(path), backup ? "wbOSB" : "wbOS");
    if (!file.IsOpen())
      return false;
    const QByteArray bytes = text.toUtf8();
    file.Write(bytes.constData(), 1, size_t(bytes.size()));
    if (file.Close() != 0)
      return false;
  }
  // The block is saved when its own file was written, with or without a
  // backup copy of the previous one; a copy written elsewhere (the automatic
  // backup) leaves it modified.
  if (!m_fileName.isEmpty() && SameFilePath(WithoutMarker(path), WithoutMarker(m_fileName)))
  {
    m_modified = false;
    SetUntitled(false);
    if (IsEditedAsDesignBlock())
    {
      if (m_schematic && m_schematic->GetUndoHandler())
        m_schematic->GetUndoHandler()->MarkSaved();
      for (oDrawing* board : m_boards)
        if (board->GetUndoHandler())
          board->GetUndoHandler()->MarkSaved();
    }
  }
  return true;
}

bool oDesignblock::IsEditedAsDesignBlock() const
{
  if (m_schematic && m_schematic->GetProject() && m_schematic->GetProject()->GetDesignBlock())
    return true;
  return std::any_of(m_boards.begin(), m_boards.end(), [](const oDrawing* board) {
    return board->GetProject() && board->GetProject()->GetDesignBlock();
  });
}

bool oDesignblock::AddBoardDrawing(oDrawing* drawing, bool owned)
{
  if (m_schematic && !CheckPairForAnnotation(drawing, m_schematic, true))
  {
    ShowError(Tr("Can not add a inconsistent drawing to Design Block %1").arg(m_fileName));
    return false;
  }
  m_boards.push_back(drawing);
  m_boardOwned.push_back(owned);
  return true;
}

bool oDesignblock::SetSchematicDrawing(oDrawing* drawing, bool owned)
{
  if (!m_boards.empty() && !CheckPairForAnnotation(m_boards.front(), drawing, true))
  {
    ShowError(Tr("Can not add a inconsistent drawing to Design Block %1").arg(m_fileName));
    return false;
  }
  m_schematic = drawing;
  m_ownsSchematic = owned;
  return true;
}

oDrawing* oDesignblock::GetBoardDrawing(int index, bool take)
{
  if (index < 0 || index >= int(m_boards.size()))
    return nullptr;
  if (take)
  {
    if (!m_boardOwned[size_t(index)])
      return nullptr;
    m_boardOwned[size_t(index)] = false;
  }
  return m_boards[size_t(index)];
}

oDrawing* oDesignblock::GetSchematicDrawing(bool take)
{
  if (take)
  {
    if (!m_ownsSchematic)
      return nullptr;
    m_ownsSchematic = false;
  }
  return m_schematic;
}

void oDesignblock::DeleteBoardDrawings()
{
  for (size_t i = 0; i < m_boards.size(); ++i)
    if (m_boardOwned[i])
      delete m_boards[i];
  m_boards.clear();
  m_boardOwned.clear();
}

bool oDesignblock::ContainsDrawing(const oDrawing* drawing) const
{
  if (!drawing)
    return false;
  return drawing == m_schematic || std::find(m_boards.begin(), m_boards.end(), drawing) != m_boards.end();
}

bool oDesignblock::IsModified() const
{
  if (m_modified)
    return true;
  if (m_schematic && m_schematic->GetUndoHandler() && m_schematic->GetUndoHandler()->IsModified())
    return true;
  return std::any_of(m_boards.begin(), m_boards.end(), [](const oDrawing* board) {
    return board->GetUndoHandler() && board->GetUndoHandler()->IsModified();
  });
}

void oDesignblock::SetAttributes(const QHash<QString, QString>& table)
{
  if (table == m_attributes)
    return;
  m_attributes = table;
  m_modified = true;
}

void oDesignblock::SetFileName(const QString& path)
{
  m_fileName = path;
  SetUntitled(path.contains(UntitledMarker));
  if (!IsEditedAsDesignBlock())
    return;
  const QString fileName = WithoutMarker(path);
  if (m_schematic)
    m_schematic->SetFileName(fileName + QStringLiteral(".sch"));
  for (oDrawing* board : m_boards)
    board->SetFileName(fileName + QStringLiteral(".brd"));
}

void oDesignblock::SetUntitled(bool untitled)
{
  m_untitled = untitled;
  if (m_schematic)
    m_schematic->SetUntitled(untitled);
  for (oDrawing* board : m_boards)
    board->SetUntitled(untitled);
}

void oDesignblock::UpdateAutomaticAttributes()
{
  const QStringList automatic = AutomaticDesignBlockAttributes();
  for (const QString& name : automatic)
    m_attributes.remove(name);
  if (m_boards.size() != 1)
    return;
  oDrawing* drawing = m_boards.front();
  oBoard* board = drawing->GetBoard();
  if (!board)
    return;
  const tRect box = board->GetBoundingRect();
  if (box.x1 <= box.x2 && box.y1 <= box.y2)
    m_attributes.insert(automatic.at(0),
                        FormatSizeWithUnit(box.x2 - box.x1, box.y2 - box.y1, drawing->Grid().Unit()));
  bool used[20] = {};
  ForEachDescendant(board, [&used](oAny* object) {
    const int layer = object->GetLayer();
    if (layer >= 1 && layer <= 19)
      used[layer] = true;
  });
  QString numbers;
  int count = 0;
  for (int layer = 1; layer <= 16; ++layer)
  {
    if (!used[layer])
      continue;
    numbers += (count ? QStringLiteral(", ") : QStringLiteral(" ")) + QString::number(layer);
    ++count;
  }
  m_attributes.insert(automatic.at(1), QString::number(count) + QLatin1Char(':') + numbers);
  if (used[19])
    m_attributes.insert(automatic.at(2), QStringLiteral("YES"));
}

bool oDesignblock::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return false;
  m_description = value;
  m_modified = true;
  return true;
}

oAny* oDesignblock::Duplicate() const
{
  auto* copy = new oDesignblock(nullptr, m_headOnly);
  copy->m_boards = m_boards;
  copy->m_boardOwned.assign(m_boards.size(), false);
  copy->m_ownsSchematic = false;
  copy->m_modified = m_modified;
  copy->m_untitled = m_untitled;
  copy->m_schematic = m_schematic;
  copy->m_attributes = m_attributes;
  copy->m_description = m_description;
  copy->m_fileName = m_fileName;
  return copy;
}

void oDesignblock::Exchange(oAny& other)
{
  oDesignblock* block = other.AsDesignblock();
  if (!block)
    return;
  std::swap(m_boards, block->m_boards);
  std::swap(m_boardOwned, block->m_boardOwned);
  std::swap(m_ownsSchematic, block->m_ownsSchematic);
  std::swap(m_modified, block->m_modified);
  std::swap(m_headOnly, block->m_headOnly);
  std::swap(m_untitled, block->m_untitled);
  std::swap(m_schematic, block->m_schematic);
  std::swap(m_attributes, block->m_attributes);
  std::swap(m_description, block->m_description);
  std::swap(m_fileName, block->m_fileName);
}

void oDesignblock::WriteXml(cXmlWriter& writer) const
{
  writer << QStringLiteral("<description>") << XmlEscape(m_description) << QStringLiteral("</description>\n");
  writer << QStringLiteral("<attributes>\n");
  XmlWriteNameValueMap(writer, m_attributes);
  writer << QStringLiteral("</attributes>\n");
  writer << QStringLiteral("<drawings>\n");
  if (m_schematic)
    m_schematic->WriteXml(writer);
  for (const oDrawing* board : m_boards)
    board->WriteXml(writer);
  writer << QStringLiteral("</drawings>\n");
}
