#pragma once
// The icon both programs give their windows: a picture of the assets beside the program.
namespace halcyra::platform {

struct Window;

// Sets the icon; without the picture the window keeps the system's icon (false).
bool applyProgramWindowIcon(Window* window);

}  // namespace halcyra::platform
