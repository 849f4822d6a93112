/*
 * Records one fixed, varied frame into a RenderList, for tests that compare pixels or count draw
 * calls. The 3D room goes in first, and the 2D items follow from back to front, so the order of
 * the calls decides what covers what. Coordinates have y pointing up from the bottom edge, and
 * most of them are fixed numbers laid out for a 540 x 960 surface. The sky and coin pictures are
 * computed once and reused by later calls, so frames built one after another refer to the same
 * images.
 */
#include "render/TestCanvas.h"

#include <cmath>

namespace Engine::Testing {

namespace {

// One pixel wide, because it is meant to be stretched sideways. Dividing by 255 rather than 256
// makes row 0 exactly the top colour and row 255 exactly the bottom one.
std::shared_ptr<Image> VerticalGradient(Color top, Color bottom) {
    auto image = std::make_shared<Image>(1, 256);
    for (int y = 0; y < 256; ++y) {
        const float t = static_cast<float>(y) / 255.0f;
        image->SetPixel(0, y,
                        Color(Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t)));
    }
    return image;
}

// A coin: gold disc with a darker rim and a star-ish highlight, drawn procedurally.
std::shared_ptr<Image> CoinPicture() {
    const int n = 64;
    auto image = std::make_shared<Image>(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Measures from the pixel's centre, so the picture is symmetric: column 0 gives about
            // -0.492 and column 63 about 0.492.
            const float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f,
                        dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Whatever lies beyond radius 0.40 keeps this colour, the corners of the square
            // included. The round shape comes from the corner radii given when the picture is
            // drawn.
            Color c = Palette::CoinEdge;
            if (r < 0.40f) {
                // dy is negative in the upper rows, so the face is lighter there: about 0.97 at
                // the top of the disc and 0.73 at the bottom.
                const float shade = 0.85f + 0.3f * (-dy);
                c = Color(std::fmin(1.0f, Palette::Coin.r * shade), std::fmin(1.0f, Palette::Coin.g * shade),
                          std::fmin(1.0f, Palette::Coin.b * shade));
            }
            // Painted after the face so that it replaces it, leaving a thin ring inside the coin.
            if (r < 0.22f && r > 0.16f) {
                c = Palette::CoinEdge;
            }
            image->SetPixel(x, y, c);
        }
    }
    return image;
}

// A chunky button: darker lip below, face on top, centred label.
void Button(RenderList& list, Font& bold, Rect face, Color faceColor, Color edge, const char* label,
            float size, Color labelColor = Color::White()) {
    RoundedRect lip;
    // The same shape moved down by 8, drawn before the face so that only a strip 8 high shows
    // below it. A button therefore reaches 8 below the rectangle it is given, and its shadow
    // further still.
    lip.rect = Rect(face.x, face.y - 8, face.width, face.height);
    lip.radii = CornerRadii::All(28);
    lip.fill = edge;
    lip.shadow = {{0, -6}, 12, Palette::Shadow};
    list.DrawRoundedRect(lip);
    RoundedRect top;
    top.rect = face;
    top.radii = CornerRadii::All(28);
    top.fill = faceColor;
    list.DrawRoundedRect(top);
    // A soft highlight across the upper half.
    list.DrawRect(Rect(face.x + 10, face.y + face.height * 0.55f, face.width - 20, face.height * 0.32f),
                  Color(1, 1, 1, 0.18f), face.height * 0.16f);
    const float w = bold.MeasureText(label, size);
    // Centres the text's full height, not just its capitals. Descent counts as negative: with an
    // ascent of 26 and a descent of -6, the baseline goes 10 below the middle of the face.
    const float baseline = face.y + face.height / 2 - (bold.Ascent(size) + bold.Descent(size)) / 2;
    list.DrawText(bold, size, {std::round(face.x + (face.width - w) / 2), baseline}, labelColor, label);
}

void Scene3D(RenderList& list, int width, int height) {
    Camera3D camera;
    const float top = static_cast<float>(height) - 120;
    // Leaves 540 below for the sheet and 120 above for the logo. At a height of 960 the viewport
    // runs from 540 to 840, and 540 / 300 gives an aspect of 1.8. The height must be more than
    // 660, or nothing is left to divide by.
    camera.viewport = Rect(0, 540, static_cast<float>(width), top - 540);
    // The eye is at positive x and negative z, opposite the two walls at negative x and positive
    // z, so neither wall hides the furniture.
    camera.view = Matrix4x4::LookAt({3.2f, 3.0f, -4.2f}, {0, 0.4f, 0}, Vector3::Up());
    camera.projection = Matrix4x4::Perspective(40, camera.viewport.width / camera.viewport.height, 0.1f, 50);
    list.SetCamera(camera);
    DirectionalLight light;
    light.direction = {0.5f, -1.0f, 0.8f};
    light.color = Color(1, 0.95f, 0.85f);
    light.intensity = 0.85f;
    light.ambient = Color(0.35f, 0.3f, 0.42f);
    list.SetLight(light);
    const auto box = Mesh::Shared(PrimitiveType::Box);
    const auto cylinder = Mesh::Shared(PrimitiveType::Cylinder);
    const auto sphere = Mesh::Shared(PrimitiveType::Sphere);
    const auto quad = Mesh::Shared(PrimitiveType::Quad);
    // Floor, two walls, and a few furnishings.
    list.DrawMesh(box, Matrix4x4::TRS({0, -0.1f, 0}, Quaternion::Identity(), {4, 0.2f, 4}),
                  Color::FromRGBA8(0xC9, 0x8A, 0x5A));
    list.DrawMesh(box, Matrix4x4::TRS({0, 1.0f, 2.05f}, Quaternion::Identity(), {4, 2.2f, 0.1f}),
                  Palette::Surface);
    list.DrawMesh(box, Matrix4x4::TRS({-2.05f, 1.0f, 0}, Quaternion::Identity(), {0.1f, 2.2f, 4}),
                  Palette::Outline);
    list.DrawMesh(box, Matrix4x4::TRS({0.7f, 0.35f, 0.8f}, Quaternion::Euler(0, 20, 0), {1.4f, 0.5f, 0.9f}),
                  Palette::Ruxo);
    list.DrawMesh(cylinder, Matrix4x4::TRS({-1.2f, 0.6f, 1.2f}, Quaternion::Identity(), {0.12f, 1.2f, 0.12f}),
                  Palette::Text);
    list.DrawMesh(cylinder, Matrix4x4::TRS({-1.2f, 1.3f, 1.2f}, Quaternion::Identity(), {0.6f, 0.35f, 0.6f}),
                  Palette::Coin);
    list.DrawMesh(sphere, Matrix4x4::TRS({-0.5f, 0.4f, -0.6f}, Quaternion::Identity(), {0.8f, 0.8f, 0.8f}),
                  Palette::Success);
    list.DrawMesh(sphere, Matrix4x4::TRS({1.4f, 1.5f, -0.4f}, Quaternion::Identity(), {0.3f, 0.3f, 0.3f}),
                  Palette::Glow, true);
    // The back wall's inner face is at 2.05 - 0.05 = 2.0. The picture hangs 0.01 in front of it,
    // as two surfaces at the same depth would flicker into each other.
    list.DrawMesh(quad, Matrix4x4::TRS({0.6f, 1.35f, 1.99f}, Quaternion::Identity(), {0.9f, 0.7f, 1}),
                  Palette::Zvq);
}

}  // namespace

void BuildTestCanvas(RenderList& list, int width, int height) {
    Font& regular = *Font::Shared(Font::RegularPath);
    Font& bold = *Font::Shared(Font::BoldPath);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    list.SetClearColor(Palette::SkyTop);
    Scene3D(list, width, height);

    // The sky under the world's viewport and around it: a picture stretched over the whole screen, drawn
    // only outside the 3D viewport so the room stays visible.
    static const auto sky = VerticalGradient(Palette::SkyTop, Palette::SkyBottom);
    // Each strip takes the part of the gradient that belongs to its place on the screen, so the
    // two match as if one picture lay behind the room. At a height of 960 this one takes the
    // lowest 0.5625 and the next takes 0.875 to 1.
    list.DrawImage({Rect(0, 0, w, 540), sky, Rect(0, 0, 1, 540 / h)});
    list.DrawImage({Rect(0, h - 120, w, 120), sky, Rect(0, (h - 120) / h, 1, 120 / h)});

    // Logo with its darker edge, and the tagline.
    const float logoSize = 64;
    const float logoWidth = bold.MeasureText("Brisko", logoSize);
    const float logoX = std::round((w - logoWidth) / 2);
    // The dark copy sits 4 lower and is drawn first, which leaves a rim under the bright letters.
    list.DrawText(bold, logoSize, {logoX, h - 84}, Palette::CoinEdge, "Brisko");
    list.DrawText(bold, logoSize, {logoX, h - 80}, Palette::Coin, "Brisko");
    const char* tagline = "Tap. Earn. Get cosy.";
    list.DrawText(regular, 18, {std::round((w - regular.MeasureText(tagline, 18)) / 2), h - 110},
                  Palette::MutedOnDark, tagline);

    // Balance pill over the room, with a picture clipped to a circle.
    RoundedRect pill;
    pill.rect = Rect(20, 548, 190, 52);
    // Half of the height of 52, so the ends are full half circles. The same holds for the coin, 40
    // wide with a radius of 20.
    pill.radii = CornerRadii::All(26);
    pill.fill = Palette::SurfaceDark.WithAlpha(0.9f);
    list.DrawRoundedRect(pill);
    static const auto coin = CoinPicture();
    list.DrawImage({Rect(26, 554, 40, 40), coin, Rect(0, 0, 1, 1), Color::White(), CornerRadii::All(20)});
    list.DrawText(bold, 26, {76, 564}, Color::White(), "1.24M");

    // The sheet.
    RoundedRect sheet;
    sheet.rect = Rect(24, 40, w - 48, 470);
    sheet.radii = CornerRadii::All(40);
    sheet.fill = Palette::Surface;
    sheet.borderWidth = 3;
    sheet.borderColor = Palette::Outline;
    sheet.shadow = {{0, -8}, 16, Palette::Shadow};
    list.DrawRoundedRect(sheet);
    list.DrawText(bold, 30, {48, 462}, Palette::Text, "Investments x30");
    list.DrawText(regular, 18, {48, 434}, Palette::TextMuted,
                  "Double coins for every tap \xE2\x80\xA2 caf\xC3\xA9");

    Button(list, bold, Rect(48, 350, 210, 60), Palette::Primary, Palette::PrimaryEdge, "Start", 28);
    Button(list, bold, Rect(282, 350, 210, 60), Palette::Success, Palette::SuccessEdge, "Buy", 28);
    Button(list, bold, Rect(48, 268, 210, 56), Palette::Zvq, Palette::ZvqEdge, "Reinvest", 24);
    // Disabled look: the whole group at half opacity.
    list.PushOpacity(0.5f);
    Button(list, bold, Rect(282, 268, 210, 56), Color::FromRGBA8(0xC8, 0xBE, 0xB4),
           Color::FromRGBA8(0x9A, 0x8E, 0x84), "Start", 24);
    // Without this, the rest of the frame would be drawn at half opacity too.
    list.PopOpacity();

    // A scrolled list: rows run past the clip on both ends and are cut there.
    const Rect clip = TestCanvasClip;
    RoundedRect well;
    // Four larger than the clip on each side, so it has to be drawn before PushClip or its margin
    // would be cut off.
    well.rect = Rect(clip.x - 4, clip.y - 4, clip.width + 8, clip.height + 8);
    well.radii = CornerRadii::All(16);
    well.fill = Palette::Outline.WithAlpha(0.5f);
    list.DrawRoundedRect(well);
    list.PushClip(clip);
    const char* rows[] = {"Lamp", "Bed", "Workplace", "Posters"};
    for (int i = 0; i < 4; ++i) {
        RoundedRect cell;
        // The clip spans 96 to 246. Row 0 spans 206 to 260 and is cut at the top, row 1 fits at
        // 144 to 198, row 2 spans 82 to 136 and is cut at the bottom, and row 3, at 20 to 74, is
        // hidden completely.
        cell.rect =
            Rect(clip.x + 8, clip.y + clip.height - 40 - static_cast<float>(i) * 62, clip.width - 16, 54);
        cell.radii = CornerRadii::All(16);
        cell.fill = i == 2 ? Color::FromRGBA8(0xE6, 0xF7, 0xEC) : Palette::Raised;
        cell.borderWidth = i == 2 ? 4 : 2;
        cell.borderColor = i == 2 ? Palette::Success : Palette::Outline;
        list.DrawRoundedRect(cell);
        list.DrawText(bold, 22, {cell.rect.x + 16, cell.rect.y + 19}, Palette::Text, rows[i]);
        list.DrawText(regular, 16, {cell.rect.XMax() - 110, cell.rect.y + 20}, Palette::TextMuted,
                      "lvl 3 / 10");
    }
    // Has to come before the tab, which lies at 56 to 84, below the clip, and would otherwise
    // vanish.
    list.PopClip();

    // Per-corner radii: a tab with square bottom corners, and a danger chip.
    RoundedRect tab;
    tab.rect = Rect(48, 56, 150, 28);
    tab.radii = {0, 0, 14, 14};
    tab.fill = Palette::Danger;
    list.DrawRoundedRect(tab);
    list.DrawText(bold, 15, {62, 65}, Color::White(), "Not enough");
    // The byte FF can never occur in valid UTF-8, so this line also covers how text drawing copes
    // with a broken character between good ones.
    list.DrawText(regular, 14, {220, 64}, Palette::TextMuted, "Small 14 \xE2\x80\x94 v0.1 \xC2\xB7 \xFF?");
}

}  // namespace Engine::Testing
