#version 100
// Default vertex program: position, colour and up to two texture coordinate
// sets. Registers (four floats each): 0-3 world x view x projection, one row
// per register (clip = dot(row, position)); 4-5 and 10-11 the UV transforms
// of sets 0 and 1 (u' = dot(row 0, (u, v, 1)), v' = dot(row 1, (u, v, 1)));
// 12 global colour; 13 depth-inject value (d, d, d, 1).

attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
#ifdef TEXTURE
attribute vec2 _xTEXCOORD0;
#endif
#ifdef TEXTUREUV2
attribute vec2 _xTEXCOORD1;
#endif

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C10_vs_xUVTransform1[2];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;

vec2 transformUV(vec2 uv, vec4 row0, vec4 row1)
{
    vec3 h = vec3(uv, 1.0);
    return vec2(dot(row0.xyz, h), dot(row1.xyz, h));
}

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    // The injected depth d is a window depth in 0..1: make it clip-space.
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv0 = vec2(0.0);
    v_uv1 = vec2(0.0);
#ifdef TEXTURE
    v_uv0 = transformUV(_xTEXCOORD0, o_x_C4_vs_xUVTransform0[0], o_x_C4_vs_xUVTransform0[1]);
#ifdef UV2
#ifdef TEXTUREUV2
    v_uv1 = transformUV(_xTEXCOORD1, o_x_C10_vs_xUVTransform1[0], o_x_C10_vs_xUVTransform1[1]);
#else
    v_uv1 = transformUV(_xTEXCOORD0, o_x_C10_vs_xUVTransform1[0], o_x_C10_vs_xUVTransform1[1]);
#endif
#endif
#endif
}
