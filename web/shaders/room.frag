#version 300 es
// The room's texels passed through: the colour the scene program gives them (room texels
// carry alpha 0 and are shown unlit), without the cost of its lighting for every pixel.
precision highp float;

uniform sampler2D Texture;
uniform float LodBias;

in vec2 TexCoord;

out vec4 FragColour;

void main()
{
    FragColour = vec4(texture(Texture, TexCoord, LodBias).rgb, 1.0);
}
