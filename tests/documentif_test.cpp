// The dock panels of an editor window: which panels each window kind gets, in
// which order, how they join the document's views and the window, and the
// view list of the document interface.
#include "documentif.h"

#include "documentview.h"
#include "o_drawin.h"
#include "support/standinowner.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
class cPanel : public ::DocumentView
{
public:
  explicit cPanel(std::string name) : m_name(std::move(name)) {}
  std::string GetViewName() const override { return m_name; }

private:
  std::string m_name;
};

std::string PanelName(ePanelKind kind)
{
  switch (kind)
  {
  case PANEL_DESIGN_MANAGER:
    return "DesignManager";
  case PANEL_OBJECT_INSPECTOR:
    return "Inspector";
  case PANEL_SELECTION_FILTER:
    return "SelectionFilter";
  case PANEL_SHEETS:
    return "Sheets";
  }
  return "?";
}

// An editor window that makes named panels (all but a refused kind).
class DocumentPanels : public testing::Test
{
protected:
  void SetUp() override
  {
    window.makePanel = [this](ePanelKind kind, DesignDocument*) -> iDocumentView* {
      if (kind == refused)
        return nullptr;
      panels.emplace_back(new cPanel(PanelName(kind)));
      return panels.back().get();
    };
  }
  TalvoTest::cStandInOwner window;
  std::vector<std::unique_ptr<cPanel>> panels;
  int refused = -1;
};

TEST_F(DocumentPanels, EachWindowKindGetsItsPanelsInOrder)
{
  struct tCase
  {
    int kind;
    QStringList log;
  } cases[] = {
      {EDITOR_KIND_BOARD,
       {"dock DesignManager", "connect DesignManager", "dock Inspector", "dock SelectionFilter",
        "tab DesignManager+Inspector", "tab DesignManager+SelectionFilter"}},
      {EDITOR_KIND_LIBRARY, {"dock Inspector", "dock SelectionFilter", "tab Inspector+SelectionFilter"}},
      {EDITOR_KIND_SCHEMATIC,
       {"dock Sheets", "dock Inspector", "dock SelectionFilter", "dock DesignManager", "connect DesignManager",
        "tab Sheets+Inspector", "tab Sheets+SelectionFilter", "tab Sheets+DesignManager"}},
      {1, {}},
      {3, {}},
      {-1, {}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.kind);
    window.panelLog.clear();
    window.editorKind = c.kind;
    oDrawing drawing;
    drawing.SetOwnerDocument(&window);
    EXPECT_EQ(drawing.CreatePanels(), PanelsForWindowKind(c.kind).size());
    EXPECT_EQ(window.panelLog, c.log);
    // Every panel made is one of the document's views, in the order made.
    ASSERT_EQ(drawing.GetViewCount(), PanelsForWindowKind(c.kind).size());
    for (int i = 0; i < drawing.GetViewCount(); ++i)
      EXPECT_EQ(drawing.GetView(i)->GetViewName(), PanelName(PanelsForWindowKind(c.kind)[i]));
    drawing.SetOwnerDocument(nullptr);
  }
}

TEST_F(DocumentPanels, APanelThatCannotBeMadeIsLeftOut)
{
  window.editorKind = EDITOR_KIND_LIBRARY;
  refused = PANEL_OBJECT_INSPECTOR;
  oDrawing drawing;
  EXPECT_EQ(CreateDocumentPanels(&drawing, &window), 1);
  EXPECT_EQ(window.panelLog, QStringList{"dock SelectionFilter"});
  ASSERT_EQ(drawing.GetViewCount(), 1);
  EXPECT_NE(drawing.FindView("SelectionFilter"), nullptr);
}

TEST_F(DocumentPanels, WithoutAWindowNothingIsMade)
{
  window.editorKind = EDITOR_KIND_BOARD;
  oDrawing drawing;
  EXPECT_EQ(drawing.CreatePanels(), 0) << "the drawing has no owner";
  EXPECT_EQ(CreateDocumentPanels(&drawing, nullptr), 0);
  EXPECT_EQ(CreateDocumentPanels(nullptr, &window), 0);
  EXPECT_EQ(drawing.GetViewCount(), 0);
  EXPECT_TRUE(window.panelLog.isEmpty());
}

TEST(DocumentViews, ViewListOfADocument)
{
  oDrawing drawing;
  cPanel a("Sheets"), b("Inspector");
  drawing.AddView(&a);
  drawing.AddView(&b);
  drawing.AddView(&a);
  EXPECT_EQ(drawing.GetViewCount(), 3);
  EXPECT_EQ(drawing.GetView(-1), nullptr);
  EXPECT_EQ(drawing.GetView(3), nullptr);
  EXPECT_EQ(drawing.GetView(2), &a);
  // Only the first of two entries goes.
  drawing.RemoveView(&a);
  ASSERT_EQ(drawing.GetViewCount(), 2);
  EXPECT_EQ(drawing.GetView(0), &b);
  EXPECT_EQ(drawing.GetView(1), &a);
  cPanel absent("x");
  drawing.RemoveView(&absent);
  EXPECT_EQ(drawing.GetViewCount(), 2);
  // Names are compared byte for byte.
  EXPECT_EQ(drawing.FindView("Inspector"), &b);
  EXPECT_EQ(drawing.FindView("inspector"), nullptr);
  EXPECT_EQ(drawing.GetDocumentText1(), "NOT IMPLEMENTED YET");
}
}  // namespace
