// Attribute texts and name-and-value lists.
//
// An attribute text (oAttribute) shows one named attribute of its owner: an
// element on a board, a gate instance or module instance on a sheet (showing
// its part's attributes), or a persistent group. It is a text with a name and
// a display mode (off, value, name, both). Its own text is the attribute's
// value; a null text means that the owner answers for the value
// (oAny::GetAttributeValue of the owner with its own attribute texts
// skipped), which is how the system text variables (NAME, VALUE, SHEET ...)
// are shown.
//
// Packages, symbols and groups carry placeholder texts: a text whose string
// begins with '>' names an attribute; a last character of "! ~=" selects the
// display mode (off, value, name, both) and is not part of the name.
//
// The <attribute> element of an attribute text carries the name, the own
// value, the text's geometry and the display mode (XmlReadAttribute,
// oAttribute::WriteXml). The name-and-value lists of boards, schematics,
// parts and design blocks use the same element name with only a name and a
// value (XmlReadNameValueMap, XmlWriteNameValueMap).
#pragma once

#include "o_text.h"

#include <QChar>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringRef>
#include <QVector>

#include <cstdint>

class cXmlReader;
class cXmlWriter;

// Pick category of attribute texts.
constexpr uint32_t ATTRIBUTE_PICK_CATEGORY = 448;
// Size of the hidden attribute text an element gets for a new attribute
// (1.778 mm) and its value layers.
constexpr int32_t ATTRIBUTE_DEFAULT_SIZE = 568960;
constexpr int ATTRIBUTE_TOP_VALUES_LAYER = 27;
constexpr int ATTRIBUTE_BOTTOM_VALUES_LAYER = 28;

// The display-mode keywords of the file, by mode ("off", "value", "name",
// "both"; null-terminated).
extern const char* const AttributeDisplayKeywords[];

class oAttribute : public oText
{
public:
  TALVO_KIND_CAST(Attribute)

  explicit oAttribute(oAny* owner = nullptr);
  // Copies the text part, the name and the display mode.
  oAttribute(const oAttribute& other);
  oAttribute& operator=(const oAttribute& other);
  ~oAttribute() override;

  // ---- fields (no undo) ----
  int GetDisplay() const { return m_display; }
  void SetDisplay(int display) { m_display = display; }
  // All fields at once, without undo.
  void SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                     int display, const QString& name, const QString& value, int alignment);
  using oText::SetProperties;

  // The own text, or, when that is null, the owner's answer for the name
  // with the owner's own attribute texts skipped.
  QString GetValue() const;

  // Sets the value through the owner (the part of an instance, else the own
  // text), renaming the text first when a new name is given; one change of
  // the owner, followed by a change notification.
  void SetOwnerValue(const QString& newName, const QString& value);
  // Name, own text and display mode as one undoable change; false when all
  // three are already as given.
  bool ChangeAll(const QString& name, const QString& value, int display);

  // ---- oAny ----
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  QString GetDisplayText() const override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeDisplay(int value) override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  // The own text changes only through ChangeValue (SetOwnerValue).
  bool ChangeText(const QString& value) override;
  bool ChangeValue(const QString& value) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  QString GetClassName() const override;
  uint32_t GetPickCategory() const override { return ATTRIBUTE_PICK_CATEGORY; }
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // Whether the line from the owner's reference point to the text belongs
  // to the text (drawn and bounded): the owner exists, the layer shows and
  // the text was picked or the owner carries none of the flags 0x10F.
  bool ShowsOwnerLine() const;
  // Sends kind 21 (instance: the part) or 4 (else: the owner) up from the
  // text; nothing for a group owner.
  void NotifyValueChanged(const QString& name, const QString& value);

  QString m_name;
  int m_display = TEXT_SHOW_VALUE;
};

// ---- Attribute names and placeholders ----

// One of the 18 text variables the system answers itself (NAME, PART, GATE,
// XREF, VALUE, DRAWING_NAME, SHEET ...), compared exactly.
bool IsSystemAttributeName(const QString& name);
// The display mode of a placeholder mark: its index in "! ~=", -1 for any
// other character.
int DisplayModeOfMark(QChar mark);
// Splits an upper-cased placeholder name (the text after '>'): a trailing
// mark of "! ~=" is stripped and its mode answered; without a mark the name
// is the whole text and the mode is 1 (value).
int ParsePlaceholderName(const QString& placeholder, QString& name);
// The attribute name and display mode a placeholder text names; false when
// the text is no placeholder (does not begin with '>').
bool PlaceholderOfText(const QString& text, QString& name, int& mode);
// The shown text: empty (off), the value, the name, or "name = value".
QString FormatAttributeDisplay(const QString& name, int display, const QString& value);

// ---- Placeholders of elements and groups ----

// Whether one of the placeholder texts names the attribute.
bool PlaceholdersName(const QVector<const oText*>& placeholders, const QString& name);
// Calls add(placeholder, display mode) for each placeholder text that names
// the attribute, in order.
template <class F>
void ForPlaceholdersNaming(const QVector<const oText*>& placeholders, const QString& name, F add)
{
  for (const oText* placeholder : placeholders)
  {
    QString placeholderName;
    int mode = TEXT_SHOW_VALUE;
    if (PlaceholderOfText(placeholder->GetText(), placeholderName, mode) && placeholderName == name)
      add(placeholder, mode);
  }
}
// Gives the owner a new attribute text made from the placeholder: placed by
// the placeholder's position and rotation composed onto the placement, on
// the placeholder's layer (its partner layer when mirrored), with the
// placeholder's size, ratio, font and alignment.
void AddAttributeTextFromPlaceholder(oAny* owner, tTransform placement, bool mirrored, const oText* placeholder,
                                     int displayMode, const QString& name, const QString& value);
// Removes the child from the owner, as an undoable change inside a drawing;
// outside a drawing nothing records the child and it is deleted.
void RemoveOwnedChild(oAny* owner, oAny* child);
// Removes the owner's attribute texts of system text variables.
void RemoveSystemVariableAttributeTexts(oAny* owner);
// Smashing: the owner's attribute texts are made anew at its placeholders.
// Its texts of system text variables go first; then, for every placeholder,
// valueOf(name, value) answers whether a text is made (and its value) and
// owner->AddAttributeFromPlaceholder makes it; last, the former texts whose
// names have a placeholder go.
template <class Owner, class ValueOf>
void RemakeAttributeTextsAtPlaceholders(Owner* owner, const QVector<const oText*>& placeholders, ValueOf valueOf)
{
  RemoveSystemVariableAttributeTexts(owner);
  QVector<oAny*> noted;
  for (oAny* child : owner->Children().ToVector())
    if (child && child->AsAttribute() && PlaceholdersName(placeholders, child->GetName()))
      noted.append(child);
  for (const oText* placeholder : placeholders)
  {
    QString name;
    int mode = TEXT_SHOW_VALUE;
    if (!PlaceholderOfText(placeholder->GetText(), name, mode))
      continue;
    QString value;
    if (valueOf(name, value))
      owner->AddAttributeFromPlaceholder(placeholder, mode, name, value);
  }
  for (oAny* child : noted)
    RemoveOwnedChild(owner, child);
}

// ---- XML ----

// Reads one <attribute> of an element, an instance, a module instance or a
// group and hands the new attribute text to the owner; a missing layer or
// name stops the reading.
void XmlReadAttribute(cXmlReader& reader, oAny* owner);

// Smashing an element: its attribute texts for the package's placeholders,
// with the values of its own attributes or the board's global ones.
bool SmashElementAttributes(oElement* element);
inline void ReadAttributeXml(cXmlReader& reader, oAny* owner) { XmlReadAttribute(reader, owner); }
// Reads one of the attributes every text-like element carries (x, y, size,
// layer, font, ratio, align, rot) into the text, sets valid and answers true;
// answers false for any other key. A layer outside the text's layer choices
// is refused and the former layer kept.
bool XmlReadTextAttribute(const QStringRef& key, const QStringRef& value, oText& text, bool& valid);

// One <attribute name=".." value=".."/> of a name-and-value list into the
// map: a missing name only warns, a name already in the map stops the
// reading.
void XmlReadNameValueMap(cXmlReader& reader, QMap<QString, QString>& map);
void XmlReadNameValueMap(cXmlReader& reader, QHash<QString, QString>& map);
// The list as <attribute> elements, sorted by name (plain string order);
// empty names and values are left out.
void XmlWriteNameValueMap(cXmlWriter& writer, const QMap<QString, QString>& map);
void XmlWriteNameValueMap(cXmlWriter& writer, const QHash<QString, QString>& map);
