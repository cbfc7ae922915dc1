#version 100
// Vertex program of the overlay sprites (VertexPCBT, 28 bytes: position,
// colour, blend index, texture coordinate). A sprite's top corners carry a
// blend index 1 to 8 that picks one of the eight displacement vectors of the
// mesh's constant block (registers 30 to 33, two vectors a register: vector
// i in register 30 + i / 2, x and y for even i, z and w for odd i); the
// vector is added to the position before it is transformed, so the corner
// sways in the frieze's own space. Index 0 (the bottom corners) moves
// nothing. Otherwise as frize_PNC3T_VS; registers:
//   0-3    world x view x projection (register i holds column i)
//   4-5    UV transform of set 0
//   6-8    world matrix, laid out like registers 0-3
//   10-11  UV transform of set 1 (UV2: the separate-alpha coordinates, taken
//          from the same texture coordinate)
//   12     global colour
//   13     depth-inject value (d, d, d, 1)
//   15-20  fog boxes, three registers each (all zero when none applies)
//   30-33  the displacement vectors

attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;
// The blend index's low byte, normalised: index / 255.
attribute vec4 _xBLENDINDICES;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C10_vs_xUVTransform1[2];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C6_vs_xWorld[3];
uniform vec4 o_x_C15_vs_xFog0[3];
uniform vec4 o_x_C18_vs_xFog1[3];
uniform vec4 o_x_C30_vs_xDisplacement[4];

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

// The displacement vector a blend index picks; none for index 0.
vec2 displacement(float blend)
{
    int index = int(floor(blend * 255.0 + 0.5)) - 1;
    if (index < 0 || index > 7)
        return vec2(0.0);
    vec4 pair = o_x_C30_vs_xDisplacement[index / 2];
    return index - (index / 2) * 2 == 0 ? pair.xy : pair.zw;
}

void main()
{
    vec4 position = vec4(_xPOSITION.xy + displacement(_xBLENDINDICES.x), _xPOSITION.z, 1.0);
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
