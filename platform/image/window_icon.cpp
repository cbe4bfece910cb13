/*
 * Decodes the icon picture and passes its pixels to the window. When decoding fails, the window is
 * not touched and the error details are dropped.
 */
#include "platform/image/window_icon.h"

#include "platform/files/program_folder.h"
#include "platform/image/png_decoder.h"
#include "platform/window/window.h"

namespace halcyra::platform {

bool applyProgramWindowIcon(Window* window) {
    DecodedImage icon;
    ImageError error = ImageError::None;
    uint32_t code = 0;
    if (!decodePng(programFolder() / "assets" / "window_icon.png", &icon, &error, &code))
        return false;
    setWindowIcon(window, icon.rgba.data(), icon.width, icon.height);
    return true;
}

}  // namespace halcyra::platform
