#version 300 es
// The glow source: what gives light, and nothing else. The sun's surface glows as the final
// view shows it; elsewhere only the strongest specular highlights glow. Room texels (alpha 0)
// are black.
precision highp float;

uniform sampler2D Texture;
uniform bool Textured;
uniform float LodBias;
uniform vec3 LightPosition;
uniform vec3 LightSpecular;
uniform vec3 MaterialSpecular;
uniform float Shininess;

in vec2 TexCoord;
in vec3 EyeNormal;
in vec3 EyePosition;
in float Handedness;
in float BodyRadius;

out vec4 FragColour;

const float LightAlphaBelow = 4.5 / 255.0;
const float SunGlow = 1.2;
const float GlintFrom = 0.55;
const float GlintFull = 0.95;

vec3 SunSurface(vec3 Texel, float Mu)
{
    float Edge = 1.0 - Mu;
    float Limb = 1.0 - 0.62 * Edge - 0.20 * Edge * Edge;
    vec3 Colour = Texel * Limb * mix(vec3(1.0, 0.72, 0.45), vec3(1.0), sqrt(Mu));
    float Facula = smoothstep(0.78, 0.95, dot(Texel, vec3(0.299, 0.587, 0.114)));
    return Colour + 0.6 * Facula * pow(Edge, 1.5) * vec3(1.0, 0.88, 0.62);
}

void main()
{
    vec4 Texel = texture(Texture, TexCoord, LodBias);
    vec3 N = normalize(EyeNormal);
    if (gl_FrontFacing != (Handedness > 0.0))
        N = -N;
    vec3 V = normalize(-EyePosition);

    if (Textured && Texel.a == 0.0) {
        FragColour = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    if (Textured && Texel.a < LightAlphaBelow) {
        FragColour = vec4(SunGlow * SunSurface(Texel.rgb, max(dot(N, V), 0.0)), 1.0);
        return;
    }

    vec3 L = normalize(LightPosition);
    vec3 H = normalize(L + V);
    float Specular = 0.0;
    if (dot(N, L) > 0.0)
        Specular = pow(max(dot(N, H), 1.0e-4), max(Shininess, 1.0));
    vec3 Glint = Specular * MaterialSpecular * LightSpecular;
    float Strength = max(Glint.r, max(Glint.g, Glint.b));
    FragColour = vec4(Glint * smoothstep(GlintFrom, GlintFull, Strength), 1.0);
}
