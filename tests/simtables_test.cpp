#include "simtables.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
TEST(SpiceValues, NormaliserRemovesUnitAndScalesSuffix)
{
  struct tCase
  {
    const char* value;
    const char* normalised;
  };
  const tCase cases[] = {
      {"4.7uF", "4.7e-06"}, {"1Meg", "1e+06"},   {"1m", "0.001"},     {"10K", "10000"},
      {"10k", "10000"},     {" 22nH ", "2.2e-08"}, {"100pF", "1e-10"}, {"3.3V", "3.3"},
      {"1.5", "1.5"},       {"  42 ", "42"},      {"2mA", "0.002"},   {"1kHz", "1000"},
      {"5G", "5e+09"},      {"1T", "1e+12"},      {"1ms", "0.001"},   {"abc", "abc"},
      {"Tom", "Tom"},  // the rest before the suffix is no number
  };
  for (const tCase& c : cases)
    EXPECT_EQ(NormalizeSpiceValue(QString::fromLatin1(c.value)), QString::fromLatin1(c.normalised)) << c.value;
}

TEST(SpiceNetlist, ControlLinesAndElementLetters)
{
  EXPECT_EQ(SpiceControlLines().size(), 18);
  EXPECT_EQ(SpiceElementLetters().size(), 12);
  EXPECT_EQ(DigitalGateModels().size(), 21);
  struct tCase
  {
    const char* line;
    bool control;
  };
  const tCase cases[] = {{".model D1N4148 D(Is=1n)", true}, {"  .tran 1u 1m", true}, {"+ rest", true},
                         {"* comment", true},                 {"R1 1 2 10k", false},   {"   ", false},
                         {".endc", true},                     {".ENDS", true}};
  for (const tCase& c : cases)
    EXPECT_EQ(IsSpiceControlLine(QString::fromLatin1(c.line)), c.control) << c.line;
  EXPECT_TRUE(IsSpiceElementLetter("r"));
  EXPECT_TRUE(IsSpiceElementLetter("B"));
  EXPECT_FALSE(IsSpiceElementLetter("Q"));
}

TEST(SpiceNetlist, DigitalModelsAreRecognisedInModelLines)
{
  struct tCase
  {
    const char* model;
    const char* digital;
  };
  const tCase cases[] = {
      {".model U1 d_nand(rise_delay=1n)", "d_nand"},
      {"* gate\n.MODEL inv1 D_INVERTER", "d_inverter"},
      {".model ff d_dff\n.model g d_and", "d_and"},  // entries are tried in list order
      {".model D1 D(Is=1e-14)", ""},
      {"x .model U1 d_or", ""},  // must begin the line
  };
  for (const tCase& c : cases)
    EXPECT_EQ(DigitalModelOf(QString::fromLatin1(c.model)), QString::fromLatin1(c.digital)) << c.model;
}

TEST(SimulationSettings, StartWithOperatingPointAndReadTheOutput)
{
  const tSimulationSettings& s = SimulationSettings();
  EXPECT_EQ(s.selectedAnalysis, "OP");
  EXPECT_EQ(s.outputAnalysis, "OP");
  EXPECT_EQ(s.acParameters.size(), 16);
  EXPECT_EQ(AnalysisOfSimulatorOutput("... DC transfer characteristic ...", "OP"), "DC");
  EXPECT_EQ(AnalysisOfSimulatorOutput("AC Analysis and Transient Analysis", "OP"), "AC");
  EXPECT_EQ(AnalysisOfSimulatorOutput("Transient Analysis", "AC"), "TRAN");
  EXPECT_EQ(AnalysisOfSimulatorOutput("nothing known", "AC"), "AC");
  EXPECT_EQ(BuildAnalysisLine("OP", {"x"}), ".OP");
  EXPECT_EQ(BuildAnalysisLine("TRAN", {"1u", "", "10m"}), ".TRAN 1u 10m");
}
}  // namespace
