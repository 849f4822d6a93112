#version 300 es
// Instanced meshes: one draw call per distinct mesh, each instance with its own transform and colour.
precision highp float;

uniform highp mat4 u_viewProjection;

layout(location = 0) in highp vec3 a_position;
layout(location = 1) in highp vec3 a_normal;
layout(location = 2) in highp vec2 a_uv;
layout(location = 3) in highp vec4 a_world0;  // world matrix columns
layout(location = 4) in highp vec4 a_world1;
layout(location = 5) in highp vec4 a_world2;
layout(location = 6) in highp vec4 a_world3;
layout(location = 7) in highp vec3 a_normal0;  // inverse-transpose columns, for scaled shapes
layout(location = 8) in highp vec3 a_normal1;
layout(location = 9) in highp vec3 a_normal2;
layout(location = 10) in lowp vec4 a_color;
layout(location = 11) in highp float a_unlit;

out highp vec3 v_normal;
out highp vec3 v_world;
out lowp vec4 v_color;
out highp float v_unlit;

void main() {
    mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
    mat3 normalMatrix = mat3(a_normal0, a_normal1, a_normal2);
    v_normal = normalMatrix * a_normal;
    v_color = a_color;
    v_unlit = a_unlit;
    vec4 position = world * vec4(a_position, 1.0);
    v_world = position.xyz;
    gl_Position = u_viewProjection * position;
}
