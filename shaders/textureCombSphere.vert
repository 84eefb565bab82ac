// The second teapot, under light 0.
varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;
varying float Handedness;  // -1 under a mirroring view (the cube-map faces), else 1

void main()
{
    vec4 Eye = gl_ModelViewMatrix * gl_Vertex;
    EyePosition = Eye.xyz;
    EyeNormal = gl_NormalMatrix * gl_Normal;
    TexCoord = gl_MultiTexCoord0.st;
    VertexColor = gl_Color;
    mat3 View = mat3(gl_ModelViewMatrix[0].xyz, gl_ModelViewMatrix[1].xyz, gl_ModelViewMatrix[2].xyz);
    Handedness = dot(cross(View[0], View[1]), View[2]) < 0.0 ? -1.0 : 1.0;
    gl_Position = ftransform();
}
