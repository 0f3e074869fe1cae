#pragma once
// Texture: RGBA pixels in memory (8 bits a channel, rows top to bottom). Backends upload a
// texture when they first draw it and again whenever its version changes.
//
// A compressed texture keeps its PNG or JPEG file (a picture of 360 × 1080 is ~30 KB as PNG,
// 1.5 MB as pixels) and decodes it when its pixels are first asked for; ReleasePixels gives
// them back (a renderer does so once it holds its own copy), and the next pixels() decodes
// again. Its size is read from the file's header, so width() and height() never decode.
// Textures are used from one thread at a time.
// Sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit).

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::string name = {});
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Pixels, RGBA, width × height × 4 bytes; a compressed texture decodes them now if needed
    /// (a file that turns out damaged gives transparent pixels, logged once).
    const std::vector<std::uint8_t>& pixels() const;
    /// Replaces size and pixels (the "load an image into a 2 × 2 texture" path).
    void Assign(int width, int height, std::vector<std::uint8_t> rgba);
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 GetPixel(int x, int y) const;
    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

    /// Decodes PNG or JPEG bytes; nullptr when they are not an image it can read.
    static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, std::string name = {});
    /// Keeps PNG or JPEG bytes to decode when the pixels are needed, after the checks Decode
    /// makes before decoding (format, size, a PNG's chunks inside the file); nullptr (logged as
    /// Decode does) when they fail.
    static std::shared_ptr<Texture> Compressed(std::vector<std::uint8_t> bytes, std::string name = {});
    /// True when the texture can decode its pixels again from its file (changing the pixels
    /// makes it an ordinary texture).
    bool reloadable() const { return file_ != nullptr; }
    /// True when the pixels are not decoded now.
    bool compressed() const { return file_ && pixels_.empty() && width_ > 0 && height_ > 0; }
    /// A reloadable texture forgets its decoded pixels (its version stays: the image is the
    /// same); others keep theirs.
    void ReleasePixels();
    /// Bytes held now: the pixels and, for a reloadable texture, its file.
    std::size_t heldBytes() const { return pixels_.size() + (file_ ? file_->size() : 0); }
    /// Replaces this texture's pixels with the decoded image; false (texture unchanged) on failure.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    /// Writes the texture as a PNG file.
    bool SavePng(const std::string& file) const;

private:
    void Modified();  // the pixels no longer are the file's

    int width_, height_;
    std::string name_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::shared_ptr<const std::vector<std::uint8_t>> file_;  // a compressed texture's image file
    std::uint64_t version_ = 1;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0};  ///< x, y, width, height in texture pixels (y from the top)
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = 100;
    /// Borders for nine-slice drawing, in texture pixels: left, bottom, right, top.
    glm::vec4 border{0};
    std::string name;

    /// A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, std::string name = {});
};

}  // namespace engine
