#version 100
// A 3D trail drawn on the patch grid (4 x 128). A segment of the trail, from
// one cross-section to the next, takes 128 x 6 indices of the grid: with 4
// quads per grid row, that is 128 / 4 = 32 rows. Rows are counted on across
// the grid's patches (vertex (a, j / 128, patch)), so row r lies at
// r / 32 cross-sections from the head; a runs across the ribbon.
// Registers: 0-3 world x view x projection rows; 12 global colour; 13
// depth-inject value; 22 (start alpha, end alpha, 0, 0); 23 (grid width,
// segments, shading, 0); from 30 one register per cross-section, its two
// points (x0, y0, x1, y1); from 158 the cross-sections' depths, four per
// register. Between two cross-sections the ribbon runs straight. Alpha fades
// linearly along the trail, shading darkens its edges; the texture's u runs
// along the trail, v across.

attribute vec4 _xPOSITION;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C22_vs_xTrailParams[2];
uniform vec4 o_x_C30_vs_xPairs[64];
uniform vec4 o_x_C158_vs_xDepths[16];

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
// Fog boxes are not applied to these primitives (see default_PS).
varying vec4 v_fog;
varying vec2 v_fogAlpha;

float depthOf(int k)
{
    float lane = float(k - 4 * (k / 4));
    vec4 pick = vec4(equal(vec4(lane), vec4(0.0, 1.0, 2.0, 3.0)));
    return dot(o_x_C158_vs_xDepths[k / 4], pick);
}

void main()
{
    vec4 params = o_x_C22_vs_xTrailParams[1];
    float across = _xPOSITION.x;
    float row = floor(_xPOSITION.z + 0.5) * 128.0 + floor(_xPOSITION.y * 128.0 + 0.5);
    float segments = max(params.y, 1.0);
    // Cross-sections from the head: the grid rows of one segment are
    // 128 / grid width.
    float along = clamp(row * params.x / 128.0, 0.0, segments);
    float first = min(floor(along), segments - 1.0);
    float t = along - first;
    int k = int(first + 0.5);
    vec4 pair = mix(o_x_C30_vs_xPairs[k], o_x_C30_vs_xPairs[k + 1], t);
    float depth = mix(depthOf(k), depthOf(k + 1), t);
    vec4 position = vec4(mix(pair.xy, pair.zw, across), depth, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    float progress = along / segments;
    float alpha = mix(o_x_C22_vs_xTrailParams[0].x, o_x_C22_vs_xTrailParams[0].y, progress);
    float shade = 1.0 - params.z * abs(across * 2.0 - 1.0);
    v_color = vec4(o_x_C12_vs_xGlobalColor.rgb * shade, o_x_C12_vs_xGlobalColor.a * alpha);
    v_uv0 = vec2(progress, across);
    v_uv1 = v_uv0;
    v_fog = vec4(0.0);
    v_fogAlpha = vec2(0.0);
}
