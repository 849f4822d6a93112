/*
 * Builds the primitive meshes and checks their geometry on the vertices and indices they return.
 * One parameterised test puts the shapes of a table through the same checks of counts, bounds,
 * normals and winding. The plain tests after it cover what is particular to a shape or a call:
 * sphere normals, rejected indices, ids of copies, clamped segment counts and the lean of the
 * coin's face normals. The shapes are centred on the origin and one unit wide, which the expected
 * numbers rely on.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

struct MeshCase {
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Mesh (*make)();
    // Serves both as the expected Mesh::Name() and as the suffix of the test's name, where
    // GoogleTest accepts just letters, digits and underscores.
    const char* name;
    size_t vertices;
    size_t triangles;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MeshCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshShapeTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShapeTest, CountsBoundsNormalsAndWinding) {
    const MeshCase& c = GetParam();
    const Mesh mesh = c.make();
    EXPECT_EQ(mesh.Name(), c.name);
    EXPECT_EQ(mesh.Vertices().size(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    EXPECT_EQ(mesh.Indices().size(), c.triangles * 3);
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
        const float* mn = &lo.x;
        const float* mx = &hi.x;
        EXPECT_NEAR(mn[axis], (&c.boundsMin.x)[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mx[axis], (&c.boundsMax.x)[axis], 1e-5f) << "axis " << axis;
    }
    for (const MeshVertex& v : mesh.Vertices()) {
        EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-5f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    // Every triangle is non-degenerate and winds so that Cross(b - a, c - a) points the way its normals do.
    const auto& vs = mesh.Vertices();
    const auto& is = mesh.Indices();
    for (size_t t = 0; t < is.size(); t += 3) {
        const MeshVertex &a = vs[is[t]], &b = vs[is[t + 1]], &d = vs[is[t + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
        // Has to stop the test here: a triangle without area has no direction, and the winding
        // check below would say nothing.
        ASSERT_GT(face.Magnitude(), 1e-7f) << "degenerate triangle " << t / 3;
        // Left unnormalised, since just the sign of the dot product counts. Summing the three
        // corners also suits curved shapes, whose corner normals differ from the normal of the
        // flat triangle.
        const Vector3 n = a.normal + b.normal + d.normal;
        EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t / 3 << " winds inward";
    }
}

// The box has four vertices for each of its six faces, as a corner needs a different normal on
// each face: 6 x 4 = 24 vertices and 6 x 2 = 12 triangles. The cylinder has 24 x 2 triangles on
// its side and 24 on each cap, 96 in all. The sphere has ten inner rings of 48 and two pole rings
// of 24, which makes 528.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapeTest,
    ::testing::Values(MeshCase{[] { return Mesh::Create(PrimitiveType::Box); },
                               "Box",
                               24,
                               12,
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, 0.5f, 0.5f}},
                      // 24 segments: side 2 x 25 vertices, two caps of 1 + 25.
                      MeshCase{[] { return Mesh::Create(PrimitiveType::Cylinder); },
                               "Cylinder",
                               102,
                               96,
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, 0.5f, 0.5f}},
                      // 12 rings x 24 segments: 13 x 25 vertices, pole rows have one triangle per segment.
                      MeshCase{[] { return Mesh::Create(PrimitiveType::Sphere); },
                               "Sphere",
                               325,
                               528,
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, 0.5f, 0.5f}},
                      MeshCase{[] { return Mesh::Create(PrimitiveType::Quad); },
                               "Quad",
                               4,
                               2,
                               {-0.5f, -0.5f, 0},
                               {0.5f, 0.5f, 0}},
                      // 10 sides: rim 2 x 10 vertices, two faces of 1 + 10; four triangles a side. Corners on
                      // x, so z reaches 0.5 sin 72 degrees.
                      MeshCase{[] { return Mesh::Coin(10); },
                               "Coin",
                               42,
                               40,
                               {-0.5f, -0.5f, -0.4755283f},
                               {0.5f, 0.5f, 0.4755283f}}),
    [](const ::testing::TestParamInfo<MeshCase>& p) { return std::string(p.param.name); });

TEST(MeshTest, SphereVerticesLieOnTheSurfaceAndNormalsPointOutward) {
    // Uses other counts than the table's 12 rings and 24 segments. With the centre at the origin,
    // the direction to a vertex is also its outward normal, so their dot product must be 1.
    const Mesh sphere = Mesh::Sphere(8, 10);
    for (const MeshVertex& v : sphere.Vertices()) {
        EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(v.position.Normalized(), v.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshTest, InvalidIndicesLeaveAnEmptyMeshAndCopiesGetTheirOwnId) {
    // Must exist before the mesh is built, because the error is logged during construction.
    LogCapture log;
    // Indices 0 and 1 are valid for two vertices and 7 is not. That single bad index empties the
    // vertices as well as the indices.
    Mesh bad("Bad", {MeshVertex{}, MeshVertex{}}, {0, 1, 7});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"Bad\": invalid index data; the mesh is left empty"));
    EXPECT_TRUE(bad.Vertices().empty());
    EXPECT_TRUE(bad.Indices().empty());
    const Mesh box = Mesh::Box();
    const Mesh copy = box;
    EXPECT_NE(copy.Id(), box.Id());
    EXPECT_EQ(Mesh::Shared(PrimitiveType::Sphere), Mesh::Shared(PrimitiveType::Sphere));
    // Segment counts are clamped to a usable range instead of producing nothing or overflowing 16-bit
    // indices.
    EXPECT_EQ(Mesh::Cylinder(1).Vertices().size(), Mesh::Cylinder(3).Vertices().size());
    // A 16-bit index can address vertices 0 to 65535, hence 65536 at most; the counts asked for
    // would need about ten billion.
    EXPECT_LE(Mesh::Sphere(100000, 100000).Vertices().size(), 65536u);
    EXPECT_EQ(Mesh::Coin(0).TriangleCount(), Mesh::Coin(3).TriangleCount());
    EXPECT_EQ(Mesh::Coin(100000).TriangleCount(), Mesh::Coin(64).TriangleCount());
}

TEST(MeshTest, CoinFacesLeanTheirNormalsOutTowardTheRim) {
    // The light then falls off toward the edge of each face as on a bevelled coin.
    const Mesh coin = Mesh::Coin(8);
    // Counts the vertices that get past the filter, so that the loop cannot pass by having checked
    // nothing.
    int rimCorners = 0;
    for (const MeshVertex& v : coin.Vertices()) {
        // The horizontal offset from the coin's axis, which runs along y.
        const Vector3 across{v.position.x, 0, v.position.z};
        // Keeps the face corners: at the full height of 0.5, away from the axis, with a normal
        // that is neither vertical, as at a face centre, nor horizontal, as on the rim band.
        if (std::fabs(v.position.y) < 0.5f - 1e-5f || std::fabs(v.normal.y) > 1 - 1e-5f ||
            across.Magnitude() < 0.25f || std::fabs(v.normal.y) < 1e-5f) {
            continue;  // rim band, face centres
        }
        ++rimCorners;
        // The outward part of a unit normal above 0.3 means a lean of more than about 17 degrees.
        EXPECT_GT(Vector3::Dot(across.Normalized(), v.normal), 0.3f);
        EXPECT_GT(v.normal.y * v.position.y, 0.0f) << "faces keep facing their own side";
    }
    // Eight corners on each of the two faces.
    EXPECT_EQ(rimCorners, 16);
}

}  // namespace
}  // namespace Engine
