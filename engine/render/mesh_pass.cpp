/*
 * Turns the meshes and sprites of live views into screen-space vertices on the CPU and draws them
 * far to near. Draw orders the views; for each, DrawView lights and culls mesh triangles, and
 * AddSprites adds the sprites. Both feed EmitClipped and then Emit, which appends three vertices
 * to triangles_ and one record to order_. Only the records are sorted, and the vertices are copied
 * in that order into ordered_. The member vectors are scratch storage shared by successive views,
 * so one view must be finished before the next begins.
 */
#include "engine/render/mesh_pass.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/world_view.h"

namespace engine {
namespace {

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Red goes in the lowest byte and alpha in the highest, the order Unpack reads: opaque red packs
// to 0xff0000ff.
std::uint32_t Pack(glm::vec4 c) {
    return static_cast<std::uint32_t>(Channel(c.r)) | static_cast<std::uint32_t>(Channel(c.g)) << 8 |
           static_cast<std::uint32_t>(Channel(c.b)) << 16 | static_cast<std::uint32_t>(Channel(c.a)) << 24;
}

SDL_Color Unpack(std::uint32_t c) {
    return {static_cast<Uint8>(c & 0xff), static_cast<Uint8>(c >> 8 & 0xff), static_cast<Uint8>(c >> 16 & 0xff),
            static_cast<Uint8>(c >> 24 & 0xff)};
}

}  // namespace

MeshPass::MeshPass() = default;
MeshPass::~MeshPass() = default;

// The draw callback shares ownership of the pass and so keeps it alive. The texture source holds
// `renderer` by reference, so the renderer must outlive the callback.
int MeshPass::AddTo(Renderer& renderer) {
    auto pass = std::make_shared<MeshPass>();
    pass->SetTextureSource([&renderer](const std::shared_ptr<Texture>& t) { return renderer.TextureFor(t); });
    return renderer.AddWorldRenderer([pass](SDL_Renderer* target, Engine& engine) { pass->Draw(target, engine); });
}

void MeshPass::Draw(SDL_Renderer* target, Engine& engine) {
    // Reset before the null check, so a Draw without a target reports zeros rather than the
    // previous frame's counts.
    stats_ = {};
    if (!target) return;
    std::vector<WorldView*> views;
    for (WorldView* v : engine.FindObjectsOfType<WorldView>())
        if (v->isActiveAndEnabled() && v->ViewCamera()) views.push_back(v);
    // Cameras of lower depth draw first and end up underneath; views of equal depth keep the order
    // in which they were found.
    std::stable_sort(views.begin(), views.end(),
                     [](const WorldView* a, const WorldView* b) { return a->ViewCamera()->depth < b->ViewCamera()->depth; });
    for (const WorldView* v : views) DrawView(target, engine, *v);
    SDL_RenderSetClipRect(target, nullptr);
}

// Divides by w, so it relies on EmitClipped having cut the triangle at the near plane: a
// perspective w shrinks to zero at the eye.
void MeshPass::Emit(const Corner& a, const Corner& b, const Corner& c, const Target& to, float key,
                    SDL_Texture* texture) {
    const Corner* corners[3] = {&a, &b, &c};
    glm::vec2 ndc[3];
    for (int k = 0; k < 3; ++k) ndc[k] = glm::vec2(corners[k]->clip) / corners[k]->clip.w;
    const glm::vec2 lo = glm::min(ndc[0], glm::min(ndc[1], ndc[2])), hi = glm::max(ndc[0], glm::max(ndc[1], ndc[2]));
    // Tests only the bounding box. A triangle that misses the view while its box overlaps it is
    // kept, and the clip rectangle hides it.
    if (lo.x > 1 || lo.y > 1 || hi.x < -1 || hi.y < -1) {
        ++stats_.culled;
        return;
    }
    // A sum sorts like a mean: depths 4, 5, 6 with key 3 give 18, a mean of 6. The vertex index is
    // taken before the three vertices are pushed.
    order_.push_back({a.depth + b.depth + c.depth + key, static_cast<std::uint32_t>(triangles_.size()), texture});
    const glm::vec4 rect = to.rect;
    for (int k = 0; k < 3; ++k) {
        SDL_Vertex v;
        v.position.x = rect.x + (ndc[k].x * 0.5f + 0.5f) * rect.z;
        // Flips from a lower-left origin to SDL's upper-left one: with rect.y 100, rect.w 200 and
        // a screen 600 high, ndc y = 1 lands at 600 - 300 = 300.
        v.position.y = to.screenHeight - (rect.y + (ndc[k].y * 0.5f + 0.5f) * rect.w);
        v.color = Unpack(Pack(corners[k]->color));
        v.tex_coord = {corners[k]->uv.x, corners[k]->uv.y};
        triangles_.push_back(v);
    }
}

void MeshPass::EmitClipped(const Corner (&in)[3], const Target& to, float key, SDL_Texture* texture) {
    // What lies behind the near plane is dropped, a corner or two of the triangle is cut off
    // (the part left is one or two triangles).
    const float nearPlane = to.nearPlane;
    int inside = 0;
    // A corner exactly on the plane counts as inside, so an edge that is cut has two different
    // depths and the division below is never by zero.
    for (const Corner& c : in) inside += c.depth >= nearPlane ? 1 : 0;
    Corner out[4];
    int count = 0;
    if (inside == 3) {
        std::copy(in, in + 3, out);
        count = 3;
    } else if (inside > 0) {
        // Walks the edges in order, which preserves the winding. One corner inside leaves three
        // corners, two inside leave four, so `out` cannot overflow.
        for (int k = 0; k < 3; ++k) {
            const Corner &a = in[k], &b = in[(k + 1) % 3];
            const bool aIn = a.depth >= nearPlane, bIn = b.depth >= nearPlane;
            if (aIn) out[count++] = a;
            if (aIn != bIn) {
                // With the plane at 1, a at depth 3 and b at 0, f = -2 / -3 = 2/3 of the way to b.
                // Clip coordinates are mixed before the divide by w, while they are still linear
                // along the edge.
                const float f = (nearPlane - a.depth) / (b.depth - a.depth);
                out[count++] = {glm::mix(a.clip, b.clip, f), nearPlane, glm::mix(a.color, b.color, f), glm::mix(a.uv, b.uv, f)};
            }
        }
    }
    if (count == 0) {
        ++stats_.culled;
        return;
    }
    // A fan around the first corner: four corners give 0-1-2 and 0-2-3.
    for (int k = 1; k + 1 < count; ++k) Emit(out[0], out[k], out[k + 1], to, key, texture);
}

// Appends to the same lists as the meshes, so it must run before the sort for sprites and meshes
// to interleave by depth. There is no facing test, so a sprite shows from both sides.
void MeshPass::AddSprites(Engine& engine, const glm::mat4& toClip, const glm::mat4& viewMatrix, const Target& to) {
    std::array<glm::vec3, 4> positions;
    std::array<glm::vec2, 4> uvs;
    for (SpriteRenderer* sprite : engine.FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->isActiveAndEnabled() || !sprite->WorldCorners(positions, uvs)) continue;
        ++stats_.sprites;
        SDL_Texture* texture = textures_ ? textures_(sprite->sprite->texture) : nullptr;
        Corner corners[4];
        for (int k = 0; k < 4; ++k) {
            const glm::vec4 p(positions[k], 1.0f);
            corners[k] = {toClip * p, (viewMatrix * p).z, sprite->color, uvs[k]};
        }
        // A sortBias of 0.5 gives a key of 1.5, the same as moving all three corners 0.5 farther
        // away.
        const float key = 3.0f * sprite->sortBias;
        EmitClipped({corners[0], corners[1], corners[2]}, to, key, texture);
        EmitClipped({corners[0], corners[2], corners[3]}, to, key, texture);
    }
}

void MeshPass::DrawView(SDL_Renderer* target, Engine& engine, const WorldView& view) {
    const Camera& cam = *view.ViewCamera();
    const glm::ivec2 screen = engine.screenSize();
    const glm::vec4 r = view.PixelRect(screen);
    // Written as negated comparisons so that a NaN size is rejected along with one below a pixel.
    if (!(r.z >= 1) || !(r.w >= 1)) return;
    const float screenHeight = static_cast<float>(screen.y);
    const SDL_Rect clip{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(screenHeight - r.y - r.w)),
                        static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w))};
    SDL_RenderSetClipRect(target, &clip);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    // A background with zero alpha leaves whatever was drawn before visible behind this view.
    if (view.background.a > 0) {
        const SDL_Color bg = Unpack(Pack(view.background));
        SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(target, &clip);
    }
    ++stats_.views;

    const glm::mat4 viewMatrix = cam.ViewMatrix();
    const glm::mat4 toClip = view.ProjectionMatrix(screen) * viewMatrix;
    const glm::vec3 eye = cam.transform().position();
    const glm::vec3 forward = cam.transform().forward();
    const bool ortho = cam.orthographic;
    glm::vec3 light = view.lightDirection;
    if (view.lightFollowsCamera) light = glm::mat3_cast(cam.transform().rotation()) * light;
    const float lightLength = glm::length(light);
    // Points against the light's travel. A zero direction cannot be normalized, so it falls back
    // to light from straight above.
    const glm::vec3 toLight = lightLength > 0 ? -light / lightLength : glm::vec3(0, 1, 0);

    const Target to{r, screenHeight, cam.nearClipPlane};
    triangles_.clear();
    order_.clear();
    for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled() || !renderer->mesh) continue;
        const Mesh& mesh = *renderer->mesh;
        bool mirrored = false;
        renderer->WorldGeometry(positions_, normals_, mirrored);
        const std::size_t n = positions_.size();
        if (n == 0) continue;
        ++stats_.renderers;
        clip_.resize(n);
        depth_.resize(n);
        lit_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& p = positions_[i];
            clip_[i] = toClip * glm::vec4(p, 1.0f);
            depth_[i] = (viewMatrix * glm::vec4(p, 1.0f)).z;
            const glm::vec3& nrm = normals_[i];
            const float diffuse = std::max(0.0f, glm::dot(nrm, toLight));
            glm::vec3 lit = view.ambient + view.lightColor * diffuse;
            // Vertices beyond the end of the colour list count as white.
            const glm::vec4 base = (i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)) * renderer->color;
            glm::vec3 rgb = glm::vec3(base) * lit;
            // The highlight is added after the base colour is applied, so it keeps the light's own
            // colour; vertices turned from the light get none.
            if (renderer->specular > 0 && diffuse > 0) {
                // Orthographic sight lines are parallel, so one direction serves every vertex; in
                // perspective it depends on the vertex.
                const glm::vec3 toEye = ortho ? -forward : glm::normalize(eye - p);
                const glm::vec3 half = glm::normalize(toLight + toEye);
                rgb += view.lightColor * renderer->specular * std::pow(std::max(0.0f, glm::dot(nrm, half)), renderer->shininess);
            }
            lit_[i] = {rgb, base.a};
        }
        const float bias = 3.0f * renderer->sortBias;  // the sort key is a sum of three depths
        const std::vector<std::uint32_t>& idx = mesh.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const std::uint32_t corner[3] = {idx[t], idx[t + 1], idx[t + 2]};
            // Skips triangles whose indices exceed the vertices WorldGeometry returned; these are
            // not counted as culled.
            if (corner[0] >= n || corner[1] >= n || corner[2] >= n) continue;
            const glm::vec3 &pa = positions_[corner[0]], &pb = positions_[corner[1]], &pc = positions_[corner[2]];
            glm::vec3 face = glm::cross(pb - pa, pc - pa);
            // Mirroring reverses the winding, so the computed face normal has to be turned back
            // before the facing test.
            if (mirrored) face = -face;
            // Any point of the triangle's plane gives the same sign, so one corner is enough.
            // Edge-on and zero-area triangles give 0 and are dropped too.
            if (glm::dot(face, ortho ? -forward : eye - pa) <= 0) {
                ++stats_.culled;
                continue;
            }
            Corner in[3];
            for (int k = 0; k < 3; ++k) in[k] = {clip_[corner[k]], depth_[corner[k]], lit_[corner[k]]};
            float key = bias;
            // Added unscaled because three corners contribute: 0.2 at each adds 0.6, as a renderer
            // sortBias of 0.2 does.
            if (!mesh.sortBias.empty())
                for (std::uint32_t c : corner) key += c < mesh.sortBias.size() ? mesh.sortBias[c] : 0.0f;
            EmitClipped(in, to, key, nullptr);
        }
    }
    AddSprites(engine, toClip, viewMatrix, to);
    // The larger key is farther and goes first. Triangles with equal keys have no guaranteed
    // order.
    std::sort(order_.begin(), order_.end(), [](const Sorted& x, const Sorted& y) { return x.depth > y.depth; });
    ordered_.clear();
    ordered_.reserve(triangles_.size());
    for (const Sorted& s : order_) ordered_.insert(ordered_.end(), triangles_.begin() + s.first, triangles_.begin() + s.first + 3);
    stats_.triangles += static_cast<int>(order_.size());
    // Opaque plain triangles need no blending, and the software renderer fills much faster
    // without it; a picture may have transparent pixels.
    const bool opaque = std::all_of(order_.begin(), order_.end(), [](const Sorted& s) { return s.texture == nullptr; }) &&
                        std::all_of(ordered_.begin(), ordered_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    SDL_SetRenderDrawBlendMode(target, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // One call per run of triangles that share a texture (or have none), in depth order.
    for (std::size_t first = 0; first < order_.size();) {
        // Only neighbours in depth order are joined, since gathering a texture's triangles from
        // further on would break that order: A, A, none, A takes three calls.
        std::size_t last = first + 1;
        while (last < order_.size() && order_[last].texture == order_[first].texture) ++last;
        SDL_RenderGeometry(target, order_[first].texture, ordered_.data() + 3 * first, static_cast<int>(3 * (last - first)),
                           nullptr, 0);
        first = last;
    }
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
