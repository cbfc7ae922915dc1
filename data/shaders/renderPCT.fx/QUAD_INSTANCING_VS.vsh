#version 100
// Vertex program of the quad-expanded particles (VertexQI_2TC, 28 bytes:
// corner offset, a texture pair holding the particle's position, a texture
// pair holding its previous position, colour). Each particle is four
// vertices with corners (-1, -1), (-1, 1), (1, 1), (1, -1); the corner times
// the half-size of register 30.x is added to the position, and the corner
// also gives the texture coordinate over the whole texture. Registers:
//   0-3    world x view x projection (register i holds column i)
//   4-5    UV transform of set 0
//   6-8    world matrix, laid out like registers 0-3
//   12     global colour
//   13     depth-inject value (d, d, d, 1)
//   15-20  fog boxes, three registers each (all zero when none applies)
//   30     x: the particles' half-size in world units

attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;
attribute vec2 _xTEXCOORD1;
attribute vec2 _xTEXCOORD2;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C6_vs_xWorld[3];
uniform vec4 o_x_C15_vs_xFog0[3];
uniform vec4 o_x_C18_vs_xFog1[3];
uniform vec4 o_x_C30_vs_xQuad[4];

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
    vec4 position = vec4(_xTEXCOORD1 + _xTEXCOORD0 * o_x_C30_vs_xQuad[0].x, 0.0, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv0 = vec2(0.0);
#ifdef TEXTURE
    v_uv0 = transformUV(_xTEXCOORD0 * vec2(0.5, -0.5) + vec2(0.5), o_x_C4_vs_xUVTransform0[0],
                        o_x_C4_vs_xUVTransform0[1]);
#endif
    v_uv1 = _xTEXCOORD2 * 0.0;
    vec3 world = vec3(dot(o_x_C6_vs_xWorld[0], position), dot(o_x_C6_vs_xWorld[1], position),
                      dot(o_x_C6_vs_xWorld[2], position));
    v_fog = vec4(world.xy - o_x_C15_vs_xFog0[0].xy, world.xy - o_x_C18_vs_xFog1[0].xy);
    v_fogAlpha = vec2(fogAlpha(o_x_C15_vs_xFog0[1], o_x_C15_vs_xFog0[2], world.z),
                      fogAlpha(o_x_C18_vs_xFog1[1], o_x_C18_vs_xFog1[2], world.z));
}
