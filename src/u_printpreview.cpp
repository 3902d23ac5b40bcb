#include "u_printpreview.h"

#include "displaydevice.h"
#include "o_any.h"
#include "o_drawin.h"
#include "settings.h"
#include "u_style.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int PAGE_GAP = 12;  // pixels between two page frames

// The CAM font, or the application font when the resources are not there.
QFont PreviewFont()
{
  if (cUiResourcesTools* tools = cUiResourcesTools::Instance())
    return tools->GetCamFont();
  return QFont();
}
}  // namespace

cPrintPreview::cPrintPreview() : QWidget(nullptr) { setMinimumSize(50, 50); }

void cPrintPreview::SetPageLayout(const tPageLayout& layout)
{
  m_layout = layout;
  update();
}

void cPrintPreview::SetPrintSetup(const cPrintSetup& setup)
{
  m_setup = std::make_unique<cPrintSetup>(setup);
  update();
}

QSize cPrintPreview::sizeHint() const { return QSize(200, 200); }

void cPrintPreview::paintEvent(QPaintEvent*)
{
  tPageLayout layout = m_layout;
  const int nx = std::max(1, layout.pagesAcross);
  const int ny = std::max(1, layout.pagesDown);
  if (layout.paperWidth <= 0 || layout.paperHeight <= 0)
    return;

  // The largest page cell that lets every page show with its gap.
  const int availableWidth = std::max(1, width() + 7 - PAGE_GAP * nx);
  const int availableHeight = std::max(1, height() + 7 - PAGE_GAP * ny);
  const int cellWidth = std::max(1, availableWidth / nx);
  const int cellHeight = std::max(1, availableHeight / ny);
  const double factor = int64_t(layout.paperHeight) * cellWidth >= int64_t(layout.paperWidth) * cellHeight
                            ? double(cellHeight) / layout.paperHeight
                            : double(cellWidth) / layout.paperWidth;
  layout.Scale(factor);

  if (layout.drawingWidth <= 0 || layout.drawingHeight <= 0)
    return;
  QImage image(layout.drawingWidth, layout.drawingHeight, QImage::Format_RGB32);
  if (image.isNull() || image.width() * image.height() == 0)
    return;
  image.fill(Qt::white);

  const cPrintSetup& setup = m_setup ? *m_setup : EnsurePrintSetup();
  if (layout.node)
  {
    cDisplayDevice device(setup.GetTransform(), false);
    tPrintJob job(layout.node, setup, &device);
    if (job.parameters)
    {
      device.SetView(&job.parameters->LayerAttributes(), layout.areaX1, layout.areaY1, layout.areaX2, layout.areaY2,
                     layout.drawingWidth, layout.drawingHeight, false);
      device.ResizeLayerImages(layout.drawingWidth, layout.drawingHeight);
      device.AttachPainter(nullptr, false);
      layout.node->Draw(&device, job.parameters, tTransform::Identity());
      device.ComposeLayers(QPoint(0, 0), image, true, false, false, true, setup.black, false, 1);
    }
  }

  QFont captionFont = PreviewFont();
  if (!layout.captionText.isEmpty())
    captionFont.setPointSizeF(std::max(1.0, layout.CaptionPointSize(logicalDpiY())));

  QPainter painter(this);
  bool overflow = false;
  for (int i = 0; i < ny; ++i)
  {
    const int u = i * (layout.paperHeight + PAGE_GAP);
    for (int j = 0; j < nx; ++j)
    {
      const int w = j * (layout.paperWidth + PAGE_GAP);
      painter.setClipping(false);
      painter.setPen(QPen(Qt::black));
      painter.setBrush(QBrush(Qt::white));
      painter.drawRect(w, u, layout.paperWidth + 1, layout.paperHeight + 1);
      // The drop shadow: a dark line next to the page, a lighter one beyond.
      painter.setPen(QColor(0x505050));
      painter.drawLine(w + 1, u + layout.paperHeight + 2, w + layout.paperWidth + 2, u + layout.paperHeight + 2);
      painter.drawLine(w + layout.paperWidth + 2, u + 1, w + layout.paperWidth + 2, u + layout.paperHeight + 2);
      painter.setPen(QColor(0x808080));
      painter.drawLine(w + 2, u + layout.paperHeight + 3, w + layout.paperWidth + 3, u + layout.paperHeight + 3);
      painter.drawLine(w + layout.paperWidth + 3, u + 2, w + layout.paperWidth + 3, u + layout.paperHeight + 3);

      painter.setClipRect(QRect(w + layout.borderLeft + 1, u + layout.borderTop + 1,
                                layout.paperWidth - layout.borderRight - layout.borderLeft,
                                layout.paperHeight - layout.borderBottom - layout.borderTop));
      const int x0 = layout.borderLeft + 1 + j * (layout.borderLeft + layout.borderRight + PAGE_GAP);
      const int y0 = layout.borderTop + 1 + i * (layout.borderTop + layout.borderBottom + PAGE_GAP);
      painter.drawImage(QPoint(x0 + layout.alignOffsetX, y0 + layout.alignOffsetY), image);
      if (!layout.captionText.isEmpty())
      {
        painter.setPen(QPen(Qt::black));
        painter.setFont(captionFont);
        painter.drawText(QPoint(layout.captionX + x0, layout.captionY + y0), layout.captionText);
      }
      if (w + layout.paperWidth >= width())
      {
        overflow = true;
        break;
      }
    }
    if (u + layout.paperHeight >= height())
    {
      overflow = true;
      break;
    }
  }

  if (overflow)
  {
    painter.setClipping(false);
    QFont font = PreviewFont();
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(QPen(Qt::red));
    painter.drawText(QPoint(20, height() / 2),
                     QCoreApplication::translate("cPrintPreview", "%1 pages").arg(int64_t(nx) * ny));
  }
}
