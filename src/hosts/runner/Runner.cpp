#include "runner/Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "base/JsonFile.h"
#include "base/Log.h"
#include "base/StateDigest.h"
#include "input/HostInput.h"
#include "pacing/Resting.h"
#include "physics/Physics.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"
#include "replay/GameRuns.h"
#include "replay/ReplayStage.h"
#include "replay/RunFile.h"
#include "replay/StateHash.h"
#include "riverbite/Game.h"
#include "riverbite/GameFlags.h"
#include "rules/LevelCatalogue.h"
#include "scene/Fields.h"
#include "scene/SceneLoader.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Notice.h"
#include "ui/Panel.h"
#include "ui/Ui.h"
#include "ui/UiRect.h"
#include "view/Camera.h"

namespace rb {
namespace {

using Json = nlohmann::json;

constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;
// What one command may ask for: far beyond any script, short of what would hang the run or
// overflow a count. Each limit is documented in docs/scenario-runner.md.
constexpr double kMinFrameSeconds = 1e-6;
constexpr double kMaxFrameSeconds = 60.0;
constexpr long long kMaxFramesPerCommand = 1000000;
constexpr long long kMaxScreenPixels = 16384;
// A longer line is answered with an error without being kept whole in memory.
constexpr std::size_t kMaxLineBytes = 1u << 20;

// A command that cannot be carried out; its text is the answer's error.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The argument readers: each checks type and range before converting, so a value that does
// not fit is an error answer, never a wrapped or infinite one.

// An integer from `min` to `max`.
long long integerArgument(const Json& value, const std::string& key, long long min, long long max) {
    // Non-negative integers arrive unsigned, and may be beyond what a long long holds.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                static_cast<long long>(value.get<std::uint64_t>()) >= min
                          : value.is_number_integer() && value.get<long long>() >= min &&
                                value.get<long long>() <= max;
    if (!fits) {
        throw CommandError(quoted(key) + " must be an integer from " + std::to_string(min) +
                           " to " + std::to_string(max));
    }
    return value.get<long long>();
}

// A finite number from `min` to `max` (NaN fails both comparisons).
double numberArgument(const Json& value, const std::string& key, double min, double max) {
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) {
        throw CommandError(quoted(key) + " must be a number from " + numberText(min) + " to " +
                           numberText(max));
    }
    return value.get<double>();
}

// [x, y] or [x, y, z] of numbers within kMaxFieldMagnitude.
std::vector<float> pointArgument(const Json& value, const std::string& key, std::size_t size) {
    const char* shape = size == 3 ? "[x, y, z]" : "[x, y]";
    if (!value.is_array() || value.size() != size) {
        throw CommandError(quoted(key) + " must be " + shape);
    }
    std::vector<float> point;
    for (const Json& n : value) {
        if (!n.is_number()) throw CommandError(quoted(key) + " must be " + shape);
        try {
            point.push_back(boundedFloat(n));
        } catch (const FieldError& e) {
            throw CommandError(quoted(key) + ": " + e.what());
        }
    }
    return point;
}

// ---- What each command takes. The table below gives every command its arguments; a command
// is carried out only once every argument it was given is one of them, of its kind and in its
// range, and every required one is there. The command's own function then reads what it needs
// (and finds the objects it names) before it changes anything, so a failed command changes
// nothing.

void checkArgument(const RunnerArgument& argument, const Json& value) {
    const std::string name = argument.name;
    switch (argument.kind) {
        case ArgumentKind::Integer:
            integerArgument(value, name, static_cast<long long>(argument.min),
                            static_cast<long long>(argument.max));
            return;
        case ArgumentKind::Number:
            numberArgument(value, name, argument.min, argument.max);
            return;
        case ArgumentKind::Text:
            if (!value.is_string()) throw CommandError(quoted(name) + " must be a text");
            return;
        case ArgumentKind::TrueFalse:
            if (!value.is_boolean()) throw CommandError(quoted(name) + " must be true or false");
            return;
        case ArgumentKind::Point:
            pointArgument(value, name, 3);
            return;
        case ArgumentKind::Pair:
            pointArgument(value, name, 2);
            return;
        case ArgumentKind::Edges: {
            if (!value.is_object()) {
                throw CommandError(quoted(name) + " must be an object of \"left\", \"top\", " +
                                   "\"right\" and \"bottom\"");
            }
            for (const auto& [edge, distance] : value.items()) {
                if (edge != "left" && edge != "top" && edge != "right" && edge != "bottom") {
                    throw CommandError(quoted(name) + " has no edge " + quoted(edge) +
                                       " (left, top, right, bottom)");
                }
                numberArgument(distance, name + "." + edge, argument.min, argument.max);
            }
            return;
        }
        case ArgumentKind::Value:
            return;  // checked by the command against what it names
    }
}

// A command's arguments, checked against its entry in the table.
class Arguments {
public:
    Arguments(const Json& command, const RunnerCommand& spec) : command_(command) {
        for (const auto& [name, value] : command.items()) {
            if (name == "do" || find(spec, name) != nullptr) continue;
            std::string takes;
            for (const RunnerArgument& known : spec.arguments) {
                takes += (takes.empty() ? "" : ", ") + quoted(known.name);
            }
            throw CommandError(
                quoted(spec.name) + " takes no " + quoted(name) +
                (takes.empty() ? " (it takes no arguments)" : " (it takes " + takes + ")"));
        }
        // In the table's order, so the first fault named is the first a reader meets.
        for (const RunnerArgument& argument : spec.arguments) {
            if (command.contains(argument.name)) {
                checkArgument(argument, command[argument.name]);
            } else if (argument.required) {
                throw CommandError("missing " + quoted(argument.name));
            }
        }
    }

    bool has(const char* name) const { return command_.contains(name); }
    const Json& value(const char* name) const {
        if (!has(name)) throw CommandError("missing " + quoted(name));
        return command_[name];
    }
    long long integer(const char* name) const { return value(name).get<long long>(); }
    float number(const char* name) const { return static_cast<float>(value(name).get<double>()); }
    std::string text(const char* name) const { return value(name).get<std::string>(); }
    bool truth(const char* name) const { return value(name).get<bool>(); }
    Vec3 point(const char* name) const {
        const std::vector<float> p = pointArgument(value(name), name, 3);
        return {p[0], p[1], p[2]};
    }
    Vec2 pair(const char* name) const {
        const std::vector<float> p = pointArgument(value(name), name, 2);
        return {p[0], p[1]};
    }

private:
    static const RunnerArgument* find(const RunnerCommand& spec, const std::string& name) {
        for (const RunnerArgument& argument : spec.arguments) {
            if (name == argument.name) return &argument;
        }
        return nullptr;
    }

    const Json& command_;
};

float frameSeconds(const Arguments& a) {
    return a.has("dt") ? a.number("dt") : kDefaultFrameSeconds;
}

Json vec2(const Vec2& v) { return Json::array({floatJson(v.x), floatJson(v.y)}); }

Json vec3(const Vec3& v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

TouchPhase touchPhase(const std::string& name) {
    if (name == "down") return TouchPhase::Down;
    if (name == "move") return TouchPhase::Move;
    if (name == "up") return TouchPhase::Up;
    throw CommandError("\"phase\" must be \"down\", \"move\" or \"up\"");
}

Json flagValue(const GameFlag& flag) {
    return std::visit(
        [](auto* value) -> Json {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(value)>, float>) {
                return floatJson(*value);
            } else {
                return *value;
            }
        },
        flag.value);
}

// Checks the value against the flag's type before it is written.
void setFlagValue(const GameFlag& flag, const Json& value) {
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) throw CommandError("this flag takes true or false");
                *target = value.get<bool>();
            } else if constexpr (std::is_same_v<T, int>) {
                *target = static_cast<int>(integerArgument(value, "value", INT32_MIN, INT32_MAX));
            } else {
                *target = static_cast<T>(
                    numberArgument(value, "value", -kMaxFieldMagnitude, kMaxFieldMagnitude));
            }
        },
        flag.value);
}

void runFrames(Game& game, long long count, float dt) {
    for (long long i = 0; i < count; ++i) game.runFrame(dt);
}

GameObject& object(Game& game, const Arguments& a) {
    const std::string name = a.text("object");
    GameObject* found = game.engine().scene().resolve(name);
    if (found == nullptr) throw CommandError("no object named " + quoted(name));
    return *found;
}

Component& component(Game& game, const Arguments& a) {
    GameObject& target = object(game, a);
    const std::string typeName = a.text("component");
    Component* found = target.componentNamed(typeName);
    if (found == nullptr) {
        throw CommandError("object " + quoted(target.name()) + " has no " + typeName +
                           " component");
    }
    return *found;
}

// ---- The commands, each answering with its value; docs/scenario-runner.md describes them.

Json load(Game& game, const Arguments& a) {
    Engine& engine = game.engine();
    if (a.has("scene") == a.has("file")) {
        throw CommandError("\"load\" takes a \"scene\" or a \"file\", one of the two");
    }
    const float dt = frameSeconds(a);
    if (a.has("scene")) {
        engine.loadSceneNow(static_cast<int>(
            integerArgument(a.value("scene"), "scene", 0, engine.sceneCount() - 1)));
    } else {
        engine.loadSceneFileNow(a.text("file"));
    }
    runFrames(game, 1, dt);
    return engine.sceneIndex();
}

Json frames(Game& game, const Arguments& a) {
    runFrames(game, a.integer("n"), frameSeconds(a));
    return game.engine().frameCount();
}

Json seconds(Game& game, const Arguments& a) {
    const double t = a.value("t").get<double>();
    const float dt = frameSeconds(a);
    const double count = std::ceil(t / dt - 1e-6);
    if (count > static_cast<double>(kMaxFramesPerCommand)) {
        throw CommandError("more than " + std::to_string(kMaxFramesPerCommand) +
                           " frames in one command");
    }
    runFrames(game, count > 0.0 ? static_cast<long long>(count) : 0, dt);
    return game.engine().frameCount();
}

Json call(Game& game, const Arguments& a) {
    Component& target = component(game, a);
    const std::string method = a.text("method");
    const Handler* handler = target.type().handler(method);
    if (handler == nullptr) {
        throw CommandError(target.typeName() + " has no handler " + quoted(method));
    }
    try {
        handler->invoke(target);
    } catch (const StepFailed& e) {
        game.engine().reportFailure(target.typeName() + "." + method, e.what());
        throw CommandError(std::string("step failed: ") + e.what());
    }
    return nullptr;
}

// The field a get or set names, on the component it names.
std::pair<Component*, const Field*> namedField(Game& game, const Arguments& a) {
    Component& target = component(game, a);
    const std::string fieldName = a.text("field");
    const Field* field = target.type().field(fieldName);
    if (field == nullptr) {
        throw CommandError(target.typeName() + " has no field " + quoted(fieldName));
    }
    return {&target, field};
}

Json get(Game& game, const Arguments& a) {
    const auto [target, field] = namedField(game, a);
    return field->read(*target);
}

Json set(Game& game, const Arguments& a) {
    const auto [target, field] = namedField(game, a);
    try {
        // A field takes its new value only once the whole of it has been read.
        field->write(*target, a.value("value"), FieldContext{game.engine().scene()});
    } catch (const FieldError& e) {
        throw CommandError(field->name + ": " + e.what());
    }
    return field->read(*target);
}

const GameFlag& namedFlag(const Arguments& a) {
    const std::string name = a.text("name");
    const GameFlag* flag = findGameFlag(name);
    if (flag == nullptr) throw CommandError("no game flag named " + quoted(name));
    return *flag;
}

Json flag(Game&, const Arguments& a) { return flagValue(namedFlag(a)); }

Json setflag(Game&, const Arguments& a) {
    const GameFlag& flag = namedFlag(a);
    setFlagValue(flag, a.value("value"));
    return flagValue(flag);
}

Json prefValue(Game& game, const std::string& key) {
    if (!game.settings().hasKey(key)) return nullptr;
    return game.settings().getInt(key, 0);
}

Json pref(Game& game, const Arguments& a) { return prefValue(game, a.text("key")); }

Json setpref(Game& game, const Arguments& a) {
    const std::string key = a.text("key");
    const Json& value = a.value("value");
    if (!value.is_number_integer()) throw CommandError("settings hold integers");
    const int number = static_cast<int>(integerArgument(value, "value", INT32_MIN, INT32_MAX));
    SettingsStore& settings = game.settings();
    if (!settings.setInt(key, number)) {
        throw CommandError("not set: the settings file would pass " +
                           std::to_string(SettingsStore::kMaxFileBytes) + " bytes");
    }
    if (!settings.flush()) {
        throw CommandError("set for this run but not saved: " +
                           (settings.saveError().empty()
                                ? std::string("another copy of the game is saving; saved at the "
                                              "end of a later frame")
                                : settings.saveError()));
    }
    return prefValue(game, key);
}

Json prefs(Game& game, const Arguments&) { return Json(game.settings().values()); }

Json move(Game& game, const Arguments& a) {
    GameObject& target = object(game, a);
    const Vec3 position = a.point("position");
    const std::optional<Vec3> rotation =
        a.has("rotation") ? std::optional<Vec3>(a.point("rotation")) : std::nullopt;
    target.setPosition(position);
    if (rotation) target.setEulerAngles(*rotation);
    return vec3(target.position());
}

Json active(Game& game, const Arguments& a) { return object(game, a).activeSelf(); }

Json alpha(Game& game, const Arguments& a) {
    GameObject& target = object(game, a);
    const Panel* panel = target.getComponent<Panel>();
    if (panel == nullptr) throw CommandError("object " + quoted(target.name()) + " has no panel");
    return panel->alpha;
}

Json text(Game& game, const Arguments& a) {
    GameObject& target = object(game, a);
    const Label* label = target.getComponent<Label>();
    if (label == nullptr) throw CommandError("object " + quoted(target.name()) + " has no label");
    return label->text;
}

Json position(Game& game, const Arguments& a) { return vec3(object(game, a).position()); }

// Input, as a window would deliver it: pixels of the current screen, origin top left. The next
// frame's input phase handles it.
// The optional parts of a "screen" command: "dpr" (device pixels per CSS pixel, 1 when left
// out) and "insets" ({"left", "top", "right", "bottom"} in device pixels, none when left out).
Json screen(Game& game, const Arguments& a) {
    const int w = static_cast<int>(a.integer("w"));
    const int h = static_cast<int>(a.integer("h"));
    const float dpr = a.has("dpr") ? a.number("dpr") : 1.0f;
    SafeInsets insets;
    if (a.has("insets")) {
        const Json& given = a.value("insets");
        const std::pair<const char*, float SafeInsets::*> edges[] = {
            {"left", &SafeInsets::left},
            {"top", &SafeInsets::top},
            {"right", &SafeInsets::right},
            {"bottom", &SafeInsets::bottom}};
        for (const auto& [name, edge] : edges) {
            if (given.contains(name)) insets.*edge = given[name].get<float>();
        }
    }
    Input& input = game.engine().input();
    input.setScreenSize(w, h);
    input.setDensity(dpr);
    input.setSafeInsets(insets);
    return Json::array({input.screenWidth(), input.screenHeight()});
}

// The touch a tap or touch command describes: where, and which finger (0 unless given).
TouchEvent touchAt(const Arguments& a) {
    const Vec2 at(a.number("x"), a.number("y"));
    const int id = a.has("id") ? static_cast<int>(a.integer("id")) : 0;
    return TouchEvent{id, TouchPhase::Down, at};
}

Json tap(Game& game, const Arguments& a) {
    TouchEvent event = touchAt(a);
    game.engine().input().pushTouch(event);
    event.phase = TouchPhase::Up;
    game.engine().input().pushTouch(event);
    return nullptr;
}

Json touch(Game& game, const Arguments& a) {
    TouchEvent event = touchAt(a);
    event.phase = touchPhase(a.text("phase"));
    game.engine().input().pushTouch(event);
    return nullptr;
}

// The keys the game reads, and the gamepad's buttons as the keys they become ("Pad" + name).
bool knownKey(const std::string& name) {
    for (const HostKey& key : hostKeys()) {
        if (name == key.game) return true;
    }
    for (const HostPadButton& button : hostPadButtons()) {
        if (name == std::string("Pad") + button.game) return true;
    }
    return false;
}

Json key(Game& game, const Arguments& a) {
    const std::string name = a.text("key");
    if (!knownKey(name)) {
        std::string names;
        for (const HostKey& key : hostKeys()) {
            if (names.find(std::string(key.game) + ",") == std::string::npos) {
                names += std::string(key.game) + ", ";
            }
        }
        throw CommandError("no key " + quoted(name) + " (" + names +
                           "or Pad and a gamepad button)");
    }
    game.engine().input().setKey(name, a.truth("held"));
    return nullptr;
}

// A gamepad, through the same layer as the window's and the page's: buttons by name, the left
// stick as [x, y] from -1 to 1, right and up positive, with the hosts' dead zone.
Json pad(Game& game, const Arguments& a) {
    if (!a.has("button") && !a.has("stick")) {
        throw CommandError("\"pad\" takes a \"button\" with \"held\", a \"stick\", or both");
    }
    if (a.has("button") != a.has("held")) {
        throw CommandError("\"pad\" takes a \"button\" and \"held\" together");
    }
    const HostPadButton* button = nullptr;
    if (a.has("button")) {
        const std::string name = a.text("button");
        const auto& buttons = hostPadButtons();
        const auto known = std::find_if(buttons.begin(), buttons.end(),
                                        [&name](const HostPadButton& b) { return name == b.game; });
        if (known == buttons.end()) {
            throw CommandError("no gamepad button " + quoted(name) +
                               " (South, East, West, North, Back, Start, Up, Down, Left, Right)");
        }
        button = &*known;
    }
    const std::optional<Vec2> stick =
        a.has("stick") ? std::optional<Vec2>(a.pair("stick")) : std::nullopt;
    HostInput host(game.engine().input(), [] {});
    if (button != nullptr) host.padButton(button->game, a.truth("held"));
    if (stick) host.padStick(stick->x, -stick->y);  // hosts report y down
    return nullptr;
}

// The button the keys and a gamepad have put the focus on, while it shows; null otherwise.
Json focus(Game& game, const Arguments&) {
    const Button* focused = game.engine().ui().focusedButton();
    if (focused == nullptr || !focused->focused()) return nullptr;
    return game.engine().scene().referenceName(focused->gameObject());
}

// The line test the game's cameras use: the first collider (or the ground) in the way.
Json raycast(Game& game, const Arguments& a) {
    Engine& engine = game.engine();
    RaycastHit hit;
    if (!engine.physics().raycast(engine.scene(), a.point("from"), a.point("to"), hit)) {
        return nullptr;
    }
    return Json{{"object", engine.scene().referenceName(*hit.object)}, {"point", vec3(hit.point)}};
}

Json rect(Game& game, const Arguments& a) {
    const GameObject& target = object(game, a);
    const UiScreen screen = uiScreen(game.engine().input());
    // A stick answers the square round its circle, and the circle's radius.
    if (const Joystick* stick = target.getComponent<Joystick>()) {
        const JoystickCircle circle = joystickCircle(*stick, screen);
        const Vec2 half(circle.radius);
        return Json{{"min", vec2(circle.centre - half)},
                    {"max", vec2(circle.centre + half)},
                    {"centre", vec2(circle.centre)},
                    {"radius", floatJson(circle.radius)}};
    }
    const ScreenRect r = screenRect(target, screen);
    return Json{{"min", vec2(r.min)}, {"max", vec2(r.max)}, {"centre", vec2(r.centre())}};
}

// What a finger going down at a point of the current screen would land on.
Json hit(Game& game, const Arguments& a) {
    const Vec2 at(a.number("x"), a.number("y"));
    const Scene& scene = game.engine().scene();
    const UiHit landed = hitAt(scene, at, uiScreen(game.engine().input()));
    const auto name = [&scene](const Component* c) -> Json {
        return c != nullptr ? Json(scene.referenceName(c->gameObject())) : Json(nullptr);
    };
    return Json{{"button", name(landed.button)}, {"joystick", name(landed.joystick)}};
}

Json find(Game& game, const Arguments& a) {
    if (a.has("tag") == a.has("component")) {
        throw CommandError("\"find\" takes a \"tag\" or a \"component\", one of the two");
    }
    const Scene& scene = game.engine().scene();
    Json names = Json::array();
    if (a.has("tag")) {
        const std::string tag = a.text("tag");
        for (const GameObject* o : scene.objects()) {
            if (o->compareTag(tag)) names.push_back(scene.referenceName(*o));
        }
    } else {
        const std::string typeName = a.text("component");
        for (const GameObject* o : scene.objects()) {
            if (o->componentNamed(typeName) != nullptr) names.push_back(scene.referenceName(*o));
        }
    }
    return names;
}

Json inspect(Game& game, const Arguments& a) {
    const GameObject& target = object(game, a);
    const Scene& scene = target.scene();
    Json components = Json::array();
    for (const auto& component : target.components()) {
        Json fields = Json::object();
        for (const Field& field : component->type().fields)
            fields[field.name] = field.read(*component);
        components.push_back(Json{{"type", component->typeName()},
                                  {"enabled", component->enabled()},
                                  {"fields", fields}});
    }
    Json children = Json::array();
    for (const GameObject* child : target.children())
        children.push_back(scene.referenceName(*child));
    Json answer{{"name", target.name()},
                {"reference", scene.referenceName(target)},
                {"tag", target.tag()},
                {"active", target.activeSelf()},
                {"activeInHierarchy", target.activeInHierarchy()},
                {"position", vec3(target.position())},
                {"eulerAngles", vec3(target.eulerAngles())},
                {"localScale", vec3(target.localScale)},
                {"children", children},
                {"components", components}};
    // A label's line height as drawn on the current screen, in device pixels.
    if (const Label* label = target.getComponent<Label>()) {
        answer["fontPx"] = floatJson(labelFontPx(*label, uiScreen(game.engine().input())));
    }
    return answer;
}

// Where an object appears on the current screen through the main camera, as the player sees
// it: pixels from the top left (like `rect`), whether it is in view (on the screen and shown:
// a passenger still hidden in its boat is not), and how far it is from the crocodile. Something
// behind the camera is answered with the point on the screen's edge on the side it lies, where
// a player would turn to find it.
Json project(Game& game, const Arguments& a) {
    Engine& engine = game.engine();
    const GameObject& target = object(game, a);
    const Camera* camera = mainCamera(engine.scene());
    if (camera == nullptr) throw CommandError("the scene has no main camera");
    const Vec2 screen(static_cast<float>(engine.input().screenWidth()),
                      static_cast<float>(engine.input().screenHeight()));
    const Vec3 at = target.position();
    const ScreenPoint seen = projectToScreen(*camera, at, screen);
    Vec2 pixel = seen.pixel;
    if (!seen.inFront) {
        const Vec2 half = screen * 0.5f;
        const Vec2 d = seen.direction;
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
        pixel = half + d * std::min(tx, ty);
    }
    const GameObject* crocodile = engine.find("Crocodile");
    const Vec3 from = crocodile != nullptr ? crocodile->position() : camera->eyePosition();
    return Json{{"screen", vec2(pixel)},
                {"inView", seen.inView && target.activeInHierarchy()},
                {"inFront", seen.inFront},
                {"direction", vec2(seen.direction)},
                {"distance", floatJson(glm::length(at - from))}};
}

// What drawing the scene now would take, counted without a GPU.
Json render(Game& game, const Arguments& a) {
    const Input& input = game.engine().input();
    int w = input.screenWidth();
    int h = input.screenHeight();
    if (a.has("w") != a.has("h")) throw CommandError("\"render\" takes \"w\" and \"h\" together");
    if (a.has("w")) {
        w = static_cast<int>(a.integer("w"));
        h = static_cast<int>(a.integer("h"));
    }
    const float scale = a.has("scale") ? a.number("scale") : 1.0f;
    const std::unique_ptr<Renderer> renderer = makeNullRenderer(true);
    renderer->setWorldScale(scale);
    renderer->drawFrame(game.engine().scene(), w, h);
    const RenderStats s = renderer->stats();
    const ShadingEstimate& shaded = s.shading;
    return Json{{"drawCalls", s.drawCalls},
                {"worldDrawCalls", s.worldDrawCalls},
                {"uiDrawCalls", s.uiDrawCalls},
                {"triangles", s.triangles},
                {"objectsDrawn", s.objectsDrawn},
                {"stateChanges", s.stateChanges},
                {"pixelsShaded", shaded.pixelsShaded},
                {"overdraw", std::round(shaded.overdraw * 1000.0) / 1000.0},
                {"shaded",
                 {{"land", shaded.land},
                  {"models", shaded.models},
                  {"sky", shaded.sky},
                  {"seeThrough", shaded.seeThrough},
                  {"stretch", shaded.stretch},
                  {"interface", shaded.interface}}}};
}

// The picture the current frame draws, as a fingerprint to compare with another (render/Frame.h),
// and whether a host would be resting now (pacing/Resting.h): a resting host draws a frame only
// when its fingerprint changes.
Json picture(Game& game, const Arguments&) {
    const Input& input = game.engine().input();
    FrameBuilder builder;
    Frame frame;
    builder.build(game.shownScene(), input.screenWidth(), input.screenHeight(), frame);
    char signature[17];
    std::snprintf(signature, sizeof(signature), "%016llx",
                  static_cast<unsigned long long>(pictureSignature(frame)));
    return Json{{"signature", signature}, {"resting", gameAtRest(game)}};
}

// Raises the notice a host raises for what only it can see (ui/Notice.h).
Json notice(Game& game, const Arguments& a) {
    game.engine().notice().raise(a.text("text"));
    return game.engine().notice().shown();
}

Json state(Game& game, const Arguments&) {
    Engine& engine = game.engine();
    Json replay = nullptr;
    if (const ReplayStage* stage = game.runs().watched()) {
        replay = Json{{"frame", stage->player().framesPlayed()},
                      {"frames", stage->player().run().frameCount}};
    }
    return Json{{"scene", engine.sceneIndex()},
                {"replay", replay},
                {"timeScale", floatJson(engine.timeScale())},
                {"time", engine.time()},
                {"frame", engine.frameCount()},
                {"sequences", engine.scene().sequences().pending()},
                {"vibration", engine.input().takeVibration()},
                {"notice", engine.notice().shown()},
                {"quit", engine.input().quitRequested()},
                {"log", engineLog().takeGameLines()},
                {"warnings", engineLog().takeWarnings()}};
}

// The hash of the whole state (replay/StateHash.h): what a run is checked by.
Json hash(Game& game, const Arguments&) { return digestText(stateHash(game.engine())); }

// ---- Runs (docs/scenario-runner.md, "Runs")

// {"start":true} asks for the run of the next scene to load ("scene": N loads it now, as
// "load" does); {"stop":true} answers that run.
Json record(Game& game, const Arguments& a) {
    RunRecorder& recorder = game.runs().recorder();
    const bool start = a.has("start") && a.truth("start");
    const bool stop = a.has("stop") && a.truth("stop");
    if (start == stop) throw CommandError("\"record\" takes \"start\": true or \"stop\": true");
    if (start) {
        const float dt = frameSeconds(a);
        int scene = -1;
        if (a.has("scene")) {
            scene = static_cast<int>(
                integerArgument(a.value("scene"), "scene", 0, game.engine().sceneCount() - 1));
        }
        recorder.askForNextRun();
        if (scene >= 0) {
            game.engine().loadSceneNow(scene);
            runFrames(game, 1, dt);
        }
        return nullptr;
    }
    if (a.has("scene")) throw CommandError("\"record\" with \"stop\" takes no \"scene\"");
    if (!recorder.asked()) throw CommandError("no recording was started");
    if (!recorder.askedRunBegun()) {
        recorder.dropAsk();
        throw CommandError(
            "no scene has loaded since the recording started: a run begins with one");
    }
    recorder.dropAsk();
    return runToJson(recorder.run());
}

// The run a command names: "run" (a run as "record" answers it) or "file" (a run file or a
// run's JSON). Everything is checked before anything is played.
Run namedRun(const Arguments& a) {
    if (a.has("run") == a.has("file"))
        throw CommandError("\"replay\" takes a \"run\" or a \"file\", one of the two");
    try {
        if (a.has("file")) return readRun(a.text("file"));
        return runFromJson(a.value("run"));
    } catch (const RunError& e) {
        throw CommandError(std::string("not a run this game can play: ") + e.what());
    }
}

// Plays a run back headless in a world of its own, checking its checkpoints, and answers how
// it went; "hashes": [frames] adds the state hash after each of those frames. With "watch":
// true the game shows it instead, as Watch Replay does.
Json replay(Game& game, const Arguments& a) {
    Run run = namedRun(a);
    std::set<std::uint32_t> asked;
    if (a.has("hashes")) {
        const Json& frames = a.value("hashes");
        if (!frames.is_array() || frames.size() > 1000)
            throw CommandError("\"hashes\" must be a list of at most 1000 frame numbers");
        for (const Json& frame : frames) {
            asked.insert(static_cast<std::uint32_t>(
                integerArgument(frame, "hashes", 1, std::max<std::uint32_t>(run.frameCount, 1))));
        }
    }
    if (a.has("watch") && a.truth("watch")) {
        std::string error;
        const std::uint32_t frames = run.frameCount;
        if (!game.runs().watch(std::move(run), error)) throw CommandError(error);
        return Json{{"frames", frames}};
    }
    std::unique_ptr<ReplayStage> stage;
    try {
        stage = std::make_unique<ReplayStage>(game.registry(), game.assetRoot(), game.config(),
                                              std::move(run));
    } catch (const RunError& e) {
        throw CommandError(e.what());
    }
    const auto hashNow = [&stage] {
        return digestText(stage->withItsFlags([&stage] { return stateHash(stage->engine()); }));
    };
    Json hashes = Json::object();
    while (!stage->player().finished()) {
        stage->step();
        const std::uint32_t frame = stage->player().framesPlayed();
        if (asked.contains(frame) && stage->player().divergence().empty())
            hashes[std::to_string(frame)] = hashNow();
    }
    if (!stage->player().divergence().empty()) throw CommandError(stage->player().divergence());
    return Json{{"frames", stage->player().framesPlayed()},
                {"checkpoints", stage->player().run().checkpoints.size()},
                {"hash", hashNow()},
                {"hashes", hashes}};
}

// The best run kept for a mode and level: its time, health left, frames and size on disk, and
// with "run": true the run itself; null when there is none.
Json bestrun(Game& game, const Arguments& a) {
    const int slot =
        progressSlot(static_cast<int>(a.integer("mode")), static_cast<int>(a.integer("scene")));
    const Run* best = game.runs().kept().find(slot);
    if (best == nullptr) return nullptr;
    Json answer{{"levelMs", best->result.levelMs},
                {"healthLeft", best->result.healthLeft},
                {"frames", best->frameCount},
                {"bytes", runFileBytes(*best).size()}};
    if (a.has("run") && a.truth("run")) answer["run"] = runToJson(*best);
    return answer;
}

// Every command by the name in its "do" field, with what it takes, one a line (kept so by
// hand): a new command is its line in kCommands and its function above.
using CommandFunction = Json (*)(Game& game, const Arguments& arguments);

struct Command {
    RunnerCommand spec;
    CommandFunction run;
};

// Arguments many commands share.
constexpr RunnerArgument kObject{"object", ArgumentKind::Text, true};
constexpr RunnerArgument kComponent{"component", ArgumentKind::Text, true};
constexpr RunnerArgument kDt{"dt", ArgumentKind::Number, false, kMinFrameSeconds, kMaxFrameSeconds};
constexpr RunnerArgument kScreenX{"x", ArgumentKind::Number, true, -kMaxFieldMagnitude,
                                  kMaxFieldMagnitude};
constexpr RunnerArgument kScreenY{"y", ArgumentKind::Number, true, -kMaxFieldMagnitude,
                                  kMaxFieldMagnitude};
constexpr RunnerArgument kScreenW{"w", ArgumentKind::Integer, true, 1, kMaxScreenPixels};
constexpr RunnerArgument kScreenH{"h", ArgumentKind::Integer, true, 1, kMaxScreenPixels};
constexpr RunnerArgument kFinger{"id", ArgumentKind::Integer, false, INT32_MIN, INT32_MAX};

RunnerArgument optional(RunnerArgument argument) {
    argument.required = false;
    return argument;
}

const std::vector<Command>& commands() {
    using K = ArgumentKind;
    // clang-format off
    static const std::vector<Command> kCommands = {
        // The scene's range is the scene list's, which load checks.
        {{"load", {{"scene", K::Value}, {"file", K::Text}, kDt}}, load},
        {{"frames", {{"n", K::Integer, true, 0, kMaxFramesPerCommand}, kDt}}, frames},
        {{"seconds", {{"t", K::Number, true, 0.0, kMaxFrameSeconds * 1e6}, kDt}}, seconds},
        {{"call", {kObject, kComponent, {"method", K::Text, true}}}, call},
        {{"get", {kObject, kComponent, {"field", K::Text, true}}}, get},
        {{"set", {kObject, kComponent, {"field", K::Text, true}, {"value", K::Value, true}}}, set},
        {{"flag", {{"name", K::Text, true}}}, flag},
        {{"setflag", {{"name", K::Text, true}, {"value", K::Value, true}}}, setflag},
        {{"pref", {{"key", K::Text, true}}}, pref},
        {{"setpref", {{"key", K::Text, true}, {"value", K::Value, true}}}, setpref},
        {{"prefs", {}}, prefs},
        {{"move", {kObject, {"position", K::Point, true}, {"rotation", K::Point}}}, move},
        {{"active", {kObject}}, active},
        {{"alpha", {kObject}}, alpha},
        {{"text", {kObject}}, text},
        {{"position", {kObject}}, position},
        {{"screen", {kScreenW, kScreenH, {"dpr", K::Number, false, 0.1, 16.0},
                     {"insets", K::Edges, false, 0.0, kMaxScreenPixels}}}, screen},
        {{"tap", {kScreenX, kScreenY, kFinger}}, tap},
        {{"touch", {kScreenX, kScreenY, kFinger, {"phase", K::Text, true}}}, touch},
        {{"key", {{"key", K::Text, true}, {"held", K::TrueFalse, true}}}, key},
        {{"pad", {{"button", K::Text}, {"held", K::TrueFalse}, {"stick", K::Pair}}}, pad},
        {{"focus", {}}, focus},
        {{"raycast", {{"from", K::Point, true}, {"to", K::Point, true}}}, raycast},
        {{"rect", {kObject}}, rect},
        {{"hit", {kScreenX, kScreenY}}, hit},
        {{"find", {{"component", K::Text}, {"tag", K::Text}}}, find},
        {{"inspect", {kObject}}, inspect},
        {{"project", {kObject}}, project},
        {{"render", {optional(kScreenW), optional(kScreenH),
                     {"scale", K::Number, false, 0.1, 1.0}}}, render},
        {{"picture", {}}, picture},
        {{"state", {}}, state},
        {{"notice", {{"text", K::Text, true}}}, notice},
        {{"hash", {}}, hash},
        {{"record", {{"start", K::TrueFalse}, {"stop", K::TrueFalse}, {"scene", K::Value}, kDt}}, record},
        {{"replay", {{"run", K::Value}, {"file", K::Text}, {"hashes", K::Value},
                     {"watch", K::TrueFalse}}}, replay},
        {{"bestrun", {{"mode", K::Integer, true, 0, kModeCount - 1},
                      {"scene", K::Integer, true, kFirstLevel, kLastLevel},
                      {"run", K::TrueFalse}}}, bestrun},
    };
    // clang-format on
    return kCommands;
}

Json dispatch(Game& game, const Json& command) {
    if (!command.contains("do")) throw CommandError("missing \"do\"");
    if (!command["do"].is_string()) throw CommandError("\"do\" must be a text");
    const std::string verb = command["do"].get<std::string>();
    for (const Command& known : commands()) {
        if (verb == known.spec.name) return known.run(game, Arguments(command, known.spec));
    }
    throw CommandError("unknown command " + quoted(verb));
}

}  // namespace

std::vector<RunnerCommand> runnerCommands() {
    std::vector<RunnerCommand> specs;
    for (const Command& command : commands()) specs.push_back(command.spec);
    return specs;
}

Runner::Runner(Game& game) : game_(game) {}

Json Runner::execute(const Json& command) {
    try {
        if (!command.is_object()) throw CommandError("a command is a JSON object");
        return Json{{"ok", true}, {"value", dispatch(game_, command)}};
    } catch (const std::exception& e) {
        return Json{{"ok", false}, {"error", e.what()}};
    }
}

namespace {

// Reads one line into `line`, keeping at most kMaxLineBytes of it; false at the end of input.
// Sets `tooLong` when the line had more.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    return any;
}

Json failure(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }

// Replacing what is not UTF-8 keeps every answer a line of valid JSON.
std::string answerText(const Json& answer) {
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::optional<Json> Runner::answer(std::string_view line, bool tooLong) {
    if (!tooLong && line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;
    if (tooLong || line.size() > kMaxLineBytes) {
        return failure("not a JSON command: longer than " + std::to_string(kMaxLineBytes >> 20) +
                       " MB");
    }
    // The JSON reader would take a NUL byte for the end of the line and carry out what comes
    // before it.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        return failure("not a JSON command: column " + std::to_string(nul + 1) + ": a NUL byte");
    }
    if (const auto at = nestingTooDeepAt(line)) {
        return failure("not a JSON command: column " + std::to_string(*at) +
                       ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    Json command;
    try {
        command = Json::parse(line);
    } catch (const Json::parse_error& e) {
        // The parser's message may quote bytes that are not UTF-8; the answer says where.
        return failure("not a JSON command: column " + std::to_string(e.byte) +
                       ": not valid JSON (or not UTF-8)");
    } catch (const Json::exception&) {
        return failure("not a JSON command: a number out of range");
    }
    return execute(command);
}

std::string Runner::respond(std::string_view line) {
    const std::optional<Json> given = answer(line);
    return given ? answerText(*given) : std::string();
}

int Runner::run(std::istream& in, std::ostream& out) {
    int status = 0;
    std::string line;
    bool tooLong = false;
    while (readLine(in, line, tooLong)) {
        const std::optional<Json> given = answer(line, tooLong);
        if (!given) continue;
        if (!(*given)["ok"].get<bool>()) status = 1;
        out << answerText(*given) << '\n' << std::flush;
    }
    return status;
}

}  // namespace rb
