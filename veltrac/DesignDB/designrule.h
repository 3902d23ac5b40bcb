// The rule record of the design database as far as the board structure
// uses it. -1 means not set.
#pragma once

#include <cstdint>
#include <string>

class CDesignRule
{
public:
    int32_t m_nClearance = -1;
    int32_t m_nWidth = -1;
};

// The rule lines of a design-file section. The rule writer belongs to the
// design database; until it is registered, no rule text is produced and
// IsRuleTextWriterAvailable() answers false.
typedef std::string (*RuleTextWriter)(const CDesignRule& rule);
void SetRuleTextWriter(RuleTextWriter writer);
bool IsRuleTextWriterAvailable();
std::string WriteRuleText(const CDesignRule& rule);
