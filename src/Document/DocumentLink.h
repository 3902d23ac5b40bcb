// A group of open documents that belong together (a schematic and its
// board): the document manager removes them together, once none of them is
// referenced any more.
#pragma once

#include <QSet>
#include <QUuid>
#include <QVector>

#include <memory>

class ManagedRef;

namespace Document
{
class cDocumentLink
{
public:
  cDocumentLink() = default;
  virtual ~cDocumentLink() = default;

  // A link of the referenced documents; empty when the list is empty or one
  // of the references holds no document.
  static std::shared_ptr<cDocumentLink> Create(const QVector<ManagedRef>& references);

  bool Contains(const QUuid& id) const { return m_ids.contains(id); }
  const QSet<QUuid>& Ids() const { return m_ids; }
  // Forgets every document (the manager does so when it removes the link).
  void Clear() { m_ids.clear(); }

private:
  QSet<QUuid> m_ids;
};
}  // namespace Document
