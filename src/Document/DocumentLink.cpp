// A group of open documents that belong together.

#include "Document/DocumentLink.h"

#include "Document/Document.h"
#include "utility/ManagedRef.h"

namespace Document
{
std::shared_ptr<cDocumentLink> cDocumentLink::Create(const QVector<ManagedRef>& references)
{
  if (references.isEmpty())
    return nullptr;
  std::shared_ptr<cDocumentLink> link = std::make_shared<cDocumentLink>();
  for (const ManagedRef& reference : references)
  {
    if (!reference)
      return nullptr;
    link->m_ids.insert(reference->Id());
  }
  return link;
}
}  // namespace Document
