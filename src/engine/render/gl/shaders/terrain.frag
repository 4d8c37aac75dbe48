// The land: grass turning to sand where the vertices say, along a ragged edge that the grass's
// own grain draws. The grain is worked out here, not read from a texture: most of the screen
// is land, and a software rasteriser spent more on one filtered, mipmapped read a pixel than
// on everything else the land costs (a phone's GPU, too, would rather add than fetch). Its
// layers are value noise on lattices fixed to the ground, so far as the ground's tiles count:
// broad mottling, fine mottling, drier patches and single blades; each fades to its average as
// its cells shrink below a pixel, as a mipmap would, so the distance doesn't glitter.
in vec2 vUv;  // in tiles of the grass's texture
in vec3 vShade;
in float vSandy;
in float vFog;
uniform vec3 uGrassColour;  // the grass's and the sand's average colours, tinted
uniform vec3 uSandColour;
out vec4 fragColour;

// A value from 0 to 1 for each lattice point, in arithmetic a rasteriser does eight pixels at a
// time (no integers: they are slow to and from floats).
float lattice(vec2 cell, float salt) {
    vec3 p = fract(vec3(cell.xyx + salt) * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

float valueNoise(vec2 p, float salt) {
    vec2 c = floor(p);
    vec2 f = p - c;
    f = f * f * (3.0 - 2.0 * f);
    float a = lattice(c, salt);
    float b = lattice(c + vec2(1.0, 0.0), salt);
    float d = lattice(c + vec2(0.0, 1.0), salt);
    float e = lattice(c + vec2(1.0, 1.0), salt);
    return mix(mix(a, b, f.x), mix(d, e, f.x), f.y);
}

// How much of a layer whose cells are `cells` to a tile still shows, with `footprint` tiles a
// pixel: all of it while a pixel spans one cell or less, none once it spans two.
float shows(float cells, float footprint) { return clamp(2.0 - cells * footprint, 0.0, 1.0); }

// Noise of `cells` to a tile, faded to its average as it shrinks.
float layer(float cells, float salt, float footprint) {
    return mix(0.5, valueNoise(vUv * cells, salt), shows(cells, footprint));
}

void main() {
    vec2 dx = abs(dFdx(vUv));
    vec2 dy = abs(dFdy(vUv));
    float footprint = max(max(dx.x, dx.y), max(dy.x, dy.y));

    float n4 = layer(4.0, 1.0, footprint);
    float n16 = layer(16.0, 2.0, footprint);
    float blade = lattice(floor(vUv * 256.0), 3.0);
    float blades = shows(256.0, footprint);
    float bladeShade = 1.0 + blades * (blade > 0.97 ? 0.14 : (blade < 0.03 ? -0.17 : 0.0));
    float broad = n4 * 0.7 + n16 * 0.3;

    vec3 grass = uGrassColour * (1.0 + 0.2 * (broad - 0.5)) * bladeShade;
    grass.r += 0.13 * smoothstep(0.62, 0.82, n4) * uGrassColour.r;

    // The sand: lumps, ripples wandering across it, and a dark grain here and there.
    float ripple = mix(0.5, abs(fract(vUv.y * 12.0 + 0.6 * n4) - 0.5) * 2.0,
                       shows(24.0, footprint));
    float sandShade = (0.9 + 0.12 * n16) * (0.95 + 0.06 * ripple) / 0.977;
    sandShade *= blade < 0.015 ? 1.0 - 0.3 * blades : 1.0;
    vec3 sand = uSandColour * sandShade;

    float sandy = smoothstep(0.25, 0.75, vSandy + (grass.g - 0.5) * 0.5);
    fragColour = vec4(mix(grass, sand, sandy) * vShade + uFogColour * vFog, 1.0);
}
