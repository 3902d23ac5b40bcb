// Group checks of a design block cut out of a consistent schematic and board
// pair: the link record that pairs the group of one drawing (side A) with the
// content group of the partner drawing (side B), the independence check of
// side A's selection, the partner selection that marks the corresponding
// objects in side B, the two rules that keep side B consistent while the user
// edits it, and the consistency check after a structural group operation.
//
// The schematic and board objects (parts, instances, nets, segments, pin and
// contact references, elements, signals) are reached through the kind casts
// of oAny and through the services below, which the schematic, board and
// connectivity subsystems register. Without a service the checks do without
// what it would answer (no instances, no pads, no pin of a contact), and the
// consistency check reports that it could not run.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class oAny;
class oDrawing;
class oGroup;

struct tGroupCheckServices
{
  // The part of a gate instance.
  std::function<oAny*(const oAny* instance)> instancePart;
  // The instances of a part on every sheet of its schematic.
  std::function<QVector<oAny*>(const oAny* part)> partInstances;
  // The instance and the pin a pin reference stands for.
  std::function<oAny*(const oAny* pinRef)> pinRefInstance;
  std::function<oAny*(const oAny* pinRef)> pinRefPin;
  // The element and the contact (pad or SMD) a contact reference stands for.
  std::function<oAny*(const oAny* contactRef)> contactRefElement;
  std::function<oAny*(const oAny* contactRef)> contactRefContact;
  // The names of the package pads a pin of an instance is connected to
  // (looked up in the device of the instance's part, with its gate).
  std::function<QStringList(const oAny* instance, const oAny* pin)> pinPads;
  // The sheets of a schematic, in order.
  std::function<QVector<oAny*>(const oAny* schematic)> schematicSheets;
  // The power pins (direction "pwr") of a part: for each gate of its device
  // set, the part's instance of that gate (null when it has none) and the
  // pin of the gate's symbol.
  std::function<QVector<QPair<oAny*, oAny*>>(const oAny* part)> partPowerPins;
  // The name of a pin as the netlist sees it (cut at '@' when asked).
  std::function<QString(const oAny* pin)> pinName;
  // Replaces the whole-object marking of SelectWhole (by default the
  // object's MarkInArea over the whole coordinate range with the drawing's
  // layer display table); answers the bits it set.
  std::function<uint32_t(oAny* object, oDrawing* drawing)> markWhole;
  // Runs the board and schematic consistency check on the partner drawing
  // and the own drawing; answers whether the pair is consistent.
  std::function<bool(oDrawing* partner, oDrawing* own)> consistencyCheck;
};

tGroupCheckServices& GroupCheckServices();

// The link record of one pairing; shared by side A and side B.
class tGroupLink
{
public:
  tGroupLink() = default;
  tGroupLink(const tGroupLink&) = delete;
  tGroupLink& operator=(const tGroupLink&) = delete;
  ~tGroupLink() = default;

  // True when side A's selection forms an independent design block; false
  // after showing the message.
  bool CheckIndependent();
  // Marks the corresponding objects in the partner drawing (side B, made
  // when missing); false only when side A's drawing has no partner.
  bool SelectPartner();
  // Whether the user may take the object out of side B.
  bool MayUnselectInPartner(const oAny* object) const;
  // Takes out of side B every member that has a partner object but is not
  // part of the pairing.
  void RestrictPartnerGroup();

  // The message lines of the last independence check, in order.
  const QStringList& LastMessageLines() const { return m_lines; }

  oGroup* sideA = nullptr;
  oGroup* sideB = nullptr;
  bool partnerSelected = false;
  QVector<oAny*> parts;
  QVector<oAny*> elements;
  // net -> its segments, signal -> its contact references; keys in the
  // order they were first added, so that messages come in a fixed order.
  struct tObjectLists
  {
    QVector<oAny*> keys;
    QHash<oAny*, QVector<oAny*>> lists;

    bool Contains(oAny* key) const { return lists.contains(key); }
    // Adds the value to the key's list once.
    void Add(oAny* key, oAny* value);
    void RemoveKey(oAny* key);
    void Clear();
  };
  tObjectLists netSegments;
  tObjectLists signalContacts;

private:
  void Clear();
  void CheckSchematic(QStringList& lines);
  void CheckBoard(QStringList& lines);
  void SelectPartnerBoard(oDrawing* partner);
  void SelectPartnerSchematic(oDrawing* partner);
  void SelectPowerPins(oDrawing* own, oDrawing* partner);

  QStringList m_lines;
};

// The message of a failed independence check from its lines: at most ten
// lines, "...\n" when there are more.
QString IndependenceMessage(const QStringList& lines);

// The consistency check after a structural group operation: when the
// group's drawing has a partner, the pair is compared; an inconsistent pair
// is told (change notification without drawing) and the user is shown the
// error. Answers false only when the pair was found inconsistent or the
// check is not available.
bool CheckPairConsistency(oGroup* group);

// The nearest owner of the object that answers the net cast, the signal
// cast; null when none.
oAny* NetOfObject(const oAny* object);
oAny* SignalOfObject(const oAny* object);
