#version 300 es
// One step of the glow's blur across the 256 x 256 texture, along Step (one texel across or
// up): a Gaussian of sigma 4 texels over 17 texels, read in nine taps. Each tap but the
// centre lies between two texels, where linear filtering returns their blend in the ratio of
// their weights.
precision highp float;

uniform sampler2D Texture;
uniform vec2 Step;

in vec2 TexCoord;

out vec4 FragColour;

vec3 Tap(float Offset)
{
    // Clamped, so that a bright spot at one edge does not wrap round to the other.
    vec2 At = clamp(TexCoord + Offset * Step, vec2(0.5 / 256.0), vec2(255.5 / 256.0));
    return texture(Texture, At).rgb;
}

void main()
{
    vec3 Sum = 0.1031526 * Tap(0.0);
    Sum += 0.1910108 * (Tap(-1.4765797) + Tap(1.4765797));
    Sum += 0.1404289 * (Tap(-3.4455295) + Tap(3.4455295));
    Sum += 0.0807155 * (Tap(-5.4148988) + Tap(5.4148988));
    Sum += 0.0362685 * (Tap(-7.3849121) + Tap(7.3849121));
    FragColour = vec4(Sum, 1.0);
}
