#include "DesignDB/designrule.h"

namespace {
RuleTextWriter g_ruleTextWriter = nullptr;
}

void SetRuleTextWriter(RuleTextWriter writer)
{
    g_ruleTextWriter = writer;
}

bool IsRuleTextWriterAvailable()
{
    return g_ruleTextWriter != nullptr;
}

std::string WriteRuleText(const CDesignRule& rule)
{
    return g_ruleTextWriter ? g_ruleTextWriter(rule) : std::string();
}
