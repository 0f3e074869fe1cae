// A picture given as text: no picture, or a texture whose pixels fill its size.
#include <string>

#include "engine/render/texture.h"
#include "frame/functions_library.h"
#include "fuzz_targets.h"

int FuzzTextureFromString(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    // The length is passed along, so a NUL byte stays in the text instead of ending it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The same text is read with both settings; a refusal under one moves on to the other.
    for (bool trim : {true, false}) {
        const auto texture = FunctionsLibrary::TextureFromString(text, trim);
        if (!texture) continue;
        FuzzCheck(texture->width() > 0 && texture->height() > 0, "an empty picture was made");
        // Four elements a pixel: a 2 by 3 picture must hold 24.
        FuzzCheck(texture->pixels().size() ==
                      static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4,
                  "the pixels do not fill the picture");
        FuzzCheck(FunctionsLibrary::Texture2DToSprite(texture) != nullptr, "a picture gives no sprite");
    }
    return 0;
}
