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

#include <cstdint>

class oAny;

// A set of design objects (not owned), each at most once.
class iDocumentSelection
{
public:
  virtual ~iDocumentSelection() = default;
  virtual void Clear() = 0;
  // Answers whether the object was added (false when already held or null).
  virtual bool Add(oAny* object) = 0;
  // Answers whether the object was held.
  virtual bool Remove(oAny* object) = 0;
  // Removes the object when it is held, else adds it; answers whether it is
  // selected afterwards.
  virtual bool Toggle(oAny* object) = 0;
  virtual bool Contains(const oAny* object) const = 0;
  virtual int32_t Count() const = 0;
  virtual bool IsEmpty() const = 0;
  // The objects in the order of selecting.
  virtual const QVector<oAny*>& Objects() const = 0;
  // Replaces the objects by those of the other selection.
  virtual void Replace(const iDocumentSelection& other) = 0;
};

class cDocumentSelection : public iDocumentSelection
{
public:
  cDocumentSelection() = default;
  explicit cDocumentSelection(const QVector<oAny*>& objects);
  explicit cDocumentSelection(const iDocumentSelection& other) : cDocumentSelection(other.Objects()) {}
  cDocumentSelection(const cDocumentSelection&) = default;
  cDocumentSelection& operator=(const cDocumentSelection&) = default;
  cDocumentSelection& operator=(const iDocumentSelection& other)
  {
    Replace(other);
    return *this;
  }

  bool IsEmpty() const override { return m_objects.isEmpty(); }
  int32_t Count() const override { return m_objects.size(); }
  bool Contains(const oAny* object) const override { return m_members.contains(const_cast<oAny*>(object)); }
  bool Add(oAny* object) override;
  bool Remove(oAny* object) override;
  bool Toggle(oAny* object) override;
  void Clear() override;
  const QVector<oAny*>& Objects() const override { return m_objects; }
  void Replace(const iDocumentSelection& other) override;
  // Those whose object type (oAny::GetObjectType) is the given one.
  QVector<oAny*> ObjectsOfType(int objectType) const;
  void AppendObjectsOfType(int objectType, QVector<oAny*>& result) const;

private:
  QVector<oAny*> m_objects;
  QSet<oAny*> m_members;
};
