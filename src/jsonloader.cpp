#include "jsonloader.h"

#include "cstools.h"

#include <QFile>

bool cJsonLoader::Load(QFile& file)
{
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    m_Errors.append(TranslateInContext("jsonloader", "Error opening file %1").arg(file.fileName()));
    m_Valid = false;
    return false;
  }
  const QString text = QString::fromUtf8(file.readAll());
  const bool result = Parse(text);
  file.close();
  return result;
}

bool cJsonLoader::Load(const QString& path)
{
  QFile file(path);
  return Load(file);
}

bool cJsonLoader::Parse(const QString& text)
{
  m_ParseError = QJsonParseError{0, QJsonParseError::NoError};
  m_Document = QJsonDocument::fromJson(text.toUtf8(), &m_ParseError);
  m_Object = m_Document.object();
  const bool parseFailed = m_ParseError.error != QJsonParseError::NoError;
  if (parseFailed)
    m_Errors.append(m_ParseError.errorString());
  m_Valid = !parseFailed && !m_Document.isNull() && m_Document.isObject() && !m_Object.isEmpty();
  return m_Valid;
}
