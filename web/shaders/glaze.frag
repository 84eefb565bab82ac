#version 300 es
// The second teapot: a glazed, glossy look of its own. A tight white highlight and a bright
// rim where the surface turns away from the eye, over the lit colour of the material or of
// its texture.
precision highp float;

uniform sampler2D Texture;
uniform bool Textured;
uniform float LodBias;
uniform vec3 LightPosition;
uniform vec3 LightAmbient;
uniform vec3 LightDiffuse;
uniform vec3 LightSpecular;
uniform vec3 MaterialColour;

in vec2 TexCoord;
in vec3 EyeNormal;
in vec3 EyePosition;
in float Handedness;
in float BodyRadius;

out vec4 FragColour;

const float AmbientShare = 0.45;
const float DiffuseShare = 0.75;
const float Glaze = 0.9;         // strength of the highlight
const float GlazeShininess = 90.0;
const float Rim = 0.35;

void main()
{
    vec4 Texel = texture(Texture, TexCoord, LodBias);
    vec3 Albedo = Textured ? Texel.rgb : MaterialColour;
    vec3 N = normalize(EyeNormal);
    if (gl_FrontFacing != (Handedness > 0.0))
        N = -N;
    vec3 L = normalize(LightPosition);
    vec3 V = normalize(-EyePosition);
    vec3 H = normalize(L + V);
    float Diffuse = max(dot(N, L), 0.0);
    float Highlight = Diffuse > 0.0 ? pow(max(dot(N, H), 0.0), GlazeShininess) : 0.0;
    float Fresnel = pow(1.0 - max(dot(N, V), 0.0), 3.0);

    vec3 Light = AmbientShare * LightAmbient + DiffuseShare * Diffuse * LightDiffuse;
    vec3 Colour = Albedo * Light + Glaze * Highlight * LightSpecular + Rim * Fresnel * vec3(1.0);
    FragColour = vec4(Colour, 1.0);
}
