// The page preview of the print dialog: one white page per sheet of paper
// with a drop shadow, the drawing placed and cut by the printable area of
// each page as the printer receives it, and the caption. It paints a copy of
// the dialog's page layout, which is computed for the printer's resolution
// and scaled down to the widget on every paint.
#pragma once

#include "print.h"

#include <QWidget>

#include <memory>

class cPrintPreview : public QWidget
{
  Q_OBJECT
 public:
  cPrintPreview();

  // Takes a copy of the layout and schedules a repaint.
  void SetPageLayout(const tPageLayout& layout);
  const tPageLayout& PageLayout() const { return m_layout; }
  // The setup whose orientation, black and solid options the preview draws
  // with; without one, the print setup of the run.
  void SetPrintSetup(const cPrintSetup& setup);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  tPageLayout m_layout;
  std::unique_ptr<cPrintSetup> m_setup;
};
