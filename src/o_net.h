// Nets: one named electrical connection on one sheet.
//
// A net (oNet) belongs to a sheet of the schematic or of a module and owns
// its net segments (oSegment); the segments hold the wires, junctions,
// labels, probes and pin and port references. The same name on several
// sheets of one schematic or module is the same signal, and the net answers
// where else its name occurs (the cross-reference labels use this). A net
// also carries the net class, passes its renames on to the buses that list
// it, and tells whether its parts mix analog and digital simulation models.
//
// The design-file element is <net name=".." class="..">, holding one
// <segment> per segment.
#pragma once

#include "o_multip.h"

#include <QString>
#include <QVector>

#include <cstdint>

class cXmlReader;
class cXmlWriter;


// Notification kinds a net sends.
enum eNetNotification : int
{
  NOTIFY_NET_CLASS_CHANGED = 14,
  NOTIFY_NET_NAME_CHANGED = 19,  // texts[0]: the old name
  NOTIFY_PINREF_REMOVED = 31,
  NOTIFY_PORTREF_REMOVED = 34
};

class oNet : public oBounded
{
public:
  TALVO_KIND_CAST(Net)

  // Highest net class number.
  static constexpr int MaxNetClass = 15;

  explicit oNet(oAny* sheet = nullptr);
  // Shares the segment list with the other net; copies name and class.
  oNet(const oNet& other) = default;
  oNet& operator=(const oNet& other) = default;
  ~oNet() override;

  // ---- oAny ----

  QString GetName() const override;
  // No undo, no notification (readers and undo use it).
  void SetName(const QString& name) override;
  // Net class (29) and name (48).
  bool CanChangeProperty(int propertyId) const override;
  // One undoable change, the segments refreshed, notification 19 with the
  // old name; nothing (false) when the name is the current one.
  bool ChangeName(const QString& value) override;
  // The property setter of the net class: ChangeNetClass.
  bool ChangeClass(uint8_t value) override;
  // Net class (29) first, then the name (48): the owner is asked whether the
  // name is free and the buses that list the net are renamed with it.
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  oAny* Duplicate() const override;
  // No live segment.
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  // Swaps segments, name and class with another net.
  void Exchange(oAny& other) override;
  // The segment list for a segment, null for anything else.
  cObjListBase* FindList(const oAny* child) override;
  // "Net: NAME, Class: 0 default".
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  QString GetClassName() const override;
  // A segment about to leave the net: notification 31 for each of its pin
  // references, 34 for each port reference.
  void BeforeRemoveChild(oAny* child) override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- own operations ----

  int GetNetClass() const { return m_netClass; }
  // Without undo.
  void SetNetClass(int netClass) { m_netClass = uint8_t(netClass); }
  void SetNameAndClass(const QString& name, int netClass);
  // One undoable change and notification 14; nothing (false) when equal.
  bool ChangeNetClass(int netClass);

  // Renames the net in every bus that lists it (except `skip`) after the
  // user agreed; true when the rename may go on.
  bool RenameInBusses(const QString& oldName, const QString& newName, const oAny* skip);
  // The frame cell of a point of the net in the sheet's drawing frame: kind
  // 0 the net's leftmost point, 1 its rightmost point (cross-reference
  // labels rank above plain labels, which rank above wire ends), 2 the
  // top-left and 3 the bottom-right corner of the box around its wires.
  // Column and row 0 without a frame or without such a point.
  void GetFrameLocation(uint8_t& column, uint8_t& row, int kind) const;
  // The next (previous) sheet of the same schematic or module with a net of
  // this name, with the frame cell of that net (kind 0, resp. 1); false with
  // zeros when there is none.
  bool FindNextSheet(int& sheetNumber, uint8_t& column, uint8_t& row) const;
  bool FindPreviousSheet(int& sheetNumber, uint8_t& column, uint8_t& row) const;
  // Whether another sheet of the same schematic or module has a net of this
  // name.
  bool IsOnOtherSheet() const;
  bool HasLabel() const;
  bool HasSupplyPin() const;
  // The first probe in segment order, or null.
  oProbe* FindFirstProbe() const;
  // The first label, in segment order, that shows its own text; or null.
  oAny* FindFirstOwnTextLabel() const;
  // Every object of every segment of the net, segment by segment in list
  // order.
  QVector<oAny*> SegmentMembers() const;

private:
  // The sheet that holds the net; null outside one.
  oSheet* OwnerSheet() const;
  QString m_name;
  uint8_t m_netClass = 0;
};

// The first owner of the object (not the object itself) that is a net.
oNet* GetOwnerNet(const oAny* object);
// The net of the segment that holds the object: owner as segment, its owner
// as net; null otherwise.
oNet* GetSegmentNet(const oAny* object);

// Reads one <net> element with its segments and hands the net to the sheet.
void XmlReadNet(cXmlReader& reader, oAny* sheet);
