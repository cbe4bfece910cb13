#pragma once
// The diagnostics overlay's 28 lines: the figures they show, read from the client, and their
// texts. Building is kept apart from drawing so that every line's form can be checked alone.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "hud/diagnostics/diagnostics_state.h"
#include "shell/frame_stats.h"

namespace halcyra {

struct GameClient;

// A server health level as a word: UNKNOWN without a report, STALE for one older than 3 s.
std::string_view linkStatusWord(uint8_t level, float reportAgeSeconds);

// The last one-second summary once there is one; before it, the running figures of the frames
// counted so far (all zero before the first).
FrameTimeSummary diagnosticsFrameTimes(const GameClient* client);

DiagnosticsFigures gatherDiagnosticsFigures(const GameClient* client);

// Writes the lines into `text`, reusing their storage.
void buildDiagnosticsLines(const DiagnosticsFigures& figures, DiagnosticsText* text);

// Builds the lines again when a figure changed since the last build; false when they stand.
bool refreshDiagnosticsText(const GameClient* client, DiagnosticsText* text);

}  // namespace halcyra
