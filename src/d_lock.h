// LOCK: sets or clears the locked flag of design objects so that later
// editing commands leave them in place.
//
// A left click locks the object under the cursor (Shift: unlocks it), a
// Ctrl+right click the drawing's group. Words typed after the command word
// are acted on at the end of the line: a name ("IC1"), "*" for every object
// of the drawing, or "layer" and a layer for every object on that layer; a
// leading "-" on the last word unlocks instead. The parameter tool bar calls
// the three *FromToolbar operations while LOCK runs.
#pragma once

#include "commands.h"
#include "decomposer.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Gives the locked flag of every object it visits the lock value, where the
// object's pick category matches the mask (and, with the layer filter on,
// the object lies on the layer). It does not enter texts, elements, holes,
// dimensions, frames and polygons: the wires and vias of signals are
// reached, the texts and contacts inside an element are not.
class cLockDecomposer : public cDecomposer
{
 public:
  // The category mask of LOCK.
  static constexpr uint32_t LOCK_CATEGORIES = 8647;

  cLockDecomposer(bool lock, uint32_t categoryMask);
  // Only objects on the layer are changed.
  void SetLayerFilter(int layer);

  bool Visit(oAny* object, const tTransform& transform) override;

 private:
  bool m_Lock;
  uint32_t m_CategoryMask;
  bool m_LayerFilterOn = false;
  uint8_t m_Layer = 0;
};

class cCmdLock : public cCommand
{
  Q_OBJECT

 public:
  cCmdLock() = default;
  ~cCmdLock() override;

  void Execute() override;
  int Begin() override;
  int EndOfParameters() override;
  int WordParameter(const QString& text) override;
  int LeftClick(int32_t x, int32_t y, uint32_t flags) override;
  int RightClick(int32_t x, int32_t y, uint32_t flags) override;
  void KeyPressed(uint32_t key, uint32_t modifiers) override;

  // Locks or unlocks one object in one undo step and names the result in
  // the status line.
  void LockObject(oAny* object, bool lock);
  // Every object of the drawing, or every object on the layer.
  void LockAll(bool lock);
  void LockAllOnLayer(int layer, bool lock);
  // The object the drawing's edited object finds under the name.
  void LockByName(const QString& name, bool lock);
  // The layer number of the word (1 to 255), or 0 (after an error box for
  // an empty word or an unknown layer name).
  int ParseLockLayer(const QString& word);

  // The parameter tool bar's buttons.
  void LockAllFromToolbar();
  void UnlockAllFromToolbar();
  void LockLayerFromToolbar(bool lock);

  bool ParametersDone() const { return m_ParametersDone; }

 private:
  // The name of the command's undo steps.
  QString StepName() const;

  bool m_ParametersDone = false;
  QStringList m_Words;
};
