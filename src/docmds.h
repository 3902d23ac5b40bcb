// Checks of names typed by the user and the text validators that line edits
// attach: the reserved-character check, the alias-name check and validators
// for alias names, object names and printable texts. Each validator exists
// once per process, made on first use and never deleted.
#pragma once

#include <QString>
#include <QValidator>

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
