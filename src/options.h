// Command-line option parser: single-letter options with typed values,
// argument files ("@file"), an environment variable holding further
// arguments, the usage listing and the option registry.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <vector>

// Source levels of option values.
enum eOptionLevel
{
  olDefault = 0,       // never set (built-in default)
  olEnvironment = 1,   // the environment variable
  olCommandLine = 3,   // the command line and argument files named there
  olThreshold = 4,     // the override threshold at construction
  olArgumentFile = 5   // marks an argument file (never changes the current level)
};

// One option. Options form a singly linked list owned by cArguments.
class cOption
{
public:
  cOption(char letter, const QString& description, bool needsValue);
  virtual ~cOption();

  // Copies the current value to destination when this option is bound to
  // target.
  virtual bool GetValue(void* destination, const void* target) const;
  // Copies source into the bound value when this option is bound to target.
  virtual bool SetValue(const void* source, const void* target, int index);
  // Parses the value text following the letter; returns the position after
  // the consumed text, or nullptr on failure (the message is printed).
  virtual const char* Parse(const char* text);
  // The short text the usage listing shows after the letter.
  virtual QString ValueHint() const;

  char Letter() const { return letter; }
  QString Description() const { return description; }
  int Level() const { return level; }
  void SetLevel(int newLevel) { level = newLevel; }
  bool NeedsValue() const { return needsValue; }

  cOption* next = nullptr;

protected:
  // "invalid parameter for option -%1: %2\n" on the standard error stream.
  void PrintInvalid(const char* text) const;

  char letter;
  QString description;
  int level = olDefault;
  bool needsValue;
};

// A flag: "-X", "-X+" set it, "-X-" clears it.
class cOptionFlag : public cOption
{
public:
  cOptionFlag(char letter, const QString& description, bool* target, bool defaultValue);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;
  QString ValueHint() const override;

private:
  bool* target;
};

// A text: takes the whole rest of the argument. A null default stays null.
class cOptionString : public cOption
{
public:
  cOptionString(char letter, const QString& description, QString* target,
                const char* defaultValue = nullptr);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;
  QString ValueHint() const override;

protected:
  QString* target;
};

// A text that must name a readable file.
class cOptionFile : public cOptionString
{
public:
  cOptionFile(char letter, const QString& description, QString* target,
              const char* defaultValue = nullptr);
  const char* Parse(const char* text) override;
};

// A double with bounds.
class cOptionDouble : public cOption
{
public:
  cOptionDouble(char letter, const QString& description, double* target, double defaultValue,
                double minimum, double maximum);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;
  QString ValueHint() const override;

protected:
  // Converts and range-checks; stores into *target on success.
  const char* ParseInto(const char* text, double* result);

  double* target;
  double minimum;
  double maximum;
};

// A pair of tolerances: "v" sets both, "+v" only the plus, "-v" only the
// minus value (stored as a positive number).
class cOptionDoubles : public cOptionDouble
{
public:
  cOptionDoubles(char letter, const QString& description, double* minusTarget, double* plusTarget,
                 double defaultValue, double minimum, double maximum);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;

private:
  double scratch = 0;
  double* minusTarget;
  double* plusTarget;
};

// A 32-bit signed integer with bounds.
class cOptionLong : public cOption
{
public:
  cOptionLong(char letter, const QString& description, int32_t* target, int32_t defaultValue,
              int32_t minimum, int32_t maximum);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;
  QString ValueHint() const override;

protected:
  // Range check with its message; true when inside the bounds.
  bool CheckRange(int32_t value) const;
  virtual QString FormatBound(int32_t value) const;

  int32_t* target;
  int32_t minimum;
  int32_t maximum;
};

// A length in internal units, read with a unit suffix (default unit:
// 0 mic, 1 mm, 2 mil, 3 inch).
class cOptionUnit : public cOptionLong
{
public:
  cOptionUnit(char letter, const QString& description, int32_t* target, double defaultValue,
              double minimum, double maximum, uint8_t unit);
  const char* Parse(const char* text) override;

  // A value in the given unit converted to internal units, with the open
  // ends of the int32 range kept.
  static int32_t ToInternal(double value, uint8_t unit, bool isMinimum, bool isMaximum);

protected:
  QString FormatBound(int32_t value) const override;

private:
  uint8_t unit;
};

// "index=" prefix of an indexed option.
class cOptionIndex : public cOption
{
public:
  cOptionIndex(char letter, const QString& description, int minimum, int maximum);
  const char* Parse(const char* text) override;
  QString ValueHint() const override;
  int Index() const { return index; }

private:
  int index = 0;
  int minimum;
  int maximum;
};

// A byte array set entry by entry: "-Pindex=value".
class cOptionUcharA : public cOptionLong
{
public:
  // array must hold maxIndex + 1 entries; the first maxIndex entries of
  // defaults are copied into it.
  cOptionUcharA(char letter, const QString& description, uint8_t* array, const uint8_t* defaults,
                int minIndex, int maxIndex, int minValue, int maxValue);
  bool GetValue(void* destination, const void* target) const override;
  bool SetValue(const void* source, const void* target, int index) override;
  const char* Parse(const char* text) override;

private:
  cOptionIndex indexOption;
  int32_t value = 0;
  uint8_t* array;
  int maxIndex;
};

// An option that is no longer supported: always rejected, silently.
class cOptionObsolete : public cOption
{
public:
  explicit cOptionObsolete(char letter);
  const char* Parse(const char* text) override;
};

// An argument source: an argument file (or, derived, the environment
// variable).
class cResponseFile
{
public:
  // Takes ownership of stream (may be null for derived sources).
  cResponseFile(FILE* stream, int level, const QString& path);
  virtual ~cResponseFile();
  // The next byte 0..255, or -1 at the end.
  virtual int ReadChar();

  int Level() const { return level; }
  QString Path() const { return path; }

  cResponseFile* next = nullptr;
  // Set when the end was reached while a token was still handed out; the
  // source stays on the stack until the next read, so that a file whose
  // last token names itself is still seen as open.
  bool exhausted = false;

protected:
  FILE* stream;
  int level;
  QString path;
};

class cResponseEnv : public cResponseFile
{
public:
  explicit cResponseEnv(const QByteArray& value, int level = olEnvironment);
  int ReadChar() override;

private:
  QByteArray value;
  int position = 0;
};

class cArguments
{
public:
  cArguments(const QString& banner, const QString& programName, const QStringList& arguments,
             const QString& syntaxTail, const QString& environmentVariable);
  virtual bool HandleArgument(const QString& argument);
  virtual ~cArguments();
  virtual bool Parse();

  // Takes ownership; keeps the list sorted by letter (stable).
  void AddOption(cOption* option);
  cOption* FindOption(char letter) const;
  // Writes the message and a line feed to the standard error stream and
  // sets the error flag.
  void Report(const QString& message);
  void PrintUsage() const;

  // Registry: the value and level of the option bound to target (0 when no
  // option is bound; destination is then untouched).
  int FindMatchingOption(void* destination, const void* target) const;
  // Offers a value to the option bound to target unless a stronger source
  // set it (see the threshold).
  void ParseOptionValue(const void* source, const void* target, int level, int index = -1);

  int Threshold() const { return threshold; }
  void SetThreshold(int value) { threshold = value; }
  int CurrentLevel() const { return currentLevel; }
  bool HasError() const { return error; }
  cOption* FirstOption() const { return options; }

protected:
  // The next argument from the sources or the command line, or nullptr.
  const char* NextArgument();
  // The next token from the argument sources, or nullptr.
  const char* NextToken();
  bool PushFile(const QString& path, int level);
  void PopSource();
  void StoreTokenByte(int index, char c);

private:
  QString banner;
  QString programName;
  QString syntaxTail;
  int currentLevel = olCommandLine;
  int threshold = olThreshold;
  cResponseFile* sources = nullptr;
  std::vector<char> tokenBuffer;
  QList<QByteArray> arguments;
  int currentArgument = 0;
  bool error = false;
  cOption* options = nullptr;
};
