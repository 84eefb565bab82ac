#version 300 es
// The mirror teapot: the direction its surface reflects, in world coordinates. The camera
// always looks at the world origin with z up, so CameraPos alone fixes the view's rotation.
precision highp float;

uniform mat4 Projection;
uniform mat4 ModelView;
uniform mat3 NormalMatrix;
uniform vec3 CameraPos;

layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;

out vec3 WorldNormal;
out vec3 WorldIncident;

void main()
{
    vec3 Forward = normalize(-CameraPos);
    vec3 Side = normalize(cross(Forward, vec3(0.0, 0.0, 1.0)));
    vec3 Up = cross(Side, Forward);
    mat3 EyeToWorld = mat3(Side, Up, -Forward);

    vec4 Eye = ModelView * vec4(Position, 1.0);
    WorldIncident = EyeToWorld * Eye.xyz;
    WorldNormal = EyeToWorld * (NormalMatrix * Normal);
    gl_Position = Projection * Eye;
}
