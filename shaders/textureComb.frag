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
// - Light-giving texels (the sun's) carry alpha 1 to 4 of 255; every other texture more.
//   The sun is not lit: it shines, darker and redder towards its limb, where the faculae
//   (its brightest grains) stand out. Its outline is the true sphere's (see textureComb.vert).
//
// A software rasteriser (llvmpipe) runs every branch below for every pixel, masked rather
// than skipped, so each pixel pays for all of them: the branches share what they can (the
// eye ray), and the lighting scales its two cosines rather than normalising whole vectors.
uniform sampler2D Texture;

varying vec2 TexCoord;
varying vec3 EyeNormal;
varying vec3 EyePosition;
varying vec4 VertexColor;
varying float Handedness;
varying float BodyRadius;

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

    // From the eye towards this point: the sun's eye ray, and the lit surface's view reversed.
    vec3 Ray = normalize(EyePosition);

    if (Textured && Texel.a < LightAlphaBelow) {
        // The eye ray through this pixel against the sphere about the model's origin. Reach
        // is the square of half the chord the ray cuts from the sphere, so sqrt(Reach) over
        // the radius is the cosine between the ray and the surface normal where it enters:
        // the view angle without working out the point or its normal.
        vec3 Centre = gl_ModelViewMatrix[3].xyz;
        float B = dot(Ray, Centre);
        float Reach = B * B - dot(Centre, Centre) + BodyRadius * BodyRadius;
        if (Reach < 0.0)
            discard;
        gl_FragColor = vec4(SunSurface(Texel.rgb, min(sqrt(Reach) / BodyRadius, 1.0)), 1.0);
        return;
    }

    vec3 Albedo = Textured ? Texel.rgb : VertexColor.rgb;
    // Blinn-Phong with the normal N = Facing * EyeNormal / |EyeNormal| and the half vector
    // H = Halfway / |Halfway|, their lengths applied to the cosines. A mirroring view turns
    // front faces clockwise on screen: they are still front faces.
    float Facing = gl_FrontFacing == (Handedness > 0.0) ? 1.0 : -1.0;
    float NormalScale = Facing * inversesqrt(dot(EyeNormal, EyeNormal));
    vec3 L = normalize(gl_LightSource[0].position.xyz);
    vec3 Halfway = L - Ray;
    float Diffuse = max(dot(EyeNormal, L) * NormalScale, 0.0);
    float CosHalf = dot(EyeNormal, Halfway) * NormalScale * inversesqrt(dot(Halfway, Halfway));
    float Specular = 0.0;
    if (Diffuse > 0.0)
        Specular = pow(max(CosHalf, 1.0e-4), max(gl_FrontMaterial.shininess, 1.0));

    vec3 Light = AmbientShare * gl_LightSource[0].ambient.rgb
               + DiffuseShare * Diffuse * gl_LightSource[0].diffuse.rgb;
    vec3 Colour = Albedo * Light
                + Specular * gl_FrontLightProduct[0].specular.rgb;
    gl_FragColor = vec4(Colour, 1.0);
}
