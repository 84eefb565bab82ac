// The lit colour from light 0 and the material, times the texture where the object has one.
//
// Three kinds of draw share this program, told apart from built-in state alone:
// - The glow overlay is drawn with identity matrices, the scene under the perspective
//   projection, whose last row is (0, 0, -1, 0). A projection with a non-zero [3][3]
//   therefore means the overlay, and the texture on unit 0 passes straight through.
// - An untextured object sends no texture coordinates, so every fragment of it sees the one
//   coordinate that the last textured vertex left: its coordinates do not change across the
//   screen. Only where they do is the object textured. Untextured objects take their colour
//   from the vertex colour alone, so a texture left bound by an earlier draw never tints them.
// - Room texels, and no others, carry alpha 0. The room sends no normals (it takes whatever
//   the last vertex before it left), so it is shown at its images' own brightness, unlit.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;

const float AmbientShare = 0.45;  // light 0's ambient is full white; at face value it flattens
const float DiffuseShare = 0.75;  // every surface to its plain colour

void main()
{
    // Derivatives and the implicit level of detail are taken before any branch.
    vec2 Footprint = fwidth(TexCoord);
    vec4 Texel = texture2D(Texture, TexCoord);

    if (gl_ProjectionMatrix[3][3] != 0.0) {
        gl_FragColor = Texel;
        return;
    }

    float Scale = 1.0 + max(abs(TexCoord.x), abs(TexCoord.y));
    bool Textured = max(Footprint.x, Footprint.y) > 1.0e-5 * Scale;

    if (Textured && Texel.a == 0.0) {
        gl_FragColor = vec4(Texel.rgb, 1.0);
        return;
    }

    vec3 Albedo = Textured ? Texel.rgb : VertexColor.rgb;
    vec3 N = normalize(EyeNormal);
    if (!gl_FrontFacing)
        N = -N;
    vec3 L = normalize(gl_LightSource[0].position.xyz);
    vec3 V = normalize(-EyePosition);
    vec3 H = normalize(L + V);
    float Diffuse = max(dot(N, L), 0.0);
    float Specular = 0.0;
    if (Diffuse > 0.0)
        Specular = pow(max(dot(N, H), 1.0e-4), max(gl_FrontMaterial.shininess, 1.0));

    vec3 Light = AmbientShare * gl_LightSource[0].ambient.rgb
               + DiffuseShare * Diffuse * gl_LightSource[0].diffuse.rgb;
    vec3 Colour = Albedo * Light
                + Specular * gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb;
    gl_FragColor = vec4(Colour, 1.0);
}
