#include "u_layerselect.h"

#include "cstools.h"
#include "editortables.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "palettes.h"
#include "settings.h"
#include "u_dialogsizes.h"
#include "u_icons.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSet>
#include <QShowEvent>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace
{
const char* const kContext = "u_layerselect";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

// Flag bits a layer needs in the layer table to be offered.
constexpr unsigned char kOfferedFlags = LAYER_AVAILABLE | LAYER_ACTIVE;

constexpr int kSwatchSize = 16;
}  // namespace

// ---------------------------------------------------------------- cLayerSelectList

cLayerSelectList::cLayerSelectList(cLayerSelect* Dialog, bool MultipleSelection, bool EditMode)
  : cTreeWidget(Dialog)
{
  setAllColumnsShowFocus(true);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  QTreeWidgetItem* head = headerItem();
  if (EditMode)
  {
    setColumnCount(5);
    head->setText(0, QStringLiteral("  "));
    head->setIcon(0, QIcon(Icons::VisIconHeader.pixmap(16, 16)));
    head->setToolTip(0, Tr("Toggle layer visibility"));
    head->setText(1, QStringLiteral("   #"));
    head->setText(2, QString());
    head->setText(3, Tr("Name"));
    head->setText(4, QStringLiteral("  "));
    head->setIcon(4, Icons::DeleteLayer);
    head->setToolTip(4, Tr("Delete layer (for user-created layers only)"));
  }
  else
  {
    setColumnCount(3);
    head->setText(0, QStringLiteral("   #"));
    head->setText(1, QString());
    head->setText(2, Tr("Name"));
  }
  if (MultipleSelection)
    setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (EditMode)
  {
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(3, QHeaderView::Stretch);
  }
  else
    header()->setStretchLastSection(true);
}

void cLayerSelectList::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton)
  {
    Event->ignore();
    return;
  }
  if (columnAt(Event->pos().x()) > 0 || selectionMode() != QAbstractItemView::ExtendedSelection)
  {
    cTreeWidget::mousePressEvent(Event);
    return;
  }
  if (!itemAt(Event->pos()))
  {
    Event->ignore();
    return;
  }
  // A click in the first column (the visibility column in edit mode) leaves
  // the selection as it is.
  setSelectionMode(QAbstractItemView::NoSelection);
  cTreeWidget::mousePressEvent(Event);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void cLayerSelectList::mouseMoveEvent(QMouseEvent* Event)
{
  if (itemAt(Event->pos()))
    cTreeWidget::mouseMoveEvent(Event);
  else
    Event->ignore();
}

// ---------------------------------------------------------------- cLayerSelect

cLayerSelect::cLayerSelect(QWidget* Canvas, oDrawing* Drawing, int PaletteKind, const QString& Title,
                           const QString& Unused, const tLayerAttributeTable* LayerTable, const cBitSet& LayerSet,
                           bool MultipleSelection, int DialogFlags, int Preselected, bool EditMode)
  : cDialog(Canvas, Title, 0, DialogFlags),
    m_Drawing(Drawing),
    m_PaletteKind(PaletteKind),
    m_LayerTable(LayerTable),
    m_EditMode(EditMode)
{
  (void)Unused;
  m_List = new cLayerSelectList(this, MultipleSelection, EditMode);
  m_List->setRootIsDecorated(false);
  if (ContentLayout())
    ContentLayout()->addWidget(m_List);
  CollectLayers(LayerSet);
  m_ChosenLayer = Preselected >= 0 ? Preselected : (m_ListedCount > 0 ? m_ListedLayers[0] : -1);
  FillList();
  const bool board = m_ListedCount > 0 && BoardLayerRange().Contains(m_ListedLayers[0]);
  SetDialogName(board ? QStringLiteral("Layer.Brd") : QStringLiteral("Layer.Sch"), DialogSize::S576x576());
  m_List->setFocus();
}

void cLayerSelect::CollectLayers(const cBitSet& LayerSet)
{
  m_ListedCount = 0;
  if (!m_Drawing)
    return;
  for (const oLayer* layer : m_Drawing->Layers().Items())
  {
    const int number = layer->GetNumber();
    m_LayerNames[number] = layer->GetName();
    const bool offered = m_LayerTable && (m_LayerTable->flags[number] & kOfferedFlags) == kOfferedFlags;
    if (offered && LayerSet.Contains(number) && m_ListedCount < 256)
      m_ListedLayers[m_ListedCount++] = uint8_t(number);
  }
}

void cLayerSelect::Reload(const cBitSet& LayerSet)
{
  CollectLayers(LayerSet);
  if (m_ListedCount > 0)
    m_ChosenLayer = m_ListedLayers[0];
  FillList();
  m_List->setFocus();
}

QString cLayerSelect::LayerName(int Number) const
{
  return Number >= 0 && Number < 256 ? m_LayerNames[Number] : QString();
}

int cLayerSelect::ItemLayer(const QTreeWidgetItem* Item) const
{
  return Item ? Item->text(NumberColumn()).trimmed().toInt() : -1;
}

void cLayerSelect::FillList()
{
  QSet<int> selected;
  for (const QTreeWidgetItem* item : m_List->selectedItems())
    selected.insert(ItemLayer(item));

  m_List->clear();
  const int numberColumn = NumberColumn();
  QTreeWidgetItem* chosen = nullptr;
  QList<QTreeWidgetItem*> reselect;
  for (int i = 0; i < m_ListedCount; ++i)
  {
    const int number = m_ListedLayers[i];
    QTreeWidgetItem* item = new QTreeWidgetItem(m_List);
    if (m_EditMode)
    {
      const oLayer* layer = m_Drawing ? m_Drawing->FindLayer(number) : nullptr;
      item->setIcon(ecVisibility, layer && layer->IsVisible() ? Icons::VisIconHeader : QIcon());
    }
    item->setText(numberColumn, QString::asprintf("%u", unsigned(number)));
    item->setTextAlignment(numberColumn, Qt::AlignRight | Qt::AlignVCenter);
    const int colour = m_LayerTable ? m_LayerTable->colours[number] : 0;
    const int fill = m_LayerTable ? m_LayerTable->fillStyles[number] : 0;
    item->setIcon(numberColumn + 1, QIcon(CreateLayerSwatchPixmap(kSwatchSize, colour, m_PaletteKind, fill)));
    item->setText(numberColumn + 2, m_LayerNames[number]);
    if (m_EditMode && number >= 100)
      item->setIcon(ecDelete, Icons::DeleteLayer);
    if (selected.contains(number))
      reselect.append(item);
    if (number == m_ChosenLayer)
      chosen = item;
  }
  for (QTreeWidgetItem* item : reselect)
    item->setSelected(true);
  // Without a selection to keep, the chosen layer's item becomes the current
  // one (without selecting it), so that the list opens scrolled to it.
  if (reselect.isEmpty() && chosen)
    m_List->setCurrentItem(chosen, 0, QItemSelectionModel::NoUpdate);
  m_List->resizeColumnToContents(0);
  m_List->resizeColumnToContents(1);
}

void cLayerSelect::showEvent(QShowEvent* Event)
{
  if (m_List->selectionMode() != QAbstractItemView::ExtendedSelection)
    if (QTreeWidgetItem* item = m_List->currentItem())
      m_List->scrollToItem(item);
  cDialog::showEvent(Event);
}
