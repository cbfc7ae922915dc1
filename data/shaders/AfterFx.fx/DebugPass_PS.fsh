#version 100
// Debug display of a buffer: unit 0 as it is, opaque.
precision mediump float;

uniform sampler2D o_x_s0_ps_xSource;

varying vec2 v_uv;

void main()
{
    gl_FragColor = vec4(texture2D(o_x_s0_ps_xSource, v_uv).rgb, 1.0);
}
