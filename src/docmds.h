// Saving and writing drawings, and the checks of names typed by the user.
//
// Every save of a drawing goes through a save request (tSaveRequest): it
// settles the file name (asking with the file dialog when needed), checks
// the kind of drawing against the suffix, asks before overwriting, writes
// the drawing through its safe write and, for a board paired with its
// schematic, the partner under the same base name. While the drawings of a
// design block are edited, the request writes the design block's file
// instead (no partner is written then). A normal save deletes
// the automatic backup ("##" in place of the last two characters of the
// name); saving under a new name puts the file first in its recent-files
// list and ends the undo history of the drawing and its partner. Questions
// and messages go through the message functions (messages.h).
//
// The name checks: the reserved-character check, the alias-name check and
// the text validators that line edits attach (alias names, object names and
// printable texts). Each validator exists once per process, made on first
// use and never deleted.
#pragma once

#include <QString>
#include <QValidator>

class oDesignblock;
class oDrawing;

// ---------------------------------------------------------------- saving

// One save of a drawing, made on the stack.
struct tSaveRequest
{
  // The current name is the drawing's file name; ask is set. When the
  // drawing's project has a design block being edited, the request writes
  // that design block and the current name is the design block's file name.
  tSaveRequest(oDrawing* drawing, const QString& targetName, bool allowProgramPaths);

  // Settles the name and writes, asking again for another name after a
  // failure until a write succeeds, the user cancels or the request is
  // quiet. Quiet writes the automatic backup without any question or
  // message; legacy copy writes a copy in the older version's format.
  // Whether the drawing was written.
  bool Run(bool quiet, bool legacyCopy);
  // Settles the target name, asking the user when needed; false when
  // cancelled.
  bool AskFileName();
  // Writes the drawing under the name (completed by its kind) and, with the
  // partner flag, its paired partner; whether it succeeded.
  bool WriteFiles(oDrawing* drawing, const QString& name, bool withPartner);

  oDrawing* drawing;                  // not owned
  oDesignblock* designBlock = nullptr;  // written in design-block mode; not owned
  QString currentName;                // the drawing's (or the design block's) file name
  QString targetName;                 // empty: ask or take the current name
  bool legacyCopy = false;            // write a copy in the older version's format
  bool designBlockMode = false;       // the design block's file is written
  bool saveAsMode = false;    // the dialog says "Save as"; a new name becomes the drawing's file
  bool quiet = false;         // the automatic backup: no question, no message
  bool ask = true;            // the format question may be asked
  bool cancelled = false;     // the user chose Cancel somewhere
  bool allowProgramPaths;     // files in the installation or temporary folder may be written

private:
  // The partner file whose overwriting the user confirmed with the drawing.
  QString m_confirmedPartner;
};

// Before a drawing is closed or processed: asks whether to save it and its
// modified partner (Yes, No and Cancel; without No when noNo is set), or
// saves without asking when ask is clear. Whether the caller may go on.
bool AskSaveModified(oDrawing* drawing, bool ask, bool noNo);

// False, after an error, when the drawing has a partner (board changes that
// cannot be carried back to the schematic); else true.
bool CheckBackannotation(oDrawing* drawing);

// The closing pass number: raised by one before and after all windows are
// asked to close, so it is odd while a pass runs. A drawing whose save was
// declined in the running pass is not asked about again through its
// partner.
int CloseQueryCounter();
void RaiseCloseQueryCounter();

// ---------------------------------------------------------------- names

// Whether the name is usable: not empty and without a reserved character.
// The reserved characters are " ;" for mode 0, " ;:" for mode 1 and " ;:&"
// for any other mode. When kind is not empty a refusal forms a message
// naming the kind: stored in *message when given, else shown as an error.
// With an empty kind the check only answers.
bool IsValidName(const QString& name, const QString& kind, QString* message = nullptr, int mode = 0);

// Whether the alias validator accepts the name; otherwise shows
// "Invalid alias name: '%1'" and answers false.
bool IsValidAliasName(const QString& name);

// Turns every character that is not printable into a blank and removes such
// characters at both ends; the cursor stays inside the text.
void CleanPrintable(QString& text, int& cursor);

// Letters and underscores, and digits after the first character; an empty
// text is Intermediate.
class cAliasNameValidator : public QValidator
{
public:
  static cAliasNameValidator* Instance();
  State validate(QString& text, int& cursor) const override;

private:
  cAliasNameValidator() = default;
};

// Removes blanks, upper-cases the ASCII letters and cleans the text to
// printable characters; a name with a reserved character (mode 0) is
// Invalid, an empty one Intermediate.
class cObjectNameValidator : public QValidator
{
public:
  static cObjectNameValidator* Instance();
  State validate(QString& text, int& cursor) const override;

private:
  cObjectNameValidator() = default;
};

// Cleans the text to printable characters; always Acceptable.
class cStringPrintableValidator : public QValidator
{
public:
  static cStringPrintableValidator* Instance();
  State validate(QString& text, int& cursor) const override;

private:
  cStringPrintableValidator() = default;
};
