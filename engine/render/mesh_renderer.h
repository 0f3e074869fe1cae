#pragma once
// MeshRenderer: draws a mesh in the 3D view at its object's place, in one colour that
// multiplies the mesh's vertex colours, lit by the view's light.
//
//   mesh, color, specular, shininess   what is drawn and how it takes the light
//   sortBias                            added to its triangles' depth when the view sorts them:
//                                       a thin piece laid on a surface (a hole, a marker) sorts
//                                       behind what comes near it from outside
//   WorldGeometry                       the vertices in world space (SkinnedMeshRenderer
//                                       moves them with its bones)
// Only live renderers (enabled, on an active object) are drawn; turning one on or off
// redraws the frame.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    glm::vec4 color{1.0f};
    float specular = 0.0f;    ///< strength of the highlight, 0 = matt
    float shininess = 16.0f;  ///< the highlight's exponent: higher is smaller
    float sortBias = 0.0f;    ///< world units; positive sorts it as if farther away

    /// World positions and normals of the mesh's vertices, as they are drawn this frame.
    /// `mirrored` tells when the placement turns the faces inside out (a negative scale).
    virtual void WorldGeometry(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals, bool& mirrored) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
