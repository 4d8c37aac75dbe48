// The land, lit and fogged at its vertices: they lie a metre apart where the game is played,
// closer than the light and the fog change, so its pixels need only read the ground's texture.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
out vec3 vShade;  // the vertex's tint in the light, less what the fog takes
out float vSandy;
out float vFog;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vFog = fogAmount(aPosition);
    vShade = sunlit(aColour.rgb, normalize(aNormal)) * (1.0 - vFog);
    vSandy = aColour.a;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
