#version 300 es
// The glow's texels as they are, added over the view by the blend.
precision highp float;

uniform sampler2D Texture;

in vec2 TexCoord;

out vec4 FragColour;

void main()
{
    FragColour = vec4(texture(Texture, TexCoord).rgb, 1.0);
}
