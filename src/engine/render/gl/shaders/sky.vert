#version 300 es
precision highp float;
// One triangle over the whole screen at the far plane, so that it shows only where nothing was
// drawn. The ends of each pixel's view ray are linear across the screen, so they are worked out
// here, at three corners, rather than at every pixel.
uniform mat4 uInverseViewProjection;
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
