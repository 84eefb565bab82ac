#version 300 es
// A full-screen quad on the near plane: the blur steps and the glow added over the view.
precision highp float;

layout(location = 0) in vec3 Position;
layout(location = 2) in vec2 TexCoordIn;

out vec2 TexCoord;

void main()
{
    TexCoord = TexCoordIn;
    gl_Position = vec4(Position, 1.0);
}
