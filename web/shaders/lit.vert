#version 300 es
// The models under light 0, for the three lit programs (scene, glaze, glow): the eye-space
// position and normal, and the mirroring of the view. With no fixed-function state in
// WebGL, the matrices GL would hand the desktop's programs come in as uniforms.
precision highp float;

uniform mat4 Projection;
uniform mat4 ModelView;
uniform mat3 NormalMatrix;  // the inverse transpose of ModelView's upper 3 x 3
uniform sampler2D Texture;
uniform bool Textured;
uniform bool SunMargin;     // true in the scene program only: the sun is drawn as a true sphere

layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoordIn;

out vec2 TexCoord;
out vec3 EyeNormal;
out vec3 EyePosition;
out float Handedness;  // -1 under a mirroring view (the cube-map faces), else 1
out float BodyRadius;

const float LightAlphaBelow = 4.5 / 255.0;  // light-giving texels; see scene.frag
const float SunMeshMargin = 1.08;           // covers facets up to 44 degrees across

void main()
{
    vec4 Eye = ModelView * vec4(Position, 1.0);
    vec3 Centre = ModelView[3].xyz;
    BodyRadius = length(Eye.xyz - Centre);
    TexCoord = TexCoordIn;
    if (SunMargin && Textured) {
        float Alpha = textureLod(Texture, TexCoord, 0.0).a;
        if (Alpha > 0.0 && Alpha < LightAlphaBelow)
            Eye.xyz = Centre + (Eye.xyz - Centre) * SunMeshMargin;
    }
    EyePosition = Eye.xyz;
    EyeNormal = NormalMatrix * Normal;
    mat3 View = mat3(ModelView[0].xyz, ModelView[1].xyz, ModelView[2].xyz);
    Handedness = dot(cross(View[0], View[1]), View[2]) < 0.0 ? -1.0 : 1.0;
    gl_Position = Projection * Eye;
}
