// The rule record of the design database as far as the board structure
// uses it. -1 means not set.
#pragma once

#include <cstdint>

class CDesignRule
{
public:
    int32_t m_nClearance = -1;
    int32_t m_nWidth = -1;
};
