// SPICE pin mapping: ties the pins of a device set's gates to the numbered
// nodes of a SPICE model and carries the model's name, text and element
// prefix. Device sets and parts hold their mapping through a shared pointer,
// so several holders may share one mapping until it is replaced.
#pragma once

#include "o_any.h"

#include <QHash>
#include <QString>

#include <memory>

class cXmlReader;

class oSpicePinMapping : public oAny
{
public:
  TALVO_KIND_CAST(SpicePinMapping)

  // Gate name -> (pin name -> 1-based model pin number).
  using tPinOrders = QHash<QString, QHash<QString, int>>;

  explicit oSpicePinMapping(oAny* parent = nullptr);
  oSpicePinMapping(const oSpicePinMapping& other) = default;
  oSpicePinMapping& operator=(const oSpicePinMapping& other) = delete;
  ~oSpicePinMapping() override;

  oAny* Duplicate() const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  // The <spice> element; nothing when the mapping is not valid or the writer
  // leaves it out.
  void WriteXml(cXmlWriter& writer) const override;

  void SetPinOrder(const QString& gate, const QString& pin, int number);
  // -1 when the gate or the pin is not mapped.
  int GetPinOrder(const QString& gate, const QString& pin) const;
  // At least one pin mapped and no model pin number used twice.
  bool IsValid() const;
  // Same gates with the same pins and numbers (flags and texts not compared).
  bool PinMapEquals(const oSpicePinMapping& other) const;
  // Takes flags, texts and pin orders of the other mapping; with none, only
  // clears flags and pin orders.
  void Assign(const std::shared_ptr<const oSpicePinMapping>& other);
  // Rebuilds the gate's pin table through the old -> new pin name table;
  // pins without a new name are dropped, and all of them without a table.
  void RenamePins(const QString& gate, const QHash<QString, QString>* newNames);

  const tPinOrders& PinOrders() const { return m_pinOrders; }
  bool IsUserMap() const { return m_userMap; }
  void SetUserMap(bool on) { m_userMap = on; }
  bool IsDeviceWide() const { return m_deviceWide; }
  void SetDeviceWide(bool on) { m_deviceWide = on; }
  const QString& GetModelName() const { return m_modelName; }
  void SetModelName(const QString& name) { m_modelName = name; }
  const QString& GetModelText() const { return m_modelText; }
  void SetModelText(const QString& text) { m_modelText = text; }
  const QString& GetSpicePrefix() const { return m_spicePrefix; }
  void SetSpicePrefix(const QString& prefix) { m_spicePrefix = prefix; }

  // The model text as it is written: every run of line breaks becomes one,
  // and line breaks at the start and the end are removed. Applying it to
  // its own result changes nothing, so repeated saves give the same text.
  static QString PrepareModelText(const QString& text);

private:
  tPinOrders m_pinOrders;
  bool m_userMap = false;
  bool m_deviceWide = false;
  QString m_modelName;
  QString m_modelText;
  QString m_spicePrefix;
};

// Reads a <spice> (or a device's <spicepinmapping>) element at which the
// reader stands. Never stops the reading: faults are warnings. The answer is
// the new mapping, which the device set or part reader takes as its holder's
// mapping; for a device parent the mapping is read and discarded, and the
// answer is empty.
std::shared_ptr<oSpicePinMapping> ReadSpiceXml(cXmlReader& reader, oAny* parent);
