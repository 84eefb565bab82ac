// The reflected world direction w is looked up as (-wx, wz, -wy): the cube-map pass
// captures its six faces with turns that store the world that way round.
uniform samplerCube Environment;

varying vec3 WorldNormal;
varying vec3 WorldIncident;

void main()
{
    vec3 N = normalize(WorldNormal);
    if (!gl_FrontFacing)
        N = -N;
    vec3 W = reflect(normalize(WorldIncident), N);
    gl_FragColor = vec4(textureCube(Environment, vec3(-W.x, W.z, -W.y)).rgb, 1.0);
}
