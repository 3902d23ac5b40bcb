// The consistency check of a schematic and its board.
//
// cConsistencyCheck decides whether a board and its schematic describe the
// same circuit: the net classes, the parts against the elements (presence,
// package, 3D package, override URNs, value, populate setting, attributes),
// every pin-to-pad connection against the contact references of the
// board's signals (net and route setting), the class of every net against
// its signal, and the current assembly variants. Each difference may be
// recorded in an ERC error list (codes 301 to 314). A check object is made
// for one pair of drawings and runs once.
//
// The only change the check makes to the design: a contact reference routed
// "any" whose route tag is not the pin's name gets the tag gate "." pin, as
// one undoable change of the board drawing.
#pragma once

#include "o_sheet.h"

#include <QHash>
#include <QString>

#include <cstdint>

class cErcErrorList;
class oBoard;
class oContactRef;
class oDrawing;
class oElement;
class oGate;
class oPart;
class oSchematic;
class oSignal;
class oVariant;

class cConsistencyCheck
{
public:
  // Flag bits of the table entries.
  enum : uint32_t
  {
    NoPartner = 0x1,
    PackageDiffers = 0x2,
    HasContacts = 0x4,
    NetDiffers = 0x8,
    ValueDiffers = 0x10,
    Connected = 0x20,
    ImplicitPower = 0x40,
    RouteDiffers = 0x80,
    PopulateDiffers = 0x100,
    Package3dDiffers = 0x200,
    OverridesDiffer = 0x400,
    PartnerFound = 0x8000
  };

  // The board and the schematic are the contents of the two drawings (null
  // when a drawing holds none). The error list may be null: nothing is
  // recorded then, the answer is the same.
  cConsistencyCheck(oDrawing* boardDrawing, oDrawing* schematicDrawing, cErcErrorList* errors);
  cConsistencyCheck(const cConsistencyCheck&) = delete;
  cConsistencyCheck& operator=(const cConsistencyCheck&) = delete;
  ~cConsistencyCheck();

  // True when board and schematic are consistent; false at once when one
  // of them is missing.
  bool Run();
  // After Run: a connection that differs is only an implicit power pin
  // connection.
  bool HasImplicitPowerPinDifference() const { return m_implicitPowerDifference; }

private:
  struct tPartEntry
  {
    uint32_t flags = 0;
    oPart* part = nullptr;
    oVariant* variant = nullptr;
  };
  struct tElementEntry
  {
    uint32_t flags = 0;
    oElement* element = nullptr;
  };
  struct tPinConnection
  {
    uint32_t flags = 0;
    tSheetRef sheet;
    QString netName;
    oPart* part = nullptr;
    QString partName;
    QString gateName;
    QString padName;
    QString pinName;
    int route = 0;  // 0 "all", 1 "any"
  };
  struct tContactConnection
  {
    uint32_t flags = 0;
    oSignal* signal = nullptr;
    oContactRef* contactRef = nullptr;
  };

  // False when the net classes of the two drawings' design rules differ.
  bool CompareNetClasses();
  void CollectParts();
  void CollectElements();
  void MatchPartsAndElements();
  // False when an attribute of a part is missing on its element or has
  // another value there.
  bool CompareAttributes();
  void CollectPinConnections();
  void CollectImplicitPowerPins();
  void CollectContactConnections();
  void MatchConnections();
  void ReportConnectionDifference(tSheetRef sheet, oPart* part, const QString& partName, QString gateName,
                                  QString pinName, const QString& netName, const QString& padName,
                                  const QString& signalName, int schematicRoute, int boardRoute);
  bool CompareAssemblyVariants();
  bool SamePackage(const tPartEntry& part, const tElementEntry& element) const;
  bool SamePackage3d(const tPartEntry& part, const tElementEntry& element) const;
  bool SameOverrides(const tPartEntry& part, const tElementEntry& element) const;
  static bool HasAnyFlag(uint32_t flags, uint32_t bits) { return (flags & bits) != 0; }
  static bool HasAllFlags(uint32_t flags, uint32_t bits) { return (flags & bits) == bits; }

  // Records an error when there is a list; the part and the element give
  // the schematic and the board location when not null.
  void Record(int code, const QStringList& texts, const oPart* part, const oElement* element);
  void AddPinConnection(const QString& key, const tPinConnection& connection);

  bool m_implicitPowerDifference = false;
  QHash<QString, tPartEntry> m_parts;
  QHash<QString, tElementEntry> m_elements;
  QHash<QString, tPinConnection> m_pinConnections;
  QHash<QString, tContactConnection> m_contactConnections;
  QHash<QString, uint8_t> m_netClasses;
  QHash<QString, uint8_t> m_signalClasses;
  cErcErrorList* m_errors;
  oBoard* m_board = nullptr;
  oSchematic* m_schematic = nullptr;
  oDrawing* m_boardDrawing;
  oDrawing* m_schematicDrawing;
};

// The check that pairing runs before it lets forward and back annotation
// work between a board and its schematic: true when they are consistent;
// otherwise, unless `quiet` (a run without application object), the warning
// that no annotation will be performed is shown.
bool CheckPairForAnnotation(oDrawing* boardDrawing, oDrawing* schematicDrawing, bool quiet);
