#include "runner/Runner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/Fields.h"
#include "core/Log.h"
#include "core/SceneLoader.h"
#include "level/GameFlags.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/UiRect.h"

namespace rb {
namespace {

using Json = nlohmann::json;

constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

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

float frameSeconds(const Json& command) {
    if (!command.contains("dt")) return kDefaultFrameSeconds;
    if (!command["dt"].is_number() || command["dt"].get<double>() <= 0.0) {
        throw CommandError("\"dt\" must be a positive number");
    }
    return command["dt"].get<float>();
}

float requiredNumber(const Json& command, const char* key) {
    const Json& value = required(command, key);
    if (!value.is_number()) throw CommandError(std::string("\"") + key + "\" must be a number");
    return value.get<float>();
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
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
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
            } else if constexpr (std::is_same_v<T, int>) {
                if (!value.is_number_integer()) throw CommandError("this flag takes an integer");
            } else {
                if (!value.is_number()) throw CommandError("this flag takes a number");
            }
            *target = value.get<T>();
        },
        flag.value);
}

void runFrames(Game& game, int count, float dt) {
    Engine& engine = game.engine();
    for (int i = 0; i < count; ++i) engine.runFrame(dt);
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
        const Json& index = command["scene"];
        if (!index.is_number_integer()) throw CommandError("\"scene\" must be an integer");
        engine.loadSceneNow(index.get<int>());
    } else {
        engine.loadSceneFileNow(requiredText(command, "file"));
    }
    runFrames(game, 1, frameSeconds(command));
    return engine.sceneIndex();
}

Json frames(Game& game, const Json& command) {
    const Json& n = required(command, "n");
    if (!n.is_number_integer() || n.get<long long>() < 0) {
        throw CommandError("\"n\" must be a whole number of frames");
    }
    runFrames(game, n.get<int>(), frameSeconds(command));
    return game.engine().frameCount();
}

Json seconds(Game& game, const Json& command) {
    const Json& t = required(command, "t");
    if (!t.is_number() || t.get<double>() < 0.0) throw CommandError("\"t\" must be seconds");
    const float dt = frameSeconds(command);
    runFrames(game, static_cast<int>(std::ceil(t.get<double>() / dt - 1e-6)), dt);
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
    game.settings().setInt(key, value.get<int>());
    game.settings().flush();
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
Json screen(Game& game, const Json& command) {
    const Json& w = required(command, "w");
    const Json& h = required(command, "h");
    if (!w.is_number_integer() || !h.is_number_integer() || w.get<int>() <= 0 ||
        h.get<int>() <= 0) {
        throw CommandError("\"w\" and \"h\" must be whole numbers of pixels");
    }
    Input& input = game.engine().input();
    input.setScreenSize(w.get<int>(), h.get<int>());
    return Json::array({input.screenWidth(), input.screenHeight()});
}

// The touch a tap or touch command describes: where, and which finger (0 unless given).
TouchEvent touchAt(const Json& command) {
    const Vec2 at(requiredNumber(command, "x"), requiredNumber(command, "y"));
    int id = 0;
    if (command.contains("id")) {
        if (!command["id"].is_number_integer()) throw CommandError("\"id\" must be an integer");
        id = command["id"].get<int>();
    }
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

Json rect(Game& game, const Json& command) {
    const Input& input = game.engine().input();
    const Vec2 screenPx(static_cast<float>(input.screenWidth()),
                        static_cast<float>(input.screenHeight()));
    const ScreenRect r = screenRect(object(game, command), screenPx);
    return Json{{"min", vec2(r.min)}, {"max", vec2(r.max)}, {"centre", vec2(r.centre())}};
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
    return Json{{"name", target.name()},
                {"reference", scene.referenceName(target)},
                {"tag", target.tag()},
                {"active", target.activeSelf()},
                {"activeInHierarchy", target.activeInHierarchy()},
                {"position", vec3(target.position())},
                {"eulerAngles", vec3(target.eulerAngles())},
                {"localScale", vec3(target.localScale)},
                {"children", children},
                {"components", components}};
}

// What drawing the scene now would take, counted without a GPU.
Json render(Game& game, const Json& command) {
    const Input& input = game.engine().input();
    int w = input.screenWidth();
    int h = input.screenHeight();
    if (command.contains("w") || command.contains("h")) {
        const Json& wj = required(command, "w");
        const Json& hj = required(command, "h");
        if (!wj.is_number_integer() || !hj.is_number_integer() || wj.get<int>() <= 0 ||
            hj.get<int>() <= 0) {
            throw CommandError("\"w\" and \"h\" must be whole numbers of pixels");
        }
        w = wj.get<int>();
        h = hj.get<int>();
    }
    const std::unique_ptr<Renderer> renderer = makeNullRenderer();
    renderer->drawFrame(game.engine().scene(), w, h);
    const RenderStats s = renderer->stats();
    return Json{{"drawCalls", s.drawCalls},       {"worldDrawCalls", s.worldDrawCalls},
                {"uiDrawCalls", s.uiDrawCalls},   {"triangles", s.triangles},
                {"objectsDrawn", s.objectsDrawn}, {"stateChanges", s.stateChanges}};
}

Json state(Game& game, const Json&) {
    Engine& engine = game.engine();
    return Json{{"scene", engine.sceneIndex()},
                {"timeScale", floatJson(engine.timeScale())},
                {"time", engine.time()},
                {"frame", engine.frameCount()},
                {"sequences", engine.scene().sequences().pending()},
                {"log", engineLog().takeGameLines()},
                {"warnings", engineLog().takeWarnings()}};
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
    {"rect", rect},
    {"find", find},
    {"inspect", inspect},
    {"render", render},
    {"state", state},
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

Runner::Runner(Game& game) : game_(game) {}

Json Runner::execute(const Json& command) {
    try {
        if (!command.is_object()) throw CommandError("a command is a JSON object");
        return Json{{"ok", true}, {"value", dispatch(game_, command)}};
    } catch (const std::exception& e) {
        return Json{{"ok", false}, {"error", e.what()}};
    }
}

int Runner::run(std::istream& in, std::ostream& out) {
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json answer;
        try {
            answer = execute(Json::parse(line));
        } catch (const Json::parse_error& e) {
            answer = Json{{"ok", false}, {"error", std::string("not a JSON command: ") + e.what()}};
        }
        if (!answer["ok"].get<bool>()) status = 1;
        out << answer.dump() << '\n' << std::flush;
    }
    return status;
}

}  // namespace rb
