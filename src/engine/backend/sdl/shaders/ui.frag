#version 300 es
precision highp float;

uniform lowp sampler2D u_atlas;  // glyph coverage (R8)
uniform lowp sampler2D u_image;  // the current picture (RGBA)

in highp vec2 v_uv;
in highp vec2 v_local;
flat in highp vec2 v_halfSize;
flat in highp vec4 v_radii;
in lowp vec4 v_color;
flat in lowp vec4 v_borderColor;
flat in highp vec4 v_params;
flat in highp vec4 v_clip;

layout(location = 0) out lowp vec4 o_color;

const int ModeShape = 0;
const int ModeShadow = 1;
const int ModeImage = 2;
const int ModeText = 3;

// Signed distance to a rectangle with a radius per corner (negative inside), in pixels.
float RoundedBoxDistance(vec2 p, vec2 halfSize, vec4 radii) {
    float r = p.x > 0.0 ? (p.y > 0.0 ? radii.z : radii.y) : (p.y > 0.0 ? radii.w : radii.x);
    r = min(r, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

// Abramowitz-Stegun approximation, good to 5e-4: enough for an 8-bit shadow.
float Erf(float x) {
    float s = sign(x);
    float a = abs(x);
    float t = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    t *= t;
    return s - s / (t * t);
}

void main() {
    // Clipping here instead of with scissor keeps every clip region in the same batch.
    vec2 frag = gl_FragCoord.xy;
    if (frag.x < v_clip.x || frag.y < v_clip.y || frag.x >= v_clip.z || frag.y >= v_clip.w) {
        discard;
    }
    int mode = int(v_params.z + 0.5);
    vec4 color;
    if (mode == ModeText) {
        float coverage = texture(u_atlas, v_uv).r;
        color = vec4(v_color.rgb, v_color.a * coverage);
    } else {
        float d = RoundedBoxDistance(v_local, v_halfSize, v_radii);
        if (mode == ModeShadow) {
            // A Gaussian blur of the shape: sigma is half the blur distance.
            float sigma = max(v_params.y * 0.5, 0.5);
            float a = 0.5 - 0.5 * Erf(d / (sigma * 1.41421356));
            color = vec4(v_color.rgb, v_color.a * a);
        } else {
            vec4 fill = mode == ModeImage ? texture(u_image, v_uv) * v_color : v_color;
            // Mix in premultiplied form so a translucent border blends cleanly with the fill.
            vec4 fillP = vec4(fill.rgb * fill.a, fill.a);
            float borderWidth = v_params.x;
            if (borderWidth > 0.0) {
                vec4 borderP = vec4(v_borderColor.rgb * v_borderColor.a, v_borderColor.a);
                float inside = clamp(0.5 - (d + borderWidth), 0.0, 1.0);
                fillP = mix(borderP, fillP, inside);
            }
            float coverage = clamp(0.5 - d, 0.0, 1.0);
            o_color = fillP * coverage;
            return;
        }
    }
    o_color = vec4(color.rgb * color.a, color.a);
}
