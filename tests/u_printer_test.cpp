#include "u_printer.h"

#include "print.h"
#include "qtprint.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace
{
TEST(PlatformPrintingSystem, InstalledWithTheUserInterfaceServices)
{
  cPrintingSystem* system = GetPrintingSystem();
  ASSERT_NE(system, nullptr);
  EXPECT_FALSE(system->IsValidPrinterName(QString()));
  EXPECT_FALSE(system->IsValidPrinterName(QStringLiteral("no printer of this name \x01")));
}

TEST(PlatformPrintingSystem, QtPrinterTakesTheSetupPrinter)
{
  cPrinter printer;
  printer.SetOutputFileName(QStringLiteral("out.pdf"));
  printer.SetCustomPaperSize(QSizeF(100, 150), QPageSize::Millimeter);
  printer.SetOrientation(QPageLayout::Landscape);

  QPrinter target(QPrinter::HighResolution);
  target.setFullPage(false);
  ApplyPrinterToQPrinter(printer, target);
  EXPECT_EQ(target.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(target.outputFileName(), "out.pdf");
  EXPECT_EQ(target.pageLayout().orientation(), QPageLayout::Landscape);
  const QSizeF size = target.pageLayout().pageSize().size(QPageSize::Millimeter);
  EXPECT_NEAR(size.width(), 100, 0.5);
  EXPECT_NEAR(size.height(), 150, 0.5);
  EXPECT_TRUE(target.fullPage());
  // The same paper in pixels as the setup printer's, at the Qt printer's resolution.
  printer.SetResolution(target.resolution());
  EXPECT_EQ(target.paperRect(QPrinter::DevicePixel).toRect().size(), printer.GetPaperRect().size());
}

TEST(PlatformPrintingSystem, PdfOutputHasNoUnprintableMargin)
{
  cPrinter printer;
  printer.SetOutputFileName(QStringLiteral("out.pdf"));
  printer.SetResolution(1200);
  GetPrintingSystem()->MeasurePrinter(printer);
  EXPECT_EQ(printer.GetResolution(), 1200);
  EXPECT_EQ(printer.GetUnprintableMargins(), QMarginsF());
}

TEST(PlatformPrintingSystem, PrinterJobWritesTheOutputFilePageByPage)
{
  cPrintingSystem* system = GetPrintingSystem();
  ASSERT_NE(system, nullptr);
  const QString output = QDir(TalvoTest::NewTempDir(QStringLiteral("printer"))).filePath(QStringLiteral("job.pdf"));
  cPrinter printer;
  printer.SetOutputFileName(output);
  std::unique_ptr<cPrintTarget> target = system->OpenPrinter(printer);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->IsPdf());
  EXPECT_GT(target->Description().GetResolution(), 0);
  target->SetDocumentInfo(QStringLiteral("job"), QStringLiteral("test"));
  QPainter painter;
  ASSERT_TRUE(painter.begin(target->PaintDevice()));
  painter.drawLine(0, 0, 100, 100);
  EXPECT_TRUE(target->NewPage());
  painter.drawLine(0, 100, 100, 0);
  painter.end();
  target.reset();
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("/Count 2"));

  // A named printer the system does not know gives no job.
  cPrinter unknown;
  unknown.SetPrinterName(QStringLiteral("no printer of this name \x01"));
  EXPECT_FALSE(system->OpenPrinter(unknown));
}
}  // namespace
