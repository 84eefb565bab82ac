#version 300 es
// The room under the scene's view, shown at its pictures' own brightness: only the position
// and the texture coordinate matter.
precision highp float;

uniform mat4 Projection;
uniform mat4 ModelView;

layout(location = 0) in vec3 Position;
layout(location = 2) in vec2 TexCoordIn;

out vec2 TexCoord;

void main()
{
    TexCoord = TexCoordIn;
    gl_Position = Projection * (ModelView * vec4(Position, 1.0));
}
