// Fixed data shared by the detail editors of the CAM processor window: the
// JSON text a new Gerber output of each file function starts from, the extra
// controls each function shows, the advanced-options fragment, and the
// tooltips of the file-name fields and list-format choices.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace CamWindow
{
// File-function name to the JSON object text of a new Gerber output.
const QMap<QString, QString>& GerberFunctionTemplates();

// A JSON member (with a trailing comma, not a complete JSON text) holding the
// default advanced options.
constexpr char AdvancedOptionsFragment[] =
    "\"advanced_options\": {\"mirror\": false,\"upside_down\": false,\"rotate\": false,\"offset_x\": 0,\"offset_y\": 0},";

// Groups of extra controls of the Gerber detail editor.
enum eFunctionControls
{
  FUNCTION_CONTROLS_NONE = 0,
  FUNCTION_CONTROLS_BOARD_SIDE,
  FUNCTION_CONTROLS_BOARD_SIDE_AND_COPPER_LAYER,
  FUNCTION_CONTROLS_PLATING,
  FUNCTION_CONTROLS_DRILL,
  FUNCTION_CONTROLS_DESCRIPTION,
};

// File-function name to its control group (functions without extra
// controls are not in the map).
const QMap<QString, int>& FunctionControlGroups();
eFunctionControls FunctionControlsOf(const QString& function);

// The output object a Gerber output takes when the user chooses a file
// function: the function's template with the advanced-options fragment put
// directly after its opening brace. An empty object for an unknown function.
QJsonObject GerberOutputForFunction(const QString& function, QString* error = nullptr);

// Tooltips of the file-name fields (rich text).
const QString& GerberFileNameTooltip();
const QString& ExcellonFileNameTooltip();
const QString& ExcellonGroupFileNameTooltip();
const QString& DxfFileNameTooltip();
const QString& BomFileNameTooltip();
const QString& PickAndPlaceFileNameTooltip();

// List formats and options of the bill of material (used as they stand).
constexpr char BomCsvFormatText[] = "Character Separated Value list uses semicolon as the delimiter";
constexpr char BomTabFormatText[] = "Tab separated list";
constexpr char BomUserAttributesText[] = "Includes user defined attributes in the BOM";
constexpr char BomReferenceFirstText[] = "Uses reference designators as first column in the BOM";
constexpr char BomQuantityFirstText[] = "(recommended)<b> Uses component quantity as first column in the BOM";

// List formats of the pick-and-place list (translated).
QString PickAndPlaceCsvFormatText();
QString PickAndPlaceTabFormatText();
}  // namespace CamWindow
