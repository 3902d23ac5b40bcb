// One layer of the board structure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDesignRule;
class CNet;

enum : int32_t {
    kLayerSignal = 0,
    kLayerPower = 1,
    kLayerMixed = 2,
    kLayerJumper = 3,
};

class CLayerRecord
{
public:
    CLayerRecord(const std::string& name, int32_t index, int32_t type);
    ~CLayerRecord();
    CLayerRecord(const CLayerRecord&) = delete;
    CLayerRecord& operator=(const CLayerRecord&) = delete;

    // The "layer" statement of the structure section: name, type, direction
    // and use_net items. The layer's rule is not written.
    std::string WriteDsn() const;

    std::string m_strName;
    int32_t m_nType = kLayerSignal;
    int32_t m_nDirection = 7;   // 0 off .. 6 diagonal, 7 not set
    int32_t m_nSpare = 0;
    CDesignRule* m_pRule = nullptr;
    // Names of the nets of the layer's use_net item, in order.
    std::vector<std::string> m_vUseNets;
    int64_t m_nCounter1 = 0;
    int64_t m_nCounter2 = 0;
    int32_t m_nIndex = 0;
    std::string m_strNote;
    int32_t m_nFlag = 1;
    int32_t m_nThickness = 0;
};

typedef std::vector<CLayerRecord*> CLayerList;

// Copy of the name of the layer at the index; an index outside the list
// throws std::out_of_range.
std::string GetLayerNameAt(const CLayerList& layers, int32_t index);

// Router control switches of the structure, each one byte.
struct CControlSettings
{
    uint8_t viaAtSmd = 0;
    uint8_t offGrid = 1;
    uint8_t forceToTerminalPoint = 0;
    uint8_t noiseAccumulation = 1;
    uint8_t noiseCalculation = 1;
    uint8_t crosstalkModel = 0;
    uint8_t bbvCtr2Ctr = 0;
    uint8_t roundoffRotation = 0;
    uint8_t averagePairLength = 1;
    uint8_t rerouteOrderViols = 0;
    uint8_t sameNetChecking = 0;
};

// One "control" record per setting that differs from its default.
std::string WriteControlRecords(const CControlSettings& settings);
