#pragma once
// The mesh an object shows (one of the shared procedural shapes, or any mesh).

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(PrimitiveType primitive) { SetPrimitive(primitive); }
    explicit MeshFilter(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {}

    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { Redraw::Assign(_mesh, std::move(mesh), Redraw::World); }
    void SetPrimitive(PrimitiveType primitive) { SetMesh(Mesh::Shared(primitive)); }

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Engine
