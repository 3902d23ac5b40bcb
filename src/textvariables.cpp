#include "textvariables.h"

#include "cstools.h"
#include "decomposer.h"
#include "drawingowner.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_package.h"
#include "o_polygon.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_symbol.h"
#include "objlist.h"
#include "parsexml.h"
#include "settings.h"
#include "undo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringRef>

#include <cctype>

namespace
{
// The schematic base that owns the edited sheet, or null.
oAny* EditedSchematicBase(const oDrawing& drawing)
{
  oAny* edited = drawing.GetEditedObject();
  oAny* base = edited && edited->AsSheet() ? edited->GetParent() : nullptr;
  return base && base->AsSchematicBase() ? base : nullptr;
}

QVector<oSheet*> SheetsOf(const oAny* base)
{
  const oSchematicBase* schematicBase = base ? base->AsSchematicBase() : nullptr;
  return schematicBase ? schematicBase->SheetVector() : QVector<oSheet*>();
}

// Whether the drawing has changes that are not saved: its window's undo
// handler tells when it has one, the drawing's own flag otherwise.
bool HasUnsavedChanges(const oDrawing& drawing)
{
  if (iDrawingOwner* owner = drawing.GetOwner())
    if (cUndoHandler* handler = owner->UndoHandler())
      return !handler->IsAtSavedPosition();
  return drawing.IsChangedSinceSave();
}

// Stops at the first object that the drawing's selection holds.
class cSelectedObjectFinder : public cDecomposer
{
public:
  explicit cSelectedObjectFinder(const oDrawing& drawing) : m_drawing(drawing) {}
  bool Visit(oAny* object, const tTransform&) override
  {
    if (m_found || !object)
      return false;
    if (m_drawing.IsSelected(object))
    {
      m_found = true;
      return false;
    }
    return true;
  }
  bool Found() const { return m_found; }

private:
  const oDrawing& m_drawing;
  bool m_found = false;
};
}  // namespace

// ---- Text variables ----

QString DrawingTextVariable(const oDrawing& drawing, const QString& name)
{
  if (name == QLatin1String("DRAWING_NAME"))
    return drawing.GetName();
  if (name == QLatin1String("LAST_DATE_TIME"))
  {
    if (HasUnsavedChanges(drawing))
      return TranslateInContext("o_drawin", "not saved!");
    const QFileInfo file(drawing.GetFileName());
    if (drawing.GetFileName().isEmpty() || !file.exists())
      return TranslateInContext("cstools", "not saved!");
    return QLocale::system().toString(file.lastModified(), QLocale::ShortFormat);
  }
  if (name == QLatin1String("PLOT_DATE_TIME"))
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  if (name == QLatin1String("ASSEMBLY_VARIANT"))
  {
    const QString& variant = drawing.GetVariantName();
    return variant.isNull() ? QString("") : variant;
  }
  return QString();
}

// ---- Large plot data ----

bool HasLargePlotPolygon(const oDrawing& drawing, const oAny* container, uint32_t resolution)
{
  if (!container)
    return false;
  const tLayerAttributeTable& table = const_cast<oDrawing&>(drawing).EditParameters().LayerAttributes();
  for (cObjListBase* list : const_cast<oAny*>(container)->GetChildLists())
  {
    if (!list)
      continue;
    for (oAny* child : list->ToVector())
    {
      const oPolygon* polygon = child ? child->AsPolygon() : nullptr;
      if (!polygon)
        continue;
      const int32_t width = polygon->GetWidth();
      const bool cutout = polygon->GetPour() == POLYGON_POUR_CUTOUT;
      const int layer = child->GetLayer();
      if (layer < 0 || layer > 255)
        continue;
      if (width >= 0 && uint32_t(width) <= resolution && !cutout && (table.flags[layer] & 7) == 7)
        return true;
    }
  }
  return false;
}

int CheckLargePlotData(const oDrawing& drawing, uint32_t resolution)
{
  const QString warning =
      TranslateInContext("o_drawin", "contains a polygon that may cause extremely large plot data.\nContinue?");
  const int buttons = MSG_WARNING | MSG_YES | MSG_YES_TO_ALL | MSG_NO;
  // Answers the user's reply to one question; Yes goes on.
  auto ask = [&](const QString& text) { return ShowMessage(buttons, text); };

  const oAny* edited = drawing.GetEditedObject();
  if (!edited)
    return MSG_YES;
  if (const oBoard* board = edited->AsBoard())
  {
    for (oElement* element : board->Elements().Items())
    {
      const oAny* package = element->GetPackage();
      if (!HasLargePlotPolygon(drawing, package, resolution))
        continue;
      const int answer = ask(TranslateInContext("o_drawin", "Footprint '%1' of element '%2' %3")
                                 .arg(package->GetName(), element->GetName(), warning));
      if (answer != MSG_YES)
        return answer;
    }
    for (oSignal* signal : board->Signals().Items())
    {
      if (!HasLargePlotPolygon(drawing, signal, resolution))
        continue;
      const int answer = ask(TranslateInContext("o_drawin", "Signal '%1' %2").arg(signal->GetName(), warning));
      if (answer != MSG_YES)
        return answer;
    }
    if (HasLargePlotPolygon(drawing, edited, resolution))
    {
      const int answer = ask(TranslateInContext("o_drawin", "Board %1").arg(warning));
      if (answer != MSG_YES)
        return answer;
    }
  }
  else if (const oSheet* sheet = edited->AsSheet())
  {
    for (oInstance* instance : sheet->Instances().Items())
    {
      const oAny* symbol = instance->GetSymbol();
      if (!HasLargePlotPolygon(drawing, symbol, resolution))
        continue;
      const int answer = ask(TranslateInContext("o_drawin", "Symbol '%1' of instance '%2' %3")
                                 .arg(symbol->GetName(), instance->GetName(), warning));
      if (answer != MSG_YES)
        return answer;
    }
    if (HasLargePlotPolygon(drawing, edited, resolution))
    {
      const int answer = ask(TranslateInContext("o_drawin", "Sheet %1").arg(warning));
      if (answer != MSG_YES)
        return answer;
    }
  }
  return MSG_YES;
}

// ---- Simulation checks ----

QString FindSimulationNetNameProblem(const oDrawing& drawing)
{
  const oAny* base = EditedSchematicBase(drawing);
  if (!base)
    return QString();
  static const QChar special[] = {'(', ')', '{', '}', '"', '\''};
  for (const oSheet* sheet : SheetsOf(base))
    for (const oNet* net : sheet->Nets().Items())
    {
      const QString name = net->GetName();
      for (QChar c : special)
        if (name.contains(c))
          return TranslateInContext("o_drawin",
                                    "Net %1 contains a special character %2 which may cause simulation errors. "
                                    "Rename your nets to use only letters and numbers before simulating for best "
                                    "results. ")
              .arg(name, QString(c));
    }
  return QString();
}

bool IsDigitalModelText(const QString& modelText)
{
  static const QRegularExpression digital(
      QStringLiteral("^\\.model[\\s\\w]+(d_buffer|d_inverter|d_and|d_nand|d_or|d_nor|d_xor|d_xnor|d_tristate|"
                     "d_pullup|d_pulldown|d_dff|d_jkff|d_tff|d_srff|d_dlatch|d_srlatch|d_state|d_fdiv|d_ram|"
                     "d_source)"),
      QRegularExpression::MultilineOption);
  return digital.match(modelText.toLower()).hasMatch();
}

bool HasProbe(const oDrawing& drawing)
{
  const oAny* base = EditedSchematicBase(drawing);
  if (!base)
    return false;
  for (const oSheet* sheet : SheetsOf(base))
    for (const oNet* net : sheet->Nets().Items())
      for (oAny* child : net->Children().ToVector())
        if (const oSegment* segment = child->AsSegment())
          if (segment->HasProbe())
            return true;
  return false;
}

bool SheetHasSelectedObject(const oDrawing& drawing, oAny* sheet)
{
  if (!sheet)
    return false;
  cSelectedObjectFinder finder(drawing);
  sheet->Decompose(finder, tTransform::Identity());
  return finder.Found();
}

bool SelectionSpansSheets(const oDrawing& drawing)
{
  const oAny* base = EditedSchematicBase(drawing);
  if (!base)
    return false;
  int sheetsWithSelection = 0;
  for (oAny* sheet : SheetsOf(base))
    if (SheetHasSelectedObject(drawing, sheet) && ++sheetsWithSelection > 1)
      return true;
  return false;
}

// ---- Text helpers ----

bool IsXmlFile(const QString& fileName)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  char first = 0;
  return file.getChar(&first) && first == '<';
}

bool EndsWithEmptyElementTag(const QString& text)
{
  return text.trimmed().endsWith(QLatin1String("/>"));
}

const char* SkipWhiteSpace(const char* text)
{
  if (!text)
    return text;
  while (*text && std::isspace(static_cast<unsigned char>(*text)))
    ++text;
  return text;
}

void XmlWarnUnknownAttribute(cXmlReader& reader, const QStringRef& attribute)
{
  XmlWarnUnknownAttribute(reader, attribute.toString());
}

void XmlWarnInvalidValue(cXmlReader& reader, const QStringRef& attribute, const QStringRef& value)
{
  XmlWarnInvalidValue(reader, attribute.toString(), value.toString());
}
