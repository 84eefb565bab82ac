#version 300 es
// The reflected world direction w is looked up as (-wx, wz, -wy): the cube-map pass
// captures its six faces with turns that store the world that way round. In the glow
// source (GlowOnly) the mirror gives only the sun's face, where the reflected ray followed
// from the capture point meets the sun.
precision highp float;

uniform samplerCube Environment;
uniform bool GlowOnly;

in vec3 WorldNormal;
in vec3 WorldIncident;

out vec4 FragColour;

const vec3 CapturePoint = vec3(120.0, 0.0, -40.0);
const float SunRadius = 15.0;  // the sun stands at the world origin

float MeetsTheSun(vec3 W)
{
    float Along = dot(-CapturePoint, W);
    float Miss = sqrt(max(dot(CapturePoint, CapturePoint) - Along * Along, 0.0));
    return Along > 0.0 ? 1.0 - smoothstep(0.9 * SunRadius, SunRadius, Miss) : 0.0;
}

void main()
{
    vec3 N = normalize(WorldNormal);
    if (!gl_FrontFacing)
        N = -N;
    vec3 W = reflect(normalize(WorldIncident), N);
    vec3 Reflected = texture(Environment, vec3(-W.x, W.z, -W.y)).rgb;
    if (GlowOnly)
        Reflected *= MeetsTheSun(W);
    FragColour = vec4(Reflected, 1.0);
}
