// Symbols: the schematic drawings of gates in a library.
//
// A symbol holds its pins and the lines, texts and shapes that draw the
// body, in file order. Pin names are unique within a symbol (exact,
// case-sensitive comparison); symbol names are unique within a library.
#pragma once

#include "o_libasset.h"

#include <QHash>
#include <QString>

#include <functional>

class cXmlReader;
class oPin;

class oSymbol : public oLibraryAsset
{
public:
  TALVO_KIND_CAST(Symbol)

  explicit oSymbol(oAny* parent = nullptr);
  // Shares the children of the other symbol (see oStructured); use
  // DuplicateInto for a copy with children of its own.
  oSymbol(const oSymbol& other) = default;
  oSymbol& operator=(const oSymbol& other) = delete;
  ~oSymbol() override;

  bool CanChangeObject(oAny* object, const QString& newName) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetFileSuffix() const override;
  tRect GetBoundingRect() const override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  void AfterChange() override;
  // A nonzero context marks the deletion as part of deleting a group.
  bool DeleteObject(oAny* child, int context = 0) override;
  void WriteXml(cXmlWriter& writer) const override;

  QString FindMatchingObjects(const QString& pattern, oContainer* container) override;
  oAny* FindObjectByName(const QString& name, QString* errorText, bool flag) override;

  // The matching pins (wildcard pattern, case-insensitive) and the text
  // that describes them; each match is also appended to `matches` when
  // given.
  QString FindMatchingPins(const QString& pattern, QVector<oPin*>* matches) const;
  // Deleting a pin: 1 deleted, -1 kept (skip it and go on), -2 kept and the
  // user cancelled the group deletion.
  int DeletePin(oPin* pin, bool inGroup);

  oPin* FindPin(const QString& name) const;
  oPin* FindPinAt(int32_t x, int32_t y) const;
  oPin* FindCorrespondingPin(const oPin* other, bool byName) const;
  QHash<QString, QString> MapPinNames(const oSymbol& other, bool byName) const;
  int PinCount() const;
  bool HasText(const QString& text, Qt::CaseSensitivity sensitivity) const;
  bool HasXrefText() const;
};

// Calls the function on every pin among the children of the symbol (every
// child list, in list order); nothing for null.
void ForEachPinOf(oSymbol* symbol, const std::function<void(oPin*)>& function);

// Reads a <symbol> element into the library; a missing name or a name the
// library already has stops the reading.
void ReadSymbolXml(cXmlReader& reader, oAny* library);
