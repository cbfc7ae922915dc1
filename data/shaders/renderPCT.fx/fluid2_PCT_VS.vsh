#version 100
// A water face (the front or back of a water volume) drawn on the patch grid
// (4 x 128): grid row j is the edge's sample j, each vertex (a, j / 128, 0)
// with a running across the face's extent. The world matrix's first row
// spans the extent, its second the columns, its third the height: the face
// lies at the surface's height (0 at rest).
// Registers as for fluid_PCT_VS: 0-3 world x view x projection rows; 12
// global colour; 13 depth-inject value; 22 the grid rows; 23 (N, start
// skew, end skew, 0); 24 (uv0, uv1); 25 (uv2, uv3); from 30 the samples (owner, height, owner,
// height); from 158 four colours per layer.

attribute vec4 _xPOSITION;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C23_vs_xFluidParams[3];
uniform vec4 o_x_C30_vs_xSamples[65];
uniform vec4 o_x_C158_vs_xColors[12];

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
// Fog boxes are not applied to these primitives (see default_PS).
varying vec4 v_fog;
varying vec2 v_fogAlpha;

void main()
{
    float n = max(o_x_C23_vs_xFluidParams[0].x, 1.0);
    float s = min(floor(_xPOSITION.y * 128.0 + 0.5), n);
    int index = int(s + 0.5);
    int group = index / 2;
    vec4 pair = o_x_C30_vs_xSamples[group];
    bool odd = index - group * 2 == 1;
    float owner = odd ? pair.z : pair.x;
    float height = odd ? pair.w : pair.y;
    float t = s / n;
    // Side 1 faces carry negated heights; the face follows the surface.
    vec4 position = vec4(_xPOSITION.x, s / 128.0, abs(height) - 0.5, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    int layer = int(clamp(owner, 0.0, 2.0) + 0.5) * 4;
    vec4 lower = mix(o_x_C158_vs_xColors[layer], o_x_C158_vs_xColors[layer + 2], t);
    vec4 upper = mix(o_x_C158_vs_xColors[layer + 1], o_x_C158_vs_xColors[layer + 3], t);
    v_color = mix(upper, lower, _xPOSITION.x) * o_x_C12_vs_xGlobalColor;
    vec2 uvLower = mix(o_x_C23_vs_xFluidParams[1].xy, o_x_C23_vs_xFluidParams[2].xy, t);
    vec2 uvUpper = mix(o_x_C23_vs_xFluidParams[1].zw, o_x_C23_vs_xFluidParams[2].zw, t);
    v_uv0 = mix(uvUpper, uvLower, _xPOSITION.x);
    v_uv1 = v_uv0;
    v_fog = vec4(0.0);
    v_fogAlpha = vec2(0.0);
}
