#version 100
// Blur pass: the full-screen quad of PCT1_VS plus the four diagonal sample
// positions at the blur offset of register 22 (dx, dy, dx, dy).
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C22_vs_xBlurOffset;

varying vec2 v_uv;
varying vec4 v_tap01;
varying vec4 v_tap23;

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
    vec2 d = o_x_C22_vs_xBlurOffset.xy;
    v_uv = _xTEXCOORD0;
    v_tap01 = vec4(_xTEXCOORD0 + vec2(-d.x, -d.y), _xTEXCOORD0 + vec2(d.x, -d.y));
    v_tap23 = vec4(_xTEXCOORD0 + vec2(-d.x, d.y), _xTEXCOORD0 + vec2(d.x, d.y));
}
