// Picture files: bytes that are no PNG or JPEG, or are damaged, give no texture; a texture
// made has a size within the limits and pixels that fill it.
#include <vector>

#include "engine/render/texture.h"
#include "fuzz_targets.h"

int FuzzTextureDecode(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto texture = engine::Texture::Decode(bytes, "fuzz");
    if (!texture) return 0;
    FuzzCheck(texture->width() > 0 && texture->height() > 0, "an empty picture was made");
    FuzzCheck(texture->width() <= 16384 && texture->height() <= 16384, "a picture beyond the size limit was made");
    FuzzCheck(texture->pixels().size() ==
                  static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4,
              "the pixels do not fill the picture");
    return 0;
}
