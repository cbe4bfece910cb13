#pragma once
// The SQUADRON dialog: a pilot fully docked at the Nexus types the four-digit squad number
// (0000 = solo) and saves it as a SquadChange request. The text is `squadNumberText`, the
// status line `squadEditText` (empty: the default line), and the field's error flag colours
// the status line.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Opens the dialog with the current squad number, or posts why it cannot.
void openSquadDialog(GameClient* client);
// Closes it: field focus and error flag cleared, no button held, status line emptied.
void closeSquadDialog(GameClient* client);
void drawSquadDialog(GameClient* client);

// Mouse down: stores the button under the point; false when there is none.
bool pressSquadDialogButton(GameClient* client, float x, float y);
// Mouse up: SAVE SQUAD or CANCEL act when released over the button pressed.
void releaseSquadDialogButton(GameClient* client, float x, float y);
// A typed character: Backspace and digits edit the number; every character but Enter clears
// the status line.
void squadDialogCharacter(GameClient* client, uint32_t character);

}  // namespace halcyra
