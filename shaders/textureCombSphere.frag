// The second teapot: a glazed, glossy look of its own. A tight white highlight and a bright
// rim where the surface turns away from the eye, over the lit colour of the material or of
// its texture.
//
// Untextured objects are told from textured ones as in textureComb.frag: their texture
// coordinates do not change across the screen, and they take the vertex colour, never the
// texture that an earlier draw (the glow overlay, just before) left bound.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;
varying float Handedness;

const float AmbientShare = 0.45;
const float DiffuseShare = 0.75;
const float Glaze = 0.9;         // strength of the highlight
const float GlazeShininess = 90.0;
const float Rim = 0.35;

void main()
{
    vec2 Footprint = fwidth(TexCoord);
    vec4 Texel = texture2D(Texture, TexCoord);
    float Scale = 1.0 + max(abs(TexCoord.x), abs(TexCoord.y));
    bool Textured = max(Footprint.x, Footprint.y) > 1.0e-5 * Scale;

    vec3 Albedo = Textured ? Texel.rgb : VertexColor.rgb;
    vec3 N = normalize(EyeNormal);
    // A mirroring view turns front faces clockwise on screen: they are still front faces.
    if (gl_FrontFacing != (Handedness > 0.0))
        N = -N;
    vec3 L = normalize(gl_LightSource[0].position.xyz);
    vec3 V = normalize(-EyePosition);
    vec3 H = normalize(L + V);
    float Diffuse = max(dot(N, L), 0.0);
    float Highlight = Diffuse > 0.0 ? pow(max(dot(N, H), 0.0), GlazeShininess) : 0.0;
    float Fresnel = pow(1.0 - max(dot(N, V), 0.0), 3.0);

    vec3 Light = AmbientShare * gl_LightSource[0].ambient.rgb
               + DiffuseShare * Diffuse * gl_LightSource[0].diffuse.rgb;
    vec3 Colour = Albedo * Light
                + Glaze * Highlight * gl_LightSource[0].specular.rgb
                + Rim * Fresnel * vec3(1.0);
    gl_FragColor = vec4(Colour, 1.0);
}
