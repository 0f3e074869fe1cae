#pragma once
// Texture: RGBA pixels in memory (8 bits a channel, rows top to bottom). Backends upload a
// texture when they first draw it and again whenever its version changes.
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
    /// Pixels, RGBA, width × height × 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Replaces size and pixels (the "load an image into a 2 × 2 texture" path).
    void Assign(int width, int height, std::vector<std::uint8_t> rgba);
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 GetPixel(int x, int y) const;
    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

    /// Decodes PNG or JPEG bytes; nullptr when they are not an image it can read.
    static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, std::string name = {});
    /// Replaces this texture's pixels with the decoded image; false (texture unchanged) on failure.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    /// Writes the texture as a PNG file.
    bool SavePng(const std::string& file) const;

private:
    int width_, height_;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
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
