#include "DSNFile/DSNLoadState.h"

std::atomic<bool> g_bNoWiring(false);
bool g_bPlacementMessagePending = true;
bool g_bWiringMessagePending = true;

CDSNLoadState* GetDSNLoadState()
{
    static CDSNLoadState* state = new CDSNLoadState;
    return state;
}
