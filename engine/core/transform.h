#pragma once
// Transform: local position, rotation and scale of a scene object, relative to its parent.
// The hierarchy itself (parent, ordered children) lives on GameObject; Transform only does
// the maths. Every change marks the frame as visually changed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    /// Local rotation as Euler angles in degrees (x, y, z), applied z, x, y as usual engines do.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    /// Turns by Euler degrees, about the object's own axes (Self) or the world's (World).
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

/// The x-y point in the space of matrix `m` that it maps onto `p` (its 2D part inverted);
/// false when that part is degenerate (a scale of 0).
bool InversePoint2D(const glm::mat4& m, glm::vec2 p, glm::vec2& local);

/// Quaternion of Euler angles in degrees, in the z, x, y order used throughout the engine.
glm::quat EulerDegrees(const glm::vec3& degrees);

}  // namespace engine
