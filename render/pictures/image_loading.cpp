/*
 * Loads PNG pictures in two halves joined by a DecodedPicture. The first decodes the file and
 * builds the smaller levels without touching the client; the second needs the client's device,
 * creates the texture and puts it in the caller's slot. A decoding failure is only recorded in the
 * first half and becomes an error text in the second, so the halves must run in that order for the
 * same picture. An upload attempt uses up the levels, so a picture must be decoded again before
 * another one.
 */
#include "render/pictures/image_loading.h"

#include <algorithm>

#include "client/game_client.h"
#include "platform/files/program_folder.h"
#include "platform/gpu/gpu_device.h"
#include "platform/image/png_decoder.h"
#include "render/graphics_startup.h"

namespace halcyra {

std::filesystem::path assetsRoot() {
    return platform::programFolder() / "assets";
}

// The list must already hold the decoded image, because back() on an empty vector is undefined.
// The limit counts that first level too: a 5 x 3 image gives 2 x 1 and then 1 x 1, but with a
// limit of 2 it stops at 2 x 1.
void buildMipChain(std::vector<MipLevel>* levels, int mipLimit) {
    while ((mipLimit == 0 || static_cast<int>(levels->size()) < mipLimit) &&
           (levels->back().width > 1 || levels->back().height > 1)) {
        // This reference is good only until the push_back at the end of the pass, which may move
        // the vector's storage.
        const MipLevel& previous = levels->back();
        MipLevel next;
        next.width = std::max(1, previous.width / 2);
        next.height = std::max(1, previous.height / 2);
        next.rgba.assign(static_cast<size_t>(next.width) * next.height * 4, 0);
        const int lastX = previous.width - 1;
        const int lastY = previous.height - 1;
        const size_t stride = static_cast<size_t>(previous.width) * 4;
        for (int y = 0; y < next.height; ++y) {
            // Rows and columns are byte offsets. The clamp matters once a side is down to one
            // texel: both samples then read that same texel, and dividing by four still gives the
            // right average.
            const size_t rows[2] = {static_cast<size_t>(std::min(2 * y, lastY)) * stride,
                                    static_cast<size_t>(std::min(2 * y + 1, lastY)) * stride};
            for (int x = 0; x < next.width; ++x) {
                const size_t columns[2] = {static_cast<size_t>(std::min(2 * x, lastX)) * 4,
                                           static_cast<size_t>(std::min(2 * x + 1, lastX)) * 4};
                // Colours are weighted by alpha. One opaque texel with red 200 beside three clear
                // ones gives 51000 over an alpha sum of 255, so red stays 200 while alpha becomes
                // (255 + 2) / 4 = 64. The largest colour sum, 4 * 255 * 255, fits easily in 32
                // bits.
                uint32_t alphaSum = 0;
                uint32_t colourSum[3] = {0, 0, 0};
                for (size_t row : rows) {
                    for (size_t column : columns) {
                        const uint8_t* texel = previous.rgba.data() + row + column;
                        const uint32_t a = texel[3];
                        alphaSum += a;
                        for (int c = 0; c < 3; ++c)
                            colourSum[c] += texel[c] * a;
                    }
                }
                uint8_t* out = next.rgba.data() + (static_cast<size_t>(y) * next.width + x) * 4;
                for (int c = 0; c < 3; ++c) {
                    // Four clear texels have no weight to divide by, so they become black with
                    // zero alpha. Otherwise, adding half the divisor rounds to nearest.
                    out[c] = alphaSum == 0
                                 ? 0
                                 : static_cast<uint8_t>((colourSum[c] + alphaSum / 2) / alphaSum);
                }
                out[3] = static_cast<uint8_t>((alphaSum + 2) / 4);
            }
        }
        levels->push_back(std::move(next));
    }
}

void decodePicture(const std::filesystem::path& path, int mipLimit, DecodedPicture* picture) {
    platform::DecodedImage image;
    platform::ImageError error = platform::ImageError::None;
    // Clearing first lets the caller reuse a picture: after a failed decode it holds no levels
    // from an earlier file.
    picture->levels.clear();
    picture->code = 0;
    if (!platform::decodePng(path, &image, &error, &picture->code)) {
        picture->error = static_cast<int>(error);
        return;
    }
    picture->error = static_cast<int>(platform::ImageError::None);
    picture->levels.resize(1);
    picture->levels[0].width = image.width;
    picture->levels[0].height = image.height;
    picture->levels[0].rgba = std::move(image.rgba);
    buildMipChain(&picture->levels, mipLimit);
}

bool uploadPicture(GameClient* client, const std::filesystem::path& path, DecodedPicture* picture,
                   platform::GpuTexture** slot) {
    const uint32_t code = picture->code;
    switch (static_cast<platform::ImageError>(picture->error)) {
        case platform::ImageError::None:
            break;
        case platform::ImageError::FrameUndecodable:
            return setGraphicsError(client, "A required image frame could not be decoded.", code);
        case platform::ImageError::NotConvertible:
            return setGraphicsError(client, "A required image could not be converted to RGBA.",
                                    code);
        case platform::ImageError::InvalidDimensions:
            return setGraphicsError(client, "A required image has invalid dimensions.", code);
        case platform::ImageError::PixelsUndecodable:
            return setGraphicsError(client, "A required image could not be decoded.", code);
        default:
            // The remaining errors name the path instead of passing on the code, since the user
            // can act on a missing file.
            client->startupError = "A required image is missing or unreadable:\n\n" + path.string();
            return false;
    }
    std::vector<platform::TextureLevel> upload;
    upload.reserve(picture->levels.size());
    // These entries point into the pixels of the picture's levels, so the levels must stay
    // untouched until createTexture returns.
    for (const MipLevel& level : picture->levels)
        upload.push_back({level.width, level.height, level.rgba.data()});
    uint32_t createCode = 0;
    platform::GpuTexture* texture = platform::createTexture(client->device, upload, &createCode);
    // The levels are not needed once the device holds them.
    picture->levels.clear();
    // Clearing already frees the pixels of each level; this asks for the vector's own storage back
    // as well. Both happen before the result is tested, so a failed creation also leaves the
    // picture empty.
    picture->levels.shrink_to_fit();
    if (texture == nullptr)
        return setGraphicsError(client, "OpenGL could not create a required texture.", createCode);
    // The old texture is released only once its replacement exists, which is what keeps the slot
    // usable after a failure.
    platform::releaseTexture(*slot);
    *slot = texture;
    return true;
}

bool loadImageTexture(GameClient* client, const std::filesystem::path& path,
                      platform::GpuTexture** slot, int mipLimit) {
    DecodedPicture picture;
    // The result needs no test here, because uploadPicture reads the recorded error before it
    // looks at the levels.
    decodePicture(path, mipLimit, &picture);
    return uploadPicture(client, path, &picture, slot);
}

}  // namespace halcyra
