// The glow source: only the bright parts of the lit, textured scene; everything else black.
//
// Untextured objects are told from textured ones as in textureComb.frag: their texture
// coordinates do not change across the screen, and they take the vertex colour, never the
// texture that an earlier draw left bound. Room texels carry alpha 0 and never glow.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;

// Brightness of the surface colour where the glow starts and where it is full.
const float GlowFrom = 0.55;
const float GlowFull = 0.80;

void main()
{
    vec2 Footprint = fwidth(TexCoord);
    vec4 Texel = texture2D(Texture, TexCoord);
    float Scale = 1.0 + max(abs(TexCoord.x), abs(TexCoord.y));
    bool Textured = max(Footprint.x, Footprint.y) > 1.0e-5 * Scale;

    if (Textured && Texel.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }

    vec3 Albedo = Textured ? Texel.rgb : VertexColor.rgb;
    vec3 N = normalize(EyeNormal);
    if (!gl_FrontFacing)
        N = -N;
    float Diffuse = max(dot(N, normalize(gl_LightSource[0].position.xyz)), 0.0);

    // A light source shines all round: the full ambient of light 0 keeps the sun's far side
    // glowing, while only surfaces bright in themselves pass the threshold.
    vec3 Lit = Albedo * (gl_LightSource[0].ambient.rgb + 0.5 * Diffuse * gl_LightSource[0].diffuse.rgb);
    float Brightness = dot(Albedo, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(Lit * smoothstep(GlowFrom, GlowFull, Brightness), 1.0);
}
