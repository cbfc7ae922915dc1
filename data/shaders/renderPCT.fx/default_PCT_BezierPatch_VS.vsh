#version 100
// Bezier ribbons drawn on the patch grid. Each grid vertex is (a, t, patch):
// a runs across the ribbon, t along the curve, patch is the patch's index in
// the buffer.
// Registers: 0-3 world x view x projection rows; 12 global colour; 13
// depth-inject value; 22 depth (z, z, z, z); 23 (row scale, swap, first
// patch, 0): t is scaled by the row scale (a patch drawn with fewer rows than
// the grid has), the patch index is offset by the first patch, and a non-zero
// swap turns the texture (the along-curve coordinate becomes v). From 30
// five registers per patch: four control points (x, y, u, width), then
// (v centre, v size, 0, 0); from 158 two per patch: start and end colours.
// A draw holds ZOR_BEZIER_PATCHES patches: the adapter defines it from the
// vertex uniform vectors of its context (8 + 7 per patch) and splits larger
// buffers.

attribute vec4 _xPOSITION;

#ifndef ZOR_BEZIER_PATCHES
#define ZOR_BEZIER_PATCHES 17
#endif
uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C22_vs_xPatchParams[2];
uniform vec4 o_x_C30_vs_xGeometry[ZOR_BEZIER_PATCHES * 5];
uniform vec4 o_x_C158_vs_xColors[ZOR_BEZIER_PATCHES * 2];

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
// Fog boxes are not applied to these primitives (see default_PS).
varying vec4 v_fog;
varying vec2 v_fogAlpha;

vec4 bezier(vec4 a, vec4 b, vec4 c, vec4 d, float t)
{
    float s = 1.0 - t;
    return a * (s * s * s) + b * (3.0 * s * s * t) + c * (3.0 * s * t * t) + d * (t * t * t);
}

vec2 bezierTangent(vec2 a, vec2 b, vec2 c, vec2 d, float t)
{
    float s = 1.0 - t;
    return (b - a) * (3.0 * s * s) + (c - b) * (6.0 * s * t) + (d - c) * (3.0 * t * t);
}

void main()
{
    vec4 params = o_x_C22_vs_xPatchParams[1];
    float across = _xPOSITION.x - 0.5;
    float t = min(_xPOSITION.y * params.x, 1.0);
    int patchIndex = int(_xPOSITION.z + 0.5) + int(params.z + 0.5);
    int base = patchIndex * 5;
    vec4 c0 = o_x_C30_vs_xGeometry[base];
    vec4 c1 = o_x_C30_vs_xGeometry[base + 1];
    vec4 c2 = o_x_C30_vs_xGeometry[base + 2];
    vec4 c3 = o_x_C30_vs_xGeometry[base + 3];
    vec4 band = o_x_C30_vs_xGeometry[base + 4];
    vec4 point = bezier(c0, c1, c2, c3, t);
    vec2 tangent = bezierTangent(c0.xy, c1.xy, c2.xy, c3.xy, t);
    float len = length(tangent);
    vec2 normal = len > 0.000001 ? vec2(-tangent.y, tangent.x) / len : vec2(0.0, 1.0);
    vec2 xy = point.xy + normal * (point.w * across);

    vec4 position = vec4(xy, o_x_C22_vs_xPatchParams[0].x, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    vec4 color = mix(o_x_C158_vs_xColors[patchIndex * 2], o_x_C158_vs_xColors[patchIndex * 2 + 1], t);
    v_color = color * o_x_C12_vs_xGlobalColor;
    vec2 uv = vec2(point.z, band.x + across * band.y);
    v_uv0 = params.y != 0.0 ? uv.yx : uv;
    v_uv1 = v_uv0;
    v_fog = vec4(0.0);
    v_fogAlpha = vec2(0.0);
}
