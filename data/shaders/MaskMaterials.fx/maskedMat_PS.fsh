#version 100
// Draws a texture through the mask (unit 4, read in screen space): the
// colour's alpha is scaled by the mask's red channel, and the mask's clear
// colour (register 2) fills where the mask is empty. Registers: 2 = mask
// clear colour; 5 = (0, alpha-test threshold, 0, 0); 6 = fog colour (alpha:
// amount); 7 = screen width, height, 1 / width, 1 / height.
precision mediump float;

uniform sampler2D o_x_s0_ps_xDiffuse;
uniform sampler2D o_x_s4_ps_xMask;
uniform vec4 o_x_C2_ps_xMaskClearColor;
uniform vec4 o_x_C5_ps_xAlphaTest;
uniform vec4 o_x_C6_ps_xFogColor;
uniform vec4 o_x_C7_ps_xScreenSize;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 color = v_color * texture2D(o_x_s0_ps_xDiffuse, v_uv);
    float mask = texture2D(o_x_s4_ps_xMask, gl_FragCoord.xy * o_x_C7_ps_xScreenSize.zw).r;
    color.rgb = mix(o_x_C2_ps_xMaskClearColor.rgb, color.rgb, mask);
    color.a *= mask;
#ifdef ALPHA_TEST
    if (color.a < o_x_C5_ps_xAlphaTest.y)
        discard;
#endif
    color.rgb = mix(color.rgb, o_x_C6_ps_xFogColor.rgb, o_x_C6_ps_xFogColor.a);
    gl_FragColor = color;
}
