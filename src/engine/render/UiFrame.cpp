#include "render/UiFrame.h"

#include <algorithm>
#include <cmath>

#include "graphics/Font.h"
#include "scene/Scene.h"
#include "scene/World.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Ui.h"

namespace rb {
namespace {

std::array<std::uint8_t, 4> bytes(float r, float g, float b, float a) {
    auto to = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {to(r), to(g), to(b), to(a)};
}

class QuadWriter {
public:
    explicit QuadWriter(UiFrame& out) : out_(out) {}

    // A quad that needs `texture` bound ("" for none).
    void quad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
              const std::array<std::uint8_t, 4>& colour, const Vec4& params,
              const std::string& texture) {
        if (out_.batches.empty() || (!texture.empty() && !out_.batches.back().texture.empty() &&
                                     out_.batches.back().texture != texture)) {
            out_.batches.push_back(UiBatch{texture, static_cast<int>(out_.indices.size()), 0});
        }
        UiBatch& batch = out_.batches.back();
        if (batch.texture.empty()) batch.texture = texture;
        const auto first = static_cast<std::uint32_t>(out_.vertices.size());
        const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        const Vec2 uvs[4] = {
            {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
        for (int i = 0; i < 4; ++i)
            out_.vertices.push_back(UiVertex{corners[i], uvs[i], colour, params});
        out_.indices.insert(out_.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        batch.indexCount += 6;
        ++out_.quads;
    }

    // A solid rounded rectangle; the uv carries each corner's offset from the centre.
    void roundedRect(const ScreenRect& r, float radius, const std::array<std::uint8_t, 4>& colour) {
        const Vec2 half = r.size() * 0.5f;
        if (half.x <= 0.0f || half.y <= 0.0f) return;
        // One pixel of margin so the edge can fade smoothly.
        const Vec2 grow(1.0f);
        quad(r.min - grow, r.max + grow, -half - grow, half + grow, colour,
             Vec4(static_cast<float>(UiFill::RoundedRect), half.x, half.y,
                  std::min(radius, std::min(half.x, half.y))),
             "");
    }

    void disc(const Vec2& centre, float radius, const std::array<std::uint8_t, 4>& colour) {
        roundedRect(ScreenRect{centre - Vec2(radius), centre + Vec2(radius)}, radius, colour);
    }

    void ring(const Vec2& centre, float radius, float thickness,
              const std::array<std::uint8_t, 4>& colour) {
        const float outer = radius + thickness + 1.0f;
        quad(centre - Vec2(outer), centre + Vec2(outer), Vec2(-outer), Vec2(outer), colour,
             Vec4(static_cast<float>(UiFill::Ring), radius, thickness * 0.5f, 0.0f), "");
    }

private:
    UiFrame& out_;
};

bool coversScreen(const ScreenRect& r, int w, int h) {
    return r.width() >= static_cast<float>(w) * 0.95f &&
           r.height() >= static_cast<float>(h) * 0.95f;
}

void drawSprite(QuadWriter& writer, const UiDrawItem& item, int w, int h, float scale) {
    const Sprite& sprite = *item.sprite;
    const float radius =
        coversScreen(item.rect, w, h)
            ? 0.0f
            : std::min(14.0f * scale, 0.3f * std::min(item.rect.width(), item.rect.height()));
    if (item.focused) {
        // The focus ring: a bright rim just outside the button, drawn under it.
        const float rim = std::max(3.0f, 7.0f * scale);
        writer.roundedRect(ScreenRect{item.rect.min - Vec2(rim), item.rect.max + Vec2(rim)},
                           radius + rim, bytes(1.0f, 0.84f, 0.29f, item.opacity));
    }
    float shade = item.pressed ? 0.75f : 1.0f;
    // A setting's button that is not the one in force looks switched off.
    if (item.showsState && !item.selected) shade *= 0.5f;
    const auto colour = bytes(sprite.colour.r * shade, sprite.colour.g * shade,
                              sprite.colour.b * shade, sprite.colour.a * item.opacity);
    if (colour[3] == 0 || item.filledRect.width() <= 0.0f || item.filledRect.height() <= 0.0f)
        return;
    if (!sprite.texture.name.empty()) {
        writer.quad(item.filledRect.min, item.filledRect.max, item.uvMin, item.uvMax, colour,
                    Vec4(static_cast<float>(UiFill::Texture), 0, 0, 0), sprite.texture.name);
        return;
    }
    writer.roundedRect(item.filledRect, radius, colour);
    if (item.showsState && item.selected) {
        // The one in force carries a lit bar along its lower edge.
        const float inset = item.rect.width() * 0.18f;
        const float bar = std::max(3.0f, 6.0f * scale);
        const float gap = std::max(3.0f, 7.0f * scale);
        writer.roundedRect(ScreenRect{Vec2(item.rect.min.x + inset, item.rect.max.y - gap - bar),
                                      Vec2(item.rect.max.x - inset, item.rect.max.y - gap)},
                           bar * 0.5f, bytes(1.0f, 0.84f, 0.29f, item.opacity));
    }
}

void drawLabel(QuadWriter& writer, const UiDrawItem& item, const Font& font) {
    const Label& label = *item.label;
    if (label.text.empty()) return;
    const auto colour =
        bytes(label.colour.r, label.colour.g, label.colour.b, label.colour.a * item.opacity);
    if (colour[3] == 0) return;
    const TextLayout layout = layoutText(font, label.text, item.fontPx, item.rect,
                                         label.horizontalAlign, label.verticalAlign, label.wrap);
    // The outline, in the atlas's distance units: 0.5 would be the full padding, about a
    // quarter of a letter's height; this is a thin dark edge.
    const float outline = 0.18f;
    for (const TextQuad& q : layout.quads) {
        writer.quad(q.min, q.max, q.uvMin, q.uvMax, colour,
                    Vec4(static_cast<float>(UiFill::Glyph), outline, 0, 0), kFontTexture);
    }
}

void drawJoystick(QuadWriter& writer, const UiDrawItem& item) {
    const JoystickCircle& c = item.circle;
    if (c.radius <= 0.0f) return;
    const Joystick& joystick = *item.joystick;
    // A resting stick is drawn at half strength, so it plainly does nothing yet.
    const float o = item.opacity * (joystick.resting() ? 0.45f : 1.0f);
    writer.disc(c.centre, c.radius, bytes(0.05f, 0.1f, 0.12f, 0.28f * o));
    writer.ring(c.centre, c.radius, std::max(2.0f, c.radius * 0.05f),
                bytes(1.0f, 1.0f, 1.0f, 0.55f * o));
    const float knob = c.radius * 0.45f;
    const bool held = joystick.held;
    writer.disc(item.knobCentre, knob, bytes(0.95f, 0.97f, 0.9f, (held ? 0.85f : 0.6f) * o));
    writer.ring(item.knobCentre, knob, std::max(1.5f, knob * 0.08f),
                bytes(0.2f, 0.35f, 0.2f, 0.6f * o));
    if (!joystick.resting()) return;
    // The wait as a ring of dots just outside the stick, lit clockwise from the top as control
    // comes back; the unlit ones stay faint so the whole ring reads as a clock.
    constexpr int kDots = 24;
    const float lit = std::clamp(joystick.restProgress, 0.0f, 1.0f) * kDots;
    const float orbit = c.radius * 1.12f;
    const float dot = std::max(2.5f, c.radius * 0.06f);
    for (int i = 0; i < kDots; ++i) {
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / kDots;
        const Vec2 at = c.centre + Vec2(std::sin(angle), -std::cos(angle)) * orbit;
        const bool on = static_cast<float>(i) < lit;
        writer.disc(at, dot,
                    on ? bytes(1.0f, 0.84f, 0.29f, 0.95f * item.opacity)
                       : bytes(1.0f, 1.0f, 1.0f, 0.22f * item.opacity));
    }
}

}  // namespace

void UiFrame::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    quads = 0;
}

void buildUiFrame(const Scene& scene, int widthPx, int heightPx, const Font* font, UiFrame& out) {
    out.clear();
    if (widthPx <= 0 || heightPx <= 0) return;
    // The density and the safe area are the host's; the size is the one being drawn.
    UiScreen screen = uiScreen(scene.world().input());
    screen.px = Vec2(static_cast<float>(widthPx), static_cast<float>(heightPx));
    const float scale = uiScale(screen);
    QuadWriter writer(out);
    for (const UiDrawItem& item : uiDrawList(scene, screen)) {
        if (item.opacity <= 0.0f) continue;
        switch (item.kind) {
            case UiDrawItem::Kind::Sprite:
                drawSprite(writer, item, widthPx, heightPx, scale);
                break;
            case UiDrawItem::Kind::Label:
                if (font != nullptr) drawLabel(writer, item, *font);
                break;
            case UiDrawItem::Kind::Joystick:
                drawJoystick(writer, item);
                break;
        }
    }
}

}  // namespace rb
