#include "simtables.h"

#include <QRegularExpression>

const QStringList& SpiceControlLines()
{
  static const QStringList list{"+",    "*",    ".SUBCKT", ".ENDS", ".MODEL", ".NODESET", ".IC",     ".OP",
                                ".PRINT", ".TEMP", ".DC",  ".AC",  ".TRAN",  ".END",     ".SAVE",   ".PARAM",
                                ".CONTROL", ".ENDC"};
  return list;
}

const QStringList& SpiceElementLetters()
{
  static const QStringList list{"R", "L", "C", "K", "V", "I", "G", "E", "F", "H", "B", "T"};
  return list;
}

const QStringList& DigitalGateModels()
{
  static const QStringList list{"d_buffer", "d_inverter", "d_and",   "d_nand",    "d_or",      "d_nor",
                                "d_xor",    "d_xnor",     "d_tristate", "d_pullup", "d_pulldown", "d_dff",
                                "d_jkff",   "d_tff",      "d_srff",  "d_dlatch",  "d_srlatch", "d_state",
                                "d_fdiv",   "d_ram",      "d_source"};
  return list;
}

bool IsSpiceControlLine(const QString& line)
{
  const QString trimmed = line.trimmed();
  if (trimmed.isEmpty())
    return false;
  for (const QString& entry : SpiceControlLines())
    if (trimmed.startsWith(entry, Qt::CaseInsensitive))
      return true;
  return false;
}

bool IsSpiceElementLetter(const QString& text)
{
  return SpiceElementLetters().contains(text, Qt::CaseInsensitive);
}

QString DigitalModelOf(const QString& modelText)
{
  const QStringList lines = modelText.toLower().split(QLatin1Char('\n'));
  for (const QString& model : DigitalGateModels())
  {
    const QRegularExpression re(QStringLiteral("^\\.model[\\s\\w]+") + model.toLower() + QStringLiteral(".*$"),
                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : lines)
    {
      const QRegularExpressionMatch m = re.match(line);
      if (m.hasMatch() && m.capturedLength() == line.length())
        return model;
    }
  }
  return QString();
}

QString NormalizeSpiceValue(const QString& value)
{
  QString text = value.trimmed();
  for (const char* unit : SpiceUnits)
  {
    if (text.endsWith(QLatin1String(unit), Qt::CaseInsensitive))
    {
      text.chop(int(qstrlen(unit)));
      break;
    }
  }
  for (int i = 0; i < SPICE_SCALE_COUNT; ++i)
  {
    const QLatin1String suffix(SpiceScaleSuffixes[i]);
    if (!text.endsWith(suffix, Qt::CaseInsensitive))
      continue;
    bool ok = false;
    const double number = text.left(text.length() - suffix.size()).toDouble(&ok);
    if (!ok)
      return text;
    const double scale = (QStringLiteral("1.0") + QLatin1String(SpiceScaleExponents[i])).toDouble();
    return QString::number(number * scale, 'g', 6);
  }
  return text;
}

tSimulationSettings& SimulationSettings()
{
  static tSimulationSettings settings;
  return settings;
}

QString AnalysisOfSimulatorOutput(const QString& output, const QString& current)
{
  if (output.contains(QLatin1String("DC transfer characteristic")))
    return QStringLiteral("DC");
  if (output.contains(QLatin1String("AC Analysis")))
    return QStringLiteral("AC");
  if (output.contains(QLatin1String("Transient Analysis")))
    return QStringLiteral("TRAN");
  if (output.contains(QLatin1String("Operating Point")))
    return QStringLiteral("OP");
  return current;
}

QString BuildAnalysisLine(const QString& analysis, const QStringList& parameters)
{
  if (analysis == QLatin1String("OP"))
    return QStringLiteral(".OP");
  QStringList used;
  for (const QString& p : parameters)
    if (!p.trimmed().isEmpty())
      used << p.trimmed();
  return QLatin1Char('.') + analysis + QLatin1Char(' ') + used.join(QLatin1Char(' '));
}

const QMap<QString, QVector<tSpiceElement>>& SpiceElementTable()
{
  static const QMap<QString, QVector<tSpiceElement>> table{
      {"A", {{"CodeModel", 1, -1}}},
      {"B", {{"Arbitrary Source", 2, 2}}},
      {"C", {{"Capacitor", 2, 2}, {"Semiconductor Capacitor", 2, 2}}},
      {"D", {{"Diode", 2, 2}}},
      {"E", {{"Voltage-Controlled Voltage Source", 4, 4}}},
      {"F", {{"Current-Controlled Current Source", 2, 2}}},
      {"G", {{"Voltage-Controlled Current Source", 4, 4}}},
      {"H", {{"Current-Controlled Voltage Source", 2, 2}}},
      {"I", {{"Independent Current Source", 2, 2}}},
      {"J", {{"Junction Field-Effect Transistor", 3, 3}}},
      {"K", {{"Coupled Inductors", 4, 4}}},
      {"L", {{"Inductor", 2, 2}}},
      {"M", {{"MOSFET", 3, 4}}},
      {"O", {{"Lossy Transmission Line", 4, 4}}},
      {"Q", {{"Bipolar Junction Transistor", 3, 4}}},
      {"R", {{"Resistor", 2, 2}, {"Semiconductor Resistor", 2, 2}}},
      {"S", {{"Voltage-Controlled Switch", 4, 4}}},
      {"T", {{"Lossless Transmission Line", 4, 4}}},
      {"U", {{"Uniform Distributed RC Line", 3, 3}}},
      {"V", {{"Independent Voltage Source", 2, 2}}},
      {"W", {{"Current-Controlled Switch", 2, 2}}},
      {"X", {{"Subcircuit", 1, -1}, {"Subcircuit", 1, -1}}},
      {"Z", {{"MESFET", 3, 3}}},
  };
  return table;
}
