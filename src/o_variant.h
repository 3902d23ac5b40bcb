// Assembly variants: several builds of one design.
//
// An assembly-variant definition (oVariantDef) is a named variant held by a
// schematic, by each module and by a board. A part holds one variant entry
// (oVariant) for every variant in which it differs from its normal state:
// there it may be left unpopulated, carry another value or use another
// technology. The drawing's current variant name decides which entries are
// in force (oPart::ApplyVariant binds a part to its entry or back to its own
// values). Boards keep no entries: the element reader applies the current
// variant's entry to the element at once and drops it.
#pragma once

#include "o_any.h"

#include <QMap>
#include <QString>

class cXmlReader;
class cXmlWriter;
class oDevice;

// Notification kinds of this module.
enum eVariantNotification : int
{
  NOTIFY_VARIANT_CHANGED = 39,     // objects[0]: the entry
  NOTIFY_VARIANTDEF_ADDED = 40,    // objects[0]: the definition, after its insertion
  NOTIFY_VARIANTDEF_RENAMED = 42,  // objects[0]: the definition, texts[0]: the old name
  NOTIFY_VARIANTDEF_REMOVING = 43  // objects[0]: the definition, before it is unlinked
};

class oVariantDef : public oAny
{
public:
  TALVO_KIND_CAST(VariantDef)

  explicit oVariantDef(oAny* parent = nullptr) : oAny(parent) {}
  oVariantDef(const oVariantDef& other) = default;
  oVariantDef& operator=(const oVariantDef& other) = default;
  ~oVariantDef() override;

  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  // Undoable; sends kind 42 with the old name.
  bool ChangeName(const QString& value) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  void AfterChange() override;
  // <variantdef name=".." current="yes"/>
  void WriteXml(cXmlWriter& writer) const override;

private:
  QString m_name;
};

class oVariant : public oAny
{
public:
  TALVO_KIND_CAST(Variant)

  explicit oVariant(oAny* parent = nullptr) : oAny(parent) {}
  oVariant(const oVariant& other) = default;
  oVariant& operator=(const oVariant& other) = default;
  ~oVariant() override;

  // The definition's name (empty without one).
  QString GetName() const override;
  // The value.
  QString GetDisplayText() const override { return m_value; }
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  void AfterChange() override;
  // <variant name=".." populate="no" technology=".." value=".."/>
  void WriteXml(cXmlWriter& writer) const override;

  // ---- members ----
  oVariantDef* GetDefinition() const { return m_definition; }
  void SetDefinition(oVariantDef* definition) { m_definition = definition; }
  // Null only between creation and the first setting.
  const QString& GetValue() const { return m_value; }
  void SetValue(const QString& value) { m_value = value; }
  const QString& GetTechnology() const { return m_technology; }
  void SetTechnology(const QString& technology) { m_technology = technology; }
  bool GetPopulate() const { return m_populate; }
  void SetPopulate(bool populate) { m_populate = populate; }
  // The owner as a part; null for any other owner.
  oPart* GetPart() const;

  // ---- operations ----
  // All four at once, without undo (a new entry before its insertion).
  void Set(oVariantDef* definition, bool populate, const QString& value, const QString& technology);
  // Binds the part's current populate flag and value (and, with
  // `technology`, its current technology) to this entry.
  void BindPart(oPart* part, bool technology);
  // The undoable change of populate flag, value and technology.
  void SetAll(bool populate, const QString& value, const QString& technology);
  // When the value equals the old value, the new one (undoable).
  void ReplaceValue(const QString& oldValue, const QString& newValue);
  // Follows the part's change from the old device and technology to the new
  // ones (undoable).
  void AdaptToDevice(const oDevice* oldDevice, const QString& oldTechnology, const oDevice* newDevice,
                     const QString& newTechnology);

private:
  oVariantDef* m_definition = nullptr;  // not owned
  QString m_value;
  QString m_technology;
  bool m_populate = true;
};

// Reads a <variantdef> element into the schematic, module or board: a
// missing name and (in schematics and modules) a name defined twice stop the
// reading; current="yes" makes it the drawing's current variant.
void XmlReadVariantDef(cXmlReader& reader, oAny* container);
// Reads a <variant> element of a part or a board element.
void XmlReadVariant(cXmlReader& reader, oAny* owner);
