// The dock panels of an editor window: which panels each window kind gets, in
// which order, how they join the document's views and the window, and the
// view list of the document interface.
#include "documentif.h"

#include "o_drawin.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
class cPanel : public iDocumentView
{
public:
  explicit cPanel(std::string name) : m_name(std::move(name)) {}
  std::string GetViewName() const override { return m_name; }

private:
  std::string m_name;
};

// The window and panel subsystems as the test sees them: every call is
// written into a log.
struct tFakeEditor
{
  int kind = 0;
  QStringList log;
  std::vector<std::unique_ptr<cPanel>> panels;
  QMap<QString, iDocumentView*> byName;
  bool refuseInspector = false;

  QMainWindow* Window() { return reinterpret_cast<QMainWindow*>(this); }

  static std::string PanelName(ePanelKind kind)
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

  QString NameOf(iDocumentView* view) const { return QString::fromStdString(view->GetViewName()); }

  void Register()
  {
    tDocumentPanelServices& services = DocumentPanelServices();
    services.windowKind = [this](QMainWindow* w) { return reinterpret_cast<tFakeEditor*>(w)->kind; };
    services.createPanel = [this](ePanelKind kind, DesignDocument*, QMainWindow*) -> iDocumentView* {
      if (refuseInspector && kind == PANEL_OBJECT_INSPECTOR)
        return nullptr;
      panels.emplace_back(new cPanel(PanelName(kind)));
      return panels.back().get();
    };
    services.addPanelToWindow = [this](QMainWindow*, iDocumentView* panel) { log << "dock " + NameOf(panel); };
    services.connectParameterChanged = [this](QMainWindow*, iDocumentView* panel) {
      log << "connect " + NameOf(panel);
    };
    services.tabifyPanels = [this](QMainWindow*, iDocumentView* first, iDocumentView* panel) {
      log << "tab " + NameOf(first) + "+" + NameOf(panel);
    };
  }
};

class DocumentPanels : public testing::Test
{
protected:
  void SetUp() override
  {
    editor.Register();
    InstallDocumentPanels();
  }
  void TearDown() override
  {
    DocumentPanelServices() = tDocumentPanelServices();
    DrawingServices().createPanels = nullptr;
  }
  tFakeEditor editor;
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
    editor.log.clear();
    editor.kind = c.kind;
    oDrawing drawing;
    drawing.CreatePanels(editor.Window());
    EXPECT_EQ(editor.log, c.log);
    // Every panel made is one of the document's views, in the order made.
    ASSERT_EQ(drawing.GetViewCount(), PanelsForWindowKind(c.kind).size());
    for (int i = 0; i < drawing.GetViewCount(); ++i)
      EXPECT_EQ(drawing.GetView(i)->GetViewName(), tFakeEditor::PanelName(PanelsForWindowKind(c.kind)[i]));
  }
}

TEST_F(DocumentPanels, APanelThatCannotBeMadeIsLeftOut)
{
  editor.kind = EDITOR_KIND_LIBRARY;
  editor.refuseInspector = true;
  oDrawing drawing;
  EXPECT_EQ(CreateDocumentPanels(&drawing, editor.Window()), 1);
  EXPECT_EQ(editor.log, QStringList{"dock SelectionFilter"});
  ASSERT_EQ(drawing.GetViewCount(), 1);
  EXPECT_NE(drawing.FindView("SelectionFilter"), nullptr);
}

TEST_F(DocumentPanels, WithoutThePanelServicesNothingIsMade)
{
  DocumentPanelServices().createPanel = nullptr;
  oDrawing drawing;
  EXPECT_EQ(CreateDocumentPanels(&drawing, editor.Window()), 0);
  EXPECT_EQ(CreateDocumentPanels(&drawing, nullptr), 0);
  EXPECT_EQ(drawing.GetViewCount(), 0);
  EXPECT_TRUE(editor.log.isEmpty());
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
