// An open design document: one drawing (board, schematic or library) with
// its document type, identified by an id made when the document is made.
// Documents are kept by the document manager (DocumentManager.h).
#pragma once

#include <QString>
#include <QUuid>

#include <QVector>

#include <memory>

class DocumentManager;
class oDrawing;

namespace Document
{
class cDocumentType;

class cDocument
{
public:
  // Takes the drawing over (a document without drawing reports an
  // assertion); the type is one of the manager's constant types.
  cDocument(std::unique_ptr<oDrawing> drawing, const cDocumentType* type);
  cDocument(const cDocument&) = delete;
  cDocument& operator=(const cDocument&) = delete;
  // Deletes the drawing with its objects.
  virtual ~cDocument();

  const QUuid& Id() const { return m_id; }
  oDrawing* Drawing() const { return m_drawing.get(); }
  const cDocumentType* Type() const { return m_type; }
  // The drawing's file name (empty without drawing).
  QString FilePath() const;
  // The other documents of the link that holds this document (none when it
  // is in no link or kept by no manager).
  QVector<cDocument*> GetOtherGroupDocuments() const;
  // The manager that keeps the document (DocumentManager::Register sets it).
  void SetManager(DocumentManager* manager) { m_manager = manager; }

private:
  QUuid m_id;
  std::unique_ptr<oDrawing> m_drawing;
  const cDocumentType* m_type;
  DocumentManager* m_manager = nullptr;
};
}  // namespace Document
