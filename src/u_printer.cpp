#include "u_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace
{
// A job on the platform's printer.
class cQtPrintTarget : public cPrintTarget
{
 public:
  explicit cQtPrintTarget(const cPrinter& printer) : m_description(printer), m_printer(QPrinter::HighResolution)
  {
    ApplyPrinterToQPrinter(printer, m_printer);
    const int dpi = m_printer.resolution();
    if (dpi > 0)
      m_description.SetResolution(dpi);
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer.pageRect(QPrinter::DevicePixel);
    if (!m_printer.fullPage() && dpi > 0)
    {
      const double toPoints = 72.0 / dpi;
      m_description.SetUnprintableMargins(QMarginsF((page.left() - paper.left()) * toPoints,
                                                    (page.top() - paper.top()) * toPoints,
                                                    (paper.right() - page.right()) * toPoints,
                                                    (paper.bottom() - page.bottom()) * toPoints));
    }
  }

  QPagedPaintDevice* PaintDevice() override { return &m_printer; }
  const cPrinter& Description() const override { return m_description; }
  bool IsPdf() const override { return m_printer.outputFormat() == QPrinter::PdfFormat; }
  void SetDocumentInfo(const QString& title, const QString& creator) override
  {
    m_printer.setDocName(title);
    m_printer.setCreator(creator);
  }
  bool NewPage() override { return m_printer.newPage(); }
  void Abort() override { m_printer.abort(); }

 private:
  cPrinter m_description;
  QPrinter m_printer;
};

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

  // A named printer must be known; without a name the system's default
  // printer prints. Output to a file needs no printer.
  std::unique_ptr<cPrintTarget> OpenPrinter(const cPrinter& printer) override
  {
    const QString& name = printer.GetPrinterName();
    if (printer.GetOutputFileName().isEmpty() &&
        (name.isEmpty() ? DefaultPrinterName().isEmpty() : !IsValidPrinterName(name)))
      return nullptr;
    return std::make_unique<cQtPrintTarget>(printer);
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
