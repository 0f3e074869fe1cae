#pragma once
// MeshPass: draws the 3D view with SDL_RenderGeometry, for every live WorldView, before the
// user interface: its meshes and its sprites (SpriteRenderer). No shaders and no depth buffer, so it runs on every SDL renderer, the
// software one included:
//   1. vertices are moved to world space on the CPU (skinned ones by their bones) and lit
//      there: one directional light, ambient, an optional highlight, per vertex;
//   2. triangles facing away from the camera are dropped, those reaching behind its near plane
//      are cut there, those off the view dropped;
//   3. the rest are sorted far to near by their mean depth and drawn in that order, clipped
//      to the view's rectangle. A sprite is two such triangles, textured and unlit; triangles
//      are handed to SDL in runs of one texture.
//
//   AddTo      gives a Renderer its own mesh pass (the 3D view behind its interface), whose
//              sprites are uploaded through that Renderer
//   SetTextureSource  how a sprite's texture reaches the SDL renderer; without one, sprites
//              are drawn as plain quads of their colour
//   Draw       the pass itself, with the Renderer::WorldRenderer signature
//   stats      what the last Draw did, for tests and diagnostics

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Engine;
class Renderer;
class Texture;
class WorldView;

class MeshPass {
public:
    struct Stats {
        int views = 0;      ///< views drawn
        int renderers = 0;  ///< mesh renderers drawn, summed over the views
        int sprites = 0;    ///< sprite renderers drawn, summed over the views
        int triangles = 0;  ///< triangles drawn
        int culled = 0;     ///< triangles dropped (facing away, behind the camera, off the view)
    };

    using TextureSource = std::function<SDL_Texture*(const std::shared_ptr<Texture>&)>;

    MeshPass();
    ~MeshPass();

    void Draw(SDL_Renderer* target, Engine& engine);
    void SetTextureSource(TextureSource source) { textures_ = std::move(source); }
    const Stats& stats() const { return stats_; }

    /// Adds a mesh pass of its own to `renderer`; returns the pass's id there.
    static int AddTo(Renderer& renderer);

private:
    struct Sorted {
        float depth;
        std::uint32_t first;
        SDL_Texture* texture;
    };
    /// A corner of a triangle on its way to the screen.
    struct Corner {
        glm::vec4 clip;
        float depth;  ///< in front of the camera
        glm::vec4 color;
        glm::vec2 uv{0.0f};
    };
    /// Where the triangles of one view go on the screen.
    struct Target {
        glm::vec4 rect;
        float screenHeight;
        float nearPlane;
    };
    void DrawView(SDL_Renderer* target, Engine& engine, const WorldView& view);
    void AddSprites(Engine& engine, const glm::mat4& toClip, const glm::mat4& viewMatrix, const Target& to);
    /// Cuts a triangle at the near plane (one or two triangles are left, or none) and emits it.
    void EmitClipped(const Corner (&in)[3], const Target& to, float key, SDL_Texture* texture);
    void Emit(const Corner& a, const Corner& b, const Corner& c, const Target& to, float key, SDL_Texture* texture);

    Stats stats_;
    TextureSource textures_;
    std::vector<glm::vec3> positions_, normals_;
    std::vector<glm::vec4> clip_;
    std::vector<float> depth_;
    std::vector<glm::vec4> lit_;
    std::vector<SDL_Vertex> triangles_, ordered_;
    std::vector<Sorted> order_;
};

}  // namespace engine
