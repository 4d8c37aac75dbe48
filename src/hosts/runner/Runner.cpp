#include "runner/Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "base/JsonFile.h"
#include "base/Log.h"
#include "base/StateDigest.h"
#include "input/HostInput.h"
#include "level/GameFlags.h"
#include "level/LevelCatalogue.h"
#include "physics/Physics.h"
#include "render/Renderer.h"
#include "replay/KeptRuns.h"
#include "replay/ReplayStage.h"
#include "replay/RunFile.h"
#include "replay/StateHash.h"
#include "riverbite/Game.h"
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

const Json& required(const Json& command, const char* key) {
    if (!command.contains(key)) throw CommandError(std::string("missing \"") + key + "\"");
    return command[key];
}

std::string requiredText(const Json& command, const char* key) {
    const Json& value = required(command, key);
    if (!value.is_string()) throw CommandError(std::string("\"") + key + "\" must be a text");
    return value.get<std::string>();
}

// The argument readers every command uses: each checks type and range before converting, so a
// value that does not fit is an error answer, never a wrapped or infinite one.

// An integer from `min` to `max`.
long long integerArgument(const Json& value, const char* key, long long min, long long max) {
    // Non-negative integers arrive unsigned, and may be beyond what a long long holds.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                static_cast<long long>(value.get<std::uint64_t>()) >= min
                          : value.is_number_integer() && value.get<long long>() >= min &&
                                value.get<long long>() <= max;
    if (!fits) {
        throw CommandError(std::string("\"") + key + "\" must be an integer from " +
                           std::to_string(min) + " to " + std::to_string(max));
    }
    return value.get<long long>();
}

int intArgument(const Json& value, const char* key, long long min = INT32_MIN,
                long long max = INT32_MAX) {
    return static_cast<int>(integerArgument(value, key, min, max));
}

// A finite number from `min` to `max` (NaN fails both comparisons).
double numberArgument(const Json& value, const char* key, double min, double max) {
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) {
        throw CommandError(std::string("\"") + key + "\" must be a number from " + numberText(min) +
                           " to " + numberText(max));
    }
    return value.get<double>();
}

float frameSeconds(const Json& command) {
    if (!command.contains("dt")) return kDefaultFrameSeconds;
    return static_cast<float>(
        numberArgument(command["dt"], "dt", kMinFrameSeconds, kMaxFrameSeconds));
}

float requiredNumber(const Json& command, const char* key) {
    return static_cast<float>(
        numberArgument(required(command, key), key, -kMaxFieldMagnitude, kMaxFieldMagnitude));
}

Json vec2(const Vec2& v) { return Json::array({floatJson(v.x), floatJson(v.y)}); }

TouchPhase touchPhase(const std::string& name) {
    if (name == "down") return TouchPhase::Down;
    if (name == "move") return TouchPhase::Move;
    if (name == "up") return TouchPhase::Up;
    throw CommandError("\"phase\" must be \"down\", \"move\" or \"up\"");
}

Vec3 vec3Argument(const Json& command, const char* key) {
    const Json& v = required(command, key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        throw CommandError(std::string("\"") + key + "\" must be [x, y, z]");
    }
    try {
        return {boundedFloat(v[0]), boundedFloat(v[1]), boundedFloat(v[2])};
    } catch (const FieldError& e) {
        throw CommandError(std::string("\"") + key + "\": " + e.what());
    }
}

Json vec3(const Vec3& v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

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

void setFlagValue(const GameFlag& flag, const Json& value) {
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) throw CommandError("this flag takes true or false");
                *target = value.get<bool>();
            } else if constexpr (std::is_same_v<T, int>) {
                *target = intArgument(value, "value");
            } else {
                *target = static_cast<T>(
                    numberArgument(value, "value", -kMaxFieldMagnitude, kMaxFieldMagnitude));
            }
        },
        flag.value);
}

void runFrames(Game& game, int count, float dt) {
    for (int i = 0; i < count; ++i) game.runFrame(dt);
}

GameObject& object(Game& game, const Json& command) {
    const std::string name = requiredText(command, "object");
    GameObject* found = game.engine().scene().resolve(name);
    if (found == nullptr) throw CommandError("no object named \"" + name + "\"");
    return *found;
}

Component& component(Game& game, const Json& command) {
    GameObject& target = object(game, command);
    const std::string typeName = requiredText(command, "component");
    Component* found = target.componentNamed(typeName);
    if (found == nullptr) {
        throw CommandError("object \"" + target.name() + "\" has no " + typeName + " component");
    }
    return *found;
}

// ---- The commands, each answering with its value; docs/scenario-runner.md describes them.

Json load(Game& game, const Json& command) {
    Engine& engine = game.engine();
    if (command.contains("scene")) {
        engine.loadSceneNow(intArgument(command["scene"], "scene", 0, engine.sceneCount() - 1));
    } else {
        engine.loadSceneFileNow(requiredText(command, "file"));
    }
    runFrames(game, 1, frameSeconds(command));
    return engine.sceneIndex();
}

Json frames(Game& game, const Json& command) {
    const int n = intArgument(required(command, "n"), "n", 0, kMaxFramesPerCommand);
    runFrames(game, n, frameSeconds(command));
    return game.engine().frameCount();
}

Json seconds(Game& game, const Json& command) {
    const double t = numberArgument(required(command, "t"), "t", 0.0, kMaxFrameSeconds * 1e6);
    const float dt = frameSeconds(command);
    const double count = std::ceil(t / dt - 1e-6);
    if (count > static_cast<double>(kMaxFramesPerCommand)) {
        throw CommandError("more than " + std::to_string(kMaxFramesPerCommand) +
                           " frames in one command");
    }
    runFrames(game, count > 0.0 ? static_cast<int>(count) : 0, dt);
    return game.engine().frameCount();
}

Json call(Game& game, const Json& command) {
    Component& target = component(game, command);
    const std::string method = requiredText(command, "method");
    const Handler* handler = target.type().handler(method);
    if (handler == nullptr) {
        throw CommandError(target.typeName() + " has no handler \"" + method + "\"");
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
std::pair<Component*, const Field*> namedField(Game& game, const Json& command) {
    Component& target = component(game, command);
    const std::string fieldName = requiredText(command, "field");
    const Field* field = target.type().field(fieldName);
    if (field == nullptr) {
        throw CommandError(target.typeName() + " has no field \"" + fieldName + "\"");
    }
    return {&target, field};
}

Json get(Game& game, const Json& command) {
    const auto [target, field] = namedField(game, command);
    return field->read(*target);
}

Json set(Game& game, const Json& command) {
    const auto [target, field] = namedField(game, command);
    try {
        field->write(*target, required(command, "value"), FieldContext{game.engine().scene()});
    } catch (const FieldError& e) {
        throw CommandError(field->name + ": " + e.what());
    }
    return field->read(*target);
}

const GameFlag& namedFlag(const Json& command) {
    const std::string name = requiredText(command, "name");
    const GameFlag* flag = findGameFlag(name);
    if (flag == nullptr) throw CommandError("no game flag named \"" + name + "\"");
    return *flag;
}

Json flag(Game&, const Json& command) { return flagValue(namedFlag(command)); }

Json setflag(Game&, const Json& command) {
    const GameFlag& flag = namedFlag(command);
    setFlagValue(flag, required(command, "value"));
    return flagValue(flag);
}

Json prefValue(Game& game, const std::string& key) {
    if (!game.settings().hasKey(key)) return nullptr;
    return game.settings().getInt(key, 0);
}

Json pref(Game& game, const Json& command) { return prefValue(game, requiredText(command, "key")); }

Json setpref(Game& game, const Json& command) {
    const std::string key = requiredText(command, "key");
    const Json& value = required(command, "value");
    if (!value.is_number_integer()) throw CommandError("settings hold integers");
    game.settings().setInt(key, intArgument(value, "value"));
    if (!game.settings().flush()) {
        throw CommandError("set for this run but not saved: " + game.settings().saveError());
    }
    return prefValue(game, key);
}

Json prefs(Game& game, const Json&) { return Json(game.settings().values()); }

Json move(Game& game, const Json& command) {
    GameObject& target = object(game, command);
    target.setPosition(vec3Argument(command, "position"));
    if (command.contains("rotation")) target.setEulerAngles(vec3Argument(command, "rotation"));
    return vec3(target.position());
}

Json active(Game& game, const Json& command) { return object(game, command).activeSelf(); }

Json alpha(Game& game, const Json& command) {
    GameObject& target = object(game, command);
    const Panel* panel = target.getComponent<Panel>();
    if (panel == nullptr) throw CommandError("object \"" + target.name() + "\" has no panel");
    return panel->alpha;
}

Json text(Game& game, const Json& command) {
    GameObject& target = object(game, command);
    const Label* label = target.getComponent<Label>();
    if (label == nullptr) throw CommandError("object \"" + target.name() + "\" has no label");
    return label->text;
}

Json position(Game& game, const Json& command) { return vec3(object(game, command).position()); }

// Input, as a window would deliver it: pixels of the current screen, origin top left. The next
// frame's input phase handles it.
// The optional parts of a "screen" command: "dpr" (device pixels per CSS pixel, 1 when left
// out) and "insets" ({"left", "top", "right", "bottom"} in device pixels, none when left out).
void setScreenShape(Input& input, const Json& command) {
    float dpr = 1.0f;
    // A phone's density is 1 to about 4; anything outside a generous range is a mistake.
    if (command.contains("dpr"))
        dpr = static_cast<float>(numberArgument(command["dpr"], "dpr", 0.1, 16.0));
    SafeInsets insets;
    if (command.contains("insets")) {
        const Json& given = command["insets"];
        if (!given.is_object()) throw CommandError("\"insets\" must be an object");
        const std::pair<const char*, float SafeInsets::*> edges[] = {
            {"left", &SafeInsets::left},
            {"top", &SafeInsets::top},
            {"right", &SafeInsets::right},
            {"bottom", &SafeInsets::bottom}};
        for (const auto& [name, edge] : edges) {
            if (!given.contains(name)) continue;
            const std::string key = std::string("insets.") + name;
            insets.*edge = static_cast<float>(
                numberArgument(given[name], key.c_str(), 0.0, double{kMaxScreenPixels}));
        }
    }
    input.setDensity(dpr);
    input.setSafeInsets(insets);
}

Json screen(Game& game, const Json& command) {
    const int w = intArgument(required(command, "w"), "w", 1, kMaxScreenPixels);
    const int h = intArgument(required(command, "h"), "h", 1, kMaxScreenPixels);
    Input& input = game.engine().input();
    input.setScreenSize(w, h);
    setScreenShape(input, command);
    return Json::array({input.screenWidth(), input.screenHeight()});
}

// The touch a tap or touch command describes: where, and which finger (0 unless given).
TouchEvent touchAt(const Json& command) {
    const Vec2 at(requiredNumber(command, "x"), requiredNumber(command, "y"));
    int id = 0;
    if (command.contains("id")) id = intArgument(command["id"], "id");
    return TouchEvent{id, TouchPhase::Down, at};
}

Json tap(Game& game, const Json& command) {
    TouchEvent event = touchAt(command);
    game.engine().input().pushTouch(event);
    event.phase = TouchPhase::Up;
    game.engine().input().pushTouch(event);
    return nullptr;
}

Json touch(Game& game, const Json& command) {
    TouchEvent event = touchAt(command);
    event.phase = touchPhase(requiredText(command, "phase"));
    game.engine().input().pushTouch(event);
    return nullptr;
}

Json key(Game& game, const Json& command) {
    const Json& held = required(command, "held");
    if (!held.is_boolean()) throw CommandError("\"held\" must be true or false");
    game.engine().input().setKey(requiredText(command, "key"), held.get<bool>());
    return nullptr;
}

// A gamepad, through the same layer as the window's and the page's: buttons by name, the left
// stick as [x, y] from -1 to 1, right and up positive, with the hosts' dead zone.
Json pad(Game& game, const Json& command) {
    if (!command.contains("button") && !command.contains("stick")) {
        throw CommandError("\"pad\" takes a \"button\" with \"held\", a \"stick\", or both");
    }
    HostInput host(game.engine().input(), [] {});
    if (command.contains("button")) {
        const std::string name = requiredText(command, "button");
        const auto& buttons = hostPadButtons();
        const auto known = std::find_if(buttons.begin(), buttons.end(),
                                        [&name](const HostPadButton& b) { return name == b.game; });
        if (known == buttons.end()) {
            throw CommandError("no gamepad button \"" + name +
                               "\" (South, East, West, North, Back, Start, Up, Down, Left, Right)");
        }
        const Json& held = required(command, "held");
        if (!held.is_boolean()) throw CommandError("\"held\" must be true or false");
        host.padButton(known->game, held.get<bool>());
    }
    if (command.contains("stick")) {
        const Json& v = command["stick"];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            throw CommandError("\"stick\" must be [x, y]");
        }
        host.padStick(v[0].get<float>(), -v[1].get<float>());  // hosts report y down
    }
    return nullptr;
}

// The button the keys and a gamepad have put the focus on, while it shows; null otherwise.
Json focus(Game& game, const Json&) {
    const Button* focused = game.engine().ui().focusedButton();
    if (focused == nullptr || !focused->focused()) return nullptr;
    return game.engine().scene().referenceName(focused->gameObject());
}

// The line test the game's cameras use: the first collider (or the ground) in the way.
Json raycast(Game& game, const Json& command) {
    Engine& engine = game.engine();
    RaycastHit hit;
    if (!engine.physics().raycast(engine.scene(), vec3Argument(command, "from"),
                                  vec3Argument(command, "to"), hit)) {
        return nullptr;
    }
    return Json{{"object", engine.scene().referenceName(*hit.object)}, {"point", vec3(hit.point)}};
}

Json rect(Game& game, const Json& command) {
    const GameObject& target = object(game, command);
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
Json hit(Game& game, const Json& command) {
    const Vec2 at(requiredNumber(command, "x"), requiredNumber(command, "y"));
    const Scene& scene = game.engine().scene();
    const UiHit landed = hitAt(scene, at, uiScreen(game.engine().input()));
    const auto name = [&scene](const Component* c) -> Json {
        return c != nullptr ? Json(scene.referenceName(c->gameObject())) : Json(nullptr);
    };
    return Json{{"button", name(landed.button)}, {"joystick", name(landed.joystick)}};
}

Json find(Game& game, const Json& command) {
    const Scene& scene = game.engine().scene();
    Json names = Json::array();
    if (command.contains("tag")) {
        const std::string tag = requiredText(command, "tag");
        for (const GameObject* o : scene.objects()) {
            if (o->compareTag(tag)) names.push_back(scene.referenceName(*o));
        }
    } else {
        const std::string typeName = requiredText(command, "component");
        for (const GameObject* o : scene.objects()) {
            if (o->componentNamed(typeName) != nullptr) names.push_back(scene.referenceName(*o));
        }
    }
    return names;
}

Json inspect(Game& game, const Json& command) {
    const GameObject& target = object(game, command);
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
Json project(Game& game, const Json& command) {
    Engine& engine = game.engine();
    const GameObject& target = object(game, command);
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
Json render(Game& game, const Json& command) {
    const Input& input = game.engine().input();
    int w = input.screenWidth();
    int h = input.screenHeight();
    if (command.contains("w") || command.contains("h")) {
        w = intArgument(required(command, "w"), "w", 1, kMaxScreenPixels);
        h = intArgument(required(command, "h"), "h", 1, kMaxScreenPixels);
    }
    const std::unique_ptr<Renderer> renderer = makeNullRenderer();
    renderer->drawFrame(game.engine().scene(), w, h);
    const RenderStats s = renderer->stats();
    return Json{{"drawCalls", s.drawCalls},       {"worldDrawCalls", s.worldDrawCalls},
                {"uiDrawCalls", s.uiDrawCalls},   {"triangles", s.triangles},
                {"objectsDrawn", s.objectsDrawn}, {"stateChanges", s.stateChanges}};
}

// Raises the notice a host raises for what only it can see (ui/Notice.h).
Json notice(Game& game, const Json& command) {
    game.engine().notice().raise(requiredText(command, "text"));
    return game.engine().notice().shown();
}

Json state(Game& game, const Json&) {
    Engine& engine = game.engine();
    Json replay = nullptr;
    if (const ReplayStage* stage = game.watched()) {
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
Json hash(Game& game, const Json&) { return digestText(stateHash(game.engine())); }

// ---- Runs (docs/scenario-runner.md, "Runs")

// A switch of a command: false when left out, else true or false and nothing else.
bool switchArgument(const Json& command, const char* key) {
    if (!command.contains(key)) return false;
    if (!command[key].is_boolean())
        throw CommandError(std::string("\"") + key + "\" must be true or false");
    return command[key].get<bool>();
}

// {"start":true} asks for the run of the next scene to load ("scene": N loads it now, as
// "load" does); {"stop":true} answers that run.
Json record(Game& game, const Json& command) {
    RunRecorder& recorder = game.recorder();
    const bool start = switchArgument(command, "start");
    const bool stop = switchArgument(command, "stop");
    if (start == stop) throw CommandError("\"record\" takes \"start\": true or \"stop\": true");
    if (start) {
        int scene = -1;
        if (command.contains("scene")) {
            scene = intArgument(command["scene"], "scene", 0, game.engine().sceneCount() - 1);
        }
        recorder.askForNextRun();
        if (scene >= 0) {
            game.engine().loadSceneNow(scene);
            runFrames(game, 1, frameSeconds(command));
        }
        return nullptr;
    }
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
Run namedRun(const Json& command) {
    try {
        if (command.contains("file")) return readRun(requiredText(command, "file"));
        return runFromJson(required(command, "run"));
    } catch (const RunError& e) {
        throw CommandError(std::string("not a run this game can play: ") + e.what());
    }
}

// Plays a run back headless in a world of its own, checking its checkpoints, and answers how
// it went; "hashes": [frames] adds the state hash after each of those frames. With "watch":
// true the game shows it instead, as Watch replay does.
Json replay(Game& game, const Json& command) {
    Run run = namedRun(command);
    std::set<std::uint32_t> asked;
    if (command.contains("hashes")) {
        const Json& frames = command["hashes"];
        if (!frames.is_array() || frames.size() > 1000)
            throw CommandError("\"hashes\" must be a list of at most 1000 frame numbers");
        for (const Json& frame : frames) {
            asked.insert(static_cast<std::uint32_t>(
                integerArgument(frame, "hashes", 1, std::max<std::uint32_t>(run.frameCount, 1))));
        }
    }
    const bool watch = switchArgument(command, "watch");
    if (watch) {
        std::string error;
        const std::uint32_t frames = run.frameCount;
        if (!game.watch(std::move(run), error)) throw CommandError(error);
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
        if (asked.count(frame) != 0 && stage->player().divergence().empty())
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
Json bestrun(Game& game, const Json& command) {
    const int mode = intArgument(required(command, "mode"), "mode", 0, kModeCount - 1);
    const int scene = intArgument(required(command, "scene"), "scene", kFirstLevel, kLastLevel);
    const Run* best = game.keptRuns().find(progressSlot(mode, scene));
    if (best == nullptr) return nullptr;
    Json answer{{"levelMs", best->result.levelMs},
                {"healthLeft", best->result.healthLeft},
                {"frames", best->frameCount},
                {"bytes", runFileBytes(*best).size()}};
    if (switchArgument(command, "run")) answer["run"] = runToJson(*best);
    return answer;
}

// Every command by the name in its "do" field, one a line (kept so by hand): a new command is
// its line in kCommands and its function above.
struct Command {
    const char* name;
    Json (*run)(Game& game, const Json& command);
};

// clang-format off
constexpr Command kCommands[] = {
    {"load", load},
    {"frames", frames},
    {"seconds", seconds},
    {"call", call},
    {"get", get},
    {"set", set},
    {"flag", flag},
    {"setflag", setflag},
    {"pref", pref},
    {"setpref", setpref},
    {"prefs", prefs},
    {"move", move},
    {"active", active},
    {"alpha", alpha},
    {"text", text},
    {"position", position},
    {"screen", screen},
    {"tap", tap},
    {"touch", touch},
    {"key", key},
    {"pad", pad},
    {"focus", focus},
    {"raycast", raycast},
    {"rect", rect},
    {"hit", hit},
    {"find", find},
    {"inspect", inspect},
    {"project", project},
    {"render", render},
    {"state", state},
    {"notice", notice},
    {"hash", hash},
    {"record", record},
    {"replay", replay},
    {"bestrun", bestrun},
};
// clang-format on

Json dispatch(Game& game, const Json& command) {
    const std::string verb = requiredText(command, "do");
    for (const Command& known : kCommands) {
        if (verb == known.name) return known.run(game, command);
    }
    throw CommandError("unknown command \"" + verb + "\"");
}

}  // namespace

// The runner plays the desktop program's game, which can close itself: its menu has Quit.
Runner::Runner(Game& game) : game_(game) { game_.engine().input().setHostCanQuit(true); }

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

// The answer to one line of input: whatever the line holds, an answer.
Json answerLine(Runner& runner, const std::string& line, bool tooLong) {
    if (tooLong) {
        return failure("not a JSON command: longer than " + std::to_string(kMaxLineBytes >> 20) +
                       " MB");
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
    return runner.execute(command);
}

}  // namespace

int Runner::run(std::istream& in, std::ostream& out) {
    int status = 0;
    std::string line;
    bool tooLong = false;
    while (readLine(in, line, tooLong)) {
        if (!tooLong && line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const Json answer = answerLine(*this, line, tooLong);
        if (!answer["ok"].get<bool>()) status = 1;
        // Replacing what is not UTF-8 keeps every answer a line of valid JSON.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    }
    return status;
}

}  // namespace rb
