// The reflected world direction w is looked up as (-wx, wz, -wy): the cube-map pass
// captures its six faces with turns that store the world that way round.
//
// The same program draws the mirror into the glow source, where it gives only the light it
// reflects: the sun's face, seen where the reflected ray, followed from the point the cube
// map was captured from as the cube map itself is, meets the sun. Texture unit 0's
// environment colour, which no draw uses otherwise, says which draw this is: its alpha is 1
// in the glow source and 0 (the default) in the final view.
uniform samplerCube Environment;

varying vec3 WorldNormal;
varying vec3 WorldIncident;

const vec3 CapturePoint = vec3(120.0, 0.0, -40.0);
const float SunRadius = 15.0;  // the sun stands at the world origin

// 1 where the ray from the capture point along W meets the sun, fading out over its rim.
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
    vec3 Reflected = textureCube(Environment, vec3(-W.x, W.z, -W.y)).rgb;
    if (gl_TextureEnvColor[0].a > 0.5)
        Reflected *= MeetsTheSun(W);
    gl_FragColor = vec4(Reflected, 1.0);
}
