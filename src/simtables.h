// The SPICE vocabulary shared by the simulation, the parts of schematics, the
// netlist exports and the query filter: netlist control lines, element
// letters, digital gate models, value scale suffixes and units, and the
// analysis settings the simulation dialog keeps for the whole run.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// ".SUBCKT", ".MODEL" ... (18 entries, "+" and "*" first).
const QStringList& SpiceControlLines();
// "R", "L", "C", ... (12 entries).
const QStringList& SpiceElementLetters();
// "d_buffer" ... "d_source" (21 entries).
const QStringList& DigitalGateModels();

constexpr int SPICE_SCALE_COUNT = 9;
constexpr const char* SpiceScaleSuffixes[SPICE_SCALE_COUNT] = {"f", "p", "n", "u", "m", "K", "Meg", "G", "T"};
constexpr const char* SpiceScaleExponents[SPICE_SCALE_COUNT] = {"e-15", "e-12", "e-9", "e-6", "e-3",
                                                                 "e3",   "e6",   "e9",  "e12"};
constexpr int SPICE_UNIT_COUNT = 6;
constexpr const char* SpiceUnits[SPICE_UNIT_COUNT] = {"V", "A", "F", "Hz", "H", "s"};

// One kind of SPICE element: its display name and how many nodes (part pins)
// it takes.
struct tSpiceElement
{
  QString name;
  int minNodes = 0;
  int maxNodes = 0;  // -1: no upper limit
};

// The element kinds by element letter (upper case), the main record of a
// letter first.
const QMap<QString, QVector<tSpiceElement>>& SpiceElementTable();

// True when the trimmed, non-empty line begins with one of the control-line
// entries, compared without regard to case.
bool IsSpiceControlLine(const QString& line);

// True when the text is one of the element letters, in any case.
bool IsSpiceElementLetter(const QString& text);

// The first digital gate model (in list order) that the model text declares
// in a ".model" line; empty when the model is not digital.
QString DigitalModelOf(const QString& modelText);
inline bool IsDigitalModel(const QString& modelText) { return !DigitalModelOf(modelText).isEmpty(); }

// Normalises a SPICE value: blanks and one trailing unit are removed, and a
// scale suffix is turned into its power of ten ("4.7uF" -> "4.7e-06",
// "10K" -> "10000"). A text whose rest before the suffix is not a number is
// returned without the suffix being applied.
QString NormalizeSpiceValue(const QString& value);

// ---- Analysis settings of the simulation dialog ----

struct tSimulationSettings
{
  QString selectedAnalysis = QStringLiteral("OP");   // "OP", "DC", "AC" or "TRAN"
  QString outputAnalysis = QStringLiteral("OP");     // analysis of the last simulator output read
  QVector<QString> opParameters = QVector<QString>(5);
  QVector<QString> dcParameters = QVector<QString>(5);
  QVector<QString> acParameters = QVector<QString>(16);
  QVector<QString> tranParameters = QVector<QString>(6);
  QString analysisLine;
};

// The process-wide settings (built on first use, kept for the whole run).
tSimulationSettings& SimulationSettings();

// The analysis named by a simulator output: "DC", "AC", "TRAN" or "OP" by the
// first of their headings found in that order; current when none occurs.
QString AnalysisOfSimulatorOutput(const QString& output, const QString& current);

// ".OP" for "OP", otherwise ".DC ", ".AC " or ".TRAN " followed by the
// parameters (joined by blanks, empty ones left out).
QString BuildAnalysisLine(const QString& analysis, const QStringList& parameters);
