// The selection of a drawing.
//
// Every drawing has one cDocumentSelection: the objects selected in it,
// without duplicates, in the order of selecting. Selecting and unselecting go
// through the drawing (oDrawing::SetSelected, SelectRecursive, SelectObjects,
// ClearSelection ...), which keeps the set, the selection marks in the
// objects' flag words (0x00F selected, 0x400 a descendant is selected) and the
// drawing's observers consistent. Selecting a selection group selects its
// members; selecting a persistent group selects its members on the edited
// sheet or board.
#pragma once

#include <QSet>
#include <QVector>

class oAny;

class cDocumentSelection
{
public:
  bool IsEmpty() const { return m_objects.isEmpty(); }
  int Count() const { return m_objects.size(); }
  bool Contains(const oAny* object) const { return m_members.contains(const_cast<oAny*>(object)); }
  // Appends the object unless it is already held; answers whether it was
  // added.
  bool Add(oAny* object);
  // Answers whether the object was held.
  bool Remove(oAny* object);
  void Clear();
  // The selected objects in the order of selecting.
  const QVector<oAny*>& Objects() const { return m_objects; }
  // Those whose object type (oAny::GetObjectType) is the given one.
  QVector<oAny*> ObjectsOfType(int objectType) const;
  void AppendObjectsOfType(int objectType, QVector<oAny*>& result) const;

private:
  QVector<oAny*> m_objects;
  QSet<oAny*> m_members;
};
