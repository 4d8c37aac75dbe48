// Where the interface toolkit puts things: anchored rectangles that scale with the screen,
// colours as scenes write them, the part of a sprite its fill draws, and what the renderer is
// handed to draw.
#include <gtest/gtest.h>

#include "hub/Engine.h"
#include "scene/Scene.h"
#include "support/EngineOnlyFixture.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Notice.h"
#include "ui/Sprite.h"
#include "ui/Ui.h"
#include "ui/UiRect.h"

namespace rb {
namespace {

using test::EngineOnlyFixture;

// Allows a hundredth of a pixel, enough for rounding in the scaling. Both corners are in pixels
// from the top left with y downwards, unlike the anchors and offsets, whose y goes up.
void expectRect(const ScreenRect& rect, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(rect.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(rect.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(rect.max.y, max.y, 0.01f) << what;
}

TEST(UiLayout, TheReferenceScreenFitsInsideEveryScreen) {
    struct Case {
        UiScreen screen;
        float scale;
    };
    // The scale is the smaller of width over reference width and height over reference height. A
    // screen of 2400 x 1080 gives 1.875 and 1.5, so 1.5. With insets the sides are shortened
    // first: 1080 - 63 = 1017 pixels of height, and 1017 / 720 = 1.4125.
    const Case cases[] = {
        {Vec2(1280, 720), 1.0f},   // the reference itself
        {Vec2(1920, 1080), 1.5f},  // a larger desktop window
        {Vec2(2400, 1080), 1.5f},  // a wide phone: the height limits
        {Vec2(1024, 768), 0.8f},   // a tablet
        // Held upright, the upright reference (720 x 1280) applies.
        {Vec2(720, 1280), 1.0f},
        {Vec2(1080, 2400), 1.5f},  // a tall phone: the width limits
        {Vec2(1170, 2532), 1.625f},
        // The notch is left out: only the safe area counts.
        {UiScreen(Vec2(2400, 1080), 3.0f, SafeInsets{132, 0, 132, 63}), 1.4125f},
        {UiScreen(Vec2(1170, 2532), 3.0f, SafeInsets{0, 141, 0, 102}), 1.625f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(uiScale(c.screen), c.scale) << c.screen.px.x << "x" << c.screen.px.y;
    }
}

TEST(UiLayout, AnchorsPlaceInTheParentAndOffsetsScaleWithTheScreen) {
    struct Case {
        const char* what;
        // Anchors are fractions of the parent counted from its lower left corner. Offsets are in
        // reference units, added to the anchored corners after scaling.
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        Vec2 screen;
        Vec2 min, max;  // expected, pixels from the top left
    };
    // In the second case the lower left offset (10, 20) gives left 10 and bottom 720 - 20 = 700,
    // and the upper right offset (-30, -40) gives right 1250 and top 40. At 2560 x 1440 the scale
    // is 2 and the same insets double. In the last case the offsets are 0, so the band is simply a
    // quarter of the 800 pixels of height, whatever the scale.
    const Case cases[] = {
        {"stretched over the screen",
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {1280, 720},
         {0, 0},
         {1280, 720}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {10, 20},
         {-30, -40},
         {1280, 720},
         {10, 40},
         {1250, 700}},
        {"insets scale",
         {0, 0},
         {1, 1},
         {10, 20},
         {-30, -40},
         {2560, 1440},
         {20, 80},
         {2500, 1400}},
        {"pinned to the top right",
         {1, 1},
         {1, 1},
         {-110, -100},
         {-10, -10},
         {1280, 720},
         {1170, 10},
         {1270, 100}},
        {"pinned to the top right, upright phone",
         {1, 1},
         {1, 1},
         {-110, -100},
         {-10, -10},
         {720, 1280},
         {610, 10},
         {710, 100}},
        {"pinned to the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-100, -50},
         {100, 50},
         {1920, 1080},
         {960 - 150, 540 - 75},
         {960 + 150, 540 + 75}},
        {"pinned to the lower left",
         {0, 0},
         {0, 0},
         {20, 20},
         {220, 100},
         {1280, 720},
         {20, 620},
         {220, 700}},
        {"a band across the bottom",
         {0, 0},
         {1, 0.25f},
         {0, 0},
         {0, 0},
         {1000, 800},
         {0, 600},
         {1000, 800}},
    };
    for (const Case& c : cases) {
        UiRect rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.offsetMin = c.offsetMin;
        rect.offsetMax = c.offsetMax;
        // The screen is passed twice because it plays two parts: as the parent rectangle the
        // anchors refer to, and as the size the offsets' scale comes from.
        expectRect(placeRect(rect, ScreenRect{Vec2(0.0f), c.screen}, c.screen), c.min, c.max,
                   c.what);
    }
}

TEST(UiLayout, ChildrenAreLaidOutInTheirParentAndObjectsWithoutLayoutFillIt) {
    EngineOnlyFixture fixture;
    // Group has no UiRect and sits between the two that have one, so Corner is placed right only
    // if Group passes on the card's rectangle unchanged.
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Card", "components": [{"type": "UiRect", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "offsetMin": [-200, -100], "offsetMax": [200, 100]}],
         "children": [
            {"name": "Group", "children": [
                {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [1, 0],
                    "anchorMax": [1, 0], "offsetMin": [-50, 0], "offsetMax": [0, 50]}]}]}]}]})");
    const Vec2 screen(1280, 720);
    // The card reaches 200 to either side of 640 and 100 above and below 360.
    expectRect(screenRect(*scene.resolve("Card"), screen), {440, 260}, {840, 460}, "card");
    expectRect(screenRect(*scene.resolve("Group"), screen), {440, 260}, {840, 460}, "group");
    // Pinned to the card's lower right corner, (840, 460): 50 to the left and 50 up from there.
    expectRect(screenRect(*scene.resolve("Corner"), screen), {790, 410}, {840, 460}, "corner");
    // Twice the screen: the card doubles, the corner stays in the card's corner.
    expectRect(screenRect(*scene.resolve("Corner"), screen * 2.0f), {1580, 820}, {1680, 920},
               "corner on a larger screen");
}

TEST(UiLayout, ColoursAreReadAsScenesWriteThem) {
    struct Case {
        const char* json;
        Colour colour;
    };
    // Two hex digits make a channel, so 80 is 128 of 255. Alpha may be left out in either form and
    // is then 1.
    const Case good[] = {
        {R"("#ff8000")", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {R"("#00000080")", {0.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
        {R"("#FFffFF")", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1.0f, 1.0f}},
        {"[0, 0, 0, 0.5]", {0.0f, 0.0f, 0.0f, 0.5f}},
        {"[2, -1, 0.5]", {1.0f, 0.0f, 0.5f, 1.0f}},  // channels kept within 0 to 1
    };
    EngineOnlyFixture fixture;
    // The scene is empty because the decoder takes a context with a scene in it, though no colour
    // here refers to an object.
    Scene& scene = fixture.loadSceneText(R"({"objects": []})");
    const FieldContext context{scene};
    for (const Case& c : good) {
        const Colour read = FieldCodec<Colour>::decode(Json::parse(c.json), context);
        EXPECT_NEAR(read.r, c.colour.r, 1e-5f) << c.json;
        EXPECT_NEAR(read.g, c.colour.g, 1e-5f) << c.json;
        EXPECT_NEAR(read.b, c.colour.b, 1e-5f) << c.json;
        EXPECT_NEAR(read.a, c.colour.a, 1e-5f) << c.json;
    }
    // A colour word, four digits, digits that are not hex, a missing hash, too few channels, a
    // channel that is no number, and a bare number.
    for (const char* bad : {R"("red")", R"("#ff80")", R"("#gg0000")", R"("ff8000")", "[1, 1]",
                            R"([1, "a", 1])", "7"}) {
        // The type matters: any other exception, or a default colour returned quietly, fails the
        // check.
        EXPECT_THROW(FieldCodec<Colour>::decode(Json::parse(bad), context), FieldError) << bad;
    }
}

// A phone turned upright takes an element's portrait placement, and one without keeps its own;
// the safe area holds the layout while a backdrop reaches the screen's edges; text never
// drops under 12 CSS px.
TEST(UiLayout, TheScreensShapeChoosesThePlacementInsideTheSafeArea) {
    EngineOnlyFixture fixture;
    // Veil has no UiRect, so it stands for a backdrop. Turning's portrait block leaves out
    // offsetMin, which then counts as 0 and is not taken over from the sideways placement's -100.
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Veil", "components": [{"type": "Sprite"}]},
        {"name": "Turning", "components": [
            {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "offsetMin": [-100, -100], "offsetMax": [0, 0],
             "portrait": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [200, 100]}},
            {"type": "Label", "fontSize": 4}]},
        {"name": "Fixed", "components": [
            {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1],
             "offsetMin": [0, -100], "offsetMax": [100, 0]}]}]})");
    struct Case {
        const char* what;
        UiScreen screen;
        Vec2 turningMin, turningMax, fixedMin, fixedMax;
    };
    // Both notched screens are 100 pixels longer than the reference and lose exactly that to their
    // insets, so the scale stays 1 and the boxes merely shift. Upright, the bottom inset of 40
    // lifts Turning's lower edge from 1380 to 1340, and the top inset of 60 moves Fixed down to y
    // 60.
    const Case cases[] = {
        {"sideways", Vec2(1280, 720), {1180, 0}, {1280, 100}, {0, 0}, {100, 100}},
        {"upright", Vec2(720, 1280), {0, 1180}, {200, 1280}, {0, 0}, {100, 100}},
        {"sideways, notched",
         UiScreen(Vec2(1380, 720), 1.0f, SafeInsets{50, 0, 50, 0}),
         {1230, 0},
         {1330, 100},
         {50, 0},
         {150, 100}},
        {"upright, notched",
         UiScreen(Vec2(720, 1380), 2.0f, SafeInsets{0, 60, 0, 40}),
         {0, 1240},
         {200, 1340},
         {0, 60},
         {100, 160}},
    };
    for (const Case& c : cases) {
        expectRect(screenRect(*scene.resolve("Turning"), c.screen), c.turningMin, c.turningMax,
                   std::string(c.what) + ": turning");
        expectRect(screenRect(*scene.resolve("Fixed"), c.screen), c.fixedMin, c.fixedMax,
                   std::string(c.what) + ": fixed");
        const std::vector<UiDrawItem> items = uiDrawList(scene, c.screen);
        // The veil and Turning's label. Fixed has a rectangle and nothing to draw in it, so it
        // adds no item.
        ASSERT_EQ(items.size(), 2u);
        // Measured against the full pixel size with the insets included, where the two placed
        // elements keep inside the safe area.
        expectRect(items[0].rect, {0, 0}, c.screen.px, std::string(c.what) + ": the veil");
        // A font size of 4 at scale 1 would be 4 pixels, so the lower limit decides. It is given
        // in CSS pixels and grows with the pixel ratio: 12 on three of the screens and 24 on the
        // one with a ratio of 2.
        EXPECT_FLOAT_EQ(items[1].fontPx, 12.0f * c.screen.dpr) << c.what;
    }
    const FieldContext context{scene};
    using Placement = FieldCodec<std::optional<UiPlacement>>;
    // A null in the scene means that there is no portrait placement, which is different from one
    // with every value at 0.
    EXPECT_FALSE(Placement::decode(Json(nullptr), context).has_value());
    // The last one differs from a valid key in a single capital letter. It has to be reported,
    // since a key skipped silently would leave the element in the wrong place with no hint why.
    for (const char* bad : {"[0, 0]", R"({"anchorMin": [0]})", R"({"anchormin": [0, 0]})"}) {
        EXPECT_THROW(Placement::decode(Json::parse(bad), context), FieldError) << bad;
    }
}

TEST(UiLayout, AFillDrawsThePartOfTheSpriteOnItsSide) {
    // 200 wide and 100 high, so a quarter is 50 pixels across or 25 down.
    const ScreenRect full{Vec2(100, 50), Vec2(300, 150)};
    struct Case {
        FillDirection direction;
        Vec2 min, max, uvMin, uvMax;
    };
    // The texture range is cut by the same share as the rectangle, so the picture is uncovered and
    // not squeezed. Texture v runs downwards from the top: filling from the bottom keeps y 125 to
    // 150 and v 0.75 to 1.
    const Case cases[] = {
        {FillDirection::LeftToRight, {100, 50}, {150, 150}, {0, 0}, {0.25f, 1}},
        {FillDirection::RightToLeft, {250, 50}, {300, 150}, {0.75f, 0}, {1, 1}},
        {FillDirection::BottomToTop, {100, 125}, {300, 150}, {0, 0.75f}, {1, 1}},
        {FillDirection::TopToBottom, {100, 50}, {300, 75}, {0, 0}, {1, 0.25f}},
    };
    for (const Case& c : cases) {
        const FilledPart part = filledPart(c.direction, 0.25f, full);
        const std::string what = "direction " + std::to_string(static_cast<int>(c.direction));
        expectRect(part.rect, c.min, c.max, what);
        EXPECT_NEAR(part.uvMin.x, c.uvMin.x, 1e-5f) << what;
        EXPECT_NEAR(part.uvMin.y, c.uvMin.y, 1e-5f) << what;
        EXPECT_NEAR(part.uvMax.x, c.uvMax.x, 1e-5f) << what;
        EXPECT_NEAR(part.uvMax.y, c.uvMax.y, 1e-5f) << what;
    }
    // Compared exactly, so a full sprite must come through with its corners untouched by the
    // arithmetic.
    EXPECT_EQ(filledPart(FillDirection::LeftToRight, 1.0f, full).rect, full);
    EXPECT_FLOAT_EQ(filledPart(FillDirection::LeftToRight, 0.0f, full).rect.width(), 0.0f);
}

TEST(UiLayout, AFillAmountStaysWithinZeroToOneHoweverItIsWritten) {
    EngineOnlyFixture fixture;
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Over", "components": [{"type": "Sprite", "fillAmount": 3.5}]},
        {"name": "Under", "components": [{"type": "Sprite", "fillAmount": -1}]}]})");
    Sprite& over = *scene.resolve("Over")->getComponent<Sprite>();
    // The value came from the scene text, so the limit has to hold on loading as well as in the
    // setter tried below.
    EXPECT_FLOAT_EQ(over.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(scene.resolve("Under")->getComponent<Sprite>()->fillAmount(), 0.0f);
    over.setFillAmount(1.2f);
    EXPECT_FLOAT_EQ(over.fillAmount(), 1.0f);
    over.setFillAmount(0.4f);
    EXPECT_FLOAT_EQ(over.fillAmount(), 0.4f);
}

TEST(UiDrawList, DrawsShownElementsInSceneOrderWithThePanelsOpacity) {
    EngineOnlyFixture fixture;
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Back", "components": [{"type": "Sprite"}]},
        {"name": "Faded", "components": [{"type": "Panel", "alpha": 0.5}], "children": [
            {"name": "Half", "components": [{"type": "Panel", "alpha": 0.5}], "children": [
                {"name": "Caption", "components": [{"type": "Label", "text": "hi", "fontSize": 40}]}]},
            {"name": "Bar", "components": [{"type": "Sprite", "fillAmount": 0.5}]}]},
        {"name": "Hidden", "components": [{"type": "Panel", "alpha": 0}], "children": [
            {"name": "HiddenSprite", "components": [{"type": "Sprite"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Sprite"}]},
        {"name": "Disabled", "components": [{"type": "Sprite", "enabled": false}]},
        {"name": "Stick", "components": [{"type": "Joystick", "deflection": [1, 0]}]}]})");
    const std::vector<UiDrawItem> items = uiDrawList(scene, Vec2(1280, 720));
    // Back, Caption, Bar and Stick are left. A panel at alpha 0, an inactive object and a disabled
    // sprite each drop out of the list altogether rather than being drawn with no opacity.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object->name(), "Back");
    EXPECT_FLOAT_EQ(items[0].opacity, 1.0f);
    // A panel's children come before whatever follows the panel, so the nested caption precedes
    // the bar, and the stick, last in the scene, is drawn on top.
    EXPECT_EQ(items[1].object->name(), "Caption");
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Label);
    // Opacities multiply down the nesting: 0.5 of the inner panel times 0.5 of the outer. The bar
    // sits in the outer one alone and gets 0.5.
    EXPECT_FLOAT_EQ(items[1].opacity, 0.25f);
    EXPECT_FLOAT_EQ(items[1].fontPx, 40.0f);
    EXPECT_EQ(items[2].object->name(), "Bar");
    EXPECT_FLOAT_EQ(items[2].opacity, 0.5f);
    // The bar has no UiRect and fills the 1280 pixel screen through its panel, and half of that is
    // drawn.
    EXPECT_FLOAT_EQ(items[2].filledRect.width(), 640.0f);
    EXPECT_EQ(items[3].kind, UiDrawItem::Kind::Joystick);
    // The knob sits one radius to the right of the centre at full deflection.
    EXPECT_NEAR(items[3].knobCentre.x - items[3].circle.centre.x, items[3].circle.radius, 1e-3f);
    EXPECT_FLOAT_EQ(uiOpacity(*scene.resolve("HiddenSprite")), 0.0f);
    // Being switched off counts as opacity 0, so a caller needs no separate check for it.
    EXPECT_FLOAT_EQ(uiOpacity(*scene.resolve("Off")), 0.0f);
}

// A host's notice lies over the scene's own interface, shows for a while of real time (also
// while the game is paused) and is said once: a store failing on every write must not flash it.
TEST(UiNotice, ShowsOverTheInterfaceForAWhileAndOnlyOnce) {
    EngineOnlyFixture fixture;
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Back", "components": [{"type": "Sprite"}]}]})");
    Engine& engine = fixture.engine();
    EXPECT_EQ(uiDrawList(scene, Vec2(1280, 720)).size(), 1u);
    engine.notice().raise("progress can't be saved in this browser");
    // Stops game time before the frame below, so a notice that counted scaled time would stay up
    // and fail the later checks.
    engine.setTimeScale(0.0f);
    engine.runFrame(Notice::kShowSeconds * 0.5f);
    const std::vector<UiDrawItem> items = uiDrawList(scene, Vec2(1280, 720));
    // The scene's own sprite, then the notice's sprite and its text. They come last in the list,
    // which puts them on top.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Sprite);
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Label);
    EXPECT_EQ(items[2].label->text, "progress can't be saved in this browser");
    // The text has to start below the top edge and end before the right one, so that it is not cut
    // off.
    EXPECT_GT(items[2].rect.min.y, 0.0f);
    EXPECT_LT(items[2].rect.max.x, 1280.0f);
    // Together with the frame before, 1.1 times the show time has gone by, which leaves a margin
    // past the end.
    engine.runFrame(Notice::kShowSeconds * 0.6f);
    EXPECT_EQ(engine.notice().shown(), "");
    // The same words again, after the first showing has run out. Nothing appears, so the notice
    // remembers what it has said and not merely what is on show.
    engine.notice().raise("progress can't be saved in this browser");
    EXPECT_EQ(engine.notice().shown(), "");
    EXPECT_EQ(uiDrawList(scene, Vec2(1280, 720)).size(), 1u);
}

TEST(UiJoystick, TheStickSitsInTheLowerLeftAndAFingerDeflectsItWithinTheUnitCircle) {
    // Stands alone with its default values, without a scene or an engine, since the circle depends
    // just on the joystick and the screen.
    Joystick joystick;
    const Vec2 screen(1280, 720);
    const JoystickCircle circle = joystickCircle(joystick, screen);
    // Both coordinates and the radius are fractions of 720, the height here, and the x is no
    // exception: 129.6 from the left, 158.4 up from the bottom, radius 93.6.
    EXPECT_NEAR(circle.centre.x, 0.18f * 720, 1e-3f);
    EXPECT_NEAR(circle.centre.y, 720 - 0.22f * 720, 1e-3f);
    EXPECT_NEAR(circle.radius, 0.13f * 720, 1e-3f);
    struct Case {
        Vec2 offsetInRadii;  // finger offset from the centre, right and down in screen terms
        Vec2 deflection;     // right and up positive
    };
    // Up and down swap signs between finger and deflection. Within the circle the offset is used
    // as it is: (-0.3, 0.4) has length 0.5. Beyond it the offset is divided by its length: (2, 2)
    // is about 2.83 long and becomes 0.70711 on each axis, so the direction survives.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{0.5f, 0}, {0.5f, 0}},
        {{0, -0.5f}, {0, 0.5f}},
        {{0, 1}, {0, -1}},
        {{3, 0}, {1, 0}},
        {{2, 2}, {0.70711f, -0.70711f}},
        {{-0.3f, 0.4f}, {-0.3f, -0.4f}},
    };
    for (const Case& c : cases) {
        // Working in radii keeps the table free of pixels, so the expected deflections do not
        // depend on the screen chosen above.
        const Vec2 finger = circle.centre + c.offsetInRadii * circle.radius;
        const Vec2 deflection = joystickDeflection(circle, finger);
        EXPECT_NEAR(deflection.x, c.deflection.x, 1e-4f)
            << c.offsetInRadii.x << "," << c.offsetInRadii.y;
        EXPECT_NEAR(deflection.y, c.deflection.y, 1e-4f)
            << c.offsetInRadii.x << "," << c.offsetInRadii.y;
    }
}

}  // namespace
}  // namespace rb
