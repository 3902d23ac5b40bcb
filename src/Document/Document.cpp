// An open design document.

#include "Document/Document.h"

#include "Document/DocumentLink.h"
#include "Document/DocumentManager.h"
#include "o_drawin.h"
#include "talvoassert.h"

#include <utility>

namespace Document
{
cDocument::cDocument(std::unique_ptr<oDrawing> drawing, const cDocumentType* type)
    : m_id(QUuid::createUuid()), m_drawing(std::move(drawing)), m_type(type)
{
  const bool Drawing = m_drawing != nullptr;
  TALVO_ASSERT(Drawing);
}

cDocument::~cDocument() = default;

QString cDocument::FilePath() const
{
  return m_drawing ? m_drawing->GetFileName() : QString();
}

QVector<cDocument*> cDocument::GetOtherGroupDocuments() const
{
  QVector<cDocument*> others;
  const std::shared_ptr<cDocumentLink> link = m_manager ? m_manager->FindGroup(m_id) : nullptr;
  if (!link)
    return others;
  for (const QUuid& id : link->Ids())
    if (id != m_id)
      if (cDocument* other = m_manager->FindDocument(id))
        others.append(other);
  return others;
}
}  // namespace Document
