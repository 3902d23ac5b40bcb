// Buses: a drawn collection of nets on one schematic sheet.
//
// A bus name is an optional alias and ':' in front
// of a comma-separated list of members, each a net name or a stem with an
// index range ("DATA:D[0..7],CLK"). The bus owns its segments (oSegment) and
// keeps itself linked with the nets of its schematic or module whose names
// its name lists: the bus holds each such net in its referenced
// set and the net holds the bus in its referencing set.
//
// The naming rules (tBusNameSyntax below) are the ones the command
// language uses for bus names; buses, sheets and the bus lookups share them.
#pragma once

#include "o_multip.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class cXmlReader;

// ---- bus names ----

// One member of a bus name: a net name (first and last -1) or a
// stem with the index range first..last.
struct tBusNameMember
{
  QString stem;
  int first = -1;
  int last = -1;

  bool IsRange() const { return first >= 0; }
  // The stem, "stem[n]" or "stem[first..last]".
  QString GetText() const;
  // The stem alone, or the stem followed by each index in rising order.
  QStringList GetNetNames() const;
};

// A parsed bus name. The text is upper-cased; Parse fills the alias
// and the members and, on failure, the error text (translated) and its
// column in the text.
class tBusNameSyntax
{
public:
  // Largest index of a range member.
  static constexpr int MaxIndex = 511;

  explicit tBusNameSyntax(const QString& text = QString());

  // Parses the text; false with error text and column at the first error.
  bool Parse();
  bool IsValid() const { return m_valid; }

  const QString& GetText() const { return m_text; }
  // The alias in front of ':', empty when there is none.
  const QString& GetAlias() const { return m_alias; }
  const QVector<tBusNameMember>& Members() const { return m_members; }
  const QString& GetErrorText() const { return m_errorText; }
  int GetErrorColumn() const { return m_errorColumn; }

  // The normalised text: the member texts, the member whose text equals
  // renameFrom renamed to renameTo (when both are given), duplicates dropped,
  // added appended when given and absent, sorted by natural order, joined by
  // ","; the alias and ':' in front when there is one.
  QString Compose(const QString& renameFrom = QString(), const QString& renameTo = QString(),
                  const QString& added = QString()) const;
  // Every net name of every member, in member order.
  QStringList GetNetNames() const;
  // Whether a member names the net: a plain member of that name, or a range
  // member whose stem is the name without its trailing number and whose
  // range covers that number. Exact comparison.
  bool NamesNet(const QString& netName) const;

  // The error form shown for a bus name that does not parse:
  // "<pre>text\n   ^</pre><br>error".
  QString ErrorMessage() const;

private:
  bool Fail(int offset, const QString& message);
  bool FailUnexpected(int column);
  bool ParseMembers(const QString& part, int base);
  bool ParseMember(const QString& part, int base);
  bool ParseRange(const QString& range, int base, int& first, int& last);
  bool ParseIndex(const QString& digits, int column, int& index);

  QString m_text;
  QString m_alias;
  QVector<tBusNameMember> m_members;
  QString m_errorText;
  int m_errorColumn = 0;
  bool m_valid = false;
};

// Whether the bus name parses and lists the net name.
bool IsNetInBus(const QString& netName, const QString& busName);
// The normalised text of a bus name; empty when it does not parse.
QString NormalizeBusName(const QString& busName);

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
