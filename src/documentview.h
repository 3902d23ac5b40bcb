// The base of the views of a design document: the drawing canvas and the
// dock panels. A view shows one document and follows its own selection
// model, of which it is an observer from construction to destruction.
#pragma once

#include "documentselectionmodel.h"

#include <memory>
#include <string>

class IDesignDocument;

// A view attached to a document: the owner window's canvas and the dock
// panels of the editor window. It observes its own selection model.
class iDocumentView : public iDocumentSelectionModel::Observer
{
public:
  virtual std::string GetViewName() const = 0;
  // Whether the view applies to the document shown.
  virtual bool Applies() const = 0;
  virtual IDesignDocument* Document() const = 0;
  virtual void SetDocument(IDesignDocument* document) = 0;
  virtual std::shared_ptr<const cDocumentSelectionModel> SelectionModel() const = 0;
  virtual std::shared_ptr<cDocumentSelectionModel> SelectionModel() = 0;
};

class DocumentView : public iDocumentView
{
public:
  DocumentView();
  DocumentView(const DocumentView&) = delete;
  DocumentView& operator=(const DocumentView&) = delete;
  ~DocumentView() override;

  // The notifications do nothing in the base view.
  void SelectionChanged(const cDocumentSelection& added, const cDocumentSelection& removed) override;
  void SelectionCleared() override;

  // "Default View".
  std::string GetViewName() const override;
  // True in the base view.
  bool Applies() const override;
  IDesignDocument* Document() const override { return m_document; }
  // Stores the document (not owned) and passes it to the selection model.
  void SetDocument(IDesignDocument* document) override;
  std::shared_ptr<const cDocumentSelectionModel> SelectionModel() const override { return m_selectionModel; }
  std::shared_ptr<cDocumentSelectionModel> SelectionModel() override { return m_selectionModel; }

private:
  IDesignDocument* m_document = nullptr;
  std::shared_ptr<cDocumentSelectionModel> m_selectionModel;
};
