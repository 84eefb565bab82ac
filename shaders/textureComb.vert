// The scene under light 0, and the full-screen quad that adds the glow over it.
varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;

void main()
{
    vec4 Eye = gl_ModelViewMatrix * gl_Vertex;
    EyePosition = Eye.xyz;
    EyeNormal = gl_NormalMatrix * gl_Normal;
    TexCoord = gl_MultiTexCoord0.st;
    VertexColor = gl_Color;
    gl_Position = ftransform();
}
