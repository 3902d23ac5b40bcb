// Reads a JSON document whose root must be a non-empty object, collecting
// readable error texts when that fails.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QStringList>

class QFile;

class cJsonLoader
{
public:
  // Opens the (unopened) file, reads and parses it, closes it.
  bool Load(QFile& file);
  bool Load(const QString& path);
  // Parses a text.
  bool Parse(const QString& text);

  bool IsValid() const { return m_Valid; }
  QJsonObject GetObject() const { return m_Object; }
  QJsonDocument GetDocument() const { return m_Document; }
  const QJsonParseError& GetParseError() const { return m_ParseError; }
  // Every error text of every load, in order; the loader never clears it.
  const QStringList& GetErrors() const { return m_Errors; }

  bool m_Valid = false;
  QStringList m_Errors;
  QJsonParseError m_ParseError{0, QJsonParseError::NoError};
  QJsonDocument m_Document;
  QJsonObject m_Object;
};
