// Stand-ins for the message box and the current main window's status line: each installs
// itself for its lifetime (the one installed before comes back afterwards)
// and records what the code under test showed or posted.
//
//   TalvoTest::tMessageRecorder messages;              // answers 0
//   messages.answers = {MSG_YES, MSG_NO};              // then the default
//   ... code that asks ...
//   EXPECT_EQ(messages.texts, QStringList({"..."}));
//
//   messages.fileNames = {"/tmp/x/board.brd"};        // the file dialog's answers, then cancel
//   EXPECT_EQ(messages.fileDialogs, QStringList({"Save as: board.brd"}));
//
//   TalvoTest::tWindowRecorder window;                 // a current main window
//   EXPECT_EQ(window.posted, std::vector<int>{7});
//
//   TalvoTest::tConsoleDialogue console("n\n");        // the console form
//   EXPECT_NE(console.Err().find("[Yes No]"), std::string::npos);
//
//   TalvoTest::tConsoleStatus status;                  // the console status line
//   EXPECT_EQ(status.Text(), "");
#pragma once

#include "messages.h"
#include "status.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace TalvoTest
{
// Records every message box and answers from the queue of answers, then with
// the default answer.
class tMessageRecorder : public cMessageBoxSink
{
 public:
  // Default answer: Ok when the box offers Ok, else Cancel.
  static constexpr int OkElseCancel = -1;

  explicit tMessageRecorder(int defaultAnswer = 0)
      : defaultAnswer(defaultAnswer), m_previous(GetMessageBoxSink())
  {
    SetMessageBoxSink(this);
  }
  ~tMessageRecorder() override { SetMessageBoxSink(m_previous); }
  tMessageRecorder(const tMessageRecorder&) = delete;
  tMessageRecorder& operator=(const tMessageRecorder&) = delete;

  int ShowMessageBox(int boxFlags, const QString& text, bool richText) override
  {
    texts << text;
    flags << boxFlags;
    richTexts << richText;
    if (!answers.isEmpty())
      return answers.takeFirst();
    if (defaultAnswer == OkElseCancel)
      return (boxFlags & MSG_OK) ? MSG_OK : MSG_CANCEL;
    return defaultAnswer;
  }
  void Beep() override { ++beeps; }
  QString AskFileName(const QString& title, const QString&, const QString& proposed, const QString&,
                      int dialogFlags) override
  {
    fileDialogs << title + QStringLiteral(": ") + proposed;
    fileDialogFlags << dialogFlags;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
  }

  // Forgets what was recorded (the answers stay).
  void Clear()
  {
    texts.clear();
    flags.clear();
    richTexts.clear();
    beeps = 0;
    fileDialogs.clear();
    fileDialogFlags.clear();
  }

  QStringList texts;     // the texts shown, in order
  QList<int> flags;      // the flag word of each
  QList<bool> richTexts; // whether each was rich text
  int beeps = 0;
  QList<int> answers;    // answered first to last
  int defaultAnswer;     // once the queue is empty (or OkElseCancel)
  QStringList fileDialogs;    // "<title>: <proposed name>" of each file dialog shown
  QList<int> fileDialogFlags; // the flags of each
  QStringList fileNames;      // the file dialog's answers, first to last; then cancelled

 private:
  cMessageBoxSink* m_previous;
};

// A current main window that records the events posted to it, the
// cancellations asked of it and what reached its status line.
class tWindowRecorder : public cStatusSink
{
 public:
  tWindowRecorder() : m_previous(GetStatusSink()) { SetStatusSink(this); }
  ~tWindowRecorder() override { SetStatusSink(m_previous); }
  tWindowRecorder(const tWindowRecorder&) = delete;
  tWindowRecorder& operator=(const tWindowRecorder&) = delete;

  bool HasCurrentMainWindow() override { return current; }
  bool UserCanCancel() override { return canCancel; }
  void slotCancelCommand() override { ++cancels; }
  void PostEvent(int kind) override { posted.push_back(kind); }
  bool SetStatusText(const QString& text) override
  {
    statusLine.push_back("text:" + (text.isNull() ? std::string("<null>") : text.toStdString()));
    return goOn;
  }
  void SetStatusPrefix(const QString& prefix) override { statusLine.push_back("prefix:" + prefix.toStdString()); }
  void UpdateProgress(int total, int done) override
  {
    statusLine.push_back("progress:" + std::to_string(total) + "/" + std::to_string(done));
  }

  bool current = true;     // whether there is a current main window
  bool canCancel = false;  // its UserCanCancel
  bool goOn = true;        // its answer to a status text: whether work goes on
  int cancels = 0;         // slotCancelCommand calls
  std::vector<int> posted; // the kinds posted, in order
  // What reached the status line, in order: "text:<text>" ("<null>" for a
  // null text), "prefix:<prefix>", "progress:<total>/<done>".
  std::vector<std::string> statusLine;

 private:
  cStatusSink* m_previous;
};
// The console form of the messages (used while no message box is installed):
// questions read their replies from the input, messages and prompts go to
// the error text. At the end the standard streams are used again.
class tConsoleDialogue
{
 public:
  // By default every question gets empty replies (its default answer).
  explicit tConsoleDialogue(const std::string& replies = std::string(200, '\n')) : in(replies)
  {
    SetConsoleStreams(&in, &err, &out);
  }
  ~tConsoleDialogue() { SetConsoleStreams(nullptr, nullptr, nullptr); }
  tConsoleDialogue(const tConsoleDialogue&) = delete;
  tConsoleDialogue& operator=(const tConsoleDialogue&) = delete;

  // Replaces the replies still to be read.
  void Replies(const std::string& text)
  {
    in.clear();
    in.str(text);
  }
  std::string Err() const { return err.str(); }
  std::string Out() const { return out.str(); }
  void ClearOutput()
  {
    err.str(std::string());
    out.str(std::string());
  }

  std::istringstream in;
  std::ostringstream err;
  std::ostringstream out;
};

// The console status line and progress bar (used while there is no current
// main window), written to a text from a fresh start; at the end they go to
// the standard output again.
class tConsoleStatus
{
 public:
  tConsoleStatus()
  {
    ResetConsoleStatus();
    SetStatusOutputStream(&out);
  }
  ~tConsoleStatus() { SetStatusOutputStream(nullptr); }
  tConsoleStatus(const tConsoleStatus&) = delete;
  tConsoleStatus& operator=(const tConsoleStatus&) = delete;

  std::string Text() const { return out.str(); }
  void Clear() { out.str(std::string()); }

  std::ostringstream out;
};
}  // namespace TalvoTest
