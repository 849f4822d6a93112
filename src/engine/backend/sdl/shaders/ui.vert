#version 300 es
// Batched 2D: every UI quad of a frame goes through this one program; the mode picks the look per quad.
precision highp float;

uniform highp vec2 u_viewportSize;

layout(location = 0) in highp vec2 a_position;   // pixels, origin bottom-left
layout(location = 1) in highp vec2 a_uv;
layout(location = 2) in highp vec2 a_local;      // pixels from the shape's centre
layout(location = 3) in highp vec2 a_halfSize;
layout(location = 4) in highp vec4 a_radii;      // bottom-left, bottom-right, top-right, top-left
layout(location = 5) in lowp vec4 a_color;
layout(location = 6) in lowp vec4 a_borderColor;
layout(location = 7) in highp vec4 a_params;     // border width, blur, mode, unused
layout(location = 8) in highp vec4 a_clip;       // x0, y0, x1, y1 in pixels

out highp vec2 v_uv;
out highp vec2 v_local;
flat out highp vec2 v_halfSize;
flat out highp vec4 v_radii;
out lowp vec4 v_color;
flat out lowp vec4 v_borderColor;
flat out highp vec4 v_params;
flat out highp vec4 v_clip;

void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_halfSize = a_halfSize;
    v_radii = a_radii;
    v_color = a_color;
    v_borderColor = a_borderColor;
    v_params = a_params;
    v_clip = a_clip;
    gl_Position = vec4(a_position / u_viewportSize * 2.0 - 1.0, 0.0, 1.0);
}
