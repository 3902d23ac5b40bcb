// The choice of a contact mapping when a library asset gets a new version:
// old contact (pad, SMD, pin) names to the names in the new version.
#pragma once

#include <QHash>
#include <QString>

// Chooses the mapping from old to new contact names. `byName` and
// `byPosition` map each old name to its counterpart, an empty text where
// there is none. Both tables agree and map every name: `byName` is taken
// without a question, except in mode 1, where the user is always asked.
// Otherwise the user chooses among the tables that map at least one name
// (through the message box). Neither table maps a name: the error
// "%1,\nbut the %2 can't be mapped by names or coordinates!" (%1 the own
// text, or a text made of the kind word and the item text when it is
// empty; %2 the subject word). False, with `mapping` untouched, after that
// error or when the user cancels.
bool ChoosePadMapping(const QString& ownText, const QString& kind, const QString& item, const QString& subject,
                      const QHash<QString, QString>& byName, const QHash<QString, QString>& byPosition, int mode,
                      QHash<QString, QString>& mapping);
