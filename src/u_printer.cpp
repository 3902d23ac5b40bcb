#include "u_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace
{
class cPlatformPrintingSystem : public cPrintingSystem
{
 public:
  QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

  bool IsValidPrinterName(const QString& name) override
  {
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
  }

  QPageLayout::Orientation DefaultOrientation() override
  {
    QPrinter fresh(QPrinter::ScreenResolution);
    return fresh.pageLayout().orientation();
  }

  // A PDF file has no unprintable margin: only the printer's own output is
  // measured.
  void MeasurePrinter(cPrinter& printer) override
  {
    if (printer.GetOutputFormat() != PRINT_NATIVE_FORMAT)
      return;
    QPrinter target(QPrinter::HighResolution);
    ApplyPrinterToQPrinter(printer, target);
    if (target.outputFormat() != QPrinter::NativeFormat)
      return;
    target.setFullPage(false);
    const QRectF paper = target.paperRect(QPrinter::DevicePixel);
    const QRectF page = target.pageRect(QPrinter::DevicePixel);
    const int dpi = target.resolution();
    if (dpi <= 0)
      return;
    const double toPoints = 72.0 / dpi;
    printer.SetResolution(dpi);
    printer.SetUnprintableMargins(QMarginsF((page.left() - paper.left()) * toPoints, (page.top() - paper.top()) * toPoints,
                                            (paper.right() - page.right()) * toPoints,
                                            (paper.bottom() - page.bottom()) * toPoints));
  }
};
}  // namespace

void ApplyPrinterToQPrinter(const cPrinter& printer, QPrinter& target)
{
  if (printer.GetOutputFormat() == PRINT_PDF_FORMAT)
  {
    target.setOutputFormat(QPrinter::PdfFormat);
  }
  else if (!printer.GetPrinterName().isEmpty())
  {
    target.setPrinterName(printer.GetPrinterName());
  }
  target.setOutputFileName(printer.GetOutputFileName());
  const QPageLayout layout = printer.GetPageLayout();
  target.setPageSize(layout.pageSize());
  target.setPageOrientation(printer.GetOrientation());
  target.setFullPage(printer.IsFullPage());
}

void InstallPrintingSystem()
{
  static cPlatformPrintingSystem system;
  SetPrintingSystem(&system);
}
