// Group checks of a design block cut out of a consistent schematic and board
// pair: the link record that pairs the group of one drawing (side A) with the
// content group of the partner drawing (side B), the independence check of
// side A's selection, the partner selection that marks the corresponding
// objects in side B, the two rules that keep side B consistent while the user
// edits it, and the consistency check after a structural group operation.
//
// The schematic and board objects (parts, instances, nets, segments, pin and
// contact references, elements, signals) are reached through the kind casts
// of oAny and asked directly. The schematic and board consistency check does
// not exist: the consistency check after a structural change reports that it
// could not run.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class oAny;
class oDrawing;
class oGroup;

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
// error. With a partner the comparison is not available yet: the answer is
// false and nothing is told.
bool CheckPairConsistency(oGroup* group);

// The nearest owner of the object that answers the net cast, the signal
// cast; null when none.
oAny* NetOfObject(const oAny* object);
oAny* SignalOfObject(const oAny* object);
