#version 100
// Overdraw display: every covered pixel adds a fixed small amount, so the
// brightness counts the layers drawn over it (drawn with additive blending).
precision mediump float;

void main()
{
    gl_FragColor = vec4(0.0625, 0.03125, 0.015625, 1.0);
}
