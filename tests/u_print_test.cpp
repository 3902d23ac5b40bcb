#include "u_print.h"

#include "messagerecorder.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "print.h"
#include "qtprint.h"
#include "restoresettings.h"
#include "support/drawingtext.h"
#include "support/testenv.h"
#include "talvorc.h"
#include "u_printpreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace
{
constexpr int32_t MM = 320000;

QString Header(const QString& layers)
{
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
                        "<talvo version=\"9.5.1\">\n<drawing>\n<layers>\n") +
         layers + QStringLiteral("</layers>\n");
}

// A board with a wire across 40 by 30 mm.
QString BoardText()
{
  return Header(QStringLiteral("<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
                               "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n")) +
         QStringLiteral("<board>\n<plain>\n"
                        "<wire x1=\"0\" y1=\"0\" x2=\"40\" y2=\"30\" width=\"0.5\" layer=\"1\"/>\n"
                        "</plain>\n<libraries>\n</libraries>\n<elements>\n</elements>\n<signals>\n</signals>\n</board>\n"
                        "</drawing>\n</talvo>\n");
}

// A schematic of the given number of sheets, each with one line.
QString SchematicText(int sheets)
{
  QString text =
      Header(QStringLiteral("<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n")) +
      QStringLiteral("<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
                     "<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n<parts>\n"
                     "</parts>\n<sheets>\n");
  for (int i = 1; i <= sheets; ++i)
    text += QStringLiteral("<sheet>\n<plain>\n<wire x1=\"0\" y1=\"0\" x2=\"%1\" y2=\"20\" width=\"0.254\" layer=\"94\"/>\n"
                           "</plain>\n<instances>\n</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n")
                .arg(10 * i);
  return text + QStringLiteral("</sheets>\n</schematic>\n</drawing>\n</talvo>\n");
}

// Every test starts from a known setup (A4 portrait, no borders, scale 1,
// no caption) with the preview on, and leaves the settings as they were.
class PrintDialogTest : public ::testing::Test
{
 protected:
  PrintDialogTest()
    : m_keepPrinter(TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Printer."))),
      m_keepDialog(TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Dialog.Print."))),
      folder(TalvoTest::NewTempDir(QStringLiteral("printdialog")))
  {
    cTalvoRc::Instance().RemoveKeysWithPrefix(QStringLiteral("Printer."));
    cTalvoRc::Instance().SetInt(QStringLiteral("Printer.Preview"), 1);
    cPrintSetup& setup = ResetPrintSetup();
    setup.printer.SetOutputFileName(QString());
    setup.printer.SetPaperId(0);
    setup.printer.SetOrientation(QPageLayout::Portrait);
    setup.borderLeft = setup.borderTop = setup.borderRight = setup.borderBottom = 0;
    setup.caption = false;
    setup.scaleFactor = 1;
    setup.pageLimit = 0;
    setup.printArea = 0;
    setup.firstSheet = setup.lastSheet = 1;
    cPrintDialog::SetSheetChoice(2);
  }

  std::unique_ptr<oDrawing> Load(const QString& text, const QString& name)
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QDir(folder).filePath(name));
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    if (loaded.drawing)
      loaded.drawing->RefreshLayerParameters();
    return std::move(loaded.drawing);
  }

  // A board dialog with its preview attached.
  std::unique_ptr<cPrintDialog> BoardDialog(oDrawing& drawing)
  {
    auto dialog = std::make_unique<cPrintDialog>(nullptr, cPrintDialog::DrawingKind, drawing.GetFileName(), true,
                                                 nullptr, 0, QString(), 0, 0);
    dialog->AttachDrawingObject(drawing.GetContent());
    return dialog;
  }

  TalvoTest::tMessageRecorder messages{MSG_YES};

 private:
  TalvoTest::tRestoreSettingsOnExit m_keepPrinter;
  TalvoTest::tRestoreSettingsOnExit m_keepDialog;

 protected:
  QString folder;
};

void Type(cValueEdit* edit, const QString& text)
{
  edit->setText(text);
  edit->MakeAcceptable(nullptr, false);
}
}  // namespace

TEST_F(PrintDialogTest, ShowsTheSetupsValues)
{
  cPrintSetup& setup = EnsurePrintSetup();
  setup.scaleFactor = 2.5;
  setup.pageLimit = 3;
  setup.calibrateX = 0.9;
  setup.calibrateY = 1.1;
  setup.mirror = true;
  setup.solid = true;
  setup.alignHorizontal = 1;   // right
  setup.alignVertical = -1;    // bottom
  setup.printArea = 1;
  setup.borderLeft = 5 * MM;
  setup.printer.SetOrientation(QPageLayout::Landscape);
  setup.printer.SetPaperId(8);  // A3
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  const auto dialog = BoardDialog(*drawing);

  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print"));
  EXPECT_EQ(dialog->objectName(), QStringLiteral("Dialog.Print.Brd"));
  EXPECT_DOUBLE_EQ(dialog->ScaleEdit()->Value(), 2.5);
  EXPECT_DOUBLE_EQ(dialog->PageLimitEdit()->Value(), 3);
  EXPECT_DOUBLE_EQ(dialog->CalibrateXEdit()->Value(), 0.9);
  EXPECT_DOUBLE_EQ(dialog->CalibrateYEdit()->Value(), 1.1);
  EXPECT_EQ(dialog->OrientationList()->currentText(), QStringLiteral("Landscape"));
  EXPECT_EQ(dialog->AlignmentList()->currentText(), QStringLiteral("Bottom right"));
  EXPECT_EQ(dialog->AreaList()->currentText(), QStringLiteral("Window"));
  EXPECT_EQ(dialog->PaperList()->currentData().toInt(), 8);
  EXPECT_TRUE(dialog->Options()->button(0)->isChecked()) << "Mirror";
  EXPECT_FALSE(dialog->Options()->button(1)->isChecked()) << "Rotate";
  EXPECT_TRUE(dialog->Options()->button(4)->isChecked()) << "Solid";
  EXPECT_EQ(dialog->Options()->button(6), nullptr) << "no wrap option for a drawing";
  EXPECT_DOUBLE_EQ(dialog->BorderEdit(0)->Value(), 5 * MM);
  EXPECT_EQ(dialog->PrinterList()->itemText(dialog->PdfIndex()), QStringLiteral("Print to File (PDF)"));
  EXPECT_EQ(dialog->SetupText()->text(), QStringLiteral("Setup: colored, 1 copy"));
  EXPECT_FALSE(dialog->PreviewBox()->isHidden());
  EXPECT_TRUE(dialog->SheetsBox()->isHidden());
  EXPECT_EQ(messages.texts, QStringList());
}

TEST_F(PrintDialogTest, OkWritesTheValuesBackAndCancelDoesNot)
{
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  for (const bool accept : {false, true})
  {
    SCOPED_TRACE(accept ? "Ok" : "Cancel");
    const QString storedScale = cTalvoRc::Instance().GetString(QStringLiteral("Printer.ScaleFactor"));
    const auto dialog = BoardDialog(*drawing);
    Type(dialog->ScaleEdit(), QStringLiteral("3"));
    Type(dialog->PageLimitEdit(), QStringLiteral("4"));
    Type(dialog->BorderEdit(1), QStringLiteral("7mm"));
    dialog->OrientationList()->setCurrentIndex(1);
    dialog->AlignmentList()->setCurrentIndex(0);  // top left
    dialog->Options()->button(3)->setChecked(true);
    dialog->SetPageData();  // the preview's update leaves the setup alone
    dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dialog->result(), accept ? QDialog::Accepted : QDialog::Rejected);

    const cPrintSetup& setup = EnsurePrintSetup();
    cTalvoRc& rc = cTalvoRc::Instance();
    if (accept)
    {
      EXPECT_DOUBLE_EQ(setup.scaleFactor, 3);
      EXPECT_EQ(setup.pageLimit, 4);
      EXPECT_EQ(setup.borderTop, 7 * MM);
      EXPECT_EQ(setup.printer.GetOrientation(), QPageLayout::Landscape);
      EXPECT_EQ(setup.alignHorizontal, -1);
      EXPECT_EQ(setup.alignVertical, 1);
      EXPECT_TRUE(setup.black);
      EXPECT_DOUBLE_EQ(rc.GetDouble(QStringLiteral("Printer.ScaleFactor"), 0), 3);
      EXPECT_EQ(rc.GetInt(QStringLiteral("Printer.Orientation"), 0), 1);
    }
    else
    {
      EXPECT_DOUBLE_EQ(setup.scaleFactor, 1);
      EXPECT_EQ(setup.pageLimit, 0);
      EXPECT_EQ(setup.borderTop, 0);
      EXPECT_EQ(setup.printer.GetOrientation(), QPageLayout::Portrait);
      EXPECT_FALSE(setup.black);
      EXPECT_EQ(rc.GetString(QStringLiteral("Printer.ScaleFactor")), storedScale);
    }
  }
  EXPECT_EQ(messages.texts, QStringList());
}

TEST_F(PrintDialogTest, PageCountFollowsPaperOrientationScaleAndLimit)
{
  struct tCase
  {
    const char* what;
    int paperId;
    int orientation;
    const char* scale;
    const char* limit;
    int across, down;
  };
  // 40 by 30 mm: at 12 times 480 by 360 mm.
  const tCase cases[] = {
      {"A4 portrait at 1", 0, 0, "1", "0", 1, 1},
      {"A4 portrait at 12", 0, 0, "12", "0", 3, 2},
      {"A4 landscape at 12", 0, 1, "12", "0", 2, 2},
      {"A3 portrait at 12", 8, 0, "12", "0", 2, 1},
      {"A4 at 12 limited to 2 pages", 0, 0, "12", "2", -1, -1},
  };
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  const auto dialog = BoardDialog(*drawing);
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    dialog->PaperList()->setCurrentIndex(dialog->PaperList()->findData(c.paperId));
    dialog->SelectPaper(dialog->PaperList()->currentIndex());
    dialog->OrientationList()->setCurrentIndex(c.orientation);
    Type(dialog->ScaleEdit(), QString::fromLatin1(c.scale));
    Type(dialog->PageLimitEdit(), QString::fromLatin1(c.limit));
    dialog->SetPageData();

    // The layout the page fitting gives for the same values.
    cPrintSetup expectedSetup = EnsurePrintSetup();
    expectedSetup.printer.SetOrientation(c.orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
    expectedSetup.scaleFactor = QString::fromLatin1(c.scale).toDouble();
    expectedSetup.pageLimit = QString::fromLatin1(c.limit).toInt();
    tPageLayout expected;
    expected.Compute(drawing->GetContent(), expectedSetup, &expectedSetup.printer, QString());

    const tPageLayout& shown = dialog->Preview()->PageLayout();
    EXPECT_EQ(shown.pagesAcross, expected.pagesAcross);
    EXPECT_EQ(shown.pagesDown, expected.pagesDown);
    EXPECT_DOUBLE_EQ(shown.finalScale, expected.finalScale);
    if (c.across > 0)
    {
      EXPECT_EQ(shown.pagesAcross, c.across);
      EXPECT_EQ(shown.pagesDown, c.down);
    }
    else
    {
      EXPECT_LE(shown.pagesAcross * shown.pagesDown, 2);
      EXPECT_LT(shown.finalScale, 12);
    }
    EXPECT_EQ(dialog->ScalingLabel()->text(),
              QStringLiteral("Actual scaling %1 ").arg(shown.finalScale, 0, 'f', 2));
  }
  EXPECT_EQ(messages.texts, QStringList());
}

TEST_F(PrintDialogTest, OutputSuffixOfTheProgramsOwnFilesIsRefused)
{
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  const auto dialog = BoardDialog(*drawing);
  struct tCase
  {
    const char* name;
    bool accepted;
  };
  const tCase cases[] = {
      {"board.brd", false}, {"board.BRD", false}, {"run.exe", false}, {"board", true}, {"board.pdf", true},
      {"board.brd.pdf", true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    messages.Clear();
    const QString name = QDir(folder).filePath(QString::fromLatin1(c.name));
    dialog->OutputEdit()->setText(name);
    EXPECT_EQ(dialog->CheckItems(false), c.accepted);
    EXPECT_EQ(messages.texts, c.accepted ? QStringList()
                                         : QStringList{QStringLiteral("Invalid suffix for output filename: %1").arg(name)});
  }
  // A refused name keeps the dialog open.
  dialog->OutputEdit()->setText(QDir(folder).filePath(QStringLiteral("x.sch")));
  dialog->done(QDialog::Accepted);
  EXPECT_EQ(dialog->result(), 0);
}

TEST_F(PrintDialogTest, PrintingToAPdfNameWritesTheFile)
{
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  const auto dialog = BoardDialog(*drawing);
  // The PDF entry takes the document's name with the extension ".pdf".
  dialog->PrinterList()->setCurrentIndex(dialog->PdfIndex());
  dialog->SelectPrinter(dialog->PdfIndex());
  const QString output = QDir(folder).filePath(QStringLiteral("board.pdf"));
  EXPECT_EQ(EnsurePrintSetup().printer.GetOutputFileName(), output);
  EXPECT_EQ(dialog->OutputEdit()->text(), QDir::toNativeSeparators(output));
  EXPECT_TRUE(dialog->OutputEdit()->isEnabled());
  EXPECT_GE(dialog->PaperList()->findData(PAPER_CUSTOM), 0) << "the PDF printer offers the custom size";
  dialog->done(QDialog::Accepted);
  ASSERT_EQ(dialog->result(), QDialog::Accepted);

  // What the print command does after an accepted dialog.
  ASSERT_TRUE(PrintDrawing(drawing.get()));
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_EQ(messages.texts, QStringList());
}

TEST_F(PrintDialogTest, EnterWhileTypingUpdatesThePreviewFirst)
{
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  const auto dialog = BoardDialog(*drawing);
  dialog->ScaleEdit()->setText(QStringLiteral("12"));
  emit dialog->ScaleEdit()->textEdited(QStringLiteral("12"));
  ASSERT_TRUE(dialog->InputTimer()->isActive());
  dialog->done(QDialog::Accepted);
  EXPECT_EQ(dialog->result(), 0) << "the first Enter stays open";
  EXPECT_FALSE(dialog->InputTimer()->isActive());
  EXPECT_TRUE(dialog->PageTimer()->isActive());
  dialog->ScaleEdit()->MakeAcceptable(nullptr, false);
  dialog->SetPageData();
  EXPECT_EQ(dialog->Preview()->PageLayout().pagesAcross, 3);
  dialog->done(QDialog::Accepted);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(EnsurePrintSetup().scaleFactor, 12);
}

TEST_F(PrintDialogTest, SheetChoiceOfASchematic)
{
  std::unique_ptr<oDrawing> drawing = Load(SchematicText(5), QStringLiteral("plan.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetSchematic();
  ASSERT_TRUE(schematic);
  oSheet* second = schematic->GetSheet(2);
  ASSERT_TRUE(second);
  {
    SCOPED_TRACE("This, the start choice, on sheet 2 of 5");
    cPrintDialog dialog(nullptr, cPrintDialog::SchematicKind, drawing->GetFileName(), true, schematic, 2, QString(), 0, 0);
    dialog.AttachDrawingObject(second);
    EXPECT_TRUE(dialog.ThisButton()->isChecked());
    EXPECT_EQ(dialog.ThisButton()->text(), QStringLiteral("T&his (2/5)"));
    EXPECT_EQ(EnsurePrintSetup().firstSheet, 2);
    EXPECT_EQ(EnsurePrintSetup().lastSheet, 2);
    EXPECT_EQ(dialog.SheetList()->currentText(), QStringLiteral("2/5"));
    EXPECT_FALSE(dialog.SheetsBox()->isHidden());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Dialog.Print.Sch"));
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(cPrintDialog::SheetChoice(), 2);
    EXPECT_EQ(EnsurePrintSetup().previewSheet, 0) << "cleared when the dialog closes";
  }
  {
    SCOPED_TRACE("a range of all sheets");
    cPrintDialog dialog(nullptr, cPrintDialog::SchematicKind, drawing->GetFileName(), true, schematic, 2, QString(), 1, 5);
    EXPECT_TRUE(dialog.AllButton()->isChecked());
    dialog.done(QDialog::Accepted);
    EXPECT_TRUE(EnsurePrintSetup().allSheets);
    EXPECT_EQ(EnsurePrintSetup().lastSheet, 999);
    EXPECT_EQ(cPrintDialog::SheetChoice(), 0);
  }
  {
    SCOPED_TRACE("a range of some sheets");
    cPrintDialog::SetSheetChoice(2);
    cPrintDialog dialog(nullptr, cPrintDialog::SchematicKind, drawing->GetFileName(), true, schematic, 2, QString(), 2, 9);
    dialog.AttachDrawingObject(second);
    EXPECT_TRUE(dialog.FromButton()->isChecked());
    EXPECT_TRUE(dialog.FromSheet()->isEnabled());
    EXPECT_EQ(dialog.FromSheet()->value(), 2);
    EXPECT_EQ(dialog.ToSheet()->value(), 5) << "limited to the number of sheets";
    dialog.SetPageData();
    EXPECT_EQ(dialog.SheetList()->count(), 4);
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(EnsurePrintSetup().firstSheet, 2);
    EXPECT_EQ(EnsurePrintSetup().lastSheet, 5);
    EXPECT_EQ(cPrintDialog::SheetChoice(), 1);
  }
}

TEST_F(PrintDialogTest, TextDialogHasNoDrawingOptions)
{
  cPrintDialog dialog(nullptr, cPrintDialog::TextKind, QDir(folder).filePath(QStringLiteral("notes.txt")), false,
                      nullptr, 0, QString(), 0, 0);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print setup"));
  EXPECT_TRUE(dialog.PreviewCheck()->isHidden());
  EXPECT_TRUE(dialog.PreviewBox()->isHidden());
  EXPECT_TRUE(dialog.AlignmentList()->isHidden());
  EXPECT_EQ(dialog.Options()->button(0), nullptr);
  EXPECT_NE(dialog.Options()->button(5), nullptr);
  EXPECT_NE(dialog.Options()->button(6), nullptr);
  dialog.Options()->button(6)->setChecked(false);
  dialog.done(QDialog::Accepted);
  EXPECT_FALSE(EnsurePrintSetup().wrap);
}

TEST_F(PrintDialogTest, CustomPaperSizeIsStoredOnlyWhenAccepted)
{
  int32_t width = 100 * MM;
  int32_t height = 200 * MM;
  for (const bool accept : {false, true})
  {
    cPaperSizeDialog dialog(nullptr, &width, &height);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom paper size"));
    dialog.WidthEdit()->setText(QStringLiteral("150mm"));
    dialog.HeightEdit()->setText(QStringLiteral("250"));
    dialog.done(accept ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(width, accept ? 150 * MM : 100 * MM);
    EXPECT_EQ(height, accept ? 250 * MM : 200 * MM);
  }
}

TEST_F(PrintDialogTest, ShowPrintDialogRunsModallyAndReportsAcceptance)
{
  std::unique_ptr<oDrawing> drawing = Load(BoardText(), QStringLiteral("board.brd"));
  ASSERT_TRUE(drawing);
  for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)})
  {
    QTimer::singleShot(0, [answer]() {
      if (auto* dialog = qobject_cast<cPrintDialog*>(QApplication::activeModalWidget()))
        dialog->done(answer);
    });
    EXPECT_EQ(ShowPrintDialog(nullptr, drawing->GetContent(), drawing->GetFileName(), true, false, false, 0, 0),
              answer == QDialog::Accepted);
  }
}
