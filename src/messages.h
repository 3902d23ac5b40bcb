// Messages, questions and errors: the one way they reach the user.
//
// In the graphical program a message box is shown (the box itself lives in
// the user-interface library, see u_messages.h, and is installed here
// as the cMessageBoxSink). Without a widget application object (the console
// run mode, or no application object at all) the message is written to the
// standard error stream and the answer is read from the standard input.
//
// The same module holds the status/progress facade, the queries about the
// running script and the program's version and build identification texts.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <iosfwd>

// Flag word of ShowMessage: one kind (the first of Info, Warning, Error that
// is set wins), optional default-No flag and any number of buttons. The button
// values are the toolkit's standard message-box button values; ShowMessage
// returns one of them (or 0 when a box was closed without a button and
// offered no Cancel).
enum eMessageFlags : int
{
  MSG_INFO = 0x1,
  MSG_WARNING = 0x2,
  MSG_ERROR = 0x4,
  MSG_DEFAULT_SECOND = 0x8,  // No (graphical) / second offered (console) is the default
  MSG_OK = 0x400,
  MSG_YES = 0x4000,
  MSG_YES_TO_ALL = 0x8000,   // graphical only
  MSG_NO = 0x10000,
  MSG_ABORT = 0x40000,
  MSG_RETRY = 0x80000,
  MSG_IGNORE = 0x100000,
  MSG_CANCEL = 0x400000,
  MSG_BUTTON_MASK = MSG_OK | MSG_YES | MSG_YES_TO_ALL | MSG_NO | MSG_ABORT | MSG_RETRY | MSG_IGNORE | MSG_CANCEL
};

// ---------------------------------------------------------------- messages

int ShowMessage(int flags, const QString& text, bool richText = false);
int ShowError(const QString& text);                  // Error | Ok
bool ConfirmOkCancel(const QString& text);           // Warning | Ok | Cancel; true unless Cancel
// Ok and Cancel with a check box (see cMessageBoxSink::AskWithCheckBox);
// automatic script answers and the console ask the plain Ok/Cancel question
// and leave the box as it is.
bool AskWithCheckBox(const QString& title, const QString& text, const QString& checkText, bool& checked);
void OutOfMemory();
void ShowErrorWithHint(const QString& what);
[[noreturn]] void FatalError(const QString& text);   // shows "ABORT: " + text, exits with code 1
void BeepIfEnabled();

// The support address named by ShowErrorWithHint.
extern const char* const TalvoSupportEmail;

// The program option "No command line prompts" (-N): set when the global
// option set (TalvoArgs) has it, or through the setter (tests, hosts without
// an option set). While it is set the console form answers every question
// Cancel without any output.
void SetNoCommandLinePrompts(bool on);
bool NoCommandLinePrompts();

// The console dialogue's streams. Null pointers select the process's standard
// streams (std::cin, std::cerr, std::cout). Used by tests to drive the
// dialogue; the program never changes them.
void SetConsoleStreams(std::istream* in, std::ostream* err, std::ostream* out = nullptr);

// The message box of the graphical program. The programs' start installs one
// instance with the other user-interface services (InstallUserInterfaceServices,
// u_services.h); without it the console form is used in every mode.
class cMessageBoxSink
{
 public:
  virtual ~cMessageBoxSink() = default;
  // Shows the box (kind, buttons and default as in the flag word) and returns
  // the chosen button, Cancel for a box closed without a button when Cancel was
  // offered, else 0. The text already carries the script prefix.
  virtual int ShowMessageBox(int flags, const QString& text, bool richText) = 0;
  // Sounds the desktop bell.
  virtual void Beep() = 0;
  // The file dialog of AskFileName (flags as there; the suffix completion
  // and check are AskFileName's): the chosen file name, empty when the user
  // cancels. Without a dialog nothing is chosen.
  // A question with Ok, Cancel and a check box (title, text, check-box
  // label): true for Ok; `checked` holds the box's state in and out. The
  // base asks through ShowMessageBox and leaves the box as it is.
  virtual bool AskWithCheckBox(const QString& title, const QString& text, const QString& checkText, bool& checked)
  {
    (void)title, (void)checkText, (void)checked;
    return ShowMessageBox(MSG_WARNING | MSG_OK | MSG_CANCEL, text, false) == MSG_OK;
  }
  virtual QString AskFileName(const QString& title, const QString& folder, const QString& proposed,
                              const QString& suffix, int flags)
  {
    (void)title, (void)folder, (void)proposed, (void)suffix, (void)flags;
    return QString();
  }
};
void SetMessageBoxSink(cMessageBoxSink* sink);   // null removes it
cMessageBoxSink* GetMessageBoxSink();

// Translated title of the message kind (first of Info, Warning, Error in the
// flag word; empty when none is set).
QString MessageKindTitle(int flags);

// ---------------------------------------------------------------- file names

// Flags of AskFileName.
enum eFileNameFlags : int
{
  FILE_SHOW_DIALOG = 0x10,      // ask the user; without it the proposed name is taken
  FILE_SAVE_DIALOG = 0x20,      // a save dialog that leaves the overwrite question to the caller
  FILE_START_IN_FOLDER = 0x40,  // start in the given folder
  FILE_FORCE_SUFFIX = 0x80      // a name without extension gets the suffix; another extension is refused
};

// The program's file dialog: the chosen file name, empty when the user
// cancels. With FILE_SHOW_DIALOG the message box sink's dialog is shown
// (graphical program), else the console asks for a name on the error text
// (an empty reply takes the proposed name; end of input or "No command line
// prompts" cancels); a relative reply is taken in the folder. Without
// FILE_SHOW_DIALOG the proposed name is taken. With FILE_FORCE_SUFFIX a name
// without extension gets the suffix, and a chosen name with another
// extension is answered with "Extension '%1' is invalid. Please use: %2"
// (Ok asks again, Cancel ends with no name).
QString AskFileName(const QString& title, const QString& folder, const QString& proposed, const QString& suffix,
                    int flags);

// ---------------------------------------------------------------- status and progress facade
// Each forwards to the status line (status.h): the current main window's
// while there is one, else the console status text and progress bar.

bool ShowStatus(const QString& text);
bool ShowStatusNow(const QString& text);
bool ClearStatus();
void ClearStatusAndProgress();
void SetStatusPrefix(const QString& text);
void ShowProgressValue(int total, int done);
void PostWindowEvent(int kind);

// ---------------------------------------------------------------- running script

bool IsScriptRunning();
QString GetRunningScriptName();
uint32_t GetRunningScriptLine();

// ---------------------------------------------------------------- version, build, platform

constexpr unsigned TalvoVersionMajor = 9;
constexpr unsigned TalvoVersionMinor = 5;
constexpr unsigned TalvoVersionPatch = 1;

struct tVersionTriple
{
  uint8_t major = 0;
  uint8_t minor = 0;
  uint8_t patch = 0;
  bool operator==(const tVersionTriple& o) const
  {
    return major == o.major && minor == o.minor && patch == o.patch;
  }
};

QString GetVersionString();                                       // "9.5.1"
QString FormatVersion(unsigned major, unsigned minor, unsigned patch);
QString FormatVersionNumber(int packed);                          // major<<16 | minor<<8 | patch
// Parses "a.b.c" or "a.b"; a text of neither form gives {0, 0, 0}.
tVersionTriple ParseVersion(const QString& text);
uint8_t RoundUpAtHalf(uint8_t value, uint8_t hundredths);
// The program's one-line banner: name, optional product word, version and the
// maker's notice with the year range.
QString FormatVersionBanner(const QString& product = QString());
QString GetBuildYear();
QDateTime GetBuildDateTime();
QString GetOsName();
// The identification name for a given version number of the Windows family
// table (kept for texts exchanged with services that expect it).
QString GetOsNameForWindowsVersion(int version);
