// The land: grass turning to sand where the vertices say, along a ragged edge that the grass's
// own pattern draws, from one read of the ground's texture (render/GroundTexture.h).
in vec2 vUv;
in vec4 vColour;
in vec3 vLight;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform vec3 uSandColour;
out vec4 fragColour;
void main() {
    vec4 ground = texture(uTexture, vUv);
    vec3 grass = ground.rgb * uTint.rgb;
    vec3 sand = uSandColour * (ground.a * 2.0);
    float sandy = smoothstep(0.25, 0.75, vColour.a + (grass.g - 0.5) * 0.5);
    vec3 c = mix(grass, sand, sandy) * vColour.rgb * vLight;
    fragColour = vec4(mix(c, uFogColour, vFog), 1.0);
}
