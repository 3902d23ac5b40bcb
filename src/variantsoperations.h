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

class oLibrary;
class oPackage;
class oPackage3d;

// Adds package variants to the edited device set from a package reference:
// a package (".pac", ".fpt" or a bare name) or 3D package (".p3d" or a URN)
// of the edited library, or a package or 3D package of another library
// loaded by the caller ("name@library").
class cCreateVariant : public iVariantStrategy
{
public:
  cCreateVariant(oDrawing* drawing, const QString& variantName, const QString& packageReference);
  bool Execute() override;

  // One variant with the package (and the 3D package when given); a package
  // of another drawing's library is copied into the edited library first.
  void CreateWithPackage(const oDrawing* source, oPackage* package, oPackage3d* package3d);
  // One variant per package of the 3D package, with numbered names; with
  // `copyFirst` the 3D package is copied into the edited library first.
  void CreateFrom3dPackage(oPackage3d* package3d, bool copyFirst);
  // A variant from a package of the library, through its 3D package when
  // exactly one lists it and lists only it.
  void CreateFromLibraryPackage(oLibrary* library, const oDrawing* source);
  // The "package@library" form with the other library's drawing already
  // loaded (null when it could not be found or loaded).
  void CreateFromOtherLibrary(const oDrawing* loaded);
};
