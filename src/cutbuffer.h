// The clipboard side of CUT, COPY and PASTE, and the context record that a
// paste passes through the objects' filtered copy.
//
// The clipboard holds one entry under "application/talvo-drawing": a one-line
// reference header "<reference x=\"..\" y=\"..\" m=\"..\">\n" (millimetres as
// design files write them, and the modifier flags of the reference point)
// followed by a design document written in selection mode, so that only the
// selected objects are written in full.
//
// Plain text on the clipboard is a pin list only when the target drawing
// edits a symbol. Turning such text into pins is not available in this
// program: pasting it into a symbol reports "Clipboard does not contain pin
// list data!", into any other drawing "Clipboard buffer is empty!".
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class oAny;
class oDrawing;

class cCutBuffer
{
public:
  enum
  {
    STATUS_NONE = 0,
    STATUS_UNUSABLE = 1,      // "Clipboard buffer is empty!"
    STATUS_NO_PIN_LIST = 2,   // "Clipboard does not contain pin list data!"
    STATUS_CONVERSION = 3,    // "Error converting clipboard data!"
    STATUS_UNEXPECTED = 4     // "Unexpected paste from clipboard error!"
  };

  cCutBuffer();
  ~cCutBuffer();
  cCutBuffer(const cCutBuffer&) = delete;
  cCutBuffer& operator=(const cCutBuffer&) = delete;

  // The MIME type of the clipboard entry.
  static QString MimeType();

  // The clipboard text for the drawing with the reference point (x, y) and
  // its modifier flags: the header, then the selection-mode document. Runs
  // the after-change operation of the edited object first, which clears the
  // objects' transient marks.
  QString ClipboardText(oDrawing& drawing, int32_t x, int32_t y, uint32_t modifiers);
  // Stores the reference point and puts ClipboardText on the system clipboard.
  void WriteToClipboard(oDrawing& drawing, int32_t x, int32_t y, uint32_t modifiers);
  // Reference point = the snapped centre of the drawing's selection group
  // ((0, 0) without one), modifier 0.
  void WriteSelection(oDrawing& drawing);
  // Reference point = the snapped centre of the object ((0, 0) for null).
  void WriteObject(oDrawing& drawing, const oAny* object);

  // Reads the clipboard for pasting into `target` (may be null): a new
  // drawing, or null with the status telling why (0: nothing to paste).
  std::unique_ptr<oDrawing> ReadFromClipboard(const oDrawing* target);
  // The same on a given clipboard content: the drawing entry's text when
  // `isDrawing`, else plain text.
  std::unique_ptr<oDrawing> ReadText(const QString& text, bool isDrawing, const oDrawing* target);

  bool HasError() const { return m_status != STATUS_NONE; }
  int GetStatus() const { return m_status; }
  QString GetErrorText() const;
  // The pin list when the clipboard held one, else null.
  const QStringList* GetPinList() const { return m_isPinList ? &m_pinList : nullptr; }

  // Records a name change of a pin that the symbol already had.
  void AddPreexistingRename(const QString& oldName, const QString& newName);
  int PreexistingRenameCount() const { return m_preexistingRenames.size(); }

  // Called by the default filter of a filtered copy that refuses an object.
  void SetObjectsSkipped() { m_objectsSkipped = true; }
  bool ObjectsSkipped() const { return m_objectsSkipped; }

  int32_t ReferenceX() const { return m_refX; }
  int32_t ReferenceY() const { return m_refY; }
  uint32_t ReferenceModifiers() const { return m_refModifiers; }

  // Target flags, set by the pasting command.
  bool targetBoard = false;
  bool targetSheet = false;
  bool targetPackage = false;
  bool targetSymbol = false;

private:
  void WriteCentre(oDrawing& drawing, const oAny* object);
  QString ConvertPinList(const QString& text, const oDrawing* target);

  int m_status = STATUS_NONE;
  bool m_isPinList = false;
  QStringList m_pinList;
  QString m_symbolName;
  QList<QPair<QString, QString>> m_preexistingRenames;
  int32_t m_refX = 0;
  int32_t m_refY = 0;
  uint32_t m_refModifiers = 0;
  bool m_objectsSkipped = false;
};
