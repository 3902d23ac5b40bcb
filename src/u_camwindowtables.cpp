#include "u_camwindowtables.h"

#include "cstools.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace CamWindow
{
const QMap<QString, QString>& GerberFunctionTemplates()
{
  static const QMap<QString, QString> map = [] {
    const std::pair<const char*, const char*> rows[] = {
      {"ArrayDrawing",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"ArrayDrawing\"}}"},
      {"AssemblyDrawing",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"AssemblyDrawing\", \"layer_type\": \"top\"}}"},
      {"Carbonmask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Carbonmask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Copper",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Copper\", \"layer\": 1, \"layer_details\": \"mixed\", \"layer_type\": \"top\"}}"},
      {"DrillMap",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"DrillMap\"}}"},
      {"FabricationDrawing",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"FabricationDrawing\"}}"},
      {"Glue",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Glue\", \"layer_type\": \"top\"}}"},
      {"Goldmask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Goldmask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Heatsinkmask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Heatsinkmask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Keepout",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Keep-out\", \"layer_type\": \"top\"}}"},
      {"Legend",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Legend\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"NonPlated",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [45], \"config\": {\"file_function\": \"NonPlated\", \"drill_type\": \"NPTH\", \"drill_label\": \"drill\", \"i\": 1, \"j\": 2}}"},
      {"Other",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Other\", \"description\": \"Other\"}}"},
      {"OtherDrawing",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"OtherDrawing\", \"description\": \"\"}}"},
      {"Pads",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Pads\", \"layer_type\": \"top\"}}"},
      {"Paste",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Paste\", \"layer_type\": \"top\"}}"},
      {"PeelableSoldermask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Peelablesoldermask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Plated",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [17,18], \"config\": {\"file_function\": \"Plated\", \"drill_type\": \"PTH\", \"drill_label\": \"route\", \"i\": 1, \"j\": 2}}"},
      {"Profile",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [20], \"config\": {\"file_function\": \"Profile\", \"plating\": \"plated\"}}"},
      {"Silvermask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Silvermask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Soldermask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Soldermask\", \"polarity\": \"positive\", \"layers\": [], \"layer_type\": \"top\"}}"},
      {"Tinmask",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Tinmask\", \"layer_type\": \"top\", \"index\": 1}}"},
      {"Vcut",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"Vcut\"}}"},
      {"ViaFill",
       "{\"filename_format\": \"%PREFIX/%FF.gbr\", \"polarity\": \"positive\", \"name\": \"\", \"board_outline\": false, \"milling\": false, \"type\": \"gerber_layer\", \"layers\": [], \"config\": {\"file_function\": \"ViaFill\"}}"},
    };
    QMap<QString, QString> m;
    for (const auto& row : rows)
      m.insert(QString::fromLatin1(row.first), QString::fromLatin1(row.second));
    return m;
  }();
  return map;
}

const QMap<QString, int>& FunctionControlGroups()
{
  static const QMap<QString, int> map = [] {
    QMap<QString, int> m;
    for (const char* f : {"Legend", "Silvermask", "Tinmask", "Goldmask", "Carbonmask", "PeelableSoldermask", "Glue",
                          "Heatsinkmask", "Paste", "AssemblyDrawing", "Soldermask"})
      m.insert(QString::fromLatin1(f), FUNCTION_CONTROLS_BOARD_SIDE);
    m.insert(QStringLiteral("Copper"), FUNCTION_CONTROLS_BOARD_SIDE_AND_COPPER_LAYER);
    m.insert(QStringLiteral("Profile"), FUNCTION_CONTROLS_PLATING);
    m.insert(QStringLiteral("NonPlated"), FUNCTION_CONTROLS_DRILL);
    m.insert(QStringLiteral("Plated"), FUNCTION_CONTROLS_DRILL);
    m.insert(QStringLiteral("Other"), FUNCTION_CONTROLS_DESCRIPTION);
    m.insert(QStringLiteral("OtherDrawing"), FUNCTION_CONTROLS_DESCRIPTION);
    return m;
  }();
  return map;
}

eFunctionControls FunctionControlsOf(const QString& function)
{
  return eFunctionControls(FunctionControlGroups().value(function, FUNCTION_CONTROLS_NONE));
}

QJsonObject GerberOutputForFunction(const QString& function, QString* error)
{
  const QMap<QString, QString>& templates = GerberFunctionTemplates();
  auto it = templates.constFind(function);
  if (it == templates.constEnd())
  {
    if (error)
      *error = QStringLiteral("Unknown file function: %1").arg(function);
    return QJsonObject();
  }
  QString text = it.value();
  text.insert(1, QLatin1String(AdvancedOptionsFragment));
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject())
  {
    if (error)
      *error = parseError.errorString();
    return QJsonObject();
  }
  return doc.object();
}

namespace
{
QString Item(const char* placeholder, const char* meaning)
{
  return QStringLiteral("<li><b>%1</b>: %2</li>").arg(QLatin1String(placeholder), QLatin1String(meaning));
}

const char* const DateItems[] = {"%DATE", "the current date (yyyyMMdd)", "%DATEUTC", "the current UTC date (yyyyMMdd)"};
const char* const TimeItems[] = {"%TIME", "the current time (HHmmss)", "%TIMEUTC", "the current UTC time (HHmmss)"};

QString DateTimeItems()
{
  return Item(DateItems[0], DateItems[1]) + Item(DateItems[2], DateItems[3]) + Item(TimeItems[0], TimeItems[1]) +
         Item(TimeItems[2], TimeItems[3]);
}

QString Tooltip(const char* lead, const QString& items, const char* note = nullptr)
{
  QString text = QStringLiteral("<b>Filename</b><br>") + QLatin1String(lead) +
                 QStringLiteral("<br>The following placeholders can be used:<ul>") + items + QStringLiteral("</ul>");
  if (note)
    text += QLatin1String(note);
  return text;
}

QString Common(bool drawingPrefix)
{
  QString s = Item("%E", "the extension of the board file") + Item("%N", "the name of the board file") +
              Item("%NAME", "the name of this output") + Item("%PREFIX", "the prefix of the gerber outputs") +
              Item("%DRILLPREFIX", "the prefix of the drill outputs");
  if (drawingPrefix)
    s += Item("%DRAWINGPREFIX", "the prefix of the drawing outputs");
  return s;
}
}  // namespace

const QString& GerberFileNameTooltip()
{
  static const QString text = Tooltip(
      "Enter a filename for the selected gerber file.",
      Item("%E", "the extension of the board file") + Item("%N", "the name of the board file") +
          Item("%NAME", "the name of this output") + Item("%FF", "the file function of this output") +
          Item("%PREFIX", "the prefix of the gerber outputs") + Item("%DRILLPREFIX", "the prefix of the drill outputs") +
          Item("%DRAWINGPREFIX", "the prefix of the drawing outputs") + DateTimeItems(),
      "The preferred extension is .gbr");
  return text;
}

const QString& ExcellonFileNameTooltip()
{
  static const QString text = Tooltip("Enter a filename for the selected Excellon file.",
                                      Item("%FROM", "the start layer of the drill span") +
                                          Item("%TO", "the end layer of the drill span") + Common(true) +
                                          DateTimeItems(),
                                      "The preferred extension is .xln");
  return text;
}

const QString& ExcellonGroupFileNameTooltip()
{
  static const QString text = Tooltip("Enter a filename for the group of Excellon file.",
                                      Item("%FROM", "the start layer of the drill span") +
                                          Item("%TO", "the end layer of the drill span") + Common(false) +
                                          DateTimeItems(),
                                      "The preferred extension is .xln");
  return text;
}

const QString& DxfFileNameTooltip()
{
  static const QString text = Tooltip(
      "Enter a filename for this DXF file.",
      Item("%E", "the extension of the board file") + Item("%N", "the name of the board file") +
          Item("%PREFIX", "the prefix of the gerber outputs") + Item("%DRILLPREFIX", "the prefix of the drill outputs") +
          Item("%DRAWINGPREFIX", "the prefix of the drawing outputs") + DateTimeItems() +
          Item("%NAME", "the name of this output"));
  return text;
}

const QString& BomFileNameTooltip()
{
  static const QString text = Tooltip("Enter a filename for the selected Bill of Material.",
                                      Item("%N", "the name of the board file") +
                                          Item("%NAME", "the name of this output") +
                                          Item("%ASSEMBLYPREFIX", "the prefix of the assembly outputs") +
                                          DateTimeItems());
  return text;
}

const QString& PickAndPlaceFileNameTooltip()
{
  static const QString text = Tooltip(
      "Enter a filename for the selected Pick and Place.",
      Item("%N", "the name of the board file") + Item("%NAME", "the name of this output") +
          Item("%ASSEMBLYPREFIX", "the prefix of the assembly outputs") +
          Item("%BOARDSIDE", "the board side of this output") + DateTimeItems());
  return text;
}

QString PickAndPlaceCsvFormatText()
{
  return TranslateInContext("cam_ui/UI/pickandplacedetaileditor",
                            "Character Separated Value list uses semicolon as the delimiter");
}

QString PickAndPlaceTabFormatText()
{
  return TranslateInContext("cam_ui/UI/pickandplacedetaileditor", "Tab separated list");
}
}  // namespace CamWindow
