// A translator that translates exactly one text in exactly one context, so
// that tests can see which context a lookup used and which texts stay
// untranslated. tInstalledTranslator installs one for its lifetime.
//
//   TalvoTest::tInstalledTranslator tr("dfvias", "invalid", "ungueltig");
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace TalvoTest
{
class tOneTextTranslator : public QTranslator
{
public:
  tOneTextTranslator(const char* context, const char* source, const char* target)
    : m_Context(context), m_Source(source), m_Target(target)
  {
  }
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
  {
    if (context && source && m_Context == context && m_Source == source)
      return QString::fromUtf8(m_Target);
    return QString();
  }

private:
  QByteArray m_Context;
  QByteArray m_Source;
  QByteArray m_Target;
};

class tInstalledTranslator
{
public:
  tInstalledTranslator(const char* context, const char* source, const char* target) : m_T(context, source, target)
  {
    QCoreApplication::installTranslator(&m_T);
  }
  ~tInstalledTranslator() { QCoreApplication::removeTranslator(&m_T); }

private:
  tOneTextTranslator m_T;
};
}  // namespace TalvoTest
