// Object kinds as the user interface shows them: the display name and icon file
// of every eObjectType code (see oAny::GetObjectType for the classification and
// GetObjectTypeName in o_queryfilter.h for the display names) and the reverse
// look-ups from a typed name.
#pragma once

#include <QString>

// The icon file of a kind ("Bus.svg", ...); null for the kinds without an
// icon and for codes outside the table.
const char* GetObjectTypeIconFile(int type);

// The first kind 0..35 whose display name equals the text, letter case
// ignored; OBJTYPE_NONE when none does ("Part" gives the gate instance).
int GetObjectTypeFromName(const QString& text);

// The same, comparing each display name with its blanks removed
// ("BusWire", "moduleinstance").
int GetObjectTypeFromCompactName(const QString& text);
