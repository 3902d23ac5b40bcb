// The selection model of a document view: what its observers hear when
// objects are selected, deselected and cleared.
#include "documentselectionmodel.h"

#include "standinobjects.h"

#include <gtest/gtest.h>

#include <QStringList>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
class tLog : public iDocumentSelectionModel::Observer
{
public:
  void SelectionChanged(const cDocumentSelection& added, const cDocumentSelection& removed) override
  {
    log << QString("+%1-%2").arg(added.Count()).arg(removed.Count());
  }
  void SelectionCleared() override { log << "clear"; }
  QStringList log;
};
} // namespace

TEST(DocumentSelectionModel, ObserversHearOnlyRealChanges)
{
  tLeaf a, b;
  cDocumentSelectionModel model;
  tLog first, second;
  model.AddObserver(&first);
  model.AddObserver(&first);
  model.AddObserver(&second);
  EXPECT_EQ(model.ObserverCount(), 2);

  model.Select({&a, &b});
  model.Select({&a});       // nothing new
  model.Deselect({&a, &a}); // one object deselected once
  model.Deselect({&a});     // nothing selected
  model.Clear();
  model.Clear();            // already empty
  EXPECT_EQ(first.log, QStringList({"+2-0", "+0-1", "clear"}));

  model.RemoveObserver(&second);
  model.Select({&a});
  EXPECT_EQ(second.log, QStringList({"+2-0", "+0-1", "clear"}));
  EXPECT_EQ(model.Selection().Objects(), QVector<oAny*>({&a}));
}

TEST(DocumentSelectionModel, AnObserverMayLeaveWhileItIsTold)
{
  tLeaf a;
  cDocumentSelectionModel model;
  struct tLeaving : tLog
  {
    cDocumentSelectionModel* model = nullptr;
    void SelectionCleared() override
    {
      tLog::SelectionCleared();
      model->RemoveObserver(this);
    }
  } leaving;
  leaving.model = &model;
  tLog staying;
  model.AddObserver(&leaving);
  model.AddObserver(&staying);
  model.Select({&a});
  model.Clear();
  EXPECT_EQ(staying.log, QStringList({"+1-0", "clear"}));
  EXPECT_EQ(model.ObserverCount(), 1);
}
