#version 300 es
precision highp float;

uniform highp vec3 u_lightDirection;  // the way the light travels, normalised
uniform lowp vec3 u_lightColor;        // colour times intensity
uniform lowp vec3 u_ambient;

in highp vec3 v_normal;
in lowp vec4 v_color;
in highp float v_unlit;

layout(location = 0) out lowp vec4 o_color;

void main() {
    vec3 n = normalize(v_normal);
    float lambert = max(dot(n, -u_lightDirection), 0.0);
    vec3 lit = v_color.rgb * (u_ambient + u_lightColor * lambert);
    vec3 rgb = v_unlit > 0.5 ? v_color.rgb : lit;
    o_color = vec4(min(rgb, vec3(1.0)) * v_color.a, v_color.a);
}
