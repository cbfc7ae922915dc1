#version 100
// Skeletal animation patches drawn on the patch grid. Each grid vertex is
// (s, r, patch): s runs along the patch's two curves, r from the first curve
// to the second, patch is the patch's index in the batch.
// Registers (four floats each): 0-3 world x view x projection rows; 12
// global colour; 13 depth-inject value; 22 patch depth (z, z, z, z); 23
// (1, 1, 0, 0); from 30 eight control points per patch, (x, y, u, v): the
// first cubic curve's four, then the second's; from 158 one register per
// patch, the alphas of the first curve's start and end and of the second
// curve's start and end.
// A draw holds ZOR_PATCHES patches: the adapter defines it from the vertex
// uniform vectors of its context (8 + 9 per patch) and splits larger
// batches.

attribute vec4 _xPOSITION;

#ifndef ZOR_PATCHES
#define ZOR_PATCHES 13
#endif
uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C22_vs_xPatchParams[2];
uniform vec4 o_x_C30_vs_xControls[ZOR_PATCHES * 8];
uniform vec4 o_x_C158_vs_xAlphas[ZOR_PATCHES];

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

void main()
{
    float s = _xPOSITION.x;
    float r = _xPOSITION.y;
    int patchIndex = int(_xPOSITION.z + 0.5);
    int base = patchIndex * 8;
    vec4 first = bezier(o_x_C30_vs_xControls[base], o_x_C30_vs_xControls[base + 1], o_x_C30_vs_xControls[base + 2],
                        o_x_C30_vs_xControls[base + 3], s);
    vec4 second = bezier(o_x_C30_vs_xControls[base + 4], o_x_C30_vs_xControls[base + 5],
                         o_x_C30_vs_xControls[base + 6], o_x_C30_vs_xControls[base + 7], s);
    vec4 point = mix(first, second, r);
    vec4 alphas = o_x_C158_vs_xAlphas[patchIndex];
    float alpha = mix(mix(alphas.x, alphas.y, s), mix(alphas.z, alphas.w, s), r);

    vec4 position = vec4(point.xy, o_x_C22_vs_xPatchParams[0].x, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = vec4(o_x_C12_vs_xGlobalColor.rgb, o_x_C12_vs_xGlobalColor.a * alpha);
    v_uv0 = point.zw;
    v_uv1 = point.zw;
    v_fog = vec4(0.0);
    v_fogAlpha = vec2(0.0);
}
