// The full-screen quad of one blur step: identity matrices, coordinates 0 to 1.
varying vec2 TexCoord;

void main()
{
    TexCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
