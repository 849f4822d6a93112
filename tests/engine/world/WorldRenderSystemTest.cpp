/*
 * Checks which draws the world render system puts into a RenderList for a given scene. Most tests
 * use World, whose Render asks the system for a new list directly, without stepping the runtime,
 * so a change to the scene shows up in the very next call. They cover the camera and light, the
 * filtering of meshes, particles, and text with its outline. The last two cover a scene without a
 * camera and a full frame drawn through the runtime and a headless backend.
 */
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshFilter.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/TextMesh.h"
#include "engine/world/WorldRenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Adds both a filter, which holds the mesh, and a renderer, which holds the color; an object with
// a renderer alone gives no draw.
GameObject* Shape(const char* name, PrimitiveType type, Vector3 position, Color color) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetLocalPosition(position);
    o->AddComponent<MeshFilter>(type);
    o->AddComponent<MeshRenderer>(color);
    return o;
}

// Compares element by element with a small tolerance, since matrices computed along different
// paths may differ by rounding.
bool Near(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-4f) {
            return false;
        }
    }
    return true;
}

// A camera 10 units in front of the origin, looking at it.
struct World {
    // Constructed before the constructor body runs, so the camera object created there already has
    // a runtime.
    Runtime runtime;
    // Not owned here: it points to the component on the "Camera" object.
    Camera* camera;
    World() {
        GameObject* c = GameObject::Create("Camera");
        c->GetTransform()->SetLocalPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::FromRGBA8(250, 230, 200));
    }
    RenderList Render() {
        RenderList frame;
        WorldRenderSystem::Instance().Render(frame);
        return frame;
    }
};

}  // namespace

TEST(WorldRenderSystem, EmitsTheCameraLightAndVisibleMeshes) {
    World w;
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetLocalEulerAngles({90, 0, 0});  // shining straight down
    auto* light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.9f, 0.75f));
    light->SetIntensity(1.2f);

    // The one object expected to be drawn. The others each fail for a different reason: inactive
    // object, disabled renderer, culled layer, no mesh.
    GameObject* box = Shape("Box", PrimitiveType::Box, {1, 0, 0}, Color(1, 0, 0));
    box->GetTransform()->SetLocalScale({2, 1, 1});
    Shape("Hidden", PrimitiveType::Sphere, {}, Color(0, 1, 0))->SetActive(false);
    Shape("Off", PrimitiveType::Sphere, {}, Color(0, 1, 0))->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* culled = Shape("OtherLayer", PrimitiveType::Cylinder, {}, Color(0, 0, 1));
    culled->SetLayer(7);
    GameObject* noMesh = GameObject::Create("NoMesh");
    noMesh->AddComponent<MeshRenderer>();
    // Clears bit 7 only, so layer 7 is culled and the other layers stay visible.
    w.camera->SetCullingMask(~(1 << 7));

    RenderList frame = w.Render();
    ASSERT_TRUE(frame.HasCamera());
    EXPECT_TRUE(Near(frame.Camera().view, w.camera->WorldToCameraMatrix()));
    EXPECT_TRUE(Near(frame.Camera().projection, w.camera->ProjectionMatrix()));
    // The screen size of a Runtime made with default settings; the text tests below count on the
    // same 540 by 960.
    EXPECT_EQ(frame.Camera().viewport, (Rect{0, 0, 540, 960}));
    EXPECT_TRUE(frame.Camera().clearColor);
    EXPECT_EQ(frame.Camera().background, Color::FromRGBA8(250, 230, 200));
    EXPECT_NEAR(frame.Light().direction.y, -1, 1e-5f);
    EXPECT_EQ(frame.Light().intensity, 1.2f);

    ASSERT_EQ(frame.MeshDraws().size(), 1u);
    const MeshDraw& draw = frame.MeshDraws()[0];
    EXPECT_EQ(draw.mesh, Mesh::Shared(PrimitiveType::Box));
    EXPECT_EQ(draw.color, Color(1, 0, 0));
    // Includes the object's scale of 2 along x, not just its position.
    EXPECT_TRUE(Near(draw.world, box->GetTransform()->LocalToWorldMatrix()));

    // Showing the hidden object brings it into the next frame.
    w.runtime.Scenes().ActiveScene()->Find("Hidden")->SetActive(true);
    EXPECT_EQ(w.Render().MeshDraws().size(), 2u);
}

TEST(WorldRenderSystem, ParticlesAreDrawnFacingTheCamera) {
    World w;
    // The settings are made before the build ends, so the system does not start by itself and the
    // particles emitted by hand are the only ones.
    w.runtime.BeginBuild();
    GameObject* o = GameObject::Create("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetStartSize(0.5f);
    ps->SetStartColor(Color(1, 0.8f, 0.1f));
    w.runtime.EndBuild();
    // No time passes between this and the render, so exactly three particles are alive.
    ps->Emit(3);
    RenderList frame = w.Render();
    ASSERT_EQ(frame.MeshDraws().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const MeshDraw& d = frame.MeshDraws()[i];
        EXPECT_EQ(d.mesh, Mesh::Shared(PrimitiveType::Quad));
        EXPECT_TRUE(d.unlit);
        // The quad's normal (-z of the mesh) points back at the camera, which looks down +z.
        Vector3 normal = d.world.MultiplyVector({0, 0, -1}).Normalized();
        EXPECT_NEAR(normal.z, -1, 1e-4f);
        // The quad's unit edge is scaled to the start size of 0.5.
        EXPECT_NEAR(d.world.MultiplyVector({1, 0, 0}).Magnitude(), 0.5f, 1e-4f);
        // Draws come in the order of Particles(), so the index i pairs each draw with its
        // particle.
        EXPECT_NEAR(Vector3::Distance(d.world.Translation(), ps->WorldPosition(ps->Particles()[i])), 0,
                    1e-5f);
    }
    ps->SetRenderMode(ParticleSystemRenderMode::Mesh);
    ps->SetRenderMesh(PrimitiveType::Cylinder);
    ps->SetRenderMeshScale({1, 0.2f, 1});
    frame = w.Render();
    ASSERT_EQ(frame.MeshDraws().size(), 3u);
    EXPECT_EQ(frame.MeshDraws()[0].mesh, Mesh::Shared(PrimitiveType::Cylinder));
    // The mesh scale multiplies the particle size: 0.2 × 0.5 = 0.1.
    EXPECT_NEAR(frame.MeshDraws()[0].world.MultiplyVector({0, 1, 0}).Magnitude(), 0.1f, 1e-4f);
    // A mesh of the effect's own, shared by every particle, until a primitive is asked for again.
    auto coin = std::make_shared<const Mesh>(Mesh::Coin(10));
    ps->SetRenderMesh(coin);
    frame = w.Render();
    ASSERT_EQ(frame.MeshDraws().size(), 3u);
    for (const MeshDraw& d : frame.MeshDraws()) {
        // Compares pointers, so each particle must use this very mesh and not a copy.
        EXPECT_EQ(d.mesh, coin);
    }
    ps->SetRenderMesh(PrimitiveType::Sphere);
    EXPECT_EQ(w.Render().MeshDraws()[0].mesh, Mesh::Shared(PrimitiveType::Sphere));
}

TEST(WorldRenderSystem, TextMeshesAreDrawnAtTheirProjectedPlace) {
    World w;
    GameObject* label = GameObject::Create("Bonus");
    auto* text = label->AddComponent<TextMesh>("+3");
    text->SetColor(Color(1, 1, 0));
    RenderList frame = w.Render();
    ASSERT_EQ(frame.TextRuns().size(), 1u);
    EXPECT_EQ(frame.TextRuns()[0].color, Color(1, 1, 0));
    ASSERT_GT(frame.Glyphs().size(), 0u);
    // Centred on the middle of the screen, one em of 0.25 units at 10 units away.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Gathers the box around all glyphs. The start values are inverted so that the first glyph
    // replaces them.
    for (const GlyphQuad& g : frame.Glyphs()) {
        minX = std::min(minX, g.screen.XMin());
        maxX = std::max(maxX, g.screen.XMax());
        minY = std::min(minY, g.screen.YMin());
        maxY = std::max(maxY, g.screen.YMax());
    }
    EXPECT_NEAR((minX + maxX) / 2, 270, 3);
    EXPECT_NEAR((minY + maxY) / 2, 480, 6);
    // At 10 units the view is 2 × 10 × tan 30° ≈ 11.55 units high over 960 pixels, or about 83.1
    // pixels per unit. An em of 0.25 units is then about 20.8 pixels.
    const float em = 960 / (2 * 10 * std::tan(30 * Deg2Rad)) * 0.25f;
    EXPECT_GT(maxY - minY, em * 0.5f);
    EXPECT_LT(maxY - minY, em * 1.2f);

    // Nearer means larger; behind the camera means not drawn; two lines give two runs.
    label->GetTransform()->SetLocalPosition({0, 0, -5});
    RenderList nearer = w.Render();
    ASSERT_FALSE(nearer.Glyphs().empty());
    // Moving from 10 to 5 units away should double the size; the factor of 1.5 leaves room for
    // rounding.
    EXPECT_GT(nearer.Glyphs()[0].screen.height, frame.Glyphs()[0].screen.height * 1.5f);
    // The camera stands at z = -10 and looks along +z, so this is behind it.
    label->GetTransform()->SetLocalPosition({0, 0, -20});
    EXPECT_TRUE(w.Render().TextRuns().empty());
    label->GetTransform()->SetLocalPosition({0, 0, 0});
    text->SetText("Boost activated\n for 30 minutes");
    EXPECT_EQ(w.Render().TextRuns().size(), 2u);
}

// An outlined label draws its grown edge first; the edge's width follows the text's size on screen and its
// alpha fades with the text's.
TEST(WorldRenderSystem, OutlinedTextMeshesDrawTheirEdgeUnderTheTextAndFadeWithIt) {
    World w;
    GameObject* label = GameObject::Create("Bonus");
    auto* text = label->AddComponent<TextMesh>("+3");
    const Color gold(1, 0.9f, 0.4f, 0.5f), brown(0.2f, 0.1f, 0, 0.8f);
    text->SetColor(gold);
    text->SetOutline(brown, 0.1f);
    RenderList frame = w.Render();
    // One line of text now gives two runs, and their order matters: the later run is drawn over
    // the earlier one.
    ASSERT_EQ(frame.TextRuns().size(), 2u);
    // The outline's own alpha is multiplied by the text's: 0.8 × 0.5 = 0.4.
    EXPECT_EQ(frame.TextRuns()[0].color, Color(0.2f, 0.1f, 0, 0.4f));
    EXPECT_EQ(frame.TextRuns()[1].color, gold);
    const float em = 960 / (2 * 10 * std::tan(30 * Deg2Rad)) * 0.25f;
    // Each run names its first glyph in the list shared by the whole frame, so these two are the
    // same character as edge and as text.
    const Rect edge = frame.Glyphs()[frame.TextRuns()[0].firstGlyph].screen;
    const Rect glyph = frame.Glyphs()[frame.TextRuns()[1].firstGlyph].screen;
    // The em is about 20.8 pixels, so a width of 0.1 em is 2.08, rounded to 2 whole pixels on the
    // left side.
    EXPECT_NEAR(glyph.XMin() - edge.XMin(), std::round(em * 0.1f), 0.01f);
    // A width of zero turns the outline off, leaving only the text's run.
    text->SetOutline(brown, 0);
    EXPECT_EQ(w.Render().TextRuns().size(), 1u);
}

TEST(WorldRenderSystem, NothingWithoutAMainCamera) {
    Runtime runtime;
    // A visible mesh is present, so the empty list below is due to the missing camera.
    Shape("Box", PrimitiveType::Box, {}, Color::White());
    RenderList frame;
    WorldRenderSystem::Instance().Render(frame);
    EXPECT_FALSE(frame.HasCamera());
    EXPECT_TRUE(frame.MeshDraws().empty());
}

TEST(WorldRenderSystem, TheRuntimeDrawsTheWorldBeforeTheUI) {
    auto backend = std::make_unique<HeadlessBackend>();
    // The runtime takes over ownership below, so this plain pointer is kept to read the results
    // and is valid only while the runtime holds the backend.
    HeadlessBackend* headless = backend.get();
    Runtime runtime({}, std::move(backend));
    RenderList frame;
    runtime.SetRenderTarget(&frame);
    GameObject* c = GameObject::Create("Camera");
    c->GetTransform()->SetLocalPosition({0, 0, -10});
    c->AddComponent<Camera>();
    Shape("Box", PrimitiveType::Box, {}, Color::White());
    Shape("Ball", PrimitiveType::Sphere, {1, 0, 0}, Color::White());
    frame.Clear();
    // One step must both render the world and present it: one frame with the two shapes in it.
    runtime.Step();
    EXPECT_EQ(headless->PresentedFrames(), 1);
    EXPECT_EQ(headless->LastFrame().meshDraws, 2u);
    // Only the sign is checked: the world's place before the UI rests on an order below zero.
    EXPECT_LT(WorldRenderSystem::Instance().RenderOrder(), 0);
}
