// The land: grass turning to sand where the vertices say, along a ragged edge that the grass's
// own pattern draws, from one read of the ground's texture (graphics/GroundTexture.h).
in vec2 vUv;
in vec3 vShade;
in float vSandy;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform vec3 uSandColour;
out vec4 fragColour;
void main() {
    vec4 ground = texture(uTexture, vUv);
    vec3 grass = ground.rgb * uTint.rgb;
    vec3 sand = uSandColour * (ground.a * 2.0);
    float sandy = smoothstep(0.25, 0.75, vSandy + (grass.g - 0.5) * 0.5);
    fragColour = vec4(mix(grass, sand, sandy) * vShade + uFogColour * vFog, 1.0);
}
