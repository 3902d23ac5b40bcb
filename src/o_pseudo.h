// Pseudo objects: objects that live in the object tree's type system but are
// never stored in a design file (selection groups, containers, wire bends,
// the temporary objects of the editors), and oContainer, a plain array of
// object pointers that commands, the design managers, interactive routing
// and the SHOW command use to pass sets of objects around.
#pragma once

#include "o_any.h"

#include <QList>

class oAnyPseudo : public oAny
{
public:
  explicit oAnyPseudo(oAny* parent = nullptr) : oAny(parent) {}
  ~oAnyPseudo() override = default;

  // Pseudo objects are never copied, exchanged or written: each of these
  // reports the invalid call and ends the process.
  [[noreturn]] oAny* Duplicate() const override;
  [[noreturn]] void Exchange(oAny& other) override;
  [[noreturn]] void WriteXml(cXmlWriter& writer) const override;
  QString GetClassName() const override;

protected:
  oAnyPseudo(const oAnyPseudo& other) = default;
};

class oContainer : public oAnyPseudo
{
public:
  oContainer();
  oContainer(const oContainer&) = delete;
  oContainer& operator=(const oContainer&) = delete;
  // Deletes the sub-container; the held objects stay.
  ~oContainer() override;

  // Appends the object (null is ignored). A container without parent takes
  // the drawing of the first object added as its parent.
  void Add(oAny* object);
  // The object at the index; null outside the array.
  oAny* GetItem(int index) const;
  int Count() const { return m_objects.size(); }
  const QList<oAny*>& Items() const { return m_objects; }
  bool Contains(const oAny* object) const;
  // Removes the first occurrence; false when the object is not held.
  bool Remove(oAny* object);
  // Removes every occurrence and answers false when the object is held;
  // otherwise adds it and answers true.
  bool Toggle(oAny* object);
  // Empties the array and deletes the sub-container.
  void Clear();
  // The container of the partner objects built by the last GetPartnerObject.
  oContainer* SubContainer() const { return m_subContainer; }

  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  bool Empty(int value = 0) const override;
  tRect GetBoundingRect() const override;
  // Rebuilds the sub-container from the partner objects of the held objects
  // and answers it; null (and no sub-container) when there are none.
  oAny* GetPartnerObject(oAny* object, int value) override;

private:
  void DeleteSubContainer();

  QList<oAny*> m_objects;           // not owning
  oContainer* m_subContainer = nullptr;  // owned
};
