/*
 * Builds the procedural shapes as indexed triangle lists and gives every mesh an id by which a
 * renderer can key its buffers. Each builder fills a vertex and an index vector and moves them
 * into the named constructor, which rejects bad indices and then computes the bounds. Vertices are
 * shared only where the normal and uv agree, so hard edges and texture seams repeat positions.
 * Create builds a fresh mesh on each call, while Shared keeps one set for the whole process. The
 * only state shared between meshes is the id counter.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>

namespace Engine {

// Ids start at 1, so 0 never names a mesh. Relaxed order is enough: the increment itself is
// atomic, and no other data is published through the counter.
std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh() : _id(NextId()) {}

// The checks read the members, not the parameters, which have been moved from by then. 65536
// vertices still pass, as the highest index is then 65535, the largest a 16-bit index can hold.
Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint16_t> indices)
    : _name(std::move(name)), _vertices(std::move(vertices)), _indices(std::move(indices)), _id(NextId()) {
    // 16-bit indices keep the buffers small and are what every ES device supports best.
    if (_vertices.size() > 65536 || _indices.size() % 3 != 0 ||
        std::any_of(_indices.begin(), _indices.end(),
                    [&](std::uint16_t i) { return i >= _vertices.size(); })) {
        // Both lists go together, so no index can point past the vertices; ComputeBounds then sets
        // the bounds to zero.
        Log::ErrorFormat("Mesh \"{0}\": invalid index data; the mesh is left empty", _name);
        _vertices.clear();
        _indices.clear();
    }
    ComputeBounds();
}

// Copies the contents and the bounds but takes a new id, so buffers keyed by the source's id are
// never mistaken for the copy's.
Mesh::Mesh(const Mesh& other)
    : _name(other._name),
      _vertices(other._vertices),
      _indices(other._indices),
      _boundsMin(other._boundsMin),
      _boundsMax(other._boundsMax),
      _id(NextId()) {}

// The target's contents change, so it needs a new id; under the old one a renderer would go on
// drawing the buffers it uploaded before. Self-assignment changes nothing and keeps the id.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        _name = other._name;
        _vertices = other._vertices;
        _indices = other._indices;
        _boundsMin = other._boundsMin;
        _boundsMax = other._boundsMax;
        _id = NextId();
    }
    return *this;
}

void Mesh::ComputeBounds() {
    if (_vertices.empty()) {
        _boundsMin = _boundsMax = Vector3::Zero();
        return;
    }
    // Starts from a real vertex rather than zero, which would wrongly pull the origin into the box
    // of a mesh lying away from it.
    _boundsMin = _boundsMax = _vertices.front().position;
    for (const MeshVertex& v : _vertices) {
        _boundsMin = {std::min(_boundsMin.x, v.position.x), std::min(_boundsMin.y, v.position.y),
                      std::min(_boundsMin.z, v.position.z)};
        _boundsMax = {std::max(_boundsMax.x, v.position.x), std::max(_boundsMax.y, v.position.y),
                      std::max(_boundsMax.z, v.position.z)};
    }
}

namespace {

using IndexList = std::vector<std::uint16_t>;

// Narrows without a check. Every builder clamps its counts far below the limit: the largest sphere
// has 129 * 129 = 16641 vertices.
std::uint16_t Index(size_t i) {
    return static_cast<std::uint16_t>(i);
}

// Appends a quad a-b-c-d whose corners run so that Cross(b - a, c - a) is the outward normal.
void AddFace(std::vector<MeshVertex>& vertices, IndexList& indices, Vector3 a, Vector3 b, Vector3 c,
             Vector3 d, Vector3 normal) {
    // Taken before the pushes, so it is the index of corner a. For a second face base is 4, and
    // the two triangles are 4,5,6 and 4,6,7, sharing the diagonal a-c.
    size_t base = vertices.size();
    vertices.push_back({a, normal, {0, 0}});
    vertices.push_back({b, normal, {0, 1}});
    vertices.push_back({c, normal, {1, 1}});
    vertices.push_back({d, normal, {1, 0}});
    for (size_t i : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(Index(base + i));
    }
}

}  // namespace

// Faces do not share corners, because each corner needs three different flat normals: 6 faces give
// 24 vertices and 36 indices.
Mesh Mesh::Box() {
    std::vector<MeshVertex> v;
    IndexList idx;
    const float h = 0.5f;
    // For each face: the normal n and two in-plane axes u, w with Cross(w, u) == n, so that
    // a = c - u - w, b = c - u + w, c' = c + u + w winds outward.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}},
        {Vector3{-1, 0, 0}, Vector3{0, 0, -1}, Vector3{0, 1, 0}},
        {Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}},
        {Vector3{0, -1, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}},
        {Vector3{0, 0, 1}, Vector3{0, 1, 0}, Vector3{1, 0, 0}},
        {Vector3{0, 0, -1}, Vector3{0, -1, 0}, Vector3{1, 0, 0}},
    }};
    for (const auto& f : faces) {
        // For the +x face the first three corners are (0.5,-0.5,-0.5), (0.5,0.5,-0.5) and
        // (0.5,0.5,0.5). The edges from the first are (0,1,0) and (0,1,1), and their cross product
        // is (1,0,0), the normal. A new row in the table must keep this relation or its face turns
        // inside out.
        Vector3 n = f[0], u = f[1], w = f[2];
        Vector3 c = n * h;
        Vector3 uu = u * h, ww = w * h;
        AddFace(v, idx, c - uu - ww, c - uu + ww, c + uu + ww, c + uu - ww, n);
    }
    return Mesh("Box", std::move(v), std::move(idx));
}

Mesh Mesh::Quad() {
    std::vector<MeshVertex> v;
    IndexList idx;
    // Faces -z: with u = +x and w = +y, Cross(w, u) = -z.
    AddFace(v, idx, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    // The face helper's uv runs along w first; a quad wants u along x.
    v[0].uv = {0, 0};
    v[1].uv = {0, 1};
    v[2].uv = {1, 1};
    v[3].uv = {1, 0};
    return Mesh("Quad", std::move(v), std::move(idx));
}

Mesh Mesh::Cylinder(int segments) {
    // Fewer than 3 segments would enclose no volume; the upper bound keeps the indices well within
    // 16 bits.
    segments = std::clamp(segments, 3, 256);
    std::vector<MeshVertex> v;
    IndexList idx;
    const float r = 0.5f, h = 0.5f;
    // Side: a seam column is duplicated so uv can run 0..1 around.
    for (int i = 0; i <= segments; ++i) {
        // Runs from 0 to 1 inclusive: the last column lies where the first does but carries u = 1
        // instead of 0.
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = t * 2 * Pi;
        Vector3 n{std::cos(a), 0, std::sin(a)};
        v.push_back({{n.x * r, -h, n.z * r}, n, {t, 0}});
        v.push_back({{n.x * r, h, n.z * r}, n, {t, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds its bottom vertex at an even index and its top vertex right after it.
        // For i = 1 the quad is b0 = 2, t0 = 3, b1 = 4, t1 = 5. The extra column keeps the last b1
        // in range without wrapping around.
        size_t b0 = static_cast<size_t>(i) * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Going around by increasing angle (x toward z): Cross(top - bottom, next - bottom) points outward.
        for (size_t k : {b0, t0, b1, b1, t0, t1}) {
            idx.push_back(Index(k));
        }
    }
    // The caps have their own rim vertices, since their normals point along the axis and not
    // outward as on the side; sharing them would smooth the edge away.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        Vector3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        size_t center = v.size();
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * Pi;
            float c = std::cos(a), s = std::sin(a);
            // The uv maps the disc to the circle inscribed in the texture: the rim point at angle
            // 0 gets (1, 0.5).
            v.push_back({{c * r, y, s * r}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f}});
        }
        for (int i = 0; i < segments; ++i) {
            size_t p0 = center + 1 + static_cast<size_t>(i), p1 = p0 + 1;
            // Seen from outside, the two caps run around in opposite directions, so the rim points
            // swap places to keep both normals outward.
            if (cap == 0) {
                for (size_t k : {center, p1, p0}) {
                    idx.push_back(Index(k));
                }
            } else {
                for (size_t k : {center, p0, p1}) {
                    idx.push_back(Index(k));
                }
            }
        }
    }
    return Mesh("Cylinder", std::move(v), std::move(idx));
}

Mesh Mesh::Sphere(int rings, int segments) {
    rings = std::clamp(rings, 2, 128);
    segments = std::clamp(segments, 3, 128);
    std::vector<MeshVertex> v;
    IndexList idx;
    const float r = 0.5f;
    for (int ring = 0; ring <= rings; ++ring) {
        float vt = static_cast<float>(ring) / static_cast<float>(rings);
        // From the south pole (-y) up to the north pole.
        float phi = -Pi / 2 + vt * Pi;
        for (int seg = 0; seg <= segments; ++seg) {
            float ut = static_cast<float>(seg) / static_cast<float>(segments);
            float theta = ut * 2 * Pi;
            // On a sphere around the origin the unit normal is also the direction of the position,
            // so scaling it by the radius gives the vertex.
            Vector3 n{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
            v.push_back({n * r, n, {ut, vt}});
        }
    }
    const size_t stride = static_cast<size_t>(segments) + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            // The vertices form a grid of rows from the south pole up, with one extra column for
            // the seam. With 24 segments the stride is 25, so ring 1, seg 2 gives a = 27, b = 52,
            // c = 28, d = 53.
            size_t a = static_cast<size_t>(ring) * stride + static_cast<size_t>(seg);
            size_t b = a + stride, c = a + 1, d = b + 1;
            // Skip the triangles that collapse to a line at the poles.
            if (ring != 0) {
                // At ring 0 the corners a and c both lie on the south pole, so this triangle has
                // no area.
                for (size_t k : {a, b, c}) {
                    idx.push_back(Index(k));
                }
            }
            if (ring != rings - 1) {
                // In the last ring b and d meet at the north pole. With the defaults, 12 * 24 * 2
                // - 48 = 528 triangles remain.
                for (size_t k : {c, b, d}) {
                    idx.push_back(Index(k));
                }
            }
        }
    }
    return Mesh("Sphere", std::move(v), std::move(idx));
}

Mesh Mesh::Coin(int sides) {
    sides = std::clamp(sides, 3, 64);
    // How far the face normals lean out at the rim (0: a flat face).
    constexpr float Bevel = 0.9f;
    std::vector<MeshVertex> v;
    IndexList idx;
    const float r = 0.5f, h = 0.5f;
    // Called with the same i, this gives the same point for the rim and both faces, so their edges
    // meet exactly.
    auto corner = [&](int i) {
        const float a = static_cast<float>(i) / static_cast<float>(sides) * 2 * Pi;
        return Vector3{std::cos(a), 0, std::sin(a)};
    };
    // Rim: smooth normals around, no seam (nothing is textured).
    for (int i = 0; i < sides; ++i) {
        const Vector3 n = corner(i);
        v.push_back({{n.x * r, -h, n.z * r}, n, {0, 0}});
        v.push_back({{n.x * r, h, n.z * r}, n, {0, 1}});
    }
    for (int i = 0; i < sides; ++i) {
        const size_t b0 = static_cast<size_t>(i) * 2, t0 = b0 + 1;
        // The modulo closes the ring onto the first column: with 10 sides, i = 9 gives b1 = 0.
        const size_t b1 = static_cast<size_t>((i + 1) % sides) * 2, t1 = b1 + 1;
        for (size_t k : {b0, t0, b1, b1, t0, t1}) {
            idx.push_back(Index(k));
        }
    }
    for (int face = 0; face < 2; ++face) {
        const float up = face == 0 ? 1.0f : -1.0f;
        const size_t center = v.size();
        v.push_back({{0, h * up, 0}, {0, up, 0}, {0.5f, 0.5f}});
        for (int i = 0; i < sides; ++i) {
            const Vector3 c = corner(i);
            // At the rim the normal leans about 42 degrees from the axis (the tangent is 0.9). The
            // centre's normal stays straight, and interpolation between them produces the rounded
            // shading on flat geometry.
            const Vector3 n = Vector3{c.x * Bevel, up, c.z * Bevel}.Normalized();
            v.push_back({{c.x * r, h * up, c.z * r}, n, {0.5f + c.x * 0.5f, 0.5f + c.z * 0.5f}});
        }
        for (int i = 0; i < sides; ++i) {
            const size_t p0 = center + 1 + static_cast<size_t>(i);
            const size_t p1 = center + 1 + static_cast<size_t>((i + 1) % sides);
            // The order flips for the lower face, as for the cylinder's caps, so that both wind
            // outward.
            for (size_t k : face == 0 ? std::array{center, p1, p0} : std::array{center, p0, p1}) {
                idx.push_back(Index(k));
            }
        }
    }
    return Mesh("Coin", std::move(v), std::move(idx));
}

Mesh Mesh::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached only by a value outside the enum: debug builds stop here, release builds get a box.
    assert(false && "Mesh::Create: unknown primitive type");
    return Box();
}

std::shared_ptr<const Mesh> Mesh::Shared(PrimitiveType type) {
    // The entries must stand in the order of PrimitiveType, whose value is the index below. All
    // four meshes are built on the first call, and the language makes that initialisation
    // thread-safe.
    static const std::array<std::shared_ptr<const Mesh>, 4> meshes = {
        std::make_shared<const Mesh>(Box()), std::make_shared<const Mesh>(Cylinder()),
        std::make_shared<const Mesh>(Sphere()), std::make_shared<const Mesh>(Quad())};
    return meshes[static_cast<size_t>(type)];
}

}  // namespace Engine
