#pragma once
// What the Astronav layer map decides from the client state: the layer it shows, which of its
// buttons work and what they say, the status texts of the inspected layer, and the commands that
// open the map and move its selection.

#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

inline constexpr int32_t kAstronavClose = 0;
inline constexpr int32_t kAstronavHigher = 1;
inline constexpr int32_t kAstronavLower = 2;
inline constexpr int32_t kAstronavAction = 3;
// Hit codes from here on pick a layer (or the major band's layer): 100 + layer.
inline constexpr int32_t kAstronavLayerPick = 100;
inline constexpr int32_t kAstronavMajorBands = 6;

// The layer the map inspects: the selection, else the current zone, clamped to 0..6.
int32_t astronavSelectedLayer(const GameClient* client);
// The major band a layer belongs to: the layer itself for 0-5, 0 for anything else (the deep
// layer shares ANCHOR's band).
int32_t astronavBandIndex(int64_t layer);
// The major band the map shows, 0-5.
int32_t astronavShownLayer(const GameClient* client);
// The inspected layer is learned and one transfer away from the current one.
bool isAstronavDirect(const GameClient* client);
bool isAstronavButtonEnabled(const GameClient* client, int32_t button);

// Texts of the map: the action button, the authority status and its hint, and the tag a signal
// plane carries.
std::string_view astronavActionLabel(const GameClient* client);
std::string_view astronavStatusText(const GameClient* client);
std::string_view astronavHintText(const GameClient* client);
std::string_view astronavCarrierTag(const GameClient* client, int32_t layer);

// Opens the map on the current zone, or posts why it cannot.
void openAstronav(GameClient* client);
// The docked station's tab opens the map without the flight checks.
void openAstronavFromStation(GameClient* client);
// Moves the selection by major bands (clamped to 0..5) or along the lattice (clamped to 0..6).
void stepAstronavBand(GameClient* client, int32_t step);
void stepAstronavCarrier(GameClient* client, int32_t step);

}  // namespace halcyra
