#version 100
// Blur pass: the average of four diagonal taps of the source (unit 0) at the
// blur offset; GAUSS adds the centre tap with weight 1/2 (the taps 1/8 each).
precision mediump float;

uniform sampler2D o_x_s0_ps_xSource;

varying vec2 v_uv;
varying vec4 v_tap01;
varying vec4 v_tap23;

void main()
{
    vec4 sum = texture2D(o_x_s0_ps_xSource, v_tap01.xy) + texture2D(o_x_s0_ps_xSource, v_tap01.zw) +
               texture2D(o_x_s0_ps_xSource, v_tap23.xy) + texture2D(o_x_s0_ps_xSource, v_tap23.zw);
#ifdef GAUSS
    gl_FragColor = sum * 0.125 + texture2D(o_x_s0_ps_xSource, v_uv) * 0.5;
#else
    gl_FragColor = sum * 0.25;
#endif
}
