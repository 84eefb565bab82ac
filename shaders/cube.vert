// The mirror teapot: the direction its surface reflects, in world coordinates.
//
// The camera always looks at the world origin with z up, so "CameraPos" alone fixes the
// view's rotation: its rows are the side, up and backward axes that gluLookAt builds. Their
// transpose turns eye-space directions back into world directions.
uniform vec3 CameraPos;

varying vec3 WorldNormal;
varying vec3 WorldIncident;

void main()
{
    vec3 Forward = normalize(-CameraPos);
    vec3 Side = normalize(cross(Forward, vec3(0.0, 0.0, 1.0)));
    vec3 Up = cross(Side, Forward);
    mat3 EyeToWorld = mat3(Side, Up, -Forward);

    vec4 Eye = gl_ModelViewMatrix * gl_Vertex;
    WorldIncident = EyeToWorld * Eye.xyz;
    WorldNormal = EyeToWorld * (gl_NormalMatrix * gl_Normal);
    gl_Position = ftransform();
}
