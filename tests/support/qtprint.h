// Readable GoogleTest output of Qt texts: a QString in a failure message
// shows as "text" instead of its bytes. GoogleTest finds PrintTo in the
// namespace of the printed type, which for QString is Qt's own (the global
// one in our build).
#pragma once

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
