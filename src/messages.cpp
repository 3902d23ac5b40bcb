#include "messages.h"

#include "cstools.h"
#include "folders.h"
#include "paths.h"
#include "scriptchain.h"
#include "status.h"
#include "talvoopt.h"
#include "talvorc.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{
const char* const kContext = "messages";

// ---------------------------------------------------------------- process-wide state

bool g_NoPrompts = false;
std::istream* g_In = nullptr;
std::ostream* g_Err = nullptr;
std::ostream* g_Out = nullptr;
cMessageBoxSink* g_Sink = nullptr;

tRunningScript* g_ScriptChain = nullptr;
int g_ConfirmMode = 0;

std::istream& In() { return g_In ? *g_In : std::cin; }
std::ostream& Err() { return g_Err ? *g_Err : std::cerr; }
std::ostream& Out() { return g_Out ? *g_Out : std::cout; }

// Button order for automatic answers and for the graphical box.
const int kButtonOrder[] = {MSG_OK, MSG_YES, MSG_YES_TO_ALL, MSG_NO, MSG_CANCEL, MSG_ABORT, MSG_RETRY, MSG_IGNORE};

struct tConsoleButton
{
  int value;
  const char* name;
};
// Console list: no Yes to All.
const tConsoleButton kConsoleButtons[] = {
  {MSG_OK, "Ok"},         {MSG_YES, "Yes"},     {MSG_NO, "No"},         {MSG_CANCEL, "Cancel"},
  {MSG_ABORT, "Abort"},   {MSG_RETRY, "Retry"}, {MSG_IGNORE, "Ignore"},
};

const int kConsoleAttempts = 42;
const int kConsoleLineMax = 9;

// Reads like fgets with a buffer of 10: up to 9 characters, or up to and
// including a line feed. False when the end of input came before anything
// was read, or on a read error.
bool ReadConsoleLine(std::istream& in, std::string& line)
{
  line.clear();
  if (!in.good())
    return false;
  while ((int)line.size() < kConsoleLineMax)
  {
    int c = in.get();
    if (c == std::char_traits<char>::eof())
      break;
    line.push_back(char(c));
    if (c == '\n')
      break;
  }
  if (in.bad())
    return false;
  return !line.empty();
}

int ConsoleDialogue(int flags, const QString& text)
{
  QStringList names;
  for (const tConsoleButton& b : kConsoleButtons)
    if (flags & b.value)
      names << QString::fromLatin1(b.name);
  // A question without buttons offers the automatic Ok, as the box does.
  if (names.isEmpty())
    names << QStringLiteral("Ok");
  QString defaultName = names.first();
  if ((flags & MSG_DEFAULT_SECOND) && names.size() > 1)
    defaultName = names.at(1);

  if (NoCommandLinePrompts())
    return MSG_CANCEL;

  Out().flush();
  std::fflush(stdout);
  std::ostream& err = Err();
  err << "\n" << text.toLocal8Bit().constData() << "\n";
  const QByteArray list = names.join(QLatin1Char(' ')).toLocal8Bit();
  const char defaultLetter = char(defaultName.at(0).toLower().toLatin1());

  std::istream& in = In();
  std::string line;
  for (int attempt = 0; attempt < kConsoleAttempts; ++attempt)
  {
    err << "[" << list.constData() << "](" << defaultLetter << "): ";
    err.flush();
    if (!ReadConsoleLine(in, line))
      continue;
    char c = line[0];
    if (c == '\n' || c == '\r')
      c = defaultLetter;
    switch (std::tolower((unsigned char)c))
    {
      case 'a': return MSG_ABORT;
      case 'c': return MSG_CANCEL;
      case 'i': return MSG_IGNORE;
      case 'n': return MSG_NO;
      case 'o': return MSG_OK;
      case 'r': return MSG_RETRY;
      case 'y': return MSG_YES;
      default: break;
    }
  }
  return MSG_CANCEL;
}

// The console form of the file dialog: the title and the proposed name as a
// prompt, one line as the reply.
QString ConsoleFileName(const QString& title, const QString& folder, const QString& proposed)
{
  if (NoCommandLinePrompts())
    return QString();
  Out().flush();
  std::fflush(stdout);
  std::ostream& err = Err();
  err << "\n" << title.toLocal8Bit().constData() << " [" << proposed.toLocal8Bit().constData() << "]: ";
  err.flush();
  std::istream& in = In();
  std::string line;
  if (!in.good() || !std::getline(in, line))
    return QString();
  QString reply = QString::fromLocal8Bit(line.c_str()).trimmed();
  if (reply.isEmpty())
    return proposed;
  if (!folder.isEmpty() && !IsExplicitPath(reply))
    reply = JoinPath(folder, reply);
  return reply;
}

void FlushAll()
{
  if (g_Out)
    g_Out->flush();
  if (g_Err)
    g_Err->flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

// ---------------------------------------------------------------- script chain and confirm mode

tRunningScript* GetRunningScriptChain() { return g_ScriptChain; }
void SetRunningScriptChain(tRunningScript* innermost) { g_ScriptChain = innermost; }

int GetConfirmMode() { return g_ConfirmMode; }
void SetConfirmMode(int mode) { g_ConfirmMode = mode; }
QString ConfirmModeName(int mode)
{
  static const char* const names[] = {"Off", "No", "Yes", "Opt1", "Opt2", "Opt3",
                                      "Opt4", "Opt5", "Opt6", "Opt7", "Opt8", "Opt9"};
  if (mode < 0 || mode >= int(sizeof(names) / sizeof(names[0])))
    return QString();
  return QString::fromLatin1(names[mode]);
}

// ---------------------------------------------------------------- messages

const char* const TalvoSupportEmail = "support@talvo.example";

void SetNoCommandLinePrompts(bool on) { g_NoPrompts = on; }
bool NoCommandLinePrompts()
{
  const cArgsTalvo* args = TalvoArgs();
  return g_NoPrompts || (args && args->NoPrompts);
}

void SetConsoleStreams(std::istream* in, std::ostream* err, std::ostream* out)
{
  g_In = in;
  g_Err = err;
  g_Out = out;
}

void SetMessageBoxSink(cMessageBoxSink* sink) { g_Sink = sink; }
cMessageBoxSink* GetMessageBoxSink() { return g_Sink; }

QString MessageKindTitle(int flags)
{
  if (flags & MSG_INFO)
    return TranslateInContext(kContext, "Info");
  if (flags & MSG_WARNING)
    return TranslateInContext(kContext, "Warning");
  if (flags & MSG_ERROR)
    return TranslateInContext(kContext, "Error");
  return QString();
}

int ShowMessage(int flags, const QString& text, bool richText)
{
  QString message = text;
  if ((flags & MSG_ERROR) && IsScriptRunning())
  {
    const QString format = Qt::mightBeRichText(text) ? QStringLiteral("<nobr>%1, %2 %3:</nobr><br><br>%4")
                                                     : QStringLiteral("%1, %2 %3:\n\n%4");
    message = format.arg(GetRunningScriptName(), TranslateInContext(kContext, "Line"),
                         QString::number(GetRunningScriptLine()), text);
  }

  if (g_ConfirmMode != 0 && !(flags & MSG_ERROR))
  {
    if (g_ConfirmMode == CONFIRM_NO && (flags & MSG_NO))
      return MSG_NO;
    for (int button : kButtonOrder)
      if (flags & button)
        return button;
    return MSG_CANCEL;
  }

  if (g_Sink && HaveGui())
    return g_Sink->ShowMessageBox(flags, message, richText);
  return ConsoleDialogue(flags, message);
}

int ShowError(const QString& text) { return ShowMessage(MSG_ERROR | MSG_OK, text); }

bool AskWithCheckBox(const QString& title, const QString& text, const QString& checkText, bool& checked)
{
  if (g_ConfirmMode == 0 && g_Sink && HaveGui())
    return g_Sink->AskWithCheckBox(title, text, checkText, checked);
  return ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, text) == MSG_OK;
}

QString AskFileName(const QString& title, const QString& folder, const QString& proposed, const QString& suffix,
                    int flags)
{
  const bool forceSuffix = (flags & FILE_FORCE_SUFFIX) && !suffix.isEmpty();
  if (!(flags & FILE_SHOW_DIALOG))
  {
    if (forceSuffix && !proposed.isEmpty() && FileExtensionOf(proposed).isEmpty())
      return proposed + suffix;
    return proposed;
  }
  for (int attempt = 0; attempt < kConsoleAttempts; ++attempt)
  {
    const QString chosen = g_Sink && HaveGui() ? g_Sink->AskFileName(title, folder, proposed, suffix, flags)
                                               : ConsoleFileName(title, folder, proposed);
    if (chosen.isEmpty() || !forceSuffix)
      return chosen;
    const QString extension = FileExtensionOf(chosen);
    if (extension.isEmpty())
      return chosen + suffix;
    if (extension.compare(suffix, Qt::CaseInsensitive) == 0)
      return chosen;
    const QString text = TranslateInContext(kContext, "Extension '%1' is invalid. Please use: %2");
    if (ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text.arg(extension, suffix)) == MSG_CANCEL)
      return QString();
  }
  return QString();
}

bool ConfirmOkCancel(const QString& text)
{
  return ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, text) != MSG_CANCEL;
}

void OutOfMemory() { ShowError(TranslateInContext(kContext, "Out of memory!")); }

void ShowErrorWithHint(const QString& what)
{
  const QString format =
    TranslateInContext(kContext, "Error while %1. Please contact TALVO support at ") + QLatin1String(TalvoSupportEmail);
  ShowError(format.arg(what));
}

void FatalError(const QString& text)
{
  ShowError(QStringLiteral("ABORT: ") + text);
  FlushAll();
  std::_Exit(1);
}

void BeepIfEnabled()
{
  if (cTalvoRc::Instance().GetInt(QStringLiteral("Option.Beep"), 1, true) == 0)
    return;
  if (g_Sink && HaveGui())
  {
    g_Sink->Beep();
  }
  else
  {
    Err() << '\a';
    Err().flush();
  }
}

// ---------------------------------------------------------------- status and progress facade

bool ShowStatus(const QString& text) { return SetStatusText(text, false); }

bool ShowStatusNow(const QString& text)
{
  if (!IsScriptRunning())
    ShowProgressValue(0, 0);
  return SetStatusText(text, true);
}

bool ClearStatus() { return SetStatusText(QString(), false); }

void ClearStatusAndProgress()
{
  ShowProgressValue(0, 0);
  SetStatusText(QLatin1String(""), true);
}

void SetStatusPrefix(const QString& text) { SetStatusPrefixText(text); }

void ShowProgressValue(int total, int done) { ShowProgress(total, done); }

void PostWindowEvent(int kind)
{
  if (cStatusSink* window = CurrentStatusWindow())
    window->PostEvent(kind);
}

// ---------------------------------------------------------------- running script

bool IsScriptRunning()
{
  return g_ScriptChain && (g_ScriptChain->file || g_ScriptChain->outer);
}

QString GetRunningScriptName()
{
  return g_ScriptChain ? g_ScriptChain->fileName : QString();
}

uint32_t GetRunningScriptLine()
{
  return g_ScriptChain ? g_ScriptChain->line : 0;
}

// ---------------------------------------------------------------- version, build, platform

QString GetVersionString() { return FormatVersion(TalvoVersionMajor, TalvoVersionMinor, TalvoVersionPatch); }

QString FormatVersion(unsigned major, unsigned minor, unsigned patch)
{
  return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString FormatVersionNumber(int packed)
{
  const unsigned p = unsigned(packed);
  return FormatVersion((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

tVersionTriple ParseVersion(const QString& text)
{
  static const QRegularExpression three(QStringLiteral("^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"));
  static const QRegularExpression two(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
  tVersionTriple v;
  const bool threeParts = text.count(QLatin1Char('.')) == 2;
  const QRegularExpressionMatch m = (threeParts ? three : two).match(text);
  if (!m.hasMatch())
    return v;
  v.major = uint8_t(m.captured(1).toUInt());
  v.minor = uint8_t(m.captured(2).toUInt());
  v.patch = threeParts ? uint8_t(m.captured(3).toUInt()) : 0;
  return v;
}

uint8_t RoundUpAtHalf(uint8_t value, uint8_t hundredths)
{
  // Saturates: 255 stays 255 instead of wrapping to 0.
  if (hundredths >= 50 && value < 255)
    return uint8_t(value + 1);
  return value;
}

static const char kBuildDateTime[] = __DATE__ " " __TIME__;

QString GetBuildYear()
{
  const QString date = QString::fromLatin1(__DATE__);
  return date.right(4);
}

QDateTime GetBuildDateTime()
{
  static const QDateTime built =
    QLocale::c().toDateTime(QString::fromLatin1(kBuildDateTime).simplified(), QStringLiteral("MMM d yyyy hh:mm:ss"));
  return built;
}

QString FormatVersionBanner(const QString& product)
{
  QString name = QStringLiteral("Talvo");
  if (!product.isEmpty())
    name += QLatin1Char(' ') + product;
  return QStringLiteral("%1 Version %2 Copyright (C) 1988-%3 Quenmark")
    .arg(name, GetVersionString(), GetBuildYear());
}

QString GetOsNameForWindowsVersion(int version)
{
  struct tRow
  {
    int version;
    const char* name;
  };
  static const tRow table[] = {
    {0x01, "Windows_3.1"},   {0x02, "Windows_95"},   {0x03, "Windows_98"},
    {0x04, "Windows_Me"},    {0x10, "Windows_NT"},   {0x20, "Windows_2000"},
    {0x30, "Windows_XP"},    {0x40, "Windows_Server_2003"},
    {0x80, "Windows_Vista"}, {0x90, "Windows_7"},    {0xA0, "Windows_8"},
    {0xB0, "Windows_8.1"},   {0xC0, "Windows_10"},
  };
  QString name = QStringLiteral("Windows");
  QString suffix = QStringLiteral("_%1").arg(version, 4, 16, QLatin1Char('0'));
  for (const tRow& row : table)
    if (row.version == version)
    {
      name = QString::fromLatin1(row.name);
      suffix.clear();
      break;
    }
  return name + suffix;
}

QString GetOsName()
{
  // This build runs on Linux: the kernel's name and release, joined by "_"
  // like the table names ("Linux_6.1.0-18-amd64").
  QString kernel = QSysInfo::kernelType();
  if (!kernel.isEmpty())
    kernel[0] = kernel[0].toUpper();
  QString release = QSysInfo::kernelVersion();
  release.replace(QLatin1Char(' '), QLatin1Char('_'));
  return release.isEmpty() ? kernel : kernel + QLatin1Char('_') + release;
}
