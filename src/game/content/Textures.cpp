/*
 * Paints each texture pixel by pixel from arithmetic alone and registers the results by name. The
 * painters share one base: hash turns a lattice cell and a salt into bits, random01 scales them to
 * a number, noise blends four such numbers, and fbm sums octaves of noise. Each painter passes
 * paintImage a function that receives the unit position (u, v) and the pixel (x, y) and returns a
 * colour. Nothing mutable is shared, so a pixel depends just on its position, the recipe's colours
 * and the salts; changing a salt changes the pattern.
 */
#include "content/Textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "base/Math.h"

namespace rb::content {
namespace {

// One full turn in radians. Sines below take kTau times a count of cycles, and a whole count
// across u or v makes opposite edges meet.
constexpr float kTau = 6.28318530718f;

// Unsigned arithmetic wraps on overflow by definition, so large products are harmless and equal
// inputs give equal bits.
std::uint32_t hash(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 24 bits, whose largest value a float holds exactly, so the result runs from 0 to 1
// with both ends included.
float random01(int x, int y, int salt) {
    return static_cast<float>(hash(x, y, salt) & 0xffffffu) / 16777215.0f;
}

// The % operator keeps the sign of i, so a negative remainder is lifted by one period: wrap(-1, 8)
// gives 7. The period must be positive.
int wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Value noise on a lattice that repeats every `period` cells, so textures tile.
float noise(float x, float y, int period, int salt) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // These weights have zero slope at 0 and 1, so neighbouring cells join without a visible
    // crease.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    // Wrapping the corner indices is what closes the pattern: with period 4, a point in cell 3
    // blends towards column 4, which reads column 0.
    auto at = [&](int i, int j) { return random01(wrap(i, period), wrap(j, period), salt); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Several octaves of noise over a texture's unit square (u, v in 0..1), `cells` across at the
// coarsest octave.
float fbm(float u, float v, int cells, int octaves, int salt) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with each octave and also scales u and v, so every octave completes
        // whole repeats across the square.
        const int period = cells << o;
        sum += weight * noise(u * static_cast<float>(period), v * static_cast<float>(period),
                              period, salt + o);
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the sum within 0 to 1; four octaves total 0.9375. At
    // least one octave is needed, or this divides zero by zero.
    return sum / total;
}

// Eases from 0 at `from` to 1 at `to` and stays flat outside. The two limits must differ, since
// their difference is the divisor.
float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// --- Crocodile skins -------------------------------------------------------------------------
// u runs round the body (0.5 along the spine, 0 and 1 under the belly), v along it. The back
// carries big raised scutes, the flanks small staggered scales with dark blotches, the belly
// pale square plates.

struct ScaleCell {
    float dome;    // 1 at a scale's centre, falling off to its edge
    float groove;  // 1 in the groove between scales
    float tone;    // each scale a little lighter or darker
};

// Works in whole pixels, unlike the noise, so scales keep crisp, regular borders. The salt gives
// each layer its own tones.
ScaleCell scaleCell(int x, int y, int cellWidth, int rowHeight, bool stagger, int salt) {
    const int row = y / rowHeight;
    // Odd rows move by half a cell, like bricks: with 32-pixel cells, x = 16 falls in column 0 on
    // an even row and column 1 on an odd one.
    const int shifted = x + (stagger && row % 2 == 1 ? cellWidth / 2 : 0);
    const int col = shifted / cellWidth;
    // Maps the pixel's centre to a position from -1 to 1 across the scale; in a 32-pixel cell,
    // pixel 0 lands at about -0.97 and pixel 31 at 0.97.
    const float fx =
        (static_cast<float>(shifted % cellWidth) + 0.5f) / static_cast<float>(cellWidth) * 2.0f -
        1.0f;
    const float fy =
        (static_cast<float>(y % rowHeight) + 0.5f) / static_cast<float>(rowHeight) * 2.0f - 1.0f;
    // Taking the larger distance makes the groove follow the cell's rectangular border rather than
    // a circle.
    const float edge = std::max(std::abs(fx), std::abs(fy));
    return {1.0f - 0.5f * (fx * fx + fy * fy), smooth(0.72f, 0.95f, edge),
            0.88f + 0.22f * random01(col, row, salt)};
}

Image crocodileSkin(Vec3 base, Vec3 belly, float blotchStrength) {
    return paintImage(256, 256, [=](float u, float v, int x, int y) {
        const float aroundFromSpine = std::abs(u - 0.5f) * 2.0f;  // 0 spine, 1 belly
        const ScaleCell back = scaleCell(x, y, 32, 16, true, 1);
        // Sixteen-pixel rows fit 256 pixels an even number of times, so the stagger still
        // alternates from the last row to the first.
        const ScaleCell side = scaleCell(x, y, 16, 12 + 4, true, 2);
        const ScaleCell plate = scaleCell(x, y, 32, 16, false, 3);
        const float wBack = 1.0f - smooth(0.2f, 0.4f, aroundFromSpine);
        const float wBelly = smooth(0.62f, 0.8f, aroundFromSpine);
        // The back fades out by 0.4 and the belly starts at 0.62, so the two never overlap and the
        // three weights add up to 1. At u = 0.25 the distance is 0.5, which is pure flank.
        const float wSide = std::max(0.0f, 1.0f - wBack - wBelly);
        const float n = fbm(u, v, 4, 4, 7);
        // Multiplying by the flank weight fades the blotches out towards the spine and belly.
        const float blotch = smooth(0.55f, 0.7f, fbm(u, v, 3, 3, 9)) * wSide * blotchStrength;

        const Vec3 backColour =
            base * 0.78f * (0.7f + 0.45f * back.dome) * back.tone * (1.0f - 0.45f * back.groove);
        const Vec3 sideColour = base * (0.75f + 0.35f * side.dome) * side.tone *
                                (1.0f - 0.4f * side.groove) * (1.0f - 0.45f * blotch);
        const Vec3 bellyColour = belly * (0.9f + 0.1f * plate.dome) * (0.95f + 0.08f * plate.tone) *
                                 (1.0f - 0.22f * plate.groove);
        Vec3 c = backColour * wBack + sideColour * wSide + bellyColour * wBelly;
        c *= 0.9f + 0.2f * n;
        return Vec4(c, 1.0f);
    });
}

struct Skin {
    const char* name;
    Vec3 base;
    Vec3 belly;
    // Scales how dark the flank blotches get; 0 would leave none.
    float blotches;
};

// The five modes' skins, in mode order.
constexpr Skin kSkins[] = {
    {"croc_brown", {0.52f, 0.37f, 0.2f}, {0.86f, 0.76f, 0.55f}, 1.0f},
    {"croc_blue", {0.2f, 0.4f, 0.78f}, {0.66f, 0.8f, 0.95f}, 0.8f},
    {"croc_black", {0.15f, 0.15f, 0.16f}, {0.42f, 0.42f, 0.4f}, 0.4f},
    {"croc_green", {0.3f, 0.5f, 0.17f}, {0.8f, 0.82f, 0.52f}, 1.0f},
    {"croc_red", {0.74f, 0.16f, 0.12f}, {0.95f, 0.7f, 0.55f}, 0.7f},
};

// --- People ----------------------------------------------------------------------------------
// Four bands from the top: skin, clothes (shirt or dress), trousers, hair and shoes.

Image personClothes(Vec3 clothes, Vec3 trousers, bool stripes) {
    const Vec3 skin(0.9f, 0.68f, 0.52f);
    const Vec3 hair(0.2f, 0.13f, 0.08f);
    return paintImage(64, 64, [=](float u, float v, int x, int y) {
        const float n = fbm(u, v, 8, 2, 21);
        // Sixteen rows a band: y = 20 gives band 1, the clothes. A model's texture coordinates
        // have to agree with these bands.
        const int bandIndex = std::min(3, y / 16);
        Vec3 c;
        switch (bandIndex) {
            case 0:
                c = skin * (0.95f + 0.1f * n);
                break;
            case 1:
                // Darkening alternate pixels by 5 percent gives a fine weave; the optional stripes
                // are four pixels wide.
                c = clothes * (0.85f + 0.25f * n) * (((x + y) % 2) == 0 ? 1.0f : 0.95f);
                if (stripes && (x / 4) % 2 == 0) c *= 0.85f;
                break;
            case 2:
                c = trousers * (0.85f + 0.25f * n);
                break;
            default:
                c = hair * (0.8f + 0.4f * n);
                break;
        }
        return Vec4(c, 1.0f);
    });
}

// --- Animals ---------------------------------------------------------------------------------

Image sheepWool() {
    // The upper half is fleece and the lower half the dark face. Feeding noise through a sine
    // turns its contours into rings: a noise value of 0.25 is three quarters of a turn, the
    // darkest point of a curl.
    return paintImage(64, 64, [](float u, float v, int x, int y) {
        if (y < 32) {
            // Curls: light rings of fleece with soft shadows between them.
            const float curls = 0.5f + 0.5f * std::sin(kTau * (fbm(u, v, 8, 3, 31) * 3.0f));
            const Vec3 wool(0.94f, 0.91f, 0.83f);
            return Vec4(wool * (0.8f + 0.2f * curls), 1.0f);
        }
        const Vec3 face(0.24f, 0.19f, 0.17f);
        return Vec4(face * (0.9f + 0.2f * fbm(u, v, 8, 2, 33)), 1.0f);
    });
}

Image zebraStripes() {
    return paintImage(128, 128, [](float u, float v, int, int) {
        const float wobble =
            0.1f * std::sin(kTau * u * 2.0f) + 0.06f * (fbm(u, v, 4, 2, 41) - 0.5f);
        // Seven whole cycles along v give seven dark and light pairs, and the wobble, itself
        // periodic, bends them without opening a seam.
        const float s = std::sin(kTau * (v * 7.0f + wobble));
        const float white = smooth(-0.15f, 0.15f, s);
        const Vec3 c = Vec3(0.07f) + (Vec3(0.96f, 0.95f, 0.91f) - Vec3(0.07f)) * white;
        return Vec4(c, 1.0f);
    });
}

// --- Boats -----------------------------------------------------------------------------------
// Planks run along u; six of them across v, the top ones painted.

Image boatWood() {
    return paintImage(128, 128, [](float u, float v, int, int y) {
        // Multiplying before dividing spreads the 128 rows over six planks: y = 21 is still plank
        // 0, while y = 22 gives 132 / 128, plank 1, with 4 / 128 as its place within.
        const int plank = y * 6 / 128;
        const float within = static_cast<float>(y * 6 % 128) / 128.0f;
        const float gap = smooth(0.9f, 1.0f, within) + (1.0f - smooth(0.0f, 0.06f, within));
        // Stretching v eightfold makes the grain long and thin along u. The factor is whole, so it
        // still tiles, and the salt varies by plank.
        const float grain = fbm(u * 1.0f, v * 8.0f, 4, 3, 51 + plank);
        Vec3 wood = Vec3(0.58f, 0.4f, 0.24f) * (0.85f + 0.12f * random01(plank, 0, 52));
        // A painted stripe along the gunwale on each side.
        if ((plank == 0 && within < 0.45f) || (plank == 5 && within > 0.55f))
            wood = Vec3(0.2f, 0.42f, 0.62f);
        // Grain and gaps are applied after the paint, so the painted stripe shows them too.
        const Vec3 c = wood * (0.8f + 0.35f * grain) * (1.0f - 0.5f * std::min(1.0f, gap));
        return Vec4(c, 1.0f);
    });
}

// --- Ground and water ------------------------------------------------------------------------

Image grass() {
    return paintImage(256, 256, [](float u, float v, int x, int y) {
        const float patches = fbm(u, v, 4, 4, 61);
        const float fine = fbm(u, v, 32, 2, 62);
        Vec3 c = Vec3(0.34f, 0.55f, 0.2f) * (0.75f + 0.45f * patches) * (0.9f + 0.2f * fine);
        c.x += 0.08f * smooth(0.6f, 0.8f, fbm(u, v, 3, 2, 63));  // drier, yellower patches
        // One unblended value per pixel: about 3 percent become light blades and 3 percent dark
        // ones.
        const float blade = random01(x, y, 64);
        if (blade > 0.97f) c *= 1.25f;
        if (blade < 0.03f) c *= 0.7f;
        return Vec4(c, 1.0f);
    });
}

Image sand() {
    return paintImage(256, 256, [](float u, float v, int x, int y) {
        const float n = fbm(u, v, 8, 4, 71);
        // Noise shifts the phase of twelve ripples by up to 0.6 of a cycle, so they meander.
        const float ripple =
            0.5f + 0.5f * std::sin(kTau * (v * 12.0f + 0.6f * fbm(u, v, 4, 2, 72)));
        Vec3 c = Vec3(0.84f, 0.76f, 0.56f) * (0.85f + 0.2f * n) * (0.95f + 0.06f * ripple);
        const float grain = random01(x, y, 73);
        if (grain > 0.985f) c *= 0.7f;
        return Vec4(c, 1.0f);
    });
}

Image water() {
    return paintImage(256, 256, [](float u, float v, int, int) {
        // Ridged noise makes the bright wandering lines of light on small waves.
        const float r1 = 1.0f - std::abs(fbm(u, v, 6, 3, 81) * 2.0f - 1.0f);
        const float r2 = 1.0f - std::abs(fbm(u, v, 12, 2, 82) * 2.0f - 1.0f);
        // Each ridge peaks at 1 where its noise crosses 0.5, and the high powers thin it to a
        // line: 0.9 to the sixth is about 0.53, but 0.5 to the sixth only 0.016.
        const float light = std::pow(r1, 6.0f) * 0.6f + std::pow(r2, 8.0f) * 0.3f;
        const Vec3 c = Vec3(0.72f, 0.86f, 0.9f) + Vec3(0.35f) * light;
        return Vec4(c, 1.0f);
    });
}

Image nature() {
    return paintImage(64, 64, [](float u, float v, int, int) {
        const float n = fbm(u, v, 8, 3, 91);
        // Equal channels vary the brightness without adding a hue.
        return Vec4(Vec3(0.78f + 0.3f * n), 1.0f);
    });
}

Image splash() {
    return paintImage(64, 64, [](float u, float v, int, int) {
        const float bubbles = fbm(u, v, 8, 3, 101);
        // Foam lives in the alpha: noise below 0.35 leaves 0.1, above 0.6 it is fully opaque.
        return Vec4(Vec3(0.95f, 0.98f, 1.0f), smooth(0.35f, 0.6f, bubbles) * 0.9f + 0.1f);
    });
}

}  // namespace

void addTextures(TextureLibrary& library) {
    for (const Skin& skin : kSkins) {
        // The recipe holds its own copy of the skin, so it does not depend on the loop's
        // reference.
        library.add(skin.name,
                    [skin] { return crocodileSkin(skin.base, skin.belly, skin.blotches); });
    }
    library.add("human_plain", [] {
        return personClothes({0.86f, 0.8f, 0.62f}, {0.24f, 0.33f, 0.56f}, true);
    });
    library.add("human_red", [] {
        return personClothes({0.86f, 0.1f, 0.1f}, {0.6f, 0.08f, 0.08f}, false);
    });
    library.add("human_pink", [] {
        return personClothes({0.98f, 0.52f, 0.76f}, {0.85f, 0.4f, 0.62f}, false);
    });
    library.add("human_black", [] {
        return personClothes({0.13f, 0.13f, 0.15f}, {0.1f, 0.1f, 0.11f}, false);
    });
    library.add("sheep_wool", sheepWool);
    library.add("zebra_stripes", zebraStripes);
    library.add("boat_wood", boatWood);
    library.add("grass", grass);
    library.add("sand", sand);
    library.add("water", water);
    library.add("nature", nature);
    library.add("splash", splash);
}

}  // namespace rb::content
