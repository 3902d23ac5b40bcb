#include "docmds.h"

#include "cstools.h"
#include "directories.h"
#include "lockfile.h"
#include "messages.h"
#include "o_designblock.h"
#include "o_drawin.h"
#include "o_projec.h"
#include "paths.h"
#include "recentfiles.h"
#include "texthelpers.h"
#include "undo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace
{
const char* const kContext = "docmds";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// A name beginning with this character makes the next attempt ask with the
// file dialog.
const QChar kAskAgain(0x0001);

int g_CloseQueryCounter = 0;

bool IsModified(const oDrawing* drawing) { return drawing && drawing->GetUndoHandler()->IsModified(); }

// The automatic backup of a file: its last two characters become "##".
QString AutoBackupName(const QString& path)
{
  return QString(path).replace(QRegularExpression(QStringLiteral("..$")), QStringLiteral("##"));
}

// The design block whose drawings are being edited in the drawing's project;
// null for a plain drawing.
oDesignblock* EditedDesignBlock(const oDrawing* drawing)
{
  const oProject* project = drawing ? drawing->GetProject() : nullptr;
  return project ? project->GetDesignBlock() : nullptr;
}

// The suffix of the paired drawing's file.
QString PartnerSuffix(const oDrawing* drawing)
{
  return drawing->GetSchematic() ? QStringLiteral(".brd") : QStringLiteral(".sch");
}

// Stores the message when a place is given, else shows it as an error.
void Report(const QString& text, QString* message)
{
  if (message)
    *message = text;
  else
    ShowError(text);
}
}  // namespace

// ---- saving ----

int CloseQueryCounter() { return g_CloseQueryCounter; }

void RaiseCloseQueryCounter() { ++g_CloseQueryCounter; }

tSaveRequest::tSaveRequest(oDrawing* drawing, const QString& targetName, bool allowProgramPaths)
    : drawing(drawing), currentName(drawing ? drawing->GetFileName() : QString()), targetName(targetName),
      allowProgramPaths(allowProgramPaths)
{
  designBlock = EditedDesignBlock(drawing);
  if (designBlock)
  {
    designBlockMode = true;
    currentName = designBlock->GetFileName();
  }
}

bool tSaveRequest::Run(bool quietRun, bool legacy)
{
  quiet = quietRun;
  legacyCopy = legacy;
  ask = !quiet;
  for (;;)
  {
    if (AskFileName() && WriteFiles(drawing, targetName, !designBlockMode))
      return true;
    targetName.prepend(kAskAgain);
    if (cancelled || quiet)
      return false;
  }
}

bool tSaveRequest::AskFileName()
{
  const QString suffix = FileExtensionOf(currentName);
  QString proposed = targetName.isEmpty() ? currentName : targetName;
  if (quiet)
  {
    targetName = currentName;
    return true;
  }
  bool showDialog = false;
  // A relative target name is written into the project or library folder,
  // not into the current folder: only an explicit one is judged by its place.
  if (!allowProgramPaths && (IsProgramOrTempPath(currentName) ||
                             (IsExplicitPath(targetName) && IsProgramOrTempPath(targetName))))
  {
    saveAsMode = true;
    showDialog = true;
    proposed = FileNameOf(!targetName.isEmpty() && targetName.at(0) != kAskAgain ? targetName : currentName);
    currentName = DefaultDirectoryForExtension(currentName) + QLatin1Char('/') + proposed;
  }
  if (!proposed.isEmpty() && (proposed.at(0) == kAskAgain || proposed.at(0) == QLatin1Char('@')))
  {
    saveAsMode = true;
    if (proposed.at(0) == kAskAgain)
      showDialog = true;
    proposed.remove(0, 1);
    if (proposed.isEmpty())
      proposed = FileNameOf(currentName);
  }
  const bool untitled = designBlockMode ? designBlock->IsUntitled() : drawing->IsUntitled();
  if (untitled && targetName.isEmpty())
  {
    saveAsMode = true;
    showDialog = true;
  }
  if (legacyCopy)
  {
    saveAsMode = false;
    if (targetName.isEmpty())
    {
      proposed.clear();
      showDialog = true;
    }
  }
  const int flags = FILE_SAVE_DIALOG | FILE_START_IN_FOLDER | FILE_FORCE_SUFFIX | (showDialog ? FILE_SHOW_DIALOG : 0);
  const QString title = saveAsMode ? Tr("Save as") : Tr("Write");
  for (;;)
  {
    const QString chosen = ::AskFileName(title, DirectoryOf(currentName), proposed, suffix, flags);
    targetName = chosen;
    if (chosen.isEmpty())
    {
      cancelled = true;
      break;
    }
    if (!showDialog || ComparePaths(chosen, currentName) == 0)
      break;
    QString message;
    if (cLockFile(chosen).IsLockedByOther(&message))
    {
      ShowError(message);
      continue;
    }
    if (!designBlockMode && drawing->GetPartnerDrawing() &&
        cLockFile(ReplaceExtension(chosen, PartnerSuffix(drawing))).IsLockedByOther(&message))
    {
      ShowError(message);
      continue;
    }
    break;
  }
  return !cancelled;
}

bool tSaveRequest::WriteFiles(oDrawing* written, const QString& givenName, bool withPartner)
{
  if (givenName.isEmpty() || !written)
    return false;
  if (!IsUsablePath(givenName))
  {
    ShowError(Tr("Invalid file name: '%1'").arg(Native(givenName)));
    return false;
  }

  QString name;
  QString partnerSuffix;
  QString partnerWord;
  if (designBlockMode && designBlock)
    name = AddExtensionIfMissing(MakeFullPath(givenName, GetDesignBlockPath()), QStringLiteral(".dbl"));
  else if (written->GetBoard())
  {
    name = AddExtensionIfMissing(MakeFullPath(givenName, GetProjectDir()), QStringLiteral(".brd"));
    partnerSuffix = QStringLiteral(".sch");
    partnerWord = Tr("the schematic");
  }
  else if (written->GetSchematic())
  {
    name = AddExtensionIfMissing(MakeFullPath(givenName, GetProjectDir()), QStringLiteral(".sch"));
    partnerSuffix = QStringLiteral(".brd");
    partnerWord = Tr("the board");
  }
  else if (written->GetLibrary())
    name = AddExtensionIfMissing(MakeFullPath(givenName, GetLbrPath()), QStringLiteral(".lbr"));
  else
  {
    ShowError(Tr("Wrong drawing type!"));
    return false;
  }

  const bool blockMode = designBlockMode && designBlock;
  oDrawing* partner = withPartner && !blockMode ? written->GetPartnerDrawing() : nullptr;
  const bool newName = ComparePaths(name, blockMode ? designBlock->GetFileName() : written->GetFileName()) != 0;

  if (newName)
  {
    if (partner && !saveAsMode && !legacyCopy)
    {
      const int answer =
        ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL, Tr("Do you also want to save %1?").arg(partnerWord));
      if (answer == MSG_NO)
        partner = nullptr;
      else if (answer != MSG_YES)
      {
        cancelled = true;
        return false;
      }
    }
    const QString partnerName = partner ? ReplaceExtension(name, partnerSuffix) : QString();
    const bool fileExists = QFileInfo::exists(name);
    const bool partnerExists = partner && QFileInfo::exists(partnerName);
    QString question;
    if (fileExists && partnerExists)
      question = Tr("%1 and\n%2 already exist.\n\nOverwrite?").arg(Native(name), Native(partnerName));
    else if (fileExists || partnerExists)
      question = Tr("%1 already exists.\n\nOverwrite?").arg(Native(fileExists ? name : partnerName));
    // The partner whose file was confirmed together with this drawing is not
    // asked about again.
    if (!question.isEmpty() && !(fileExists && !partnerExists && ComparePaths(name, m_confirmedPartner) == 0))
    {
      const int answer = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL | MSG_DEFAULT_SECOND, question);
      if (answer == MSG_CANCEL)
      {
        cancelled = true;
        return false;
      }
      if (answer != MSG_YES)
      {
        if (!fileExists)
          ShowMessage(MSG_WARNING | MSG_OK, Tr("Nothing has been saved!"));
        return false;
      }
    }
    m_confirmedPartner = partnerExists ? partnerName : QString();
  }
  else if (ask)
  {
    QString question;
    if (legacyCopy)
      question =
        partner ? Tr("Are you sure you want to save the Talvo 7.x copies to the same files as the currently-open "
                     "drawings? The Talvo 7.x formatting will be overwritten if you re-save the open drawings.")
                : Tr("Are you sure you want to save the Talvo 7.x copy to the same file as the currently-open "
                     "drawing? The Talvo 7.x formatting will be overwritten if you re-save the open drawing.");
    else
    {
      const bool olderOwn = !written->GetSaveFlag();
      const bool olderPartner = partner && IsModified(partner) && !partner->GetSaveFlag();
      if (olderOwn && olderPartner)
        question = Tr("The drawing files are still in the older Talvo format. When saving, the files will be "
                      "overwritten with the new Talvo XML format and will no longer be usable in versions before "
                      "Talvo 6.0. Save?");
      else if (olderOwn || olderPartner)
        question = Tr("The drawing file is still in the older Talvo format. When saving, the file will be "
                      "overwritten with the new Talvo XML format and will no longer be usable in versions before "
                      "Talvo 6.0. Save?");
    }
    if (!question.isEmpty() && ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, question) != MSG_OK)
    {
      cancelled = true;
      return false;
    }
  }

  // The backup of the name being written: a board x.brd gives x.b##, its
  // schematic x.sch gives x.s##.
  const QString backupName = AutoBackupName(name);
  QString fileName = name;
  if (quiet)
    fileName = backupName;
  else
    ShowStatus(Tr("Saving '%1'...").arg(Native(name)));

  QString errorText;
  bool wrote = false;
  if (blockMode)
  {
    // Save-as and a first save give the block its name, as a drawing takes
    // the name it is saved under.
    if (!quiet && (saveAsMode || designBlock->IsUntitled()))
      designBlock->SetFileName(name);
    wrote = designBlock->SaveToFile(fileName, !quiet);
  }
  else
  {
    const bool rename = !legacyCopy && (saveAsMode || written->GetFileName().isEmpty());
    const bool writerOption = written->GetLibrary() && newName && !quiet;
    wrote = written->SaveToFile(fileName, rename, !quiet, &errorText, legacyCopy, writerOption);
  }
  if (!wrote)
  {
    if (!errorText.isEmpty() && ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, errorText) == MSG_CANCEL)
      cancelled = true;
    return false;
  }

  if (!quiet)
  {
    ShowStatus(Tr("'%1' saved.").arg(Native(name)));
    if (ComparePaths(backupName, name) != 0)
      QFile::remove(backupName);
  }
  bool result = true;
  if (partner && (newName || IsModified(partner) || legacyCopy))
  {
    ask = false;
    result = WriteFiles(partner, ReplaceExtension(name, partnerSuffix), false);
  }
  if (newName && saveAsMode && !quiet)
  {
    AddToRecentFiles(FileExtensionOf(name).toLower(), name);
    cUndoHandler* handler = written->GetUndoHandler();
    handler->MarkSaved();
    handler->Clear();
  }
  return result;
}

bool AskSaveModified(oDrawing* drawing, bool ask, bool noNo)
{
  if (!drawing)
    return true;
  oDrawing* partner = drawing->GetPartnerDrawing();
  const bool modified = IsModified(drawing);
  const bool partnerModified = IsModified(partner);
  if (partnerModified && partner->TakeDeclinedClose(uint32_t(CloseQueryCounter())))
    return true;
  if (!modified && !partnerModified)
    return true;

  if (ask)
  {
    QString question;
    if (const oDesignblock* block = EditedDesignBlock(drawing))
      question = Tr("%1 not saved!\n").arg(Native(block->GetFileName()));
    else if (modified && partnerModified)
      question = Tr("%1 and\n%2 not saved!\n").arg(Native(drawing->GetFileName()), Native(partner->GetFileName()));
    else if (modified)
      question = Tr("%1 not saved!\n").arg(Native(drawing->GetFileName()));
    else
      question = Tr("%1 not saved!\n").arg(Native(partner->GetFileName())) +
                 Tr("\nTo maintain consistency between board and schematic\nyou should save that drawing now!\n");
    question += Tr("\nSave?");
    const int answer =
      ShowMessage(MSG_WARNING | MSG_YES | (noNo ? 0 : MSG_NO) | MSG_CANCEL, question);
    if (answer == MSG_NO)
    {
      drawing->SetDeclinedClose(uint32_t(CloseQueryCounter()));
      return true;
    }
    if (answer == MSG_CANCEL)
      return false;
    if (answer != MSG_YES)
      return true;
  }
  tSaveRequest request(modified ? drawing : partner, QString(), false);
  return request.Run(false, false);
}

bool CheckBackannotation(oDrawing* drawing)
{
  if (!drawing || !drawing->GetPartnerDrawing())
    return true;
  ShowError(Tr("Can't backannotate this operation.\n\nPlease do this in the schematic!"));
  return false;
}

// ---- names ----

bool IsValidName(const QString& name, const QString& kind, QString* message, int mode)
{
  if (name.isEmpty())
  {
    if (!kind.isEmpty())
      Report(Tr("Invalid %1: ''").arg(kind), message);
    return false;
  }
  const QString reserved = mode == 0   ? QStringLiteral(" ;")
                           : mode == 1 ? QStringLiteral(" ;:")
                                       : QStringLiteral(" ;:&");
  for (const QChar c : reserved)
  {
    if (!name.contains(c))
      continue;
    if (!kind.isEmpty())
      Report(Tr("Invalid or reserved character '%1' in %2: '%3'").arg(c).arg(kind, name), message);
    return false;
  }
  return true;
}

bool IsValidAliasName(const QString& name)
{
  QString copy = name;
  int cursor = 0;
  if (cAliasNameValidator::Instance()->validate(copy, cursor) == QValidator::Acceptable)
    return true;
  ShowError(Tr("Invalid alias name: '%1'").arg(name));
  return false;
}

void CleanPrintable(QString& text, int& cursor)
{
  int first = -1;
  int last = -1;
  for (int i = 0; i < text.size(); ++i)
  {
    if (text.at(i).isPrint())
    {
      if (first < 0)
        first = i;
      last = i;
    }
    else
      text[i] = QLatin1Char(' ');
  }
  text.truncate(last + 1);
  if (cursor > text.size())
    cursor = text.size();
  if (first > 0)
  {
    text.remove(0, first);
    cursor = std::max(0, cursor - first);
  }
}

// ---- validators ----

cAliasNameValidator* cAliasNameValidator::Instance()
{
  static cAliasNameValidator* const instance = new cAliasNameValidator;
  return instance;
}

QValidator::State cAliasNameValidator::validate(QString& text, int&) const
{
  if (text.isEmpty())
    return Intermediate;
  for (int i = 0; i < text.size(); ++i)
  {
    const QChar c = text.at(i);
    if (!c.isLetter() && c != QLatin1Char('_') && (i == 0 || !c.isDigit()))
      return Invalid;
  }
  return Acceptable;
}

cObjectNameValidator* cObjectNameValidator::Instance()
{
  static cObjectNameValidator* const instance = new cObjectNameValidator;
  return instance;
}

QValidator::State cObjectNameValidator::validate(QString& text, int& cursor) const
{
  text = ToUpperAscii(QString(text).remove(QLatin1Char(' ')));
  CleanPrintable(text, cursor);
  if (text.isEmpty())
    return Intermediate;
  return IsValidName(text, QString(), nullptr, 0) ? Acceptable : Invalid;
}

cStringPrintableValidator* cStringPrintableValidator::Instance()
{
  static cStringPrintableValidator* const instance = new cStringPrintableValidator;
  return instance;
}

QValidator::State cStringPrintableValidator::validate(QString& text, int& cursor) const
{
  CleanPrintable(text, cursor);
  return Acceptable;
}
