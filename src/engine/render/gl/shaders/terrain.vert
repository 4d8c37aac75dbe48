// The land, lit and fogged at its vertices: they lie a metre apart where the game is played,
// closer than the light and the fog change, so its pixels need only read the ground's texture.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
out vec4 vColour;
out vec3 vLight;
out float vFog;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColour = aColour;
    vLight = sunlit(vec3(1.0), normalize(aNormal));
    vFog = fogAmount(aPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
