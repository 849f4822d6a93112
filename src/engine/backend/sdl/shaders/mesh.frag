#version 300 es
precision highp float;

uniform highp vec3 u_lightDirection;  // the way the light travels, normalised
uniform lowp vec3 u_lightColor;        // colour times intensity
uniform lowp vec3 u_ambient;
uniform highp vec3 u_pointPosition;  // the lamp, in world space
uniform lowp vec3 u_pointColor;      // colour times intensity; black without one
uniform highp float u_pointRange;

in highp vec3 v_world;
in highp vec3 v_normal;
in lowp vec4 v_color;
in highp float v_unlit;

layout(location = 0) out lowp vec4 o_color;

void main() {
    vec3 n = normalize(v_normal);
    float lambert = max(dot(n, -u_lightDirection), 0.0);
    // The point light fades as (1 - (d / range)^2)^2: full near the lamp, nothing at and past its range,
    // with no edge where it ends.
    vec3 toPoint = u_pointPosition - v_world;
    float distance2 = dot(toPoint, toPoint);
    float fade = clamp(1.0 - distance2 / (u_pointRange * u_pointRange), 0.0, 1.0);
    float pointLambert = max(dot(n, toPoint * inversesqrt(max(distance2, 1e-6))), 0.0);
    vec3 lit = v_color.rgb * (u_ambient + u_lightColor * lambert + u_pointColor * (pointLambert * fade * fade));
    vec3 rgb = v_unlit > 0.5 ? v_color.rgb : lit;
    o_color = vec4(min(rgb, vec3(1.0)) * v_color.a, v_color.a);
}
