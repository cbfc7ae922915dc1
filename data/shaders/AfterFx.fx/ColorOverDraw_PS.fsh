#version 100
// Overdraw display: the vertex colour alone.
precision mediump float;

varying vec4 v_color;

void main()
{
    gl_FragColor = v_color;
}
