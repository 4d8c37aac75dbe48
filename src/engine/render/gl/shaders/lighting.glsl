// Shared by the world's fragment shaders (after their version line): sun, sky and ground
// light, and fog.
uniform vec3 uTowardSun;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec3 uCamera;
uniform vec2 uFog;
float fogAmount(vec3 world) { return smoothstep(uFog.x, uFog.y, distance(world, uCamera)); }
vec3 sunlit(vec3 base, vec3 n) {
    float sun = max(dot(n, uTowardSun), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    return base * (ambient + uSunColour * sun);
}
