// An open design document.

#include "Document/Document.h"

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
}  // namespace Document
