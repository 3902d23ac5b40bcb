// Buses: a drawn collection of nets on one schematic sheet.
//
// A bus name is an optional alias and ':' in front
// of a comma-separated list of members, each a net name or a stem with an
// index range ("DATA:D[0..7],CLK"). The bus owns its segments (oSegment) and
// keeps itself linked with the nets of its schematic or module whose names
// its name lists: the bus holds each such net in its referenced
// set and the net holds the bus in its referencing set.
//
// The naming rules are those of busnames.h.
#pragma once

#include "o_multip.h"

#include <QString>
#include <QVector>

class cXmlReader;

// ---- oBus ----

class oBus : public oBounded
{
public:
  TALVO_KIND_CAST(Bus)

  explicit oBus(oAny* sheet = nullptr);
  // Shares the other bus's segment list and copies the name.
  oBus(const oBus& other) = default;
  oBus& operator=(const oBus& other) = default;
  ~oBus() override;

  // ---- oAny ----

  QString GetName() const override;
  // Sets the bus name and relinks the member nets without undo.
  void SetName(const QString& name) override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  QString GetClassName() const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- own virtual operations ----

  // Renames the member whose text is oldMember (the bus name composed
  // again, then ChangeName); false when the bus name does not parse or
  // nothing changed.
  virtual bool RenameMember(const QString& oldMember, const QString& newMember);
  // Drops every link and links one net for every net name of every member.
  virtual bool LinkMemberNets(bool undoable);

  // ---- further operations ----

  // Links the first net of that name, on the sheets of the bus's schematic
  // or module in sheet order, that the bus does not link yet.
  bool LinkNetByName(const QString& name, bool undoable);
  // The text before the first ':' when it stands at position 1 or later;
  // null otherwise.
  QString GetAlias() const;
  bool HasUnusedDefaultName() const;
  // Whether any segment holds a label.
  bool HasLabel() const;
  // Whether the bus name lists the net name.
  bool ListsNet(const QString& netName) const;
  // Whether the net segment's net is listed and an end of one of its wires
  // lies on a wire of one of the bus's segments.
  bool TouchesNetSegment(const oSegment* netSegment) const;

  // The linked nets that lie on a sheet of the bus's schematic or module,
  // in sheet order.
  QVector<oAny*> GetLinkedNets() const;

private:
  // The sheets of the bus's schematic or module, in sheet order.
  QVector<oSheet*> SheetsOfOwner() const;
  void DropLinks(bool undoable);

  QString m_name;
};

// The first owner of the object (not the object itself) that is a bus.
oBus* GetOwningBus(const oAny* object);
// The bus of a segment item: when the object's owner is a segment whose
// owner is a bus, that bus; null otherwise.
oBus* GetBusOfSegmentItem(const oAny* object);

// Reads one <bus> element with its segments and hands the new bus to the
// sheet.
void XmlReadBus(cXmlReader& reader, oAny* sheet);
