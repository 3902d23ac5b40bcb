// Ports: the connection points on the frame of a hierarchical module.
//
// A port lies on one side of its module's frame (0 bottom, 1 right, 2 top,
// 3 left) at a coordinate along that side measured from the frame centre,
// and carries an electrical direction. A name of the form prefix[first..last]
// makes it a bus port with one member per number (D[0..3]: D0 .. D3).
// Inside the module a port joins the net (or the bus members) of its name;
// outside, net segments reach it at each module instance through port
// references.
#pragma once

#include "o_any.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class cXmlReader;
class oModule;

// How far the port stub sticks out of the frame (0.2 inch).
constexpr int32_t PORT_STUB_LENGTH = 1625600;

// Sides of a module frame.
enum ePortSide
{
  PORT_SIDE_BOTTOM = 0,
  PORT_SIDE_RIGHT = 1,
  PORT_SIDE_TOP = 2,
  PORT_SIDE_LEFT = 3
};

// The direction words of a port (index 8 "sup" is shown, never stored).
extern const char* const kPortDirectionWords[];
extern const char* const kPortSideWords[];

class oPort : public oAny
{
public:
  TALVO_KIND_CAST(Port)

  // On the right side at coordinate 0, direction io, without a name.
  explicit oPort(oAny* module = nullptr);
  oPort(const oPort& other) = default;
  oPort& operator=(const oPort& other) = default;
  ~oPort() override;

  int Side() const { return m_side; }
  int32_t Coordinate() const { return m_coordinate; }
  int Direction() const { return m_direction; }
  // Without undo (readers, undo).
  void SetSideAndCoordinate(int side, int32_t coordinate)
  {
    m_side = side;
    m_coordinate = coordinate;
  }
  void SetDirection(int direction) { m_direction = direction; }

  // The module that owns the port; null when none.
  oModule* GetModule() const;

  // Rebuilds the member table from the name.
  void ExpandMembers();
  bool IsBusPort() const { return !m_members.isEmpty(); }
  // A net port whose name equals the name, or a bus port with that member.
  bool IsMember(const QString& name) const;
  // The member names in natural order.
  QStringList GetMemberNames() const;
  // The member of the bus that corresponds to the port member; empty when
  // either does not fit (D[0..7]: D3 with DATA[0..7] gives DATA3).
  QString MapMemberName(const QString& member, const QString& busName) const;
  // Whether the text has '[' after its first character and the port name
  // ends with the text from that '[' on.
  bool HasSameBusSuffix(const QString& text) const;

  // The point on the frame at the port's side and coordinate (frame of the
  // owning module; the default frame without one).
  void GetSidePoint(int32_t& x, int32_t& y) const;
  // The connection point mapped through the transformation, and the side it
  // faces after the transformation's orientation (when asked).
  void GetConnectionPointAndSide(int32_t& x, int32_t& y, int* side, const tTransform& transform) const;
  // Moves the port along the frame as one undoable change.
  void SetPosition(int side, int32_t coordinate);
  // Draws the stub, the direction arrows, the name and, when pin details
  // are shown, the direction word and the connection mark, placed by the
  // transformation.
  void DrawPort(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) const;

  // ---- oAny ----

  QString GetName() const override { return m_name; }
  tRotation GetRotation() const override;
  // Sets the name and rebuilds the members, without undo.
  void SetName(const QString& name) override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDirection(int value) override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  int GetLayer() const override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  const cBitSet& GetPropertyIds() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The port references to this port in the nets and buses of every sheet
  // of the schematic.
  QVector<oAny*> CollectReferences() const;

  int m_side = PORT_SIDE_RIGHT;
  int32_t m_coordinate = 0;
  QString m_name;
  int m_direction = 3;
  QHash<QString, QString> m_members;
};

// Whether the name may name a port: not empty, no blank or ';', and either a
// bus name with members or a name without ',', '[' and ']'.
bool IsValidPortName(const QString& name);

// Reads one <port> element into the module.
void XmlReadPort(cXmlReader& reader, oAny* module);
