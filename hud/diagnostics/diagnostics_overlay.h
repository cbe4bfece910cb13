#pragma once
// hud/diagnostics/: the network and frame diagnostics overlay: its state, its lines and its
// drawing. May include: the lower libraries and the other game folders (not the shell's top).
//
// The developer overlay that Ctrl+D opens over the left half of the screen: the link to the game
// server, the replicated world, the own ship's reconciliation, the server's health report and
// the client's frame times, one line each (diagnostics_lines.h builds them).
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

UiRect diagnosticsPanelRect(const GameClient* client);
// Line k's box, from 0.
UiRect diagnosticsLineRect(const GameClient* client, int k);

void drawDiagnosticsOverlay(GameClient* client);

}  // namespace halcyra
