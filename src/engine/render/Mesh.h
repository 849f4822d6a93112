#pragma once
// CPU vertex data for the world's procedural shapes. Every shape is centred on the origin and fits a unit
// cube (box 1x1x1, cylinder and sphere of diameter 1, quad 1x1 in the xy plane facing -z, toward a camera
// that looks down +z). Triangles wind so that Cross(b - a, c - a) points along the outward normal.
// The GL backend uploads each mesh once, keyed by Id(), and can rebuild its buffers after a context loss.

#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

enum class PrimitiveType { Box, Cylinder, Sphere, Quad };

class Mesh {
public:
    Mesh();
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint16_t> indices);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    static Mesh Box();
    // segments around the axis (at least 3).
    static Mesh Cylinder(int segments = 24);
    // rings from pole to pole (at least 2), segments around (at least 3).
    static Mesh Sphere(int rings = 12, int segments = 24);
    // A coin for particles: a disc of diameter 1 and height 1 about y (scale y to thin it) with few sides
    // (at least 3). Its faces tilt their normals toward the rim, so the light rounds the edge like a bevel
    // and a many-sided cylinder's triangles are not needed to look round at a few pixels across.
    static Mesh Coin(int sides = 10);
    static Mesh Quad();
    static Mesh Create(PrimitiveType type);
    // One shared, immutable instance per primitive, for renderers that draw the default shapes.
    static std::shared_ptr<const Mesh> Shared(PrimitiveType type);

    const std::string& Name() const { return _name; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint16_t>& Indices() const { return _indices; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    Vector3 BoundsMin() const { return _boundsMin; }
    Vector3 BoundsMax() const { return _boundsMax; }
    std::uint64_t Id() const { return _id; }

private:
    static std::uint64_t NextId();
    void ComputeBounds();

    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint16_t> _indices;
    Vector3 _boundsMin;
    Vector3 _boundsMax;
    std::uint64_t _id;
};

}  // namespace Engine
