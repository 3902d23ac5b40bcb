#include "u_printer.h"

#include "print.h"
#include "qtprint.h"

#include <gtest/gtest.h>

#include <QPrinter>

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
}  // namespace
