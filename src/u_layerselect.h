// The base of the dialogs that choose layers of a drawing (the layer menu,
// the display dialog, the layer choice of the BGA router): the list of the
// offered layers with number, colour swatch and name, and in edit mode a
// visibility column and a delete column for user layers. The derived dialogs
// read the chosen or selected layers and do the work.
#pragma once

#include "bitset.h"
#include "u_dialog.h"

#include <QString>

#include <cstdint>

class QMouseEvent;
class QShowEvent;
class cLayerSelect;
class oDrawing;
struct tLayerAttributeTable;

// The list of a layer selection dialog. A click in column 0 never changes
// the selection, and dragging outside the items does not extend it.
class cLayerSelectList : public cTreeWidget
{
  Q_OBJECT
 public:
  cLayerSelectList(cLayerSelect* Dialog, bool MultipleSelection, bool EditMode);

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
};

class cLayerSelect : public cDialog
{
  Q_OBJECT
 public:
  // Columns of the list.
  enum eEditColumns
  {
    ecVisibility = 0,  // edit mode only
    ecDelete = 4       // edit mode only
  };

  // Canvas: the widget that shows the drawing (the dialog's parent) and the
  // palette kind it paints with (0 black, 1 white, 2 coloured background).
  // LayerTable: the caller's layer table; a layer is offered when its flags
  // have the available and active bits (0 and 1) and LayerSet contains its
  // number. Preselected < 0 chooses the first offered layer. Unused is not
  // read.
  cLayerSelect(QWidget* Canvas, oDrawing* Drawing, int PaletteKind, const QString& Title, const QString& Unused,
               const tLayerAttributeTable* LayerTable, const cBitSet& LayerSet, bool MultipleSelection,
               int DialogFlags, int Preselected, bool EditMode);

  // Collects the offered layers again for a new layer set; with none offered
  // the chosen layer stays, else it becomes the first offered one. Then the
  // list is filled again and takes the focus.
  void Reload(const cBitSet& LayerSet);
  // Fills the list with the offered layers, keeping the selection of the
  // layers still offered.
  void FillList();

  oDrawing* Drawing() const { return m_Drawing; }
  int PaletteKind() const { return m_PaletteKind; }
  int ChosenLayer() const { return m_ChosenLayer; }
  void SetChosenLayer(int Layer) { m_ChosenLayer = Layer; }
  int ListedCount() const { return m_ListedCount; }
  int ListedLayer(int Index) const { return m_ListedLayers[Index]; }
  QString LayerName(int Number) const;
  bool EditMode() const { return m_EditMode; }
  cLayerSelectList* List() const { return m_List; }
  // The column of the layer number, and the layer number of an item.
  int NumberColumn() const { return m_EditMode ? 1 : 0; }
  int NameColumn() const { return NumberColumn() + 2; }
  int ItemLayer(const QTreeWidgetItem* Item) const;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void CollectLayers(const cBitSet& LayerSet);

  oDrawing* m_Drawing;
  int m_PaletteKind;
  const tLayerAttributeTable* m_LayerTable;
  int32_t m_ChosenLayer = -1;
  QString m_LayerNames[256];
  uint8_t m_ListedLayers[256] = {};
  int32_t m_ListedCount = 0;
  bool m_EditMode;
  cLayerSelectList* m_List = nullptr;
};
