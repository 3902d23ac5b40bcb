// Package variant operations of the device editor: deleting, renaming,
// making current and re-packaging the devices of the edited device set.
//
// An operation is made for the drawing of the editor, configured, executed
// once inside the caller's undo step and deleted. Execute answers false on
// failure and leaves the reason in GetError for the caller to show.
#pragma once

#include <QString>
#include <QStringList>

class cEditParameters;
class oDevice;
class oDeviceSet;
class oDrawing;

class iVariantStrategy
{
public:
  iVariantStrategy(oDrawing* drawing, const QString& variantName, const QString& argument);
  virtual ~iVariantStrategy();
  iVariantStrategy(const iVariantStrategy&) = delete;
  iVariantStrategy& operator=(const iVariantStrategy&) = delete;

  virtual void SetVariantName(const QString& name);
  virtual void SetArgument(const QString& argument);
  virtual bool Execute() = 0;

  const QString& GetError() const { return m_error; }

protected:
  // The edit parameters of the device set's drawing (null outside one).
  cEditParameters* Parameters() const;
  // The device of that name when it has a package, else null.
  oDevice* FindPackagedVariant(const QString& name) const;

  oDrawing* m_drawing = nullptr;      // not owned
  oDeviceSet* m_deviceSet = nullptr;  // not owned
  QString m_variantName;
  QString m_argument;
  QString m_error;
};

class DeleteVariant : public iVariantStrategy
{
public:
  // Deletes the named variant (of the drawing's edited device set).
  DeleteVariant(oDrawing* drawing, const QString& variantName, bool confirm);
  // Deletes the variants named later with SetNames.
  DeleteVariant(oDeviceSet* deviceSet, bool confirm);

  void SetNames(const QStringList& names) { m_names = names; }
  // Every name in order; false at the first that fails.
  bool Execute() override;
  bool DeleteOne(const QString& name);

private:
  bool m_confirm = false;
  QStringList m_names;
};

class ModifyVariant : public iVariantStrategy
{
public:
  ModifyVariant(oDrawing* drawing, const QString& oldName, const QString& newName);
  bool Execute() override;
};

class SwitchVariant : public iVariantStrategy
{
public:
  SwitchVariant(oDrawing* drawing, const QString& variantName);
  bool Execute() override;
};

class UpdateVariant : public iVariantStrategy
{
public:
  UpdateVariant(oDrawing* drawing, const QString& variantName, const QString& packageReference);
  bool Execute() override;
};
