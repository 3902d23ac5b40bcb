// The status line and progress of the main windows. The state lives in
// cBaseWindow (u_window.h); the operations are defined in u_status.cpp. The
// routing of the reports (current window or console) is in status.h.
#pragma once

#include "status.h"
#include "u_window.h"

// Reports pass at most every this many milliseconds to pending events, and
// the refresh timer shows held-back reports at this interval.
constexpr int StatusRefreshIntervalMs = 500;
// The first reports of a burst that are shown at once.
constexpr int StatusImmediateReports = 3;
