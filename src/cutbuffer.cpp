// The cut buffer: clipboard text of CUT and COPY, and its reading for PASTE.
#include "cutbuffer.h"

#include "cstools.h"
#include "drawingfiles.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_group.h"
#include "parsexml.h"
#include "units.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("cutpaste", text);
}

QString Header(int32_t x, int32_t y, uint32_t modifiers)
{
  return QStringLiteral("<reference x=\"%1\" y=\"%2\" m=\"%3\">\n")
      .arg(FormatCoordinate(x), FormatCoordinate(y), QString::number(modifiers));
}
}  // namespace

cCutBuffer::cCutBuffer() = default;
cCutBuffer::~cCutBuffer() = default;

QString cCutBuffer::MimeType()
{
  return QStringLiteral("application/talvo-drawing");
}

QString cCutBuffer::ClipboardText(oDrawing& drawing, int32_t x, int32_t y, uint32_t modifiers)
{
  m_refX = x;
  m_refY = y;
  m_refModifiers = modifiers;
  if (oAny* edited = drawing.GetEditedObject())
    edited->AfterChange();
  QString document;
  {
    cXmlWriter writer(&document, true);
    writer.setCodec("UTF-8");
    drawing.WriteDocument(writer, false);
    writer.flush();
  }
  return Header(x, y, modifiers) + document;
}

void cCutBuffer::WriteToClipboard(oDrawing& drawing, int32_t x, int32_t y, uint32_t modifiers)
{
  const QString text = ClipboardText(drawing, x, y, modifiers);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  QMimeData* data = new QMimeData;
  data->setData(MimeType(), text.toUtf8());
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard takes ownership
}

void cCutBuffer::WriteCentre(oDrawing& drawing, const oAny* object)
{
  int x = 0;
  int y = 0;
  if (object)
  {
    const tRect rect = object->GetBoundingRect();
    x = int((int64_t(rect.x1) + rect.x2) / 2);
    y = int((int64_t(rect.y1) + rect.y2) / 2);
    cSnapGrid grid;
    grid.SetFromGrid(drawing.Grid());
    grid.SnapPoint(x, y);
  }
  WriteToClipboard(drawing, x, y, 0);
}

void cCutBuffer::WriteSelection(oDrawing& drawing)
{
  WriteCentre(drawing, drawing.GetTemporaryObject());
}

void cCutBuffer::WriteObject(oDrawing& drawing, const oAny* object)
{
  WriteCentre(drawing, object);
}

std::unique_ptr<oDrawing> cCutBuffer::ReadFromClipboard(const oDrawing* target)
{
  m_status = STATUS_NONE;
  m_isPinList = false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  if (!data)
  {
    m_status = STATUS_UNUSABLE;
    return nullptr;
  }
  if (data->hasFormat(MimeType()))
    return ReadText(QString::fromUtf8(data->data(MimeType())), true, target);
  if (data->hasText())
    return ReadText(data->text(), false, target);
  return nullptr;
}

std::unique_ptr<oDrawing> cCutBuffer::ReadText(const QString& clipboardText, bool isDrawing, const oDrawing* target)
{
  m_status = STATUS_NONE;
  m_isPinList = false;
  QString text = isDrawing ? clipboardText : ConvertPinList(clipboardText, target);
  if (text.isEmpty())
    return nullptr;

  static const QRegularExpression header(
      QStringLiteral("^<reference x=\"(.*)\" y=\"(.*)\" m=\"(.*)\">\\n"),
      QRegularExpression::InvertedGreedinessOption);
  const QRegularExpressionMatch match = header.match(text);
  if (match.hasMatch())
  {
    int value = 0;
    m_refX = XmlGetCoordinate(match.capturedRef(1), value) ? value : 0;
    value = 0;
    m_refY = XmlGetCoordinate(match.capturedRef(2), value) ? value : 0;
    bool ok = false;
    const uint32_t modifiers = match.captured(3).toUInt(&ok);
    m_refModifiers = ok ? modifiers : 0;
    text.remove(0, match.capturedLength(0));
  }

  std::unique_ptr<oDrawing> drawing = LoadDrawingFromText(Tr("Pasting"), text);
  if (!drawing)
    m_status = STATUS_CONVERSION;
  return drawing;
}

QString cCutBuffer::ConvertPinList(const QString& text, const oDrawing* target)
{
  const oAny* edited = target ? target->GetEditedObject() : nullptr;
  if (!edited || !edited->AsSymbol())
  {
    m_status = STATUS_UNUSABLE;
    return QString();
  }
  m_pinList.clear();
  if (text.isEmpty())
    return QString();
  m_isPinList = true;
  m_symbolName = edited->GetName();
  // No pin-list conversion is available: nothing is made of the text.
  m_status = STATUS_NO_PIN_LIST;
  return QString();
}

QString cCutBuffer::GetErrorText() const
{
  switch (m_status)
  {
    case STATUS_UNUSABLE:
      return Tr("Clipboard buffer is empty!");
    case STATUS_NO_PIN_LIST:
      return Tr("Clipboard does not contain pin list data!");
    case STATUS_CONVERSION:
      return Tr("Error converting clipboard data!");
    case STATUS_UNEXPECTED:
      return Tr("Unexpected paste from clipboard error!");
    default:
      return QString();
  }
}

void cCutBuffer::AddPreexistingRename(const QString& oldName, const QString& newName)
{
  m_preexistingRenames.append(qMakePair(oldName, newName));
}
