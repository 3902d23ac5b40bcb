// A group of open documents that belong together: a schematic and its board.
// The link records the documents' ids and owns the project object that pairs
// the two drawings for forward and back annotation; unlike other pairings it
// does not require the two files to have the same name, since the documents
// are known to belong together. The document manager removes the documents
// of a link together, once none of them is referenced any more.
#pragma once

#include <QSet>
#include <QUuid>
#include <QVector>

#include <memory>

class ManagedRef;
class oProject;

namespace Document
{
class cDocumentLink
{
public:
  // No documents yet, and a project whose file-name test is off.
  cDocumentLink();
  cDocumentLink(const cDocumentLink&) = delete;
  cDocumentLink& operator=(const cDocumentLink&) = delete;
  // Takes over the other link's ids and project; the other is left without
  // project.
  cDocumentLink(cDocumentLink&& other) noexcept;
  // Deletes the project, which leaves both drawings without parent.
  virtual ~cDocumentLink();

  // A link of exactly one schematic and one board of the list (other kinds
  // are ignored), whose project pairs their drawings (which runs the pair's
  // activation check). Empty after a reported assertion when a reference is
  // empty, or there is a second schematic or board, or one of the two is
  // missing.
  static std::shared_ptr<cDocumentLink> Create(const QVector<ManagedRef>& references);

  bool Contains(const QUuid& id) const { return m_ids.contains(id); }
  const QSet<QUuid>& Ids() const { return m_ids; }
  // The project of the pair; null once the link was cleared or moved from.
  oProject* Project() const { return m_project.get(); }
  // Forgets every document and lets go of both drawings (the manager does
  // so when it removes the link, before it deletes the documents).
  void Clear();

private:
  QSet<QUuid> m_ids;
  std::unique_ptr<oProject> m_project;
};
}  // namespace Document
