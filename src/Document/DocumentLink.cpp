// A schematic and its board document, paired.

#include "Document/DocumentLink.h"

#include "Document/Document.h"
#include "editortables.h"
#include "o_drawin.h"
#include "o_projec.h"
#include "talvoassert.h"
#include "utility/ManagedRef.h"

#include <utility>

namespace
{
void Report(const char* condition, int line)
{
  TalvoAssert(QString::fromLatin1(condition), QStringLiteral(__FILE__), line);
}
}  // namespace

namespace Document
{
cDocumentLink::cDocumentLink() : m_project(new oProject)
{
  m_project->SetCompareFileNames(false);
}

cDocumentLink::cDocumentLink(cDocumentLink&& other) noexcept
    : m_ids(std::move(other.m_ids)), m_project(std::move(other.m_project))
{
}

cDocumentLink::~cDocumentLink()
{
  m_project.reset();
}

void cDocumentLink::Clear()
{
  m_project.reset();
  m_ids.clear();
}

std::shared_ptr<cDocumentLink> cDocumentLink::Create(const QVector<ManagedRef>& references)
{
  std::shared_ptr<cDocumentLink> link = std::make_shared<cDocumentLink>();
  ManagedRef schematic;
  ManagedRef board;
  for (const ManagedRef& reference : references)
  {
    if (!reference)
    {
      Report("Document", __LINE__);
      continue;
    }
    if (reference->Type() == &SchematicDocumentType())
    {
      if (schematic)
      {
        Report("false", __LINE__);
        link.reset();
        break;
      }
      schematic = reference;
    }
    else if (reference->Type() == &BoardDocumentType())
    {
      if (board)
      {
        Report("false", __LINE__);
        link.reset();
        break;
      }
      board = reference;
    }
  }

  if (link)
  {
    if (schematic && board)
    {
      if (!schematic->Drawing() || schematic->Drawing()->GetParent())
        Report("Schematic->Drawing() && !Schematic->Drawing()->Parent()", __LINE__);
      if (!board->Drawing() || board->Drawing()->GetParent())
        Report("Board->Drawing() && !Board->Drawing()->Parent()", __LINE__);
      link->m_project->SetSchematic(schematic->Drawing());
      link->m_project->SetBoard(board->Drawing());
      link->m_ids.clear();
      link->m_ids.insert(schematic->Id());
      link->m_ids.insert(board->Id());
    }
    else
    {
      Report("false", __LINE__);
      link.reset();
    }
  }

  schematic.Reset();
  board.Reset();
  return link;
}
}  // namespace Document
