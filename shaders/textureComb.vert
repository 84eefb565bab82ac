// The scene under light 0, and the full-screen quad that adds the glow over it.
//
// The sun is drawn as a true sphere: its mesh is pushed out a little here, so that its
// facets enclose the sphere, and the fragment shader keeps the pixels whose ray meets the
// sphere. BodyRadius is the eye-space distance of the mesh's vertices from the model's
// origin, which is the sphere's radius for a body centred there.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;
varying float Handedness;  // -1 under a mirroring view (the cube-map faces), else 1
varying float BodyRadius;

const float LightAlphaBelow = 4.5 / 255.0;  // light-giving texels; see textureComb.frag
const float SunMeshMargin = 1.08;           // covers facets up to 44 degrees across

void main()
{
    vec4 Eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 Centre = gl_ModelViewMatrix[3].xyz;
    BodyRadius = length(Eye.xyz - Centre);
    TexCoord = gl_MultiTexCoord0.st;
    float Alpha = texture2DLod(Texture, TexCoord, 0.0).a;
    if (Alpha > 0.0 && Alpha < LightAlphaBelow)
        Eye.xyz = Centre + (Eye.xyz - Centre) * SunMeshMargin;
    EyePosition = Eye.xyz;
    EyeNormal = gl_NormalMatrix * gl_Normal;
    VertexColor = gl_Color;
    mat3 View = mat3(gl_ModelViewMatrix[0].xyz, gl_ModelViewMatrix[1].xyz, gl_ModelViewMatrix[2].xyz);
    Handedness = dot(cross(View[0], View[1]), View[2]) < 0.0 ? -1.0 : 1.0;
    gl_Position = gl_ProjectionMatrix * Eye;
}
