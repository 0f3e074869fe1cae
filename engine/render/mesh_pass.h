#pragma once
// MeshPass: draws the 3D view with SDL_RenderGeometry, for every live WorldView, before the
// user interface. No shaders and no depth buffer, so it runs on every SDL renderer, the
// software one included:
//   1. vertices are moved to world space on the CPU (skinned ones by their bones) and lit
//      there: one directional light, ambient, an optional highlight, per vertex;
//   2. triangles facing away from the camera are dropped, those reaching behind its near plane
//      are cut there, those off the view dropped;
//   3. the rest are sorted far to near by their mean depth and drawn in that order, clipped
//      to the view's rectangle.
//
//   AddTo      gives a Renderer its own mesh pass (the 3D view behind its interface)
//   Draw       the pass itself, with the Renderer::WorldRenderer signature
//   stats      what the last Draw did, for tests and diagnostics

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class Engine;
class Renderer;
class WorldView;

class MeshPass {
public:
    struct Stats {
        int views = 0;      ///< views drawn
        int renderers = 0;  ///< mesh renderers drawn, summed over the views
        int triangles = 0;  ///< triangles drawn
        int culled = 0;     ///< triangles dropped (facing away, behind the camera, off the view)
    };

    MeshPass();
    ~MeshPass();

    void Draw(SDL_Renderer* target, Engine& engine);
    const Stats& stats() const { return stats_; }

    /// Adds a mesh pass of its own to `renderer`; returns the pass's id there.
    static int AddTo(Renderer& renderer);

private:
    struct Sorted {
        float depth;
        std::uint32_t first;
    };
    /// A corner of a triangle on its way to the screen.
    struct Corner {
        glm::vec4 clip;
        float depth;  ///< in front of the camera
        glm::vec4 color;
    };
    void DrawView(SDL_Renderer* target, Engine& engine, const WorldView& view);
    void Emit(const Corner& a, const Corner& b, const Corner& c, glm::vec4 rect, float screenHeight, float bias);

    Stats stats_;
    std::vector<glm::vec3> positions_, normals_;
    std::vector<glm::vec4> clip_;
    std::vector<float> depth_;
    std::vector<glm::vec4> lit_;
    std::vector<SDL_Vertex> triangles_, ordered_;
    std::vector<Sorted> order_;
};

}  // namespace engine
