#pragma once
// Graphics start-up: the device on the main window, the render target and the first frame's state.
#include <cstdint>
#include <string_view>

namespace halcyra::platform {
struct Window;
}

namespace halcyra {

struct GameClient;

// Creates the device for the main window, builds the render target and the local world; with
// `startup` also loads the settings and the device passkey and enters the login front end. False
// on failure (a zone that cannot be generated included), with the reason in startupError.
bool initGraphics(GameClient* client, platform::Window* window, bool startup);

// The end of start-up: the settings (the server key among them), then the login front end, which
// starts the connection to the server.
void loadSettingsAndEnterFrontEnd(GameClient* client);

// The device for the client's window (hardware first, then the software rasteriser).
bool createGraphicsDevice(GameClient* client);
// The pipeline of flat-coloured triangles.
bool buildGeometryPipeline(GameClient* client);

// Stores the message, a blank line, "Error: " and the code as "0x%08X" in startupError; returns
// false so a failing step can end with it.
bool setGraphicsError(GameClient* client, std::string_view message, uint32_t code);

}  // namespace halcyra
