// The base of the document views: its name, its own selection model that it
// observes for its lifetime, and the document it passes on to the model.
#include "documentview.h"
#include "o_drawin.h"

#include "standinobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
class tCountingView : public DocumentView
{
public:
  void SelectionChanged(const cDocumentSelection& added, const cDocumentSelection&) override { selected += added.Count(); }
  void SelectionCleared() override { ++cleared; }
  int selected = 0;
  int cleared = 0;
};
} // namespace

TEST(DocumentView, DefaultViewAppliesAndIsNamed)
{
  DocumentView view;
  EXPECT_EQ(view.GetViewName(), "Default View");
  EXPECT_TRUE(view.Applies());
  EXPECT_EQ(view.Document(), nullptr);
  EXPECT_EQ(view.SelectionModel()->Document(), nullptr);
}

TEST(DocumentView, SettingTheDocumentReachesTheSelectionModel)
{
  DocumentView view;
  DesignDocument document;
  view.SetDocument(&document);
  EXPECT_EQ(view.Document(), &document);
  EXPECT_EQ(view.SelectionModel()->Document(), &document);
  const DocumentView& constView = view;
  EXPECT_EQ(constView.SelectionModel().get(), view.SelectionModel().get());
}

TEST(DocumentView, ObservesItsModelUntilItIsDestroyed)
{
  tLeaf a, b;
  std::shared_ptr<cDocumentSelectionModel> model;
  {
    tCountingView view;
    model = view.SelectionModel();
    EXPECT_EQ(model->ObserverCount(), 1);
    model->Select({&a, &b});
    model->Clear();
    EXPECT_EQ(view.selected, 2);
    EXPECT_EQ(view.cleared, 1);
  }
  // The model outlives the view through the shared pointer; the view is no
  // longer told anything.
  EXPECT_EQ(model->ObserverCount(), 0);
  model->Select({&a});
  EXPECT_EQ(model.use_count(), 1);
}
