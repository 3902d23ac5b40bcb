// The layer selection dialog: which layers it offers, the chosen layer, the
// name its size is kept under, the edit-mode columns, refilling with the
// selection kept, and the mouse in the list.
#include "drawingtext.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "palettes.h"
#include "restoresettings.h"
#include "settings.h"
#include "talvorc.h"
#include "u_icons.h"
#include "u_layerselect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidgetItem>

#include <memory>

namespace
{
QString DrawingText(const char* layers, const char* content)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n%1</layers>\n"
             "%2"
             "</drawing>\n"
             "</talvo>\n")
      .arg(QLatin1String(layers), QLatin1String(content));
}

// A board with copper, a drawing layer, a schematic layer (hidden in a
// board) and two user layers (100 hidden).
const char* const kBoardLayers =
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"3\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"99\" name=\"SpiceOrder\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"100\" name=\"Mill\" color=\"3\" fill=\"5\" visible=\"no\" active=\"yes\"/>\n"
    "<layer number=\"101\" name=\"Notes\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n";

const char* const kSchematicLayers =
    "<layer number=\"91\" name=\"Nets\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n";

class LayerSelectTest : public ::testing::Test
{
 protected:
  static void SetUpTestSuite() { LoadSvgIcons(QStringLiteral(TALVO_BUILD_DIR)); }

  void SetUp() override
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
        DrawingText(kBoardLayers, "<board>\n</board>\n"), QStringLiteral("layers.brd"));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    board = std::move(loaded.drawing);
    // The caller's table: 20 has only bit 0, 99 only bit 1.
    for (int n : {1, 16, 100, 101})
      table.flags[n] = 0x03;
    table.flags[20] = 0x01;
    table.flags[99] = 0x02;
    table.colours[16] = 9;
    table.fillStyles[16] = 3;
  }

  std::unique_ptr<cLayerSelect> Make(const cBitSet& set, int preselected = -1, bool multiple = false,
                                     bool edit = false)
  {
    return std::unique_ptr<cLayerSelect>(new cLayerSelect(nullptr, board.get(), 1, QStringLiteral("Layers"),
                                                          QStringLiteral("ignored"), &table, set, multiple, 0,
                                                          preselected, edit));
  }

  static QList<int> Listed(const cLayerSelect& dialog)
  {
    QList<int> numbers;
    for (int i = 0; i < dialog.ListedCount(); ++i)
      numbers << dialog.ListedLayer(i);
    return numbers;
  }

  static QList<int> Shown(const cLayerSelect& dialog)
  {
    QList<int> numbers;
    for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
      numbers << dialog.ItemLayer(dialog.List()->topLevelItem(i));
    return numbers;
  }

  static QList<int> Selected(const cLayerSelect& dialog)
  {
    QList<int> numbers;
    for (const QTreeWidgetItem* item : dialog.List()->selectedItems())
      numbers << dialog.ItemLayer(item);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }

  QTreeWidgetItem* ItemOf(const cLayerSelect& dialog, int number)
  {
    for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
      if (dialog.ItemLayer(dialog.List()->topLevelItem(i)) == number)
        return dialog.List()->topLevelItem(i);
    return nullptr;
  }

  TalvoTest::tRestoreSettingsOnExit keep{
      {QStringLiteral("Dialog.Layer.Brd.Size"), QStringLiteral("Dialog.Layer.Sch.Size")}, QString()};
  std::unique_ptr<oDrawing> board;
  tLayerAttributeTable table;
};

// Sends a left press (and release) at the item's cell in the column.
void Click(QTreeWidget* list, QTreeWidgetItem* item, int column, Qt::MouseButton button = Qt::LeftButton)
{
  const QRect row = list->visualItemRect(item);
  const QPoint at(list->header()->sectionViewportPosition(column) + 2, row.center().y());
  QMouseEvent press(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
}
}  // namespace

TEST_F(LayerSelectTest, OffersExactlyTheLayersWithBothFlagBitsInTheSet)
{
  const cBitSet set({1, 16, 20, 99, 100, cBitSet::BSE});
  std::unique_ptr<cLayerSelect> dialog = Make(set);
  EXPECT_EQ(Listed(*dialog), QList<int>({1, 16, 100}));  // 20, 99: one bit; 101: not in the set
  EXPECT_EQ(Shown(*dialog), QList<int>({1, 16, 100}));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Layers"));
  // Every layer of the drawing is named, offered or not.
  EXPECT_EQ(dialog->LayerName(20), QStringLiteral("Dimension"));
  EXPECT_EQ(dialog->LayerName(101), QStringLiteral("Notes"));
  EXPECT_FALSE(dialog->List()->rootIsDecorated());
  EXPECT_TRUE(dialog->List()->hasFocus() || dialog->focusWidget() == dialog->List());
}

TEST_F(LayerSelectTest, TheChosenLayerIsThePreselectedOrTheFirstOffered)
{
  const cBitSet set({1, 16, 100, cBitSet::BSE});
  EXPECT_EQ(Make(set)->ChosenLayer(), 1);
  EXPECT_EQ(Make(set, 16)->ChosenLayer(), 16);
  EXPECT_EQ(Make(cBitSet())->ChosenLayer(), -1);  // nothing offered

  std::unique_ptr<cLayerSelect> dialog = Make(set, 16);
  EXPECT_EQ(dialog->ItemLayer(dialog->List()->currentItem()), 16);
  dialog->Reload(cBitSet({100, 101, cBitSet::BSE}));
  EXPECT_EQ(Listed(*dialog), QList<int>({100, 101}));
  EXPECT_EQ(dialog->ChosenLayer(), 100);
  dialog->Reload(cBitSet({20, cBitSet::BSE}));  // nothing offered: the chosen layer stays
  EXPECT_EQ(dialog->ListedCount(), 0);
  EXPECT_EQ(dialog->List()->topLevelItemCount(), 0);
  EXPECT_EQ(dialog->ChosenLayer(), 100);
}

TEST_F(LayerSelectTest, TheColumnsShowNumberSwatchAndName)
{
  std::unique_ptr<cLayerSelect> dialog = Make(cBitSet({1, 16, cBitSet::BSE}));
  QTreeWidget* list = dialog->List();
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("   #"));
  EXPECT_EQ(list->headerItem()->text(1), QString());
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Name"));
  EXPECT_TRUE(list->header()->stretchLastSection());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(list->allColumnsShowFocus());
  QTreeWidgetItem* bottom = ItemOf(*dialog, 16);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->text(0), QStringLiteral("16"));
  EXPECT_EQ(bottom->textAlignment(0) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
  EXPECT_EQ(bottom->text(2), QStringLiteral("Bottom"));
  // The swatch: colour and fill of the caller's table in the canvas's palette.
  const QImage expected = CreateLayerSwatchPixmap(16, 9, 1, 3).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage shown = bottom->icon(1).pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, expected);
  const QImage other = CreateLayerSwatchPixmap(16, 9, 0, 3).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(shown, other);
}

TEST_F(LayerSelectTest, EditModeAddsVisibilityAndDeleteColumns)
{
  table.flags[99] = 0x03;
  std::unique_ptr<cLayerSelect> dialog = Make(cBitSet({1, 99, 100, 101, cBitSet::BSE}), -1, true, true);
  QTreeWidget* list = dialog->List();
  ASSERT_EQ(list->columnCount(), 5);
  QTreeWidgetItem* head = list->headerItem();
  EXPECT_EQ(head->text(0), QStringLiteral("  "));
  EXPECT_FALSE(head->icon(0).isNull());
  EXPECT_EQ(head->toolTip(0), QStringLiteral("Toggle layer visibility"));
  EXPECT_EQ(head->text(1), QStringLiteral("   #"));
  EXPECT_EQ(head->text(3), QStringLiteral("Name"));
  EXPECT_EQ(head->toolTip(4), QStringLiteral("Delete layer (for user-created layers only)"));
  EXPECT_FALSE(head->icon(4).isNull());
  EXPECT_FALSE(list->header()->stretchLastSection());
  EXPECT_EQ(list->header()->sectionResizeMode(3), QHeaderView::Stretch);
  EXPECT_EQ(list->header()->sectionResizeMode(1), QHeaderView::ResizeToContents);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

  struct tRow
  {
    int number;
    bool visibleIcon;
    bool deleteIcon;
  } const rows[] = {{1, true, false}, {99, false, false}, {100, false, true}, {101, true, true}};
  for (const tRow& r : rows)
  {
    SCOPED_TRACE(r.number);
    QTreeWidgetItem* item = ItemOf(*dialog, r.number);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(1), QString::number(r.number));
    EXPECT_EQ(board->FindLayer(r.number)->IsVisible(), r.visibleIcon);
    EXPECT_EQ(!item->icon(0).isNull(), r.visibleIcon);
    EXPECT_EQ(!item->icon(4).isNull(), r.deleteIcon);
  }
}

TEST_F(LayerSelectTest, RefillingKeepsTheSelectionOfTheLayersStillOffered)
{
  std::unique_ptr<cLayerSelect> dialog = Make(cBitSet({1, 16, 100, cBitSet::BSE}), -1, true);
  ItemOf(*dialog, 16)->setSelected(true);
  ItemOf(*dialog, 100)->setSelected(true);
  dialog->FillList();
  EXPECT_EQ(Selected(*dialog), QList<int>({16, 100}));
  dialog->Reload(cBitSet({1, 100, cBitSet::BSE}));
  EXPECT_EQ(Selected(*dialog), QList<int>({100}));
}

TEST_F(LayerSelectTest, TheSizeIsKeptUnderLayerBrdOrLayerSch)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  {
    std::unique_ptr<cLayerSelect> dialog = Make(cBitSet({1, 16, cBitSet::BSE}));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("Dialog.Layer.Brd"));
    EXPECT_EQ(dialog->size(), QSize(576, 576));
    dialog->resize(500, 400);
  }
  EXPECT_EQ(rc.GetString(QStringLiteral("Dialog.Layer.Brd.Size")), QStringLiteral("500 400"));

  TalvoTest::tLoadedDrawing loaded =
      TalvoTest::DrawingFromText(DrawingText(kSchematicLayers, "<schematic>\n</schematic>\n"),
                                 QStringLiteral("layers.sch"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  tLayerAttributeTable schTable;
  schTable.flags[91] = schTable.flags[94] = 0x03;
  {
    cLayerSelect dialog(nullptr, loaded.drawing.get(), 1, QStringLiteral("Layers"), QString(), &schTable,
                        cBitSet({91, 94, cBitSet::BSE}), false, 0, -1, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Dialog.Layer.Sch"));
    dialog.resize(300, 350);
  }
  EXPECT_EQ(rc.GetString(QStringLiteral("Dialog.Layer.Sch.Size")), QStringLiteral("300 350"));
  EXPECT_EQ(rc.GetString(QStringLiteral("Dialog.Layer.Brd.Size")), QStringLiteral("500 400"));
}

TEST_F(LayerSelectTest, AClickInTheFirstColumnNeverChangesTheSelection)
{
  std::unique_ptr<cLayerSelect> dialog = Make(cBitSet({1, 16, 100, cBitSet::BSE}), -1, true, true);
  dialog->show();
  QApplication::processEvents();
  QTreeWidget* list = dialog->List();
  int pressed = 0;
  QObject::connect(list, &QTreeWidget::itemPressed, [&pressed] { ++pressed; });

  Click(list, ItemOf(*dialog, 16), 3);
  EXPECT_EQ(Selected(*dialog), QList<int>({16}));
  Click(list, ItemOf(*dialog, 100), 0);  // the visibility column
  EXPECT_EQ(Selected(*dialog), QList<int>({16}));
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  Click(list, ItemOf(*dialog, 1), 3, Qt::RightButton);  // only the left button is handled
  EXPECT_EQ(Selected(*dialog), QList<int>({16}));
  EXPECT_EQ(pressed, 2);
  Click(list, ItemOf(*dialog, 1), 3);
  EXPECT_EQ(Selected(*dialog), QList<int>({1}));
}
