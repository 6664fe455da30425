#pragma once
#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// Decodes PNG, JPEG, GIF, BMP or TGA bytes into an RGBA texture; none when the bytes are not an image
// or the picture is larger than maxSide pixels on a side.
std::shared_ptr<Texture2D> DecodeImage(std::string_view bytes, int maxSide = 8192);

}  // namespace engine
