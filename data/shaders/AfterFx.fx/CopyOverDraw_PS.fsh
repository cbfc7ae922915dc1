#version 100
// Overdraw display: the brightness of unit 0 as a grey level.
precision mediump float;

uniform sampler2D o_x_s0_ps_xSource;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 c = texture2D(o_x_s0_ps_xSource, v_uv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey), 1.0) * v_color;
}
