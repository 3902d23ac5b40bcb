// The assertion reports in a console text: every report of an unexpected
// condition (TalvoAssert) that was written there, as "file:line".
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace TalvoTest
{
inline QStringList AssertionReports(const std::string& consoleText)
{
  static const QRegularExpression report(QStringLiteral("Unexpected Condition details: File: (.+), Line (\\d+)"));
  QStringList reports;
  for (auto it = report.globalMatch(QString::fromStdString(consoleText)); it.hasNext();)
  {
    const QRegularExpressionMatch m = it.next();
    reports << m.captured(1) + QLatin1Char(':') + m.captured(2);
  }
  return reports;
}
}  // namespace TalvoTest
