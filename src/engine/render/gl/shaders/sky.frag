// The sky behind everything: from the horizon's haze up to the zenith, and the sun.
in vec4 vNear;
in vec4 vFar;
uniform vec3 uZenith;
out vec4 fragColour;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = dir.y;
    vec3 c = mix(uFogColour, uZenith, pow(clamp(up, 0.0, 1.0), 0.5));
    // Below the horizon (seen only where no land is drawn, as in the menu) a hazy meadow.
    vec3 meadow = mix(uFogColour * 0.9, vec3(0.36, 0.55, 0.3), smoothstep(0.0, 0.5, -up));
    c = mix(c, meadow, smoothstep(0.0, 0.02, -up));
    float sun = max(dot(dir, uTowardSun), 0.0);
    c += uSunColour * (pow(sun, 900.0) * 1.5 + pow(sun, 14.0) * 0.22);
    fragColour = vec4(c, 1.0);
}
