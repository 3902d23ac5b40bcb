// The router interface through which board commands hand fanout jobs to the
// routing engine. The bridge that implements it exports the board, runs the
// engine, imports the result and records it in one undo step of the drawing.
#pragma once

#include <QVector>

class oDrawing;
class oElement;
class oSignal;

class iRouter
{
 public:
  virtual ~iRouter() = default;

  // Marks the design changed: the next engine run exports the board again.
  virtual void SetDesignChanged() = 0;
  // Fans out the pins of the elements in one undo step "Fanout Device";
  // true on success.
  virtual bool FanoutDevice(const QVector<oElement*>& elements, oDrawing* drawing) = 0;
  // Fans out the signals' pins in one undo step "Fanout Signal"; true on
  // success.
  virtual bool FanoutSignal(const QVector<oSignal*>& signalList, oDrawing* drawing) = 0;
};
