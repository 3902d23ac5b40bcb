// Document views in dock widgets: their name, the kept panel value and the
// visibility that follows whether the view applies to the shown drawing
// while the window layout keeps what the user asked for.
#include "u_documentpanelview.h"

#include "o_drawin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

namespace
{
class tFilterPanel : public DocumentPanelView
{
public:
  explicit tFilterPanel(QWidget* parent) : DocumentPanelView("Selection Filter", nullptr, parent)
  {
    setObjectName("SelectionFilter");
  }
  bool Applies() const override { return applies; }
  bool applies = false;
};
} // namespace

TEST(DocumentPanelView, IsNamedByItsTitleAndKeepsItsDocumentAndValue)
{
  DesignDocument document;
  DocumentPanelView panel("Sheets", &document);
  EXPECT_EQ(panel.GetViewName(), "Sheets");
  EXPECT_EQ(panel.windowTitle(), "Sheets");
  EXPECT_EQ(panel.Document(), &document);
  EXPECT_EQ(panel.SelectionModel()->Document(), &document);
  EXPECT_EQ(panel.GetPanelValue(), 0);
  panel.SetPanelValue(3);
  EXPECT_EQ(panel.GetPanelValue(), 3);
}

TEST(DocumentPanelView, ShowsOnlyWhileItAppliesAndTheLayoutKeepsTheRequest)
{
  QByteArray layout;
  {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* panel = new tFilterPanel(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, panel);
    window.show();

    panel->setVisible(true);
    EXPECT_TRUE(panel->RequestedVisible());
    EXPECT_FALSE(panel->isVisible());

    panel->applies = true; // a drawing of a kind the panel applies to
    panel->ReapplyVisibility();
    EXPECT_TRUE(panel->isVisible());

    panel->applies = false;
    panel->ReapplyVisibility();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->RequestedVisible());

    panel->ShowRequestedVisibility();
    EXPECT_TRUE(panel->isVisible());
    layout = window.saveState();
  }
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  auto* panel = new tFilterPanel(&window);
  panel->applies = true;
  window.addDockWidget(Qt::RightDockWidgetArea, panel);
  panel->setVisible(false);
  window.show();
  ASSERT_TRUE(window.restoreState(layout));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->RequestedVisible());
}

TEST(DocumentPanelView, AskingToHideAlwaysHides)
{
  QMainWindow window;
  auto* panel = new tFilterPanel(&window);
  panel->applies = true;
  window.addDockWidget(Qt::LeftDockWidgetArea, panel);
  window.show();
  panel->setVisible(true);
  EXPECT_TRUE(panel->isVisible());
  panel->hide();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->RequestedVisible());
}
