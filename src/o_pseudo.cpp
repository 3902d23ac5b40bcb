// Pseudo objects and object containers.
#include "o_pseudo.h"

// ---- oAnyPseudo ----

oAny* oAnyPseudo::Duplicate() const
{
  InvalidCall("oAnyPseudo::Duplicate", "o_any");
}

void oAnyPseudo::Exchange(oAny&)
{
  InvalidCall("oAnyPseudo::Exchange", "o_any");
}

void oAnyPseudo::WriteXml(cXmlWriter&) const
{
  InvalidCall("oAnyPseudo::WriteXml", "o_any");
}

QString oAnyPseudo::GetClassName() const
{
  return QStringLiteral("AnyPseudo");
}

// ---- oContainer ----

oContainer::oContainer() : oAnyPseudo(nullptr)
{
}

oContainer::~oContainer()
{
  DeleteSubContainer();
}

void oContainer::DeleteSubContainer()
{
  delete m_subContainer;
  m_subContainer = nullptr;
}

void oContainer::Add(oAny* object)
{
  if (!object)
    return;
  if (!GetParent())
  {
    // The first object added tells the container its drawing.
    for (oAny* ancestor = object; ancestor; ancestor = ancestor->GetParent())
      if (ancestor->AsDrawing())
      {
        SetParent(ancestor);
        break;
      }
  }
  m_objects.append(object);
}

oAny* oContainer::GetItem(int index) const
{
  return index >= 0 && index < m_objects.size() ? m_objects.at(index) : nullptr;
}

bool oContainer::Contains(const oAny* object) const
{
  return m_objects.contains(const_cast<oAny*>(object));
}

bool oContainer::Remove(oAny* object)
{
  return m_objects.removeOne(object);
}

bool oContainer::Toggle(oAny* object)
{
  if (m_objects.contains(object))
  {
    m_objects.removeAll(object);
    return false;
  }
  Add(object);
  return true;
}

void oContainer::Clear()
{
  m_objects.clear();
  DeleteSubContainer();
}

void oContainer::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  const QList<oAny*> objects = m_objects;
  for (oAny* object : objects)
    object->Draw(device, parameters, transform);
}

void oContainer::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  const QList<oAny*> objects = m_objects;
  for (oAny* object : objects)
    object->DrawWithParameters(device, transform);
}

bool oContainer::Empty(int) const
{
  return m_objects.isEmpty();
}

tRect oContainer::GetBoundingRect() const
{
  tRect result;
  for (const oAny* object : m_objects)
    result.Unite(object->GetBoundingRect());
  return result;
}

oAny* oContainer::GetPartnerObject(oAny*, int value)
{
  DeleteSubContainer();
  m_subContainer = new oContainer;
  // Every held object answers its partner (the corresponding object in the
  // partner drawing, or the members' partners of a group); the answers are
  // collected in the sub-container.
  const QList<oAny*> objects = m_objects;
  for (oAny* object : objects)
    if (oAny* partner = object->GetPartnerObject(nullptr, value))
      m_subContainer->Add(partner);
  if (m_subContainer->Empty())
  {
    DeleteSubContainer();
    return nullptr;
  }
  return m_subContainer;
}
