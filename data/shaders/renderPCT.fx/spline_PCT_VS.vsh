#version 100
// A ribbon along a batch of spline points drawn on the patch grid (128 x 4).
// Each grid vertex is (s, a, 0): s runs along the batch, a across the ribbon.
// Registers: 0-3 world x view x projection rows; 12 global colour; 13
// depth-inject value; 22 (points in the batch, width, 0, 0); from 30 the
// points (x, y, z, w), w being the point's parameter p, or -1 - p for a
// flagged point. The ribbon runs from the batch's second point to its
// last-but-one (Catmull-Rom through the neighbours); the texture's u follows
// the parameters, v runs across.

attribute vec4 _xPOSITION;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C22_vs_xSplineParams;
uniform vec4 o_x_C30_vs_xPoints[18];

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
// Fog boxes are not applied to these primitives (see default_PS).
varying vec4 v_fog;
varying vec2 v_fogAlpha;

float parameterOf(float w)
{
    return w >= 0.0 ? w : -1.0 - w;
}

void main()
{
    float count = o_x_C22_vs_xSplineParams.x;
    float segments = max(count - 3.0, 1.0);
    float along = _xPOSITION.x * segments;
    float segment = min(floor(along), segments - 1.0);
    float t = along - segment;
    int i = int(segment + 0.5);
    vec3 p0 = o_x_C30_vs_xPoints[i].xyz;
    vec3 p1 = o_x_C30_vs_xPoints[i + 1].xyz;
    vec3 p2 = o_x_C30_vs_xPoints[i + 2].xyz;
    vec3 p3 = o_x_C30_vs_xPoints[i + 3].xyz;
    float t2 = t * t;
    float t3 = t2 * t;
    vec3 point = 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                        (3.0 * p1 - p0 - 3.0 * p2 + p3) * t3);
    vec3 tangent = 0.5 * ((p2 - p0) + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * (2.0 * t) +
                          (3.0 * p1 - p0 - 3.0 * p2 + p3) * (3.0 * t2));
    float len = length(tangent.xy);
    vec2 normal = len > 0.000001 ? vec2(-tangent.y, tangent.x) / len : vec2(0.0, 1.0);
    float across = _xPOSITION.y - 0.5;
    vec4 position = vec4(point.xy + normal * (o_x_C22_vs_xSplineParams.y * across), point.z, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = o_x_C12_vs_xGlobalColor;
    float u = mix(parameterOf(o_x_C30_vs_xPoints[i + 1].w), parameterOf(o_x_C30_vs_xPoints[i + 2].w), t);
    v_uv0 = vec2(u, _xPOSITION.y);
    v_uv1 = v_uv0;
    v_fog = vec4(0.0);
    v_fogAlpha = vec2(0.0);
}
