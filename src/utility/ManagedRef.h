// Counted references to open documents.
//
// Windows, panels and commands never own a document: they hold a ManagedRef
// handed out by the document manager. Every reference that holds a document
// counts one use of it in the manager's registry; when the last use is
// released the manager closes the document (DocumentManager::ReleaseDocument).
#pragma once

#include <QHash>

class DocumentManager;
namespace Document
{
class cDocument;
}

// The use counts of the documents of one manager.
class ManagedRefRegistry
{
public:
  explicit ManagedRefRegistry(DocumentManager* manager) : m_manager(manager) {}
  ManagedRefRegistry(const ManagedRefRegistry&) = delete;
  ManagedRefRegistry& operator=(const ManagedRefRegistry&) = delete;

  DocumentManager* Manager() const { return m_manager; }
  // One more use of the document.
  void Add(Document::cDocument* document);
  // One use less: reports an assertion when the count is not positive,
  // lowers it, drops the entry at 0 and answers the remaining count.
  int Release(Document::cDocument* document);
  // The uses counted for the document (0 when none).
  int UseCount(const Document::cDocument* document) const;

private:
  QHash<Document::cDocument*, int> m_useCounts;
  DocumentManager* m_manager;
};

// A counted reference to a document; empty when it holds none.
class ManagedRef
{
public:
  ManagedRef() = default;
  // Holds the document (one use) when it is not null.
  ManagedRef(Document::cDocument* document, ManagedRefRegistry* registry);
  ManagedRef(const ManagedRef& other);
  ManagedRef(ManagedRef&& other) noexcept;
  ManagedRef& operator=(const ManagedRef& other);
  ManagedRef& operator=(ManagedRef&& other) noexcept;
  ~ManagedRef();

  // Releases what the reference held and holds the document instead.
  void Set(Document::cDocument* document, ManagedRefRegistry* registry);
  // Releases what the reference held; it is empty afterwards.
  void Reset();

  Document::cDocument* Get() const { return m_document; }
  Document::cDocument* operator->() const { return m_document; }
  Document::cDocument& operator*() const { return *m_document; }
  explicit operator bool() const { return m_document != nullptr; }
  bool IsEmpty() const { return m_document == nullptr; }

private:
  void Release();

  Document::cDocument* m_document = nullptr;
  DocumentManager* m_manager = nullptr;
  ManagedRefRegistry* m_registry = nullptr;
};
