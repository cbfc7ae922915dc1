#version 100
// Water levels and faces: the texture (when set) times the vertex colour.
precision mediump float;

#ifdef TEXTURE
uniform sampler2D o_x_s0_ps_xDiffuse;
#endif

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
varying vec4 v_fog;
varying vec2 v_fogAlpha;

void main()
{
#ifdef TEXTURE
    gl_FragColor = texture2D(o_x_s0_ps_xDiffuse, v_uv0) * v_color;
#else
    gl_FragColor = v_color;
#endif
}
