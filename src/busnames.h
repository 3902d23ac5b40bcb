// Bus names: the text that names the nets a schematic bus carries.
//
// A bus name is an optional synonym and ':' in front of a comma-separated
// list of members, each a net name or a stem with an index range that stands
// for a run of numbered nets: "DATA:D[0..7],CLK" names D0 to D7 and CLK under
// the synonym DATA. cBusName parses such a text, reports the first error with
// its column, normalises the text, expands members into net names and
// answers the set questions that buses, sheets, the net commands and the
// rule checks ask.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class oDrawing;

// One member of a bus name: a net name (first and last -1) or a
// stem with the index range first..last.
struct tBusMember
{
  QString stem;
  int first = -1;
  int last = -1;

  bool IsRange() const { return first >= 0; }
  // The stem, "stem[n]" or "stem[first..last]".
  QString GetText() const;
  // The stem alone, or the stem followed by each index in rising order.
  QStringList GetNetNames() const;
  // Same stem and the other's range inside this one's: plain members cover
  // only plain members of the same stem, ranged members only ranged ones.
  bool Covers(const tBusMember& other) const;
};

// A bus name. The text is upper-cased at construction; Parse fills the
// synonym and the members and, on failure, the error text (translated) and
// its column in the text. Members parsed before an error stay.
class cBusName
{
public:
  // Largest index of a range member.
  static constexpr int MaxIndex = 511;

  explicit cBusName(const QString& text = QString());

  // Parses the text; false with error text and column at the first error.
  bool Parse();

  const QString& GetText() const { return m_text; }
  // The part in front of ':', empty when there is none.
  const QString& GetSynonym() const { return m_synonym; }
  const QVector<tBusMember>& Members() const { return m_members; }
  bool HasSeveralMembers() const { return m_members.size() > 1; }
  const QString& GetErrorText() const { return m_errorText; }
  int GetErrorColumn() const { return m_errorColumn; }

  // The normalised text: the member whose text equals renameFrom takes
  // renameTo as its stem (when both are given; the change stays in the
  // object), the member texts without duplicates, added appended when given
  // and absent, sorted numerically, joined by ","; the synonym and ':' in
  // front when there is one. A null string means "not given".
  QString Compose(const QString& renameFrom = QString(), const QString& renameTo = QString(),
                  const QString& added = QString());
  // The members of this object (net names) joined by ",", with runs of
  // consecutively numbered nets whose stem is the stem of a ranged member of
  // the reference written as ranges; the synonym in front when there is one.
  QString CompressNames(const cBusName& reference) const;

  // Every net name of every member, in member order.
  QStringList GetNetNames() const;
  // The stems of the ranged members, without duplicates.
  QStringList GetRangedStems() const;
  // The member texts, without duplicates.
  QStringList GetMemberTexts() const;

  // Whether the net belongs to the bus: a member with the net name's stem
  // whose range holds its trailing number, or a plain member of that name.
  // Exact comparison; leading zeros of the number do not matter.
  bool ContainsNet(const QString& netName) const;
  // Whether the other text parses and each of its members is covered by a
  // member of this object.
  bool CoversAllOf(const QString& other) const;
  // Equal synonyms and equal sorted lists of all net names.
  bool SameNets(const cBusName& other) const;

  // The widest net name (only those in the filter when it is not empty) set
  // with the drawing's current text parameters, in internal units; 0 when
  // there is no name.
  int GetMaxNetNameWidth(oDrawing* drawing, const QStringList& filter = QStringList()) const;

  // The error form shown for a bus name that does not parse:
  // "<pre>text\n   ^</pre><br>error", with the text as typed when given
  // (else the upper-cased text).
  QString ErrorMessage(const QString& shownText = QString()) const;

private:
  bool Fail(int offset, const QString& message);
  bool FailUnexpected(int offset);
  bool ParseSynonym(const QString& synonym);
  bool ParseMembers(const QString& part);
  bool ParseMember(const QString& part);
  bool ParseRange(const QString& range, int a, int& first, int& last);
  bool ParseIndex(const QString& digits, int offset, int& index);
  // The member texts joined by commas, behind the synonym and ':' when the
  // name has one.
  QString Joined(const QStringList& memberTexts) const;

  QString m_text;
  QString m_synonym;
  QVector<tBusMember> m_members;
  int m_errorColumn = 0;
  QString m_errorText;
};

// Sorts the names so that digit runs compare by value (D2 before D10).
void SortNumerically(QStringList& names);

// Whether the bus text parses and the net belongs to it.
bool IsNetInBus(const QString& netName, const QString& busName);
// Whether b parses and covers every member of a.
bool IsBusCoveredBy(const QString& a, const QString& b);
// Whether a is covered by b or b by a.
bool BussesOverlap(const QString& a, const QString& b);
// Whether two buses use one synonym for different nets. A text that does not
// parse is reported in the error form.
bool BusSynonymConflict(const QString& a, const QString& b);
// The normalised text of a bus name; empty when it does not parse.
QString NormalizeBusName(const QString& busName);
