// The print dialog and the custom paper size dialog.
//
// cPrintDialog edits the print setup (print.h): printer or PDF output file,
// paper, orientation, alignment, print area, options, calibration, scale,
// page limit, the sheet range of a schematic and the borders, with a live
// preview of the pages (cPrintPreview). Accepting stores the values into the
// setup and saves them. Three kinds: a drawing whose printed object is a
// schematic sheet, any other drawing, and a plain text (no preview, no
// drawing options).
#pragma once

#include "print.h"
#include "u_dialog.h"

#include <QLineEdit>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class cPrintPreview;
class oAny;
class oSchematic;
class oSchematicBase;

// A number edit of a dialog: a floating-point or integer value, or a length
// in internal units shown and typed in millimetres, within a range. It can
// be bound to a variable, which gets every accepted value; ValueChanged is
// emitted when an accepted value differs from the one before.
class cValueEdit : public QLineEdit, public cDialogItem
{
  Q_OBJECT
 public:
  enum eValueKind
  {
    FloatValue,
    IntegerValue,
    LengthValue,
  };
  cValueEdit(eValueKind kind, double minimum, double maximum, QWidget* parent = nullptr);

  void Bind(int32_t* variable);
  void SetRange(double minimum, double maximum);
  double Minimum() const { return m_minimum; }
  double Value() const { return m_value; }
  // Shows the value and makes it the current and initial value, without
  // writing the bound variable.
  void SetValue(double value);

  void MakeAcceptable(bool* IsAcceptable, bool ReportError) override;
  void RestoreValue() override;
  void ReloadValue() override;

 signals:
  void ValueChanged();

 private:
  QString Format(double value) const;
  bool Parse(const QString& text, double& value) const;
  void Store(double value);

  eValueKind m_kind;
  double m_minimum;
  double m_maximum;
  double m_value = 0;
  double m_initial = 0;
  int32_t* m_bound = nullptr;
};

// The small dialog that edits the width and height of the custom paper
// (internal units); accepting stores them, rejecting leaves them.
class cPaperSizeDialog : public cDialog
{
  Q_OBJECT
 public:
  cPaperSizeDialog(QWidget* parent, int32_t* width, int32_t* height);

  cValueEdit* WidthEdit() const { return m_width; }
  cValueEdit* HeightEdit() const { return m_height; }

  bool CheckItems(bool ReportError) override;

 private:
  cValueEdit* m_width = nullptr;
  cValueEdit* m_height = nullptr;
  int32_t* m_targetWidth = nullptr;
  int32_t* m_targetHeight = nullptr;
};

class cPrintDialog : public cDialog
{
  Q_OBJECT
 public:
  enum eKind
  {
    SchematicKind = 0,
    DrawingKind = 1,
    TextKind = 2,
  };

  // The schematic base holds the current sheet (schematic kind only); the
  // sheet number and module name name the current sheet (0: none). First
  // and last sheet, when both are not 0, preset the setup's sheet range.
  cPrintDialog(QWidget* parent, eKind kind, const QString& documentName, bool print, oSchematicBase* schematicBase,
               int currentSheet, const QString& currentModule, int firstSheet, int lastSheet);
  ~cPrintDialog() override;

  // Computes the page layout for the object, hands it to the preview and
  // shows the preview when it is switched on.
  void AttachDrawingObject(oAny* object);

  bool CheckItems(bool ReportError) override;

  // The widgets, for the callers that drive the dialog without a user.
  QComboBox* PrinterList() const { return m_printerList; }
  QComboBox* PaperList() const { return m_paperList; }
  QComboBox* OrientationList() const { return m_orientationList; }
  QComboBox* AlignmentList() const { return m_alignmentList; }
  QComboBox* AreaList() const { return m_areaList; }
  QLineEdit* OutputEdit() const { return m_outputEdit; }
  QLabel* SetupText() const { return m_setupText; }
  QCheckBox* PreviewCheck() const { return m_previewCheck; }
  QButtonGroup* Options() const { return m_options; }
  cValueEdit* CalibrateXEdit() const { return m_calibrateX; }
  cValueEdit* CalibrateYEdit() const { return m_calibrateY; }
  cValueEdit* ScaleEdit() const { return m_scale; }
  cValueEdit* PageLimitEdit() const { return m_pageLimit; }
  cValueEdit* BorderEdit(int side) const { return m_borders[side]; }  // left, top, right, bottom
  QSpinBox* FromSheet() const { return m_fromSheet; }
  QSpinBox* ToSheet() const { return m_toSheet; }
  QRadioButton* AllButton() const { return m_allButton; }
  QRadioButton* FromButton() const { return m_fromButton; }
  QRadioButton* ThisButton() const { return m_thisButton; }
  QCheckBox* HierarchyCheck() const { return m_hierarchy; }
  QGroupBox* SheetsBox() const { return m_sheetsBox; }
  QWidget* PreviewBox() const { return m_previewBox; }
  cPrintPreview* Preview() const { return m_preview; }
  QComboBox* SheetList() const { return m_sheetList; }
  QLabel* ScalingLabel() const { return m_scalingLabel; }
  QTimer* InputTimer() const { return m_inputTimer; }
  QTimer* PageTimer() const { return m_pageTimer; }
  int PdfIndex() const { return m_pdfIndex; }
  const tPageLayout& PageLayout() const { return m_pageLayout; }

  // The sheet choice kept for the rest of the run: 0 all, 1 from-to, 2 this.
  static int SheetChoice();
  static void SetSheetChoice(int choice);

 public slots:
  void SelectPrinter(int Index);
  void EditPrinter();
  void SelectOutput(QString Text);
  void EditOutput();
  void SelectPaper(int Index);
  void EditPaper();
  void EnableFromTo(bool on);
  void SetPreviewEnabled(bool Enabled);
  void FillPreviewSheetNumber();
  void InputEdited();
  void SetPageData();
  void PageDataChanged();
  void done(int r) override;

 private:
  void BuildWidgets();
  void LoadValues();
  void FillPrinterList();
  void FillPaperList();
  void UpdateSetupText();
  bool IsPdfSelected() const;
  cValueEdit* AddValueEdit(cValueEdit* edit);
  // The widgets' values into a setup; the sheet choice of the run changes
  // only for an accepted dialog.
  void StoreValues(cPrintSetup& setup, bool accepted);
  void ComputeLayout(const cPrintSetup& setup);

  bool m_ready = false;
  QTimer* m_inputTimer = nullptr;
  QTimer* m_pageTimer = nullptr;
  tPageLayout m_pageLayout;
  std::unique_ptr<cPrintSetup> m_previewSetup;  // the values the preview shows
  oSchematicBase* m_schematicBase = nullptr;
  oSchematic* m_schematic = nullptr;
  oAny* m_drawingObject = nullptr;
  QString m_documentName;
  int m_currentSheet = 0;
  QString m_currentModule;
  eKind m_kind = DrawingKind;

  QCheckBox* m_previewCheck = nullptr;
  QLabel* m_outputLabel = nullptr;
  QLineEdit* m_outputEdit = nullptr;
  QToolButton* m_browseButton = nullptr;
  QComboBox* m_printerList = nullptr;
  QComboBox* m_paperList = nullptr;
  QComboBox* m_orientationList = nullptr;
  QComboBox* m_alignmentList = nullptr;
  QComboBox* m_areaList = nullptr;
  QLabel* m_setupText = nullptr;
  QToolButton* m_customizeButton = nullptr;
  int m_pdfIndex = -1;
  QButtonGroup* m_options = nullptr;
  cValueEdit* m_calibrateX = nullptr;
  cValueEdit* m_calibrateY = nullptr;
  cValueEdit* m_scale = nullptr;
  cValueEdit* m_pageLimit = nullptr;
  QSpinBox* m_fromSheet = nullptr;
  QSpinBox* m_toSheet = nullptr;
  QRadioButton* m_allButton = nullptr;
  QRadioButton* m_fromButton = nullptr;
  QRadioButton* m_thisButton = nullptr;
  QCheckBox* m_hierarchy = nullptr;
  cValueEdit* m_borders[4] = {nullptr, nullptr, nullptr, nullptr};
  QGroupBox* m_sheetsBox = nullptr;
  QWidget* m_previewBox = nullptr;
  cPrintPreview* m_preview = nullptr;
  QComboBox* m_sheetList = nullptr;
  QLabel* m_scalingLabel = nullptr;
  QToolButton* m_printerSetupButton = nullptr;
};

// Opens the print dialog for a drawing object (a sheet gives the schematic
// kind) and runs it; true when it was accepted. The reload flag reloads the
// setup from the settings first; with the has-sheet flag the sheet is the
// current sheet; first and last sheet (both not 0) preset the sheet range.
bool ShowPrintDialog(QWidget* parent, oAny* drawingObject, const QString& documentName, bool print, bool reload,
                     bool hasSheet, int firstSheet, int lastSheet);
// The same for a plain text: no preview, no sheets.
bool ShowTextPrintDialog(QWidget* parent, const QString& documentName, bool print);
