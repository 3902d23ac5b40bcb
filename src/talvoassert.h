// Assertion reporter: internal consistency checks report a violated
// condition here and then go on; an assertion never stops the program.
#pragma once

#include <QString>

// Tells the user that an unexpected condition was detected at file:line and
// records it as a non-fatal exception in the usage statistics. The condition
// text is neither shown nor sent. Always returns true.
bool TalvoAssert(const QString& condition, const QString& file, int line);

// TALVO_ASSERT(cond): evaluates cond; when it is false reports it through
// TalvoAssert and continues. The expression's value is whether cond held, so
// a site can write  if (!TALVO_ASSERT(p != nullptr)) return;
#define TALVO_ASSERT(cond) \
  ((cond) ? true : (TalvoAssert(QStringLiteral(#cond), QStringLiteral(__FILE__), __LINE__), false))
