// Counted references to open documents.

#include "utility/ManagedRef.h"

#include "Document/DocumentManager.h"
#include "talvoassert.h"

#include <utility>

void ManagedRefRegistry::Add(Document::cDocument* document)
{
  ++m_useCounts[document];
}

int ManagedRefRegistry::Release(Document::cDocument* document)
{
  struct
  {
    int useCount;
  } i{m_useCounts.value(document, 0)};
  TALVO_ASSERT(i.useCount > 0);
  --i.useCount;
  if (i.useCount <= 0)
  {
    m_useCounts.remove(document);
    return 0;
  }
  m_useCounts[document] = i.useCount;
  return i.useCount;
}

int ManagedRefRegistry::UseCount(const Document::cDocument* document) const
{
  return m_useCounts.value(const_cast<Document::cDocument*>(document), 0);
}

ManagedRef::ManagedRef(Document::cDocument* document, ManagedRefRegistry* registry)
{
  Set(document, registry);
}

ManagedRef::ManagedRef(const ManagedRef& other)
{
  Set(other.m_document, other.m_registry);
}

ManagedRef::ManagedRef(ManagedRef&& other) noexcept
    : m_document(std::exchange(other.m_document, nullptr)), m_manager(std::exchange(other.m_manager, nullptr)),
      m_registry(std::exchange(other.m_registry, nullptr))
{
}

ManagedRef& ManagedRef::operator=(const ManagedRef& other)
{
  if (this != &other)
    Set(other.m_document, other.m_registry);
  return *this;
}

ManagedRef& ManagedRef::operator=(ManagedRef&& other) noexcept
{
  if (this != &other)
  {
    Document::cDocument* document = std::exchange(other.m_document, nullptr);
    DocumentManager* manager = std::exchange(other.m_manager, nullptr);
    ManagedRefRegistry* registry = std::exchange(other.m_registry, nullptr);
    Release();
    m_document = document;
    m_manager = manager;
    m_registry = registry;
  }
  return *this;
}

ManagedRef::~ManagedRef()
{
  Release();
}

void ManagedRef::Set(Document::cDocument* document, ManagedRefRegistry* registry)
{
  // The new use is counted first, so that setting the document a reference
  // already holds never closes it on the way.
  if (document && registry)
    registry->Add(document);
  Release();
  if (document && registry)
  {
    m_document = document;
    m_registry = registry;
    m_manager = registry->Manager();
  }
}

void ManagedRef::Reset()
{
  Release();
}

void ManagedRef::Release()
{
  Document::cDocument* document = std::exchange(m_document, nullptr);
  DocumentManager* manager = std::exchange(m_manager, nullptr);
  ManagedRefRegistry* registry = std::exchange(m_registry, nullptr);
  if (!document || !registry)
    return;
  const int remaining = registry->Release(document);
  if (manager)
    manager->ReleaseDocument(document, remaining);
}
