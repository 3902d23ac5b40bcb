// A design block: a reusable piece of design kept in a file of its own
// (".dbl"): one schematic drawing and the board drawings that belong to it,
// with a description and a table of attributes. The block belongs to no
// drawing; the drawings it holds are complete drawings with their own undo
// handlers. Each drawing is deleted exactly once, by the block that owns it;
// a drawing handed out with ownership is no longer deleted by the block.
//
// A path holding the character U+0001 names a block that has not been saved
// under that name yet (untitled); the marker is removed wherever the path is
// used as a file name.
#pragma once

#include "o_any.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class oDrawing;

class oDesignblock : public oAny
{
public:
  TALVO_KIND_CAST(Designblock)

  oDesignblock(oAny* parent, bool headOnly);
  // Deletes the owned schematic drawing and every owned board drawing.
  ~oDesignblock() override;

  // A new block with a new empty schematic and a new empty board drawing
  // named by the path; null when the file exists and the path carries no
  // untitled marker.
  static oDesignblock* CreateNew(const QString& path);
  // Reads a block file, whole or only its description and attributes; null
  // when the file cannot be opened or read.
  static oDesignblock* Load(const QString& path, bool headOnly);
  // Reads a block from the file's text; the reader errors of a full read are
  // shown ("Can't load Design Block file:\n %1").
  static oDesignblock* LoadFull(const QString& text);
  // Reads the description and attributes from the lines of the file up to
  // the point where both are complete, skipping the drawings; errors are not
  // reported.
  static oDesignblock* LoadHead(const QString& path);

  // Computes the automatic attributes and writes the file (with a backup of
  // the previous one when asked); false when the file cannot be opened.
  // Writing the block's own file clears its modified and untitled state.
  bool SaveToFile(const QString& path, bool backup);
  // The file's text as SaveToFile writes it (the automatic attributes are
  // computed first).
  QString WriteToText();

  bool AddBoardDrawing(oDrawing* drawing, bool owned);
  bool SetSchematicDrawing(oDrawing* drawing, bool owned);
  oDrawing* GetBoardDrawing(int index, bool take);
  oDrawing* GetSchematicDrawing(bool take);
  int BoardDrawingCount() const { return int(m_boards.size()); }
  void DeleteBoardDrawings();
  bool ContainsDrawing(const oDrawing* drawing) const;

  bool IsModified() const;
  bool IsUntitled() const { return m_untitled; }
  bool IsHeadOnly() const { return m_headOnly; }
  const QHash<QString, QString>& GetAttributes() const { return m_attributes; }
  void SetAttributes(const QHash<QString, QString>& table);
  void SetAttributesPlain(const QHash<QString, QString>& table) { m_attributes = table; }
  void SetDescriptionPlain(const QString& text) { m_description = text; }
  const QString& GetFileName() const { return m_fileName; }
  void SetFileName(const QString& path);
  void SetUntitled(bool untitled);

  // Sets "BOARDSIZE", "LAYERS" and "AIRWIRES" from the one board drawing;
  // removes them when the block holds no board or several.
  void UpdateAutomaticAttributes();

  // ---- oAny ----
  QString GetDescription() const override { return m_description; }
  bool ChangeDescription(const QString& value) override;
  bool IsSelectable(tLayerDisplayTable) const override { return false; }
  // The copy refers to the same drawings but owns none of them.
  oAny* Duplicate() const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override { return QStringLiteral("Designblock"); }
  // The content of the `designblock` element.
  void WriteXml(cXmlWriter& writer) const override;

private:
  // Whether the drawings are being edited as this kind of block's drawings:
  // the pairing object of one of them refers to a design block.
  bool IsEditedAsDesignBlock() const;
  std::vector<oDrawing*> m_boards;
  std::vector<bool> m_boardOwned;
  bool m_ownsSchematic = false;
  bool m_modified = false;
  bool m_headOnly = false;
  bool m_untitled = true;
  oDrawing* m_schematic = nullptr;
  QHash<QString, QString> m_attributes;
  QString m_description;
  QString m_fileName;
};

// The character that marks an untitled path.
constexpr QChar UntitledMarker = QChar(0x0001);

// The URN without its version: up to, not including, the last "/"; a URN
// without "/" unchanged.
QString StripUrnVersion(const QString& urn);
