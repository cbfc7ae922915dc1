#version 100
// Draws into the mask: the coverage (vertex alpha times texture alpha) in
// every channel; the mask pass lets one channel through. Registers: 5 = (0,
// alpha-test threshold, 0, 0).
precision mediump float;

uniform sampler2D o_x_s0_ps_xDiffuse;
uniform vec4 o_x_C5_ps_xAlphaTest;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    float coverage = v_color.a * texture2D(o_x_s0_ps_xDiffuse, v_uv).a;
#ifdef ALPHA_TEST
    if (coverage < o_x_C5_ps_xAlphaTest.y)
        discard;
#endif
    gl_FragColor = vec4(coverage);
}
