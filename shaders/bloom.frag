// The glow source: what gives light, and nothing else. The sun's surface glows as the final
// view shows it; elsewhere only the strongest specular highlights glow. A lit surface does
// not glow, however pale: the glow is light, not brightness.
//
// Light-giving texels carry an alpha of 1 to 4 (of 255): the room's texels carry 0 and every
// other texture more. Untextured objects are told from textured ones as in textureComb.frag:
// their texture coordinates do not change across the screen.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;
varying float Handedness;

const float LightAlphaBelow = 4.5 / 255.0;
// Strength of a highlight where its glow starts and where it is full: only near-mirror
// glints of a white specular colour reach it.
// The sun's share of its own light in the glow: enough for a corona, not so much that the
// glow added back over its face washes the surface out.
const float SunGlow = 1.2;
const float GlintFrom = 0.55;
const float GlintFull = 0.95;

// The sun seen at cosine Mu between its surface normal and the view (see textureComb.frag).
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
    vec2 Footprint = fwidth(TexCoord);
    vec4 Texel = texture2D(Texture, TexCoord);
    float Scale = 1.0 + max(abs(TexCoord.x), abs(TexCoord.y));
    bool Textured = max(Footprint.x, Footprint.y) > 1.0e-5 * Scale;

    vec3 N = normalize(EyeNormal);
    // A mirroring view turns front faces clockwise on screen: they are still front faces.
    if (gl_FrontFacing != (Handedness > 0.0))
        N = -N;
    vec3 V = normalize(-EyePosition);

    if (Textured && Texel.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    if (Textured && Texel.a < LightAlphaBelow) {
        gl_FragColor = vec4(SunGlow * SunSurface(Texel.rgb, max(dot(N, V), 0.0)), 1.0);
        return;
    }

    vec3 L = normalize(gl_LightSource[0].position.xyz);
    vec3 H = normalize(L + V);
    float Specular = 0.0;
    if (dot(N, L) > 0.0)
        Specular = pow(max(dot(N, H), 1.0e-4), max(gl_FrontMaterial.shininess, 1.0));
    vec3 Glint = Specular * gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb;
    float Strength = max(Glint.r, max(Glint.g, Glint.b));
    gl_FragColor = vec4(Glint * smoothstep(GlintFrom, GlintFull, Strength), 1.0);
}
