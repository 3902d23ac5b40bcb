// The document manager: every open document of the process.
//
// Documents come in three ways: a file is opened (its suffix chooses the
// document type), a drawing made elsewhere is wrapped (AddDocument), or an
// empty document of a type is made (NewDocument). Each is kept under the id
// it got when it was made and can be found by id or by file path; opening a
// file twice makes two documents. Callers hold documents through counted
// references (ManagedRef); a document is deleted, with its drawing, when its
// last reference goes, and the documents of a group (DocumentLink.h) when
// none of them is referenced any more. A schematic and its board form such a
// group: opening the file of one opens the other too when its file exists
// beside it under the same name, and pairs them.
#pragma once

#include "utility/ManagedRef.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <QVector>

#include <memory>

class oDrawing;
struct tFileLocation;

namespace Document
{
class cDocument;
class cDocumentLink;
class cDocumentType;
}  // namespace Document

class DocumentManager
{
public:
  // Flags of OpenDocument and LoadDocument.
  enum eOpenFlag : int
  {
    OPEN_CREATE_MISSING = 0x1,  // an empty document when the file does not exist
    OPEN_ADD_TO_RECENT = 0x2,   // record the file in the recent-files list
    OPEN_NEW_INSTANCE = 0x100,  // load through LoadDocument
    OPEN_AS_NEW_FILE = 0x200    // with 0x100: an empty document named after the file
  };

  // The manager of the process, made on first use and never deleted.
  static DocumentManager& Instance();

  DocumentManager();
  DocumentManager(const DocumentManager&) = delete;
  DocumentManager& operator=(const DocumentManager&) = delete;
  // Deletes the documents still kept (references to them must be gone).
  ~DocumentManager();

  // Opens the file: with OPEN_NEW_INSTANCE through LoadDocument; otherwise
  // an existing file is read (and recorded in the recent files with
  // OPEN_ADD_TO_RECENT), a missing one gives an empty document named after
  // it only with OPEN_CREATE_MISSING. Empty on an unknown suffix or a failed
  // read (the reader shows its own messages). A schematic or board read here
  // is linked with its partner (LinkPartnerFile).
  ManagedRef OpenDocument(const QString& path, const tFileLocation& location, int flags);
  // OpenDocument with an empty local file location.
  ManagedRef OpenFile(const QString& path, int flags);
  // Reads the file into a new document and records it in the recent files;
  // a missing file, or OPEN_AS_NEW_FILE, gives an empty document named after
  // the file instead (not recorded).
  ManagedRef LoadDocument(const QString& path, const tFileLocation& location, int flags);
  // Wraps a drawing made elsewhere into a new document of the type.
  ManagedRef AddDocument(std::unique_ptr<oDrawing> drawing, const Document::cDocumentType* type);
  // A new document with an empty drawing of the type (untitled, no file
  // name); empty for a null type.
  ManagedRef NewDocument(const Document::cDocumentType* type);
  // Keeps the document under its id (a document kept under the same id
  // before is deleted) and answers a reference to it.
  ManagedRef Register(std::unique_ptr<Document::cDocument> document);

  // The types in registration order: board, schematic, library.
  const QVector<const Document::cDocumentType*>& Types() const { return m_types; }
  // The first type whose suffix (without the dot) equals the lower-cased
  // suffix; null when none.
  const Document::cDocumentType* FindTypeBySuffix(const QString& suffix) const;
  const Document::cDocumentType* FindTypeByName(const QString& name) const;

  // The document kept under the id; null when none.
  Document::cDocument* FindDocument(const QUuid& id) const;
  // The documents whose drawing's file name is the path, oldest first.
  QVector<Document::cDocument*> FindDocumentsByPath(const QString& path) const;
  int DocumentCount() const { return m_documents.size(); }
  // The references that hold the document.
  int UseCount(const Document::cDocument* document) const { return m_registry.UseCount(document); }

  // The group that holds the id; null when none.
  std::shared_ptr<Document::cDocumentLink> FindGroup(const QUuid& id) const;
  // A link of the referenced schematic and board (cDocumentLink::Create),
  // kept as a group, when every reference holds a document and none of them
  // is grouped yet; null otherwise.
  std::shared_ptr<Document::cDocumentLink> LinkDocuments(const QVector<ManagedRef>& references);
  // Links an ungrouped schematic or board document with its partner: the
  // document of the other kind whose file has the same path but for the
  // suffix ("brd" for "sch" and back; paths compared as the file system
  // does), an open ungrouped one or else the file read anew. Null when there
  // is no such file or it cannot be read.
  std::shared_ptr<Document::cDocumentLink> LinkPartnerFile(const ManagedRef& reference);

  // Told by a reference that releases a use: with no use left, the document
  // (or, once no document of its group is referenced, the whole group) is
  // removed and deleted with its drawing.
  void ReleaseDocument(Document::cDocument* document, int remaining);

private:
  ManagedRef MakeEmptyNamedAfter(const Document::cDocumentType* type, const QString& path, bool createdNew);

  QHash<QUuid, Document::cDocument*> m_documents;  // owned
  QVector<QUuid> m_order;                          // ids in the order of registration
  QVector<const Document::cDocumentType*> m_types;
  QVector<std::shared_ptr<Document::cDocumentLink>> m_groups;
  ManagedRefRegistry m_registry;
};
