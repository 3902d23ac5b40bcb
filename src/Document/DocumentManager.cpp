// The document manager.

#include "Document/DocumentManager.h"

#include "Document/Document.h"
#include "Document/DocumentLink.h"
#include "drawingfiles.h"
#include "editortables.h"
#include "filelocation.h"
#include "o_drawin.h"
#include "paths.h"
#include "recentfiles.h"
#include "talvoassert.h"

#include <QFileInfo>

#include <utility>

namespace
{
// The drawing kind that a type's empty documents get.
int DrawingKindOfType(const Document::cDocumentType* type)
{
  if (type == &Document::BoardDocumentType())
    return oDrawing::KIND_BOARD;
  if (type == &Document::SchematicDocumentType())
    return oDrawing::KIND_SCHEMATIC;
  if (type == &Document::LibraryDocumentType())
    return oDrawing::KIND_LIBRARY;
  return 0;
}

// The text after the last dot of the file name; empty without a dot.
QString SuffixOf(const QString& path)
{
  const QString name = FileNameOf(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}
}  // namespace

DocumentManager& DocumentManager::Instance()
{
  static DocumentManager* manager = new DocumentManager;
  return *manager;
}

DocumentManager::DocumentManager() : m_types(Document::DocumentTypesInRegistrationOrder()), m_registry(this) {}

DocumentManager::~DocumentManager()
{
  for (std::shared_ptr<Document::cDocumentLink>& group : m_groups)
    group->Clear();
  m_groups.clear();
  const QHash<QUuid, Document::cDocument*> documents = std::exchange(m_documents, {});
  for (Document::cDocument* document : documents)
    delete document;
}

const Document::cDocumentType* DocumentManager::FindTypeBySuffix(const QString& suffix) const
{
  return Document::DocumentTypeForSuffix(suffix);
}

const Document::cDocumentType* DocumentManager::FindTypeByName(const QString& name) const
{
  for (const Document::cDocumentType* type : m_types)
    if (type->TypeName() == name)
      return type;
  return nullptr;
}

Document::cDocument* DocumentManager::FindDocument(const QUuid& id) const
{
  return m_documents.value(id, nullptr);
}

QVector<Document::cDocument*> DocumentManager::FindDocumentsByPath(const QString& path) const
{
  QVector<Document::cDocument*> found;
  if (path.isEmpty())
    return found;
  for (const QUuid& id : m_order)
    if (Document::cDocument* document = m_documents.value(id, nullptr))
      if (ComparePaths(document->FilePath(), path) == 0)
        found.append(document);
  return found;
}

ManagedRef DocumentManager::Register(std::unique_ptr<Document::cDocument> document)
{
  if (!document)
    return ManagedRef();
  Document::cDocument* kept = document.release();
  kept->SetManager(this);
  const QUuid id = kept->Id();
  Document::cDocument* replaced = m_documents.value(id, nullptr);
  m_documents.insert(id, kept);
  if (replaced)
    delete replaced;
  else
    m_order.append(id);
  return ManagedRef(kept, &m_registry);
}

ManagedRef DocumentManager::AddDocument(std::unique_ptr<oDrawing> drawing, const Document::cDocumentType* type)
{
  if (!drawing)
    return ManagedRef();
  return Register(std::make_unique<Document::cDocument>(std::move(drawing), type));
}

ManagedRef DocumentManager::NewDocument(const Document::cDocumentType* type)
{
  const int kind = DrawingKindOfType(type);
  if (!kind)
    return ManagedRef();
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(QString(), kind, true);
  if (!drawing)
    return ManagedRef();
  return AddDocument(std::move(drawing), type);
}

ManagedRef DocumentManager::MakeEmptyNamedAfter(const Document::cDocumentType* type, const QString& path,
                                                bool createdNew)
{
  ManagedRef reference = NewDocument(type);
  if (reference && reference->Drawing())
  {
    oDrawing* drawing = reference->Drawing();
    drawing->SetName(StripExtension(FileNameOf(path)));
    drawing->SetFileName(path);
    drawing->SetUntitled(createdNew);
  }
  return reference;
}

ManagedRef DocumentManager::LoadDocument(const QString& path, const tFileLocation& location, int flags)
{
  const QFileInfo info(path);
  const Document::cDocumentType* type = FindTypeBySuffix(SuffixOf(path));
  if (!type)
    return ManagedRef();
  if (!info.exists() || (flags & OPEN_AS_NEW_FILE))
    return MakeEmptyNamedAfter(type, path, (flags & OPEN_AS_NEW_FILE) != 0);

  std::unique_ptr<oDrawing> drawing = ReadDrawingFile(path, location);
  if (!drawing)
    return ManagedRef();
  ManagedRef reference = AddDocument(std::move(drawing), type);
  AddToRecentFiles(QStringLiteral(".%1").arg(type->Suffix()), path);
  return reference;
}

ManagedRef DocumentManager::OpenDocument(const QString& path, const tFileLocation& location, int flags)
{
  if (flags & OPEN_NEW_INSTANCE)
    return LoadDocument(path, location, flags);
  const Document::cDocumentType* type = FindTypeBySuffix(SuffixOf(path));
  if (!type)
    return ManagedRef();
  if (QFileInfo::exists(path))
  {
    std::unique_ptr<oDrawing> drawing = ReadDrawingFile(path, location);
    if (!drawing)
      return ManagedRef();
    ManagedRef reference = AddDocument(std::move(drawing), type);
    if (flags & OPEN_ADD_TO_RECENT)
      AddToRecentFiles(QStringLiteral(".%1").arg(type->Suffix()), path);
    LinkPartnerFile(reference);
    return reference;
  }
  if (flags & OPEN_CREATE_MISSING)
    return MakeEmptyNamedAfter(type, path, true);
  return ManagedRef();
}

ManagedRef DocumentManager::OpenFile(const QString& path, int flags)
{
  return OpenDocument(path, tFileLocation(), flags);
}

std::shared_ptr<Document::cDocumentLink> DocumentManager::FindGroup(const QUuid& id) const
{
  for (const std::shared_ptr<Document::cDocumentLink>& group : m_groups)
    if (group->Contains(id))
      return group;
  return nullptr;
}

std::shared_ptr<Document::cDocumentLink> DocumentManager::LinkDocuments(const QVector<ManagedRef>& references)
{
  for (const ManagedRef& reference : references)
    if (!reference || FindGroup(reference->Id()))
      return nullptr;
  std::shared_ptr<Document::cDocumentLink> group = Document::cDocumentLink::Create(references);
  if (group)
    m_groups.append(group);
  return group;
}

std::shared_ptr<Document::cDocumentLink> DocumentManager::LinkPartnerFile(const ManagedRef& reference)
{
  if (!reference || FindGroup(reference->Id()))
    return nullptr;
  const Document::cDocumentType* partnerType = nullptr;
  if (reference->Type() == &Document::SchematicDocumentType())
    partnerType = &Document::BoardDocumentType();
  else if (reference->Type() == &Document::BoardDocumentType())
    partnerType = &Document::SchematicDocumentType();
  const QString path = reference->FilePath();
  if (!partnerType || path.isEmpty())
    return nullptr;
  const QString partnerPath = StripExtension(path) + QLatin1Char('.') + partnerType->Suffix();

  // A partner that is open already and in no group is taken as it is; the
  // name must be the same file's, letter case included where it counts.
  ManagedRef partner;
  for (const QUuid& id : m_order)
  {
    Document::cDocument* document = m_documents.value(id, nullptr);
    if (document && document != reference.Get() && document->Type() == partnerType && !FindGroup(id) &&
        SameFilePath(document->FilePath(), partnerPath))
    {
      partner = ManagedRef(document, &m_registry);
      break;
    }
  }
  if (!partner)
  {
    if (!QFileInfo(partnerPath).isFile())
      return nullptr;
    std::unique_ptr<oDrawing> drawing = ReadDrawingFile(partnerPath, tFileLocation());
    if (!drawing)
      return nullptr;
    partner = AddDocument(std::move(drawing), partnerType);
  }
  // The partner stays while the group does: the group goes once neither
  // document is referenced.
  return LinkDocuments({reference, partner});
}

void DocumentManager::ReleaseDocument(Document::cDocument* document, int remaining)
{
  if (remaining > 0 || !document)
    return;
  QVector<QUuid> removed;
  const std::shared_ptr<Document::cDocumentLink> group = FindGroup(document->Id());
  if (group)
  {
    for (const QUuid& Id : group->Ids())
    {
      TALVO_ASSERT(m_documents.count(Id));
      if (Document::cDocument* member = m_documents.value(Id, nullptr))
        if (m_registry.UseCount(member) > 0)
          return;
    }
    removed = QVector<QUuid>(group->Ids().begin(), group->Ids().end());
    m_groups.removeAll(group);
    group->Clear();
  }
  else
    removed.append(document->Id());

  for (const QUuid& id : removed)
  {
    Document::cDocument* member = m_documents.take(id);
    m_order.removeAll(id);
    delete member;
  }
}
