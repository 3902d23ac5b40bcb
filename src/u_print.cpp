#include "u_print.h"

#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "talvorc.h"
#include "u_printer.h"
#include "u_printpreview.h"
#include "units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("cPrintDialog", text); }

int g_sheetChoice = 2;  // 0 all, 1 from-to, 2 this

const QString PrinterFileName = QStringLiteral("FILE:");

// The alignment list: the low four bits give the horizontal, the next four
// the vertical position.
struct tAlignmentEntry
{
  const char* text;
  int code;
};
const tAlignmentEntry AlignmentEntries[] = {
    {"Top left", 0},     {"Top center", 1},     {"Top right", 2},     {"Center left", 16},   {"Center", 17},
    {"Center right", 18}, {"Bottom left", 32}, {"Bottom center", 33}, {"Bottom right", 34},
};

int AlignmentCode(const cPrintSetup& setup)
{
  return (16 - setup.alignVertical * 16) | (setup.alignHorizontal + 1);
}

// The number of sheets of the schematic or module that holds the sheet.
int SheetCountOf(const oSchematicBase* base) { return base ? base->SheetCount() : 0; }

QString ModuleNameOf(const oSchematicBase* base, const oSchematic* schematic)
{
  return base && base != schematic ? base->GetName() : QString();
}

void SelectByData(QComboBox* list, int code)
{
  const int index = list->findData(code);
  if (index >= 0)
    list->setCurrentIndex(index);
}
}  // namespace

// ---------------------------------------------------------------- cValueEdit

cValueEdit::cValueEdit(eValueKind kind, double minimum, double maximum, QWidget* parent)
  : QLineEdit(parent), m_kind(kind), m_minimum(minimum), m_maximum(maximum)
{
  connect(this, &QLineEdit::editingFinished, this, [this]() { MakeAcceptable(nullptr, false); });
}

void cValueEdit::Bind(int32_t* variable)
{
  m_bound = variable;
  if (m_bound)
    SetValue(*m_bound);
}

void cValueEdit::SetRange(double minimum, double maximum)
{
  m_minimum = minimum;
  m_maximum = maximum;
}

void cValueEdit::SetValue(double value)
{
  m_value = value;
  m_initial = value;
  setText(Format(value));
}

QString cValueEdit::Format(double value) const
{
  switch (m_kind)
  {
    case LengthValue:
      return FormatValueWithUnit(int(value), UNIT_MM);
    case IntegerValue:
      return QString::number(qint64(value));
    case FloatValue:
      break;
  }
  return QString::number(value, 'g', 12);
}

bool cValueEdit::Parse(const QString& text, double& value) const
{
  bool ok = false;
  switch (m_kind)
  {
    case LengthValue:
    {
      const int length = ParseValueWithUnit(text.trimmed(), UNIT_MM);
      ok = length != INVALID_LENGTH;
      value = length;
      break;
    }
    case IntegerValue:
      value = double(text.trimmed().toLongLong(&ok));
      break;
    case FloatValue:
      value = text.trimmed().toDouble(&ok);
      ok = ok && std::isfinite(value);
      break;
  }
  return ok;
}

void cValueEdit::Store(double value)
{
  const bool changed = value != m_value;
  m_value = value;
  if (m_bound)
    *m_bound = int32_t(value);
  if (changed)
    emit ValueChanged();
}

void cValueEdit::MakeAcceptable(bool* IsAcceptable, bool ReportError)
{
  if (IsAcceptable && !*IsAcceptable)
    return;
  double value = 0;
  if (Parse(text(), value) && value >= m_minimum && value <= m_maximum)
  {
    Store(value);
    return;
  }
  if (IsAcceptable)
    *IsAcceptable = false;
  if (ReportError)
  {
    ShowError(Tr("Please enter a value between %1 and %2").arg(Format(m_minimum), Format(m_maximum)));
    setFocus();
    selectAll();
  }
}

void cValueEdit::RestoreValue()
{
  setText(Format(m_initial));
  Store(m_initial);
}

void cValueEdit::ReloadValue()
{
  if (!m_bound)
    return;
  m_value = *m_bound;
  setText(Format(m_value));
}

// ---------------------------------------------------------------- cPaperSizeDialog

cPaperSizeDialog::cPaperSizeDialog(QWidget* parent, int32_t* width, int32_t* height)
  : cDialog(parent, Tr("Custom paper size"))
{
  auto* grid = new QGridLayout;
  ContentLayout()->addLayout(grid);
  m_width = new cValueEdit(cValueEdit::LengthValue, INT_MIN, INT_MAX, this);
  m_height = new cValueEdit(cValueEdit::LengthValue, INT_MIN, INT_MAX, this);
  const char* labels[] = {"&Width", "&Height"};
  cValueEdit* edits[] = {m_width, m_height};
  int32_t* values[] = {width, height};
  for (int row = 0; row < 2; ++row)
  {
    auto* label = new QLabel(Tr(labels[row]), this);
    label->setBuddy(edits[row]);
    edits[row]->setMinimumWidth(70);
    // The values change only when the dialog is accepted.
    edits[row]->SetValue(*values[row]);
    grid->addWidget(label, row, 0);
    grid->addWidget(edits[row], row, 1);
  }
  m_targetWidth = width;
  m_targetHeight = height;
}

bool cPaperSizeDialog::CheckItems(bool ReportError)
{
  if (!ValidateItems(ReportError))
    return false;
  *m_targetWidth = int32_t(m_width->Value());
  *m_targetHeight = int32_t(m_height->Value());
  return true;
}

// ---------------------------------------------------------------- cPrintDialog

namespace
{
constexpr double MM_UNITS = 320000.0;  // internal units per millimetre
const char RefusedSuffixes[] = ".brd.sch.lbr.gpi.dri.whl.drl.ulp.tpj.cam.scr.exe.com.bat.cmd.sys.dll.";

// Asks for the file to print to, through the program's file dialog, with
// the overwrite question; empty when nothing was chosen.
QString AskOutputFile(const QString& folder, const QString& proposed, const QString& suffix, bool forceSuffix)
{
  int flags = FILE_SHOW_DIALOG | FILE_SAVE_DIALOG | FILE_START_IN_FOLDER;
  if (forceSuffix)
    flags |= FILE_FORCE_SUFFIX;
  for (;;)
  {
    const QString name = AskFileName(Tr("Print to file"), folder, proposed, suffix, flags);
    if (name.isEmpty() || !QFileInfo::exists(name))
      return name;
    const int answer = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL,
                                   Tr("File '%1' already exists.\n\nOverwrite?").arg(QDir::toNativeSeparators(name)));
    if (answer == MSG_YES)
      return name;
    if (answer != MSG_NO)
      return QString();
  }
}

// Refuses an output name whose extension belongs to the program's own or to
// executable files; the error shows even without reports.
bool OutputSuffixAcceptable(const QString& text)
{
  const QString suffix = QFileInfo(text).suffix();
  if (suffix.isEmpty())
    return true;
  const QString probe = QLatin1Char('.') + suffix + QLatin1Char('.');
  if (!QString::fromLatin1(RefusedSuffixes).contains(probe, Qt::CaseInsensitive))
    return true;
  ShowError(Tr("Invalid suffix for output filename: %1").arg(text));
  return false;
}
}  // namespace

int cPrintDialog::SheetChoice() { return g_sheetChoice; }
void cPrintDialog::SetSheetChoice(int choice) { g_sheetChoice = choice; }

cPrintDialog::cPrintDialog(QWidget* parent, eKind kind, const QString& documentName, bool print,
                           oSchematicBase* schematicBase, int currentSheet, const QString& currentModule,
                           int firstSheet, int lastSheet)
  : cDialog(parent, print ? Tr("Print") : Tr("Print setup")),
    m_schematicBase(kind == SchematicKind ? schematicBase : nullptr),
    m_documentName(documentName),
    m_currentSheet(currentSheet),
    m_currentModule(currentModule),
    m_kind(kind)
{
  if (m_schematicBase)
    m_schematic = m_schematicBase->AsSchematic() ? m_schematicBase->AsSchematic() : GetSchematic(m_schematicBase);
  m_inputTimer = new QTimer(this);
  m_inputTimer->setSingleShot(true);
  m_inputTimer->setInterval(500);
  connect(m_inputTimer, &QTimer::timeout, this, &cPrintDialog::InputEdited);
  m_pageTimer = new QTimer(this);
  m_pageTimer->setSingleShot(true);
  m_pageTimer->setInterval(0);
  connect(m_pageTimer, &QTimer::timeout, this, &cPrintDialog::SetPageData);

  BuildWidgets();

  cPrintSetup& setup = EnsurePrintSetup();
  const int sheets = SheetCountOf(m_schematicBase);
  const bool rangePassed = firstSheet != 0 && lastSheet != 0;
  if (rangePassed)
  {
    setup.firstSheet = firstSheet;
    setup.lastSheet = lastSheet;
    if (m_schematicBase)
    {
      setup.firstSheet = std::min(setup.firstSheet, sheets);
      setup.lastSheet = std::min(setup.lastSheet, sheets);
    }
  }
  m_fromSheet->setRange(1, std::max(1, sheets));
  m_toSheet->setRange(1, std::max(1, sheets));
  m_fromSheet->setValue(1);
  m_toSheet->setValue(std::max(1, sheets));

  if (g_sheetChoice == 0 || (rangePassed && setup.firstSheet == 1 && setup.lastSheet == sheets))
  {
    m_allButton->setChecked(true);
  }
  else
  {
    if (g_sheetChoice == 1 || rangePassed)
    {
      m_fromButton->setChecked(true);
      EnableFromTo(true);
      m_fromSheet->setValue(setup.firstSheet);
      m_toSheet->setValue(setup.lastSheet);
    }
    if (m_thisButton->isEnabled() && g_sheetChoice == 2 && !rangePassed)
    {
      m_thisButton->setChecked(true);
      setup.firstSheet = m_currentSheet;
      setup.lastSheet = m_currentSheet;
    }
  }
  if (!m_allButton->isChecked() && !m_fromButton->isChecked() && !m_thisButton->isChecked())
    m_allButton->setChecked(true);

  setup.previewModule = m_currentModule;
  setup.previewSheet = setup.firstSheet;
  m_sheetList->setVisible(m_schematic && (sheets > 1 || !m_schematic->ModuleVector().isEmpty()));

  LoadValues();
  m_ready = true;
  const char* names[] = {"Print.Sch", "Print.Brd", "Print.Txt"};
  SetDialogName(QString::fromLatin1(names[m_kind]), QSize(768, 720));
}

cPrintDialog::~cPrintDialog() = default;

cValueEdit* cPrintDialog::AddValueEdit(cValueEdit* edit)
{
  connect(edit, &QLineEdit::textEdited, m_inputTimer, qOverload<>(&QTimer::start));
  connect(edit, &cValueEdit::ValueChanged, this, &cPrintDialog::PageDataChanged);
  return edit;
}

void cPrintDialog::BuildWidgets()
{
  auto* columns = new QHBoxLayout;
  ContentLayout()->addLayout(columns);
  auto* leftWidget = new QWidget(this);
  auto* left = new QVBoxLayout(leftWidget);
  left->setContentsMargins(0, 0, 0, 0);
  columns->addWidget(leftWidget);

  m_previewCheck = new QCheckBox(Tr("Pre&view"), this);
  m_outputLabel = new QLabel(Tr("Output &file:"), this);
  m_outputEdit = new QLineEdit(this);
  m_browseButton = new QToolButton(this);
  m_printerList = new QComboBox(this);
  m_paperList = new QComboBox(this);
  m_orientationList = new QComboBox(this);
  m_alignmentList = new QComboBox(this);
  m_areaList = new QComboBox(this);
  m_setupText = new QLabel(this);
  m_customizeButton = new QToolButton(this);
  m_printerSetupButton = new QToolButton(this);

  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  left->addLayout(grid);
  auto addRow = [&](int row, const char* label, QWidget* widget, QToolButton* button, const char* tip) {
    if (label)
    {
      auto* text = row == 2 ? m_outputLabel : new QLabel(Tr(label), this);
      text->setBuddy(widget);
      grid->addWidget(text, row, 0);
    }
    grid->addWidget(widget, row, 1);
    if (button)
    {
      button->setText(QStringLiteral("..."));
      button->setToolTip(Tr(tip));
      grid->addWidget(button, row, 2);
    }
  };
  addRow(0, "&Printer:", m_printerList, m_printerSetupButton, "Setup...");
  addRow(1, nullptr, m_setupText, nullptr, nullptr);
  addRow(2, "Output &file:", m_outputEdit, m_browseButton, "Browse...");
  addRow(3, "Pap&er:", m_paperList, m_customizeButton, "Customize...");
  addRow(4, "&Orientation:", m_orientationList, nullptr, nullptr);
  addRow(5, "Ali&gnment:", m_alignmentList, nullptr, nullptr);
  addRow(6, "&Area:", m_areaList, nullptr, nullptr);
  m_outputLabel->setEnabled(false);
  m_outputEdit->setEnabled(false);
  m_orientationList->addItem(Tr("Portrait"), 0);
  m_orientationList->addItem(Tr("Landscape"), 1);
  for (const tAlignmentEntry& entry : AlignmentEntries)
    m_alignmentList->addItem(Tr(entry.text), entry.code);
  m_areaList->addItem(Tr("Full"), 0);
  m_areaList->addItem(Tr("Window"), 1);
  if (m_kind == TextKind)
  {
    m_alignmentList->hide();
    if (QLayoutItem* label = grid->itemAtPosition(5, 0))
      label->widget()->hide();
  }

  auto* previewRow = new QHBoxLayout;
  previewRow->addStretch(1);
  previewRow->addWidget(m_previewCheck);
  left->addLayout(previewRow);
  m_previewCheck->setChecked(cTalvoRc::Instance().GetInt(QStringLiteral("Printer.Preview"), 1) != 0);
  m_previewCheck->setVisible(m_kind != TextKind);

  auto* groups = new QHBoxLayout;
  left->addLayout(groups);
  auto* first = new QVBoxLayout;
  auto* second = new QVBoxLayout;
  groups->addLayout(first);
  groups->addLayout(second);

  // Options.
  auto* optionsBox = new QGroupBox(Tr("Options"), this);
  auto* optionsLayout = new QVBoxLayout(optionsBox);
  m_options = new QButtonGroup(this);
  m_options->setExclusive(false);
  const char* optionTexts[] = {"&Mirror", "&Rotate", "&Upside down", "&Black", "&Solid", "Captio&n", "&Wrap long lines"};
  for (int id = 0; id < 7; ++id)
  {
    const bool present = m_kind == TextKind ? id >= 5 : id <= 5;
    if (!present)
      continue;
    auto* box = new QCheckBox(Tr(optionTexts[id]), optionsBox);
    optionsLayout->addWidget(box);
    m_options->addButton(box, id);
  }
  first->addWidget(optionsBox);

  // Calibration.
  auto* calibrateBox = new QGroupBox(Tr("Calibrate"), this);
  auto* calibrateLayout = new QGridLayout(calibrateBox);
  m_calibrateX = AddValueEdit(new cValueEdit(cValueEdit::FloatValue, 0.1, 2, calibrateBox));
  m_calibrateY = AddValueEdit(new cValueEdit(cValueEdit::FloatValue, 0.1, 2, calibrateBox));
  calibrateLayout->addWidget(new QLabel(Tr("X  "), calibrateBox), 0, 0);
  calibrateLayout->addWidget(m_calibrateX, 0, 1);
  calibrateLayout->addWidget(new QLabel(Tr("Y  "), calibrateBox), 1, 0);
  calibrateLayout->addWidget(m_calibrateY, 1, 1);
  calibrateBox->setVisible(m_kind != TextKind);
  first->addWidget(calibrateBox);
  first->addStretch(1);

  // Scale.
  auto* scaleBox = new QGroupBox(Tr("Scale"), this);
  auto* scaleLayout = new QGridLayout(scaleBox);
  m_scale = AddValueEdit(new cValueEdit(cValueEdit::FloatValue, 0.001, 1000, scaleBox));
  m_pageLimit = AddValueEdit(new cValueEdit(cValueEdit::IntegerValue, 0, INT_MAX, scaleBox));
  auto* scaleLabel = new QLabel(Tr("S&cale factor:"), scaleBox);
  scaleLabel->setBuddy(m_scale);
  auto* limitLabel = new QLabel(Tr("Page &limit:"), scaleBox);
  limitLabel->setBuddy(m_pageLimit);
  scaleLayout->addWidget(scaleLabel, 0, 0);
  scaleLayout->addWidget(m_scale, 0, 1);
  scaleLayout->addWidget(limitLabel, 1, 0);
  scaleLayout->addWidget(m_pageLimit, 1, 1);
  scaleBox->setVisible(m_kind != TextKind);
  second->addWidget(scaleBox);
  second->addStretch(1);

  // Schematic sheets.
  m_sheetsBox = new QGroupBox(Tr("Schematic sheets"), this);
  auto* sheetsLayout = new QGridLayout(m_sheetsBox);
  m_allButton = new QRadioButton(Tr("&All"), m_sheetsBox);
  m_fromButton = new QRadioButton(Tr("&From  "), m_sheetsBox);
  m_fromSheet = new QSpinBox(m_sheetsBox);
  auto* toLabel = new QLabel(Tr("  &to  "), m_sheetsBox);
  m_toSheet = new QSpinBox(m_sheetsBox);
  toLabel->setBuddy(m_toSheet);
  QString thisText = Tr("T&his");
  const int sheets = SheetCountOf(m_schematicBase);
  if (m_currentSheet > 0)
  {
    thisText += QStringLiteral(" (");
    if (!m_currentModule.isEmpty())
      thisText += m_currentModule + QStringLiteral(" :");
    thisText += QStringLiteral("%1/%2)").arg(m_currentSheet).arg(sheets);
  }
  m_thisButton = new QRadioButton(thisText, m_sheetsBox);
  m_thisButton->setEnabled(m_currentSheet > 0);
  m_hierarchy = new QCheckBox(Tr("Hierarch&y"), m_sheetsBox);
  m_hierarchy->setEnabled(m_schematic && !m_schematic->ModuleVector().isEmpty());
  m_fromSheet->setEnabled(false);
  m_toSheet->setEnabled(false);
  sheetsLayout->addWidget(m_allButton, 0, 0);
  sheetsLayout->addWidget(m_fromButton, 1, 0);
  sheetsLayout->addWidget(m_fromSheet, 1, 1);
  sheetsLayout->addWidget(toLabel, 1, 2);
  sheetsLayout->addWidget(m_toSheet, 1, 3);
  sheetsLayout->addWidget(m_thisButton, 2, 0, 1, 4);
  sheetsLayout->addWidget(m_hierarchy, 3, 0, 1, 4);
  m_sheetsBox->setVisible(m_kind == SchematicKind && m_schematicBase);
  second->addWidget(m_sheetsBox);

  // Borders.
  auto* borderBox = new QGroupBox(Tr("Border"), this);
  auto* borderLayout = new QGridLayout(borderBox);
  const char* borderTexts[] = {"Left  ", "Top  ", "  Right  ", "  Bottom  "};
  const int positions[4][2] = {{0, 0}, {0, 2}, {1, 0}, {1, 2}};
  for (int side = 0; side < 4; ++side)
  {
    m_borders[side] = AddValueEdit(new cValueEdit(cValueEdit::LengthValue, 0, INT_MAX, borderBox));
    m_borders[side]->setMinimumWidth(70);
    borderLayout->addWidget(new QLabel(Tr(borderTexts[side]), borderBox), positions[side][0], positions[side][1]);
    borderLayout->addWidget(m_borders[side], positions[side][0], positions[side][1] + 1);
  }
  second->addWidget(borderBox);

  // Preview.
  m_previewBox = new QWidget(this);
  auto* previewLayout = new QVBoxLayout(m_previewBox);
  m_preview = new cPrintPreview;
  previewLayout->addWidget(m_preview, 1);
  auto* sheetRow = new QHBoxLayout;
  m_scalingLabel = new QLabel(m_previewBox);
  m_sheetList = new QComboBox(m_previewBox);
  sheetRow->addWidget(m_scalingLabel, 1);
  sheetRow->addWidget(m_sheetList);
  previewLayout->addLayout(sheetRow);
  m_previewBox->hide();
  columns->addWidget(m_previewBox, 9999);
  leftWidget->setFixedSize(leftWidget->sizeHint());

  connect(m_printerList, qOverload<int>(&QComboBox::activated), this, &cPrintDialog::SelectPrinter);
  connect(m_printerSetupButton, &QToolButton::clicked, this, &cPrintDialog::EditPrinter);
  connect(m_outputEdit, &QLineEdit::textChanged, this, &cPrintDialog::SelectOutput);
  connect(m_browseButton, &QToolButton::clicked, this, &cPrintDialog::EditOutput);
  connect(m_paperList, qOverload<int>(&QComboBox::activated), this, &cPrintDialog::SelectPaper);
  connect(m_customizeButton, &QToolButton::clicked, this, &cPrintDialog::EditPaper);
  connect(m_fromButton, &QRadioButton::toggled, this, &cPrintDialog::EnableFromTo);
  connect(m_previewCheck, &QCheckBox::toggled, this, &cPrintDialog::SetPreviewEnabled);
  for (QComboBox* list : {m_orientationList, m_alignmentList, m_areaList, m_sheetList})
    connect(list, qOverload<int>(&QComboBox::activated), this, &cPrintDialog::PageDataChanged);
  connect(m_options, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this, &cPrintDialog::PageDataChanged);
  // A range whose end lies before its start: the other spin box follows.
  connect(m_fromSheet, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
    if (m_toSheet->value() < value)
      m_toSheet->setValue(value);
    PageDataChanged();
  });
  connect(m_toSheet, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
    if (value < m_fromSheet->value())
      m_fromSheet->setValue(value);
    PageDataChanged();
  });
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_allButton), static_cast<QAbstractButton*>(m_fromButton),
                                  static_cast<QAbstractButton*>(m_thisButton), static_cast<QAbstractButton*>(m_hierarchy)})
    connect(button, &QAbstractButton::clicked, this, &cPrintDialog::PageDataChanged);
}

void cPrintDialog::LoadValues()
{
  cPrintSetup& setup = EnsurePrintSetup();
  FillPrinterList();
  FillPaperList();
  SelectByData(m_orientationList, setup.printer.GetOrientation() == QPageLayout::Landscape ? 1 : 0);
  SelectByData(m_alignmentList, AlignmentCode(setup));
  SelectByData(m_areaList, setup.printArea);
  const bool flags[] = {setup.mirror, setup.rotate, setup.upsideDown, setup.black, setup.solid, setup.caption, setup.wrap};
  for (int id = 0; id < 7; ++id)
    if (QAbstractButton* button = m_options->button(id))
      button->setChecked(flags[id]);
  m_hierarchy->setChecked(setup.hierarchy);
  m_calibrateX->SetValue(setup.calibrateX);
  m_calibrateY->SetValue(setup.calibrateY);
  m_scale->SetValue(setup.scaleFactor);
  m_pageLimit->SetValue(setup.pageLimit);

  int32_t minimum[4] = {0, 0, 0, 0};
  setup.GetMinimumMargins(minimum[0], minimum[1], minimum[2], minimum[3]);
  int32_t* borders[] = {&setup.borderLeft, &setup.borderTop, &setup.borderRight, &setup.borderBottom};
  for (int side = 0; side < 4; ++side)
  {
    m_borders[side]->SetRange(minimum[side], INT_MAX);
    m_borders[side]->Bind(borders[side]);
  }
  FillPreviewSheetNumber();
  ValidateItems(true);
}

void cPrintDialog::FillPrinterList()
{
  m_printerList->clear();
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    m_printerList->addItem(name);
  m_printerList->insertSeparator(m_printerList->count());
  m_printerList->addItem(Tr("Print to File (PDF)"));
  m_pdfIndex = m_printerList->count() - 1;
  UpdateSetupText();
}

bool cPrintDialog::IsPdfSelected() const { return m_printerList->currentIndex() == m_pdfIndex; }

void cPrintDialog::UpdateSetupText()
{
  cPrinter& printer = EnsurePrintSetup().printer;
  const QString& output = printer.GetOutputFileName();
  if (!output.isEmpty() && output != PrinterFileName)
    m_printerList->setCurrentIndex(m_pdfIndex);
  else
    m_printerList->setCurrentIndex(m_printerList->findText(printer.GetPrinterName()));
  {
    const QSignalBlocker block(m_outputEdit);
    m_outputEdit->setText(QDir::toNativeSeparators(output));
  }
  const bool pdf = IsPdfSelected();
  m_outputLabel->setEnabled(pdf);
  m_outputEdit->setEnabled(pdf);
  m_customizeButton->setEnabled(pdf);
  m_printerSetupButton->setEnabled(!pdf);
  // The setup printer keeps neither a colour mode nor a copy count: it
  // prints in colour, one copy.
  const int copies = 1;
  m_setupText->setText(Tr("Setup: %1, %2 %3")
                           .arg(Tr("colored"))
                           .arg(copies)
                           .arg(copies >= 2 ? Tr("copies") : Tr("copy")));
  FillPaperList();
  PageDataChanged();
}

void cPrintDialog::FillPaperList()
{
  cPrintSetup& setup = EnsurePrintSetup();
  const cPrinter& printer = setup.printer;
  m_paperList->setEnabled(true);
  m_customizeButton->setEnabled(false);
  m_paperList->clear();
  QList<int> supported;
  if (!IsPdfSelected() && !printer.GetPrinterName().isEmpty())
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer.GetPrinterName()).supportedPageSizes())
      supported.append(int(size.id()));
  for (int row = 0; row < PaperTableCount; ++row)
  {
    const tPaperEntry& entry = PaperTable[row];
    if (supported.isEmpty() || supported.contains(int(entry.id)))
      m_paperList->addItem(QStringLiteral("%1 %2").arg(QString::fromLatin1(entry.name), Tr(entry.description)),
                           int(entry.id));
  }
  const bool pdf = IsPdfSelected();
  if (printer.GetPaperId() == PAPER_CUSTOM || pdf)
  {
    const QSizeF size = printer.GetPaperId() == PAPER_CUSTOM
                            ? printer.GetPaperSizeMm()
                            : QSizeF(setup.customWidth / MM_UNITS, setup.customHeight / MM_UNITS);
    auto rounded = [](double value, double step) { return QString::number(std::round(value / step) * step); };
    const QString text = Tr("%1 (%2x%3 mm, %4x%5 inch)")
                             .arg(Tr("Custom"), rounded(size.width(), 0.1), rounded(size.height(), 0.1),
                                  rounded(size.width() / 25.4, 0.01), rounded(size.height() / 25.4, 0.01));
    const int index = m_paperList->findData(PAPER_CUSTOM);
    if (index >= 0)
      m_paperList->setItemText(index, text);
    else
      m_paperList->addItem(text, PAPER_CUSTOM);
    m_customizeButton->setEnabled(pdf);
  }
  SelectByData(m_paperList, printer.GetPaperId());
  PageDataChanged();
}

void cPrintDialog::SelectPrinter(int Index)
{
  cPrinter& printer = EnsurePrintSetup().printer;
  if (Index >= 0 && Index < m_pdfIndex)
  {
    printer.SetPrinterName(m_printerList->itemText(Index));
    printer.SetOutputFileName(QString());
  }
  else if (Index == m_pdfIndex)
  {
    QString name = printer.GetOutputFileName();
    if (name.isEmpty())
      name = m_documentName;
    if (!name.isEmpty())
    {
      const QFileInfo info(name);
      name = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    }
    printer.SetOutputFileName(name);
  }
  UpdateSetupText();
}

void cPrintDialog::EditPrinter()
{
  cPrintSetup& setup = EnsurePrintSetup();
  QPrinter target(QPrinter::HighResolution);
  ApplyPrinterToQPrinter(setup.printer, target);
  QPrintDialog dialog(&target, this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const QPageLayout::Orientation before = setup.printer.GetOrientation();
  setup.printer.SetPrinterName(target.printerName());
  setup.printer.SetOutputFileName(target.outputFileName());
  const int paper = int(target.pageLayout().pageSize().id());
  if (paper == PAPER_CUSTOM)
    setup.printer.SetCustomPaperSize(target.pageLayout().pageSize().size(QPageSize::Millimeter), QPageSize::Millimeter);
  else
    setup.printer.SetPaperId(paper);
  setup.printer.SetOrientation(target.pageLayout().orientation());
  setup.CheckBorders(before != setup.printer.GetOrientation());
  UpdateSetupText();
  LoadValues();
  PageDataChanged();
}

void cPrintDialog::SelectOutput(QString Text)
{
  if (!Text.isEmpty() && QFileInfo::exists(Text))
  {
    m_outputEdit->setToolTip(Tr("This file exists already, and will be overwritten\nunless the name is changed."));
    m_outputEdit->setStyleSheet(QStringLiteral("QLineEdit { border-color: #ec4a41; }"));
  }
  else
  {
    m_outputEdit->setToolTip(QString());
    m_outputEdit->setStyleSheet(QStringLiteral("QLineEdit { border-color: #999999; }"));
  }
  cPrinter& printer = EnsurePrintSetup().printer;
  printer.SetOutputFileName(QDir::fromNativeSeparators(Text));
  if (!Text.isEmpty() && printer.GetOutputFileName() != PrinterFileName)
  {
    const QSignalBlocker block(m_printerList);
    m_printerList->setCurrentIndex(m_pdfIndex);
  }
}

void cPrintDialog::EditOutput()
{
  const cPrinter& printer = EnsurePrintSetup().printer;
  const QFileInfo document(m_documentName);
  QString proposal = printer.GetOutputFileName();
  if (proposal.isEmpty())
    proposal = document.completeBaseName() + QStringLiteral(".pdf");
  const QString folder = m_documentName.isEmpty() ? QString() : document.path();
  const QString name = AskOutputFile(folder, QFileInfo(proposal).fileName(), QStringLiteral(".pdf"), true);
  if (name.isEmpty())
    return;
  m_outputEdit->setText(QDir::toNativeSeparators(name));
  SelectOutput(m_outputEdit->text());
  m_outputLabel->setEnabled(true);
  m_outputEdit->setEnabled(true);
  m_paperList->setEnabled(true);
  m_customizeButton->setEnabled(true);
}

void cPrintDialog::SelectPaper(int Index)
{
  cPrintSetup& setup = EnsurePrintSetup();
  const int code = m_paperList->itemData(Index).toInt();
  if (code == PAPER_CUSTOM)
  {
    setup.printer.SetCustomPaperSize(QSizeF(setup.customWidth / MM_UNITS, setup.customHeight / MM_UNITS),
                                     QPageSize::Millimeter);
  }
  else
  {
    setup.printer.SetPaperId(code);
    if (!IsPdfSelected())
    {
      const int custom = m_paperList->findData(PAPER_CUSTOM);
      if (custom >= 0)
        m_paperList->removeItem(custom);
    }
  }
  PageDataChanged();
}

void cPrintDialog::EditPaper()
{
  cPrintSetup& setup = EnsurePrintSetup();
  cPaperSizeDialog dialog(this, &setup.customWidth, &setup.customHeight);
  if (!dialog.Execute())
    return;
  setup.printer.SetCustomPaperSize(QSizeF(setup.customWidth / MM_UNITS, setup.customHeight / MM_UNITS),
                                   QPageSize::Millimeter);
  FillPaperList();
}

void cPrintDialog::EnableFromTo(bool on)
{
  m_fromSheet->setEnabled(on);
  m_toSheet->setEnabled(on);
  if (on)
    m_fromSheet->setFocus();
}

void cPrintDialog::SetPreviewEnabled(bool Enabled)
{
  m_previewBox->setVisible(Enabled);
  PageDataChanged();
  if (Enabled)
  {
    adjustSize();
  }
  else
  {
    layout()->activate();
    resize(minimumSizeHint());
  }
  cTalvoRc::Instance().SetInt(QStringLiteral("Printer.Preview"), Enabled ? 1 : 0);
}

void cPrintDialog::FillPreviewSheetNumber()
{
  if (!m_schematic)
    return;
  const cPrintSetup& setup = m_previewSetup ? *m_previewSetup : EnsurePrintSetup();
  const QSignalBlocker block(m_sheetList);
  m_sheetList->clear();
  QVector<oSchematicBase*> bases{m_schematic};
  for (oSchematicBase* module : m_schematic->ModuleVector())
    if (module != m_schematic)
      bases.append(module);
  for (oSchematicBase* base : bases)
  {
    const QString module = ModuleNameOf(base, m_schematic);
    const int count = base->SheetCount();
    for (int number = 1; number <= count; ++number)
    {
      const bool listed = setup.allSheets || (module == setup.previewModule && number >= setup.firstSheet &&
                                              number <= setup.lastSheet);
      if (!listed)
        continue;
      QString text = QStringLiteral("%1/%2").arg(number).arg(count);
      if (!module.isEmpty())
        text = module + QLatin1Char(':') + text;
      m_sheetList->addItem(text);
      if (module == setup.previewModule && number == setup.previewSheet)
        m_sheetList->setCurrentIndex(m_sheetList->count() - 1);
    }
  }
  m_sheetList->setEnabled(m_sheetList->count() > 1);
}

void cPrintDialog::InputEdited()
{
  if (m_ready && !m_previewBox->isHidden() && ValidateItems(false) && OutputSuffixAcceptable(m_outputEdit->text()))
    PageDataChanged();
}

void cPrintDialog::PageDataChanged() { m_pageTimer->start(); }

void cPrintDialog::StoreValues(cPrintSetup& setup, bool accepted)
{
  setup.printer.SetOrientation(m_orientationList->currentData().toInt() == 1 ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
  const int code = m_alignmentList->currentData().toInt();
  setup.alignHorizontal = (code & 15) - 1;
  setup.alignVertical = 1 - ((code >> 4) & 15);
  setup.printArea = m_areaList->currentData().toInt();
  bool* flags[] = {&setup.mirror, &setup.rotate, &setup.upsideDown, &setup.black, &setup.solid, &setup.caption, &setup.wrap};
  for (int id = 0; id < 7; ++id)
    if (QAbstractButton* button = m_options->button(id))
      *flags[id] = button->isChecked();
  setup.calibrateX = m_calibrateX->Value();
  setup.calibrateY = m_calibrateY->Value();
  setup.scaleFactor = m_scale->Value();
  setup.pageLimit = int32_t(m_pageLimit->Value());
  setup.allSheets = false;
  setup.hierarchy = m_hierarchy->isChecked();

  if (!m_schematicBase)
    return;
  // The listed sheet: "[module:]number/count".
  QString listed = m_sheetList->currentText();
  listed = listed.left(std::max(0, int(listed.lastIndexOf(QLatin1Char('/')))));
  const int colon = listed.lastIndexOf(QLatin1Char(':'));
  const QString listedModule = colon >= 0 ? listed.left(colon) : QString();
  const int listedNumber = listed.mid(colon + 1).toInt();
  int previewNumber = 0;
  QString previewModule;
  int choice = g_sheetChoice;
  if (m_allButton->isChecked())
  {
    setup.allSheets = true;
    setup.firstSheet = 1;
    setup.lastSheet = 999;
    choice = 0;
    previewNumber = listedNumber;
    previewModule = listedModule;
  }
  else if (m_fromButton->isChecked())
  {
    setup.firstSheet = m_fromSheet->value();
    setup.lastSheet = m_toSheet->value();
    choice = 1;
    if (listedModule == m_currentModule && listedNumber >= setup.firstSheet && listedNumber <= setup.lastSheet)
    {
      previewNumber = listedNumber;
      previewModule = listedModule;
    }
    else
    {
      previewNumber = m_currentSheet;
      previewModule = m_currentModule;
    }
  }
  else if (m_thisButton->isChecked())
  {
    setup.firstSheet = m_currentSheet;
    setup.lastSheet = m_currentSheet;
    choice = 2;
    previewNumber = m_currentSheet;
    previewModule = m_currentModule;
  }
  if (accepted)
    g_sheetChoice = choice;
  if (previewNumber > 0)
  {
    setup.previewSheet = previewNumber;
    setup.previewModule = previewModule;
  }
}

bool cPrintDialog::CheckItems(bool ReportError)
{
  if (!ValidateItems(ReportError))
    return false;
  if (!OutputSuffixAcceptable(m_outputEdit->text()))
    return false;
  cPrintSetup& setup = EnsurePrintSetup();
  StoreValues(setup, true);
  setup.Save();
  return true;
}

void cPrintDialog::ComputeLayout(const cPrintSetup& setup)
{
  m_pageLayout = tPageLayout();
  if (!m_drawingObject)
    return;
  tPrintJob job(m_drawingObject, setup, nullptr);
  m_pageLayout.Compute(job.node ? job.node : m_drawingObject, setup, &setup.printer, QString());
}

void cPrintDialog::AttachDrawingObject(oAny* object)
{
  m_drawingObject = object;
  ComputeLayout(EnsurePrintSetup());
  m_preview->SetPageLayout(m_pageLayout);
  if (m_previewCheck->isChecked() && m_kind != TextKind)
    m_previewBox->show();
}

void cPrintDialog::SetPageData()
{
  if (!m_ready || m_previewBox->isHidden() || !ValidateItems(false) || !OutputSuffixAcceptable(m_outputEdit->text()))
    return;
  // The preview shows the dialog's values; the setup itself changes only
  // when the dialog is accepted.
  m_previewSetup = std::make_unique<cPrintSetup>(EnsurePrintSetup());
  StoreValues(*m_previewSetup, false);
  FillPreviewSheetNumber();
  ComputeLayout(*m_previewSetup);
  m_scalingLabel->setText(Tr("Actual scaling %1 %2")
                              .arg(m_pageLayout.finalScale, 0, 'f', 2)
                              .arg(m_sheetList->isHidden() ? QString() : Tr("for sheet")));
  m_preview->SetPrintSetup(*m_previewSetup);
  m_preview->SetPageLayout(m_pageLayout);
}

void cPrintDialog::done(int r)
{
  if (r == QDialog::Accepted)
  {
    if (m_inputTimer->isActive())
    {
      m_pageTimer->start();
      m_inputTimer->stop();
      return;
    }
    cPrinter& printer = EnsurePrintSetup().printer;
    if (printer.GetOutputFileName() == PrinterFileName)
    {
      const QString folder = m_documentName.isEmpty() ? QString() : QFileInfo(m_documentName).path();
      const QString name = AskOutputFile(folder, QString(), QStringLiteral(".prn"), false);
      if (name.isEmpty())
        return;
      printer.SetOutputFileName(name);
    }
    if (!CheckItems(true))
      return;
    QDialog::done(r);
  }
  else
  {
    // The bound borders get their values from before the dialog back.
    RestoreItems();
    QDialog::done(r);
  }
  cPrintSetup& setup = EnsurePrintSetup();
  setup.previewSheet = 0;
  setup.previewModule.clear();
}

// ---------------------------------------------------------------- opening

bool ShowPrintDialog(QWidget* parent, oAny* drawingObject, const QString& documentName, bool print, bool reload,
                     bool hasSheet, int firstSheet, int lastSheet)
{
  cPrintSetup& setup = EnsurePrintSetup();
  if (reload)
    setup.Load();
  if (firstSheet != 0 && lastSheet != 0)
  {
    setup.firstSheet = firstSheet;
    setup.lastSheet = lastSheet;
  }
  oSheet* sheet = drawingObject ? drawingObject->AsSheet() : nullptr;
  oSchematicBase* base = sheet ? sheet->GetSchematicBaseOwner() : nullptr;
  int number = 0;
  QString module;
  if (sheet && hasSheet)
  {
    const tSheetRef ref = sheet->GetSheetRef();
    number = ref.number;
    module = ref.module;
  }
  cPrintDialog dialog(parent, sheet ? cPrintDialog::SchematicKind : cPrintDialog::DrawingKind, documentName, print,
                      base, number, module, firstSheet, lastSheet);
  dialog.AttachDrawingObject(drawingObject);
  return dialog.Execute();
}

bool ShowTextPrintDialog(QWidget* parent, const QString& documentName, bool print)
{
  EnsurePrintSetup().Load();
  cPrintDialog dialog(parent, cPrintDialog::TextKind, documentName, print, nullptr, 0, QString(), 0, 0);
  return dialog.Execute();
}
