// One horizontal step of the glow's blur: 17 taps with Gaussian weights (sigma 4 texels)
// across the 256 x 256 texture on unit 0.
uniform sampler2D Texture;

varying vec2 TexCoord;

const vec2 Step = vec2(1.0, 0.0) / 256.0;

vec3 Tap(float Offset)
{
    // Clamped, so that a bright spot at one edge does not wrap round to the other.
    vec2 At = clamp(TexCoord + Offset * Step, vec2(0.5 / 256.0), vec2(255.5 / 256.0));
    return texture2D(Texture, At).rgb;
}

void main()
{
    vec3 Sum = 0.1031526 * Tap(0.0);
    Sum += 0.0999789 * (Tap(-1.0) + Tap(1.0));
    Sum += 0.0910319 * (Tap(-2.0) + Tap(2.0));
    Sum += 0.0778637 * (Tap(-3.0) + Tap(3.0));
    Sum += 0.0625652 * (Tap(-4.0) + Tap(4.0));
    Sum += 0.0472267 * (Tap(-5.0) + Tap(5.0));
    Sum += 0.0334888 * (Tap(-6.0) + Tap(6.0));
    Sum += 0.0223083 * (Tap(-7.0) + Tap(7.0));
    Sum += 0.0139602 * (Tap(-8.0) + Tap(8.0));
    gl_FragColor = vec4(Sum, 1.0);
}
