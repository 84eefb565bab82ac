#version 300 es
// The lit colour from light 0 and the material, times the texture where the object has one.
//
// - Room texels, and no others, carry alpha 0: the room is shown at its images' own
//   brightness, unlit.
// - Light-giving texels (the sun's) carry alpha 1 to 4 of 255; every other texture more.
//   The sun is not lit: it shines, darker and redder towards its limb, where the faculae
//   (its brightest grains) stand out. Its outline is the true sphere's (see lit.vert).
// - An untextured object takes its colour from its material's colour alone.
//
// Light 0 and the material come in as uniforms: the direction of the light in eye space, its
// ambient, diffuse and specular colours, the material's specular colour and exponent.
precision highp float;

uniform sampler2D Texture;
uniform bool Textured;
uniform float LodBias;          // the desktop's texture level-of-detail bias
uniform mat4 ModelView;
uniform vec3 LightPosition;
uniform vec3 LightAmbient;
uniform vec3 LightDiffuse;
uniform vec3 LightSpecular;
uniform vec3 MaterialColour;    // the vertex colour an untextured object sends
uniform vec3 MaterialSpecular;
uniform float Shininess;

in vec2 TexCoord;
in vec3 EyeNormal;
in vec3 EyePosition;
in float Handedness;
in float BodyRadius;

out vec4 FragColour;

const float AmbientShare = 0.45;  // light 0's ambient is full white; at face value it flattens
const float DiffuseShare = 0.75;  // every surface to its plain colour
const float LightAlphaBelow = 4.5 / 255.0;

// The sun seen at cosine Mu between its surface normal and the view.
vec3 SunSurface(vec3 Texel, float Mu)
{
    float Edge = 1.0 - Mu;
    float Limb = 1.0 - 0.62 * Edge - 0.20 * Edge * Edge;
    vec3 Colour = Texel * Limb * mix(vec3(1.0, 0.72, 0.45), vec3(1.0), sqrt(Mu));
    float Facula = smoothstep(0.78, 0.95, dot(Texel, vec3(0.299, 0.587, 0.114)));
    return Colour + 0.6 * Facula * Edge * sqrt(Edge) * vec3(1.0, 0.88, 0.62);
}

void main()
{
    vec4 Texel = texture(Texture, TexCoord, LodBias);

    if (Textured && Texel.a == 0.0) {
        FragColour = vec4(Texel.rgb, 1.0);
        return;
    }

    vec3 Ray = normalize(EyePosition);

    if (Textured && Texel.a < LightAlphaBelow) {
        // The eye ray through this pixel against the sphere about the model's origin: the
        // square root of Reach over the radius is the cosine of the view angle.
        vec3 Centre = ModelView[3].xyz;
        float B = dot(Ray, Centre);
        float Reach = B * B - dot(Centre, Centre) + BodyRadius * BodyRadius;
        if (Reach < 0.0)
            discard;
        FragColour = vec4(SunSurface(Texel.rgb, min(sqrt(Reach) / BodyRadius, 1.0)), 1.0);
        return;
    }

    vec3 Albedo = Textured ? Texel.rgb : MaterialColour;
    // A mirroring view turns front faces clockwise on screen: they are still front faces.
    float Facing = gl_FrontFacing == (Handedness > 0.0) ? 1.0 : -1.0;
    float NormalScale = Facing * inversesqrt(dot(EyeNormal, EyeNormal));
    vec3 L = normalize(LightPosition);
    vec3 Halfway = L - Ray;
    float Diffuse = max(dot(EyeNormal, L) * NormalScale, 0.0);
    float CosHalf = dot(EyeNormal, Halfway) * NormalScale * inversesqrt(dot(Halfway, Halfway));
    float Specular = 0.0;
    if (Diffuse > 0.0)
        Specular = pow(max(CosHalf, 1.0e-4), max(Shininess, 1.0));

    vec3 Light = AmbientShare * LightAmbient + DiffuseShare * Diffuse * LightDiffuse;
    vec3 Colour = Albedo * Light + Specular * MaterialSpecular * LightSpecular;
    FragColour = vec4(Colour, 1.0);
}
