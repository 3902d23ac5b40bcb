// Where a design or library file lives: a local file, or an item of the
// managed (cloud) library storage. Readers hand it to the content they read
// so that a library knows its origin; a drawing reports it for its library
// content.
#pragma once

#include "paths.h"

#include <QString>

struct tFileLocation
{
  enum eKind : int
  {
    LOCAL = 0,
    MANAGED = 1
  };

  int Kind = LOCAL;
  QString Path;
  // Key under which two locations compare (the path for local files).
  QString Key;
  // Explicit base name; when empty the base name comes from the path.
  QString BaseName;
  QString Urn;
  // The two numbers of a managed location.
  int Number1 = 0;
  int Number2 = 0;

  tFileLocation() = default;
  explicit tFileLocation(const QString& path) { SetFilePath(path); }

  // Makes this a local location of the path.
  void SetFilePath(const QString& path)
  {
    *this = tFileLocation();
    Path = path;
    Key = path;
  }

  // The explicit base name, or the path's file name without extension;
  // empty for an empty location.
  QString GetBaseName() const
  {
    if (!BaseName.isEmpty())
      return BaseName;
    return Path.isEmpty() ? QString() : StripExtension(FileNameOf(Path));
  }

  bool IsManaged() const { return Kind == MANAGED; }
  bool IsEmpty() const { return Kind == LOCAL && Path.isEmpty(); }
};
