#include "scriptreader.h"

#include "files.h"

#include <QRegularExpression>

#include <cstdio>

namespace
{
const char* const kSectionLabels[] = {"", "BRD:", "SCH:", "LBR:", "PAC:", "SYM:", "DEV:"};

void CloseFile(tScriptFile& script)
{
  if (script.file)
    CloseCFile(script.file);
  script.file = nullptr;
}

// Ends the script: every later read gives a null text.
QString EndScript(tScriptFile& script)
{
  script.endOfFile = true;
  CloseFile(script);
  return QString();
}
}  // namespace

tScriptFile::~tScriptFile()
{
  CloseFile(*this);
  if (GetRunningScriptChain() == this)
    SetRunningScriptChain(outer);
}

int ScriptSectionIndex(const QString& line)
{
  if (line.isNull())
    return 0;
  const QString trimmed = line.trimmed();
  for (int i = 1; i <= 6; ++i)
    if (trimmed.compare(QLatin1String(kSectionLabels[i]), Qt::CaseInsensitive) == 0)
      return i;
  return 0;
}

void CloseScriptFile(tScriptFile& script)
{
  CloseFile(script);
}

bool IsScriptRunning(const QString& fileName)
{
  for (const tRunningScript* script = GetRunningScriptChain(); script; script = script->outer)
    if (script->fileName == fileName)
      return true;
  return false;
}

QString ReadScriptLine(tScriptFile& script, int context)
{
  SetRunningScriptChain(&script);
  if (script.context < 0)
    script.context = context;
  if (script.endOfFile)
    return QString();

  if (!script.file)
  {
    if (script.fileName.isEmpty())
      return QString();
    script.file = OpenCFile(script.fileName, "rt");
    if (!script.file)
      return QString();
    if (std::fseek(script.file, script.offset, SEEK_SET) != 0)
    {
      CloseFile(script);
      return QString();
    }
  }

  static const QRegularExpression continuation(QStringLiteral("\\\\\\s*$"));
  QString collected;
  bool skipping = false;
  for (;;)
  {
    const QString line = ReadLineUtf8(script.file);
    script.offset = int32_t(std::ftell(script.file));
    if (line.isNull())
    {
      script.endOfFile = true;
      CloseFile(script);
      return QStringLiteral(";");
    }
    ++script.line;
    collected += line;
    const QRegularExpressionMatch match = continuation.match(collected);
    if (match.hasMatch())
    {
      collected.truncate(match.capturedStart(0));
      continue;
    }

    const int label = ScriptSectionIndex(collected);
    if (label != 0)
    {
      if (script.wantedSection != 0 && label == script.wantedSection)
      {
        // From here on every section runs to the next label.
        script.wantedSection = 0;
        skipping = false;
      }
      else if (script.wantedSection != 0)
        skipping = true;
      else
        return EndScript(script);
    }
    else if (!skipping)
      return collected;
    collected.clear();
  }
}
