#version 100
// Vertex program of the full-format vertices (VertexPNC3T, 64 bytes): the
// position, colour and texture coordinate of default_VS, followed by a block
// of animation values (texture coordinates 1 to 3) that this program does not
// read: the vertices are drawn where they are stored. The texture coordinate
// is always passed on, as the format always carries one and the pixel side
// of these draws is textured. Registers as default_VS:
//   0-3    world x view x projection (register i holds column i)
//   4-5    UV transform of set 0
//   6-8    world matrix, laid out like registers 0-3
//   10-11  UV transform of set 1 (UV2: the separate-alpha coordinates, taken
//          from the same texture coordinate)
//   12     global colour
//   13     depth-inject value (d, d, d, 1)
//   15-20  fog boxes, three registers each (all zero when none applies)

attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C10_vs_xUVTransform1[2];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C6_vs_xWorld[3];
uniform vec4 o_x_C15_vs_xFog0[3];
uniform vec4 o_x_C18_vs_xFog1[3];

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
varying vec4 v_fog;
varying vec2 v_fogAlpha;

vec2 transformUV(vec2 uv, vec4 row0, vec4 row1)
{
    vec3 h = vec3(uv, 1.0);
    return vec2(dot(row0.xyz, h), dot(row1.xyz, h));
}

// A fog box's alpha at a world depth, as default_VS computes it.
float fogAlpha(vec4 depths, vec4 alphas, float worldZ)
{
    float depth = abs(depths.x - worldZ);
    float t = depths.z == 0.0 ? 1.0 : clamp((depths.y - depth) * depths.z, 0.0, 1.0);
    return mix(alphas.y, alphas.x, t);
}

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv0 = transformUV(_xTEXCOORD0, o_x_C4_vs_xUVTransform0[0], o_x_C4_vs_xUVTransform0[1]);
    v_uv1 = vec2(0.0);
#ifdef UV2
    v_uv1 = transformUV(_xTEXCOORD0, o_x_C10_vs_xUVTransform1[0], o_x_C10_vs_xUVTransform1[1]);
#endif
    vec3 world = vec3(dot(o_x_C6_vs_xWorld[0], position), dot(o_x_C6_vs_xWorld[1], position),
                      dot(o_x_C6_vs_xWorld[2], position));
    v_fog = vec4(world.xy - o_x_C15_vs_xFog0[0].xy, world.xy - o_x_C18_vs_xFog1[0].xy);
    v_fogAlpha = vec2(fogAlpha(o_x_C15_vs_xFog0[1], o_x_C15_vs_xFog0[2], world.z),
                      fogAlpha(o_x_C18_vs_xFog1[1], o_x_C18_vs_xFog1[2], world.z));
}
