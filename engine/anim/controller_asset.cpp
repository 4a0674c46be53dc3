// SPDX-License-Identifier: MIT
#include "engine/anim/controller_asset.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

namespace engine::anim {

// Turns a "controllers" JSON section into assets that are read-only once stored, gathering
// readable errors as it goes instead of stopping at the first. validate_controllers and
// build_controllers both run parse, so checking and building follow the same rules. Names are
// resolved to indexes during parsing, which fixes the order of work: parameters and clips come
// before layers, and a layer's states before its transitions. One error list is shared by all
// steps; a layer or controller is kept only if that list did not grow while it was parsed.
int Layer::state_index(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

// The position found is stored in Condition::parameter, so the vector must keep its order once
// conditions have been parsed.
int ControllerAsset::parameter_index(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

// parse_layer uses this to detect duplicates while the asset is still being filled, so it sees
// just the layers accepted so far.
int ControllerAsset::layer_index(std::string_view layer) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layer) return static_cast<int>(i);
    }
    return -1;
}

namespace {

using nlohmann::json;

// Collects errors for one controller, each prefixed with the file and the controller.
struct Errors {
    // Refers to the caller's list, shared by all controllers of a section. Comparing its size
    // before and after a step tells whether that step failed, which works because entries are only
    // ever appended.
    std::vector<std::string>& out;
    std::string prefix;
    void add(const std::string& field, const std::string& message) {
        out.push_back(prefix + field + ": " + message);
    }
};

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The match is exact and case-sensitive; anything else gives nullopt, which parse_parameters
// reports as an error.
std::optional<ParameterType> parameter_type(std::string_view name) {
    if (name == "trigger") return ParameterType::trigger;
    if (name == "bool") return ParameterType::boolean;
    if (name == "int") return ParameterType::integer;
    if (name == "float") return ParameterType::real;
    return std::nullopt;
}

// Reports each unknown key, not just the first. An empty field stands for the controller itself,
// so a stray key reads "layerz" and not ".layerz". Callers abandon the object on false, so a
// misspelt key is not followed by errors about values missing because of it.
bool check_keys(const json& object, std::initializer_list<const char*> allowed,
                const std::string& field, Errors& errors) {
    bool ok = true;
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            errors.add(field.empty() ? key : field + "." + key, "unknown field");
            ok = false;
        }
    }
    return ok;
}

// True for whole and fractional JSON numbers alike, so a length may be written 2 or 2.0; booleans
// are refused.
bool number(const json& j) { return j.is_number(); }

// Strips spaces but not tabs or line breaks. The result points into the caller's text and must not
// outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "name", "!name" or "name OP number".
std::optional<Condition> parse_condition(std::string_view text, const ControllerAsset& asset,
                                         const std::string& field, Errors& errors) {
    text = trim(text);
    // Two-character symbols must come before the one-character ones they contain. With ">" tried
    // first, "speed >= 2" would split into "speed" and "= 2", and the number would be refused.
    static constexpr std::pair<std::string_view, ConditionOp> k_ops[] = {
        {"==", ConditionOp::equal},         {"!=", ConditionOp::not_equal},
        {">=", ConditionOp::greater_equal}, {"<=", ConditionOp::less_equal},
        {">", ConditionOp::greater},        {"<", ConditionOp::less},
    };
    // The first symbol of the table that occurs in the text decides the split, and from there each
    // path returns. The code after the loop therefore handles just texts without a comparison.
    for (const auto& [symbol, op] : k_ops) {
        const std::size_t at = text.find(symbol);
        if (at == std::string_view::npos) continue;
        const std::string_view name = trim(text.substr(0, at));
        const std::string_view rhs = trim(text.substr(at + symbol.size()));
        const int index = asset.parameter_index(name);
        if (index < 0) {
            errors.add(field, "unknown parameter " + in_quotes(name));
            return std::nullopt;
        }
        const ParameterType type = asset.parameters[index].type;
        if (type != ParameterType::integer && type != ParameterType::real) {
            errors.add(field, "parameter " + in_quotes(name) + " is not a number: write " +
                                  in_quotes(name) + " or " + in_quotes("!" + std::string(name)));
            return std::nullopt;
        }
        // strtof rather than from_chars, which the web's standard library lacks for floats;
        // what from_chars refuses (a sign "+", spaces, hexadecimal) is refused here too.
        const std::string text(rhs);
        // strtof needs a terminated string, hence the copy above, and sets end to the first
        // character it did not use.
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        // The empty check is needed for text such as "speed >": strtof would leave end at the
        // start, which is also the end of an empty string, and the missing number would pass as 0.
        const bool plain =
            !text.empty() && text.find_first_of("+ \t\n\r\f\vxX") == std::string::npos;
        // Requires the whole text to be used up. For "1.5s" strtof stops after 3 of 4 characters,
        // so it is refused instead of being read as 1.5.
        if (!plain || end != text.c_str() + text.size()) {
            errors.add(field,
                       "expected a number after " + in_quotes(symbol) + ", got " + in_quotes(rhs));
            return std::nullopt;
        }
        return Condition{index, op, value};
    }
    // "!run" gives negated and the name "run"; trimming afterwards lets "! run" mean the same.
    // "!=" cannot arrive here, as the loop above has already taken it.
    const bool negated = !text.empty() && text.front() == '!';
    const std::string_view name = trim(negated ? text.substr(1) : text);
    const int index = asset.parameter_index(name);
    if (index < 0) {
        errors.add(field, "unknown parameter " + in_quotes(name));
        return std::nullopt;
    }
    const ParameterType type = asset.parameters[index].type;
    if (type == ParameterType::integer || type == ParameterType::real) {
        errors.add(field, "parameter " + in_quotes(name) + " is a number: compare it, as " +
                              in_quotes(std::string(name) + " > 0"));
        return std::nullopt;
    }
    if (negated && type == ParameterType::trigger) {
        errors.add(field, "a trigger cannot be tested for being clear");
        return std::nullopt;
    }
    // These tests carry no number, so value is filled with 0.
    return Condition{index, negated ? ConditionOp::is_clear : ConditionOp::is_set, 0};
}

// An entry with an error is skipped and the rest are still read, so a condition naming the skipped
// parameter later adds its own "unknown parameter" error.
void parse_parameters(const json& params, ControllerAsset& asset, Errors& errors) {
    if (!params.is_object()) {
        errors.add("parameters", "expected an object of name: type");
        return;
    }
    // nlohmann::json keeps object keys sorted, so indexes follow the names and not the order in
    // the file: "run", "death", "speed" become death 0, run 1, speed 2.
    for (const auto& [name, entry] : params.items()) {
        const std::string field = "parameters." + name;
        Parameter p{name};
        // Lets both forms share the check below: for "run": "bool" the entry is itself the type,
        // while for an object the pointer moves to its "type" member.
        const json* type = &entry;
        if (entry.is_object()) {
            if (!check_keys(entry, {"type", "default"}, field, errors)) continue;
            // Must come before the lookup below, since operator[] on a const json object requires
            // the key to exist.
            if (!entry.contains("type")) {
                errors.add(field + ".type", "missing");
                continue;
            }
            type = &entry["type"];
        }
        const auto t = type->is_string() ? parameter_type(type->get<std::string>()) : std::nullopt;
        if (!t) {
            errors.add(field, "type must be \"trigger\", \"bool\", \"int\" or \"float\"");
            continue;
        }
        p.type = *t;
        if (entry.is_object() && entry.contains("default")) {
            const json& d = entry["default"];
            // No alternative covers triggers, so any default for one is refused. An int takes 1
            // but not 1.0, while a float takes both.
            const bool fits = (p.type == ParameterType::boolean && d.is_boolean()) ||
                              (p.type == ParameterType::integer && d.is_number_integer()) ||
                              (p.type == ParameterType::real && number(d));
            if (!fits) {
                errors.add(field + ".default", p.type == ParameterType::trigger
                                                   ? "a trigger has no default"
                                                   : "wrong type for the parameter");
                continue;
            }
            p.initial = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        asset.parameters.push_back(std::move(p));
    }
}

// Reads the short form (just a name) or the object form. Each error returns before the state is
// appended, so a state is added whole or not at all; the layer is then dropped as well, so gaps in
// its indexes do no harm.
void parse_state(const json& entry, const ControllerAsset& asset, Layer& layer,
                 const std::string& field, Errors& errors) {
    State s;
    if (entry.is_string()) {
        s.name = entry.get<std::string>();
    } else if (entry.is_object()) {
        if (!check_keys(entry, {"name", "length", "speed", "loop", "motion", "clip"}, field,
                        errors))
            return;
        if (!entry.contains("name") || !entry["name"].is_string()) {
            errors.add(field + ".name", "expected a state name");
            return;
        }
        s.name = entry["name"].get<std::string>();
        if (entry.contains("clip")) {
            const json& c = entry["clip"];
            if (c.is_string()) {
                // Needs parse_clips to have run already. States naming the same clip share one
                // Clip object.
                auto it = asset.clips.find(c.get<std::string>());
                if (it == asset.clips.end()) {
                    errors.add(field + ".clip", "unknown clip " + in_quotes(c.get<std::string>()));
                    return;
                }
                s.clip = it->second;
            } else {
                std::vector<std::string> clip_errors;
                s.clip = parse_clip(c, s.name, field + ".clip", clip_errors);
                // Appended directly because add() would insert another field and colon; the
                // controller prefix is put on here, as parse_clip is not given it.
                for (const std::string& e : clip_errors) errors.out.push_back(errors.prefix + e);
                if (!s.clip) return;
            }
            // Must come before "length" is read, so that an explicit value wins: a clip of 0.3 s
            // with "length": 0.5 gives 0.5.
            s.length = s.clip->length;
        }
        if (entry.contains("length")) {
            // The test is made on the float, so a tiny positive number that rounds to 0 is
            // refused. Writing it as !(x > 0) also refuses NaN, which x <= 0 would let through.
            if (!number(entry["length"]) || !(entry["length"].get<float>() > 0)) {
                errors.add(field + ".length", "expected a number of seconds above 0");
                return;
            }
            s.length = entry["length"].get<float>();
        }
        if (entry.contains("speed")) {
            if (!number(entry["speed"])) {
                errors.add(field + ".speed", "expected a number");
                return;
            }
            s.speed = entry["speed"].get<float>();
        }
        if (entry.contains("loop")) {
            if (!entry["loop"].is_boolean()) {
                errors.add(field + ".loop", "expected true or false");
                return;
            }
            s.loop = entry["loop"].get<bool>();
        }
        if (entry.contains("motion")) {
            const json& m = entry["motion"];
            // The size is checked before the elements, because indexing a const array past its end
            // is undefined.
            if (!m.is_array() || m.size() != 3 || !number(m[0]) || !number(m[1]) || !number(m[2])) {
                errors.add(field + ".motion", "expected [x, y, z]");
                return;
            }
            s.motion = {m[0].get<float>(), m[1].get<float>(), m[2].get<float>()};
        }
    } else {
        errors.add(field, "expected a state name or an object with \"name\"");
        return;
    }
    if (s.name.empty()) {
        errors.add(field, "empty state name");
        return;
    }
    // Transitions and the default refer to states by name, and state_index returns the first
    // match, so a second state of the same name could not be reached.
    if (layer.state_index(s.name) >= 0) {
        errors.add(field, "duplicate state " + in_quotes(s.name));
        return;
    }
    s.name_hash = state_hash(s.name);
    // Relies on parse_layer having set layer.name already: "Run" in "Base Layer" is hashed as
    // "Base Layer.Run".
    s.full_path_hash = state_hash(layer.name + "." + s.name);
    layer.states.push_back(std::move(s));
}

void parse_clips(const json& clips, ControllerAsset& asset, Errors& errors) {
    if (!clips.is_object()) {
        errors.add("clips", "expected an object of name: clip");
        return;
    }
    for (const auto& [name, entry] : clips.items()) {
        std::vector<std::string> clip_errors;
        auto clip = parse_clip(entry, name, "clips." + name, clip_errors);
        // Each clip starts with its own error list, and its messages get the controller prefix
        // here.
        for (const std::string& e : clip_errors) errors.out.push_back(errors.prefix + e);
        if (clip) asset.clips.emplace(name, std::move(clip));
    }
}

// Unlike parse_state, this carries on after an error so that one pass reports the problems of all
// fields; ok remembers whether the transition may be kept. The layer's states must be complete,
// since their indexes are stored.
void parse_transition(const json& entry, const ControllerAsset& asset, Layer& layer,
                      const std::string& field, Errors& errors) {
    if (!entry.is_object()) {
        errors.add(field, "expected an object with \"from\" and \"to\"");
        return;
    }
    if (!check_keys(entry, {"from", "to", "when", "duration", "exit_time"}, field, errors)) return;
    Transition t;
    bool ok = true;
    // The optional separates failure from "any state": k_any_state is -1, the same number
    // state_index returns for an unknown name.
    auto state_ref = [&](const char* key, bool any_allowed) -> std::optional<int> {
        if (!entry.contains(key) || !entry[key].is_string()) {
            errors.add(field + "." + key, "expected a state name");
            return std::nullopt;
        }
        const std::string name = entry[key].get<std::string>();
        // Tested before the lookup, so "*" as a source means any state even if a state has that
        // name. As a target it is looked up like any other name.
        if (any_allowed && name == "*") return Transition::k_any_state;
        const int index = layer.state_index(name);
        if (index < 0) errors.add(field + "." + key, "unknown state " + in_quotes(name));
        return index < 0 ? std::nullopt : std::optional<int>(index);
    };
    const auto from = state_ref("from", true);
    const auto to = state_ref("to", false);
    // Tests whether both were resolved, not their values, so index 0 and k_any_state count as
    // found. Both lookups have already run, so errors in both ends are reported.
    ok = from && to;
    if (ok) {
        t.from = *from;
        t.to = *to;
    }
    if (entry.contains("when")) {
        const json& when = entry["when"];
        if (!when.is_array()) {
            errors.add(field + ".when", "expected a list of conditions");
            ok = false;
        } else {
            for (std::size_t i = 0; i < when.size(); ++i) {
                const std::string cf = field + ".when[" + std::to_string(i) + "]";
                if (!when[i].is_string()) {
                    errors.add(cf, "expected a condition such as \"run\" or \"speed > 0.1\"");
                    ok = false;
                    continue;
                }
                auto c = parse_condition(when[i].get<std::string>(), asset, cf, errors);
                if (c) {
                    t.conditions.push_back(*c);
                } else {
                    ok = false;
                }
            }
        }
    }
    if (entry.contains("duration")) {
        if (!number(entry["duration"]) || entry["duration"].get<float>() < 0) {
            errors.add(field + ".duration", "expected seconds, 0 or more");
            ok = false;
        } else {
            t.duration = entry["duration"].get<float>();
        }
    }
    if (entry.contains("exit_time")) {
        // There is no upper limit: 1.5 asks for one and a half plays of the source state.
        if (!number(entry["exit_time"]) || entry["exit_time"].get<float>() < 0) {
            errors.add(field + ".exit_time",
                       "expected a fraction of the state's length, 0 or more");
            ok = false;
        } else {
            t.exit_time = entry["exit_time"].get<float>();
        }
    }
    // Tested only while ok holds; otherwise a condition that failed to parse would leave the list
    // empty and draw this second, misleading error.
    if (ok && t.conditions.empty() && !t.exit_time) {
        // It would fire at every update and never let the state play.
        errors.add(field, "needs \"when\" conditions or an \"exit_time\"");
        ok = false;
    }
    if (ok) layer.transitions.push_back(std::move(t));
}

void parse_layer(const json& entry, ControllerAsset& asset, const std::string& field,
                 Errors& errors) {
    if (!entry.is_object()) {
        errors.add(field, "expected an object with \"name\", \"default\" and \"states\"");
        return;
    }
    if (!check_keys(entry, {"name", "default", "states", "transitions"}, field, errors)) return;
    Layer layer;
    if (!entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
        errors.add(field + ".name", "expected a layer name");
        return;
    }
    layer.name = entry["name"].get<std::string>();
    // Only layers already accepted are compared; one dropped for errors does not reserve its name.
    if (asset.layer_index(layer.name) >= 0) {
        errors.add(field + ".name", "duplicate layer " + in_quotes(layer.name));
        return;
    }
    if (!entry.contains("states") || !entry["states"].is_array() || entry["states"].empty()) {
        errors.add(field + ".states", "expected a non-empty list of states");
        return;
    }
    // Marks the error count so that the last line can tell whether anything in this layer failed,
    // without each helper returning a result.
    const std::size_t before = errors.out.size();
    // All states are read before the default and the transitions, which may name a state listed
    // further down.
    for (std::size_t i = 0; i < entry["states"].size(); ++i) {
        parse_state(entry["states"][i], asset, layer, field + ".states[" + std::to_string(i) + "]",
                    errors);
    }
    if (entry.contains("default")) {
        const json& d = entry["default"];
        // -1 stands for both a non-string and an unknown name; the message below tells them apart.
        // Without a "default" key the index stays 0, the first state listed.
        layer.default_state = d.is_string() ? layer.state_index(d.get<std::string>()) : -1;
        if (layer.default_state < 0) {
            errors.add(field + ".default", d.is_string()
                                               ? "unknown state " + in_quotes(d.get<std::string>())
                                               : "expected a state name");
        }
    }
    if (entry.contains("transitions")) {
        const json& ts = entry["transitions"];
        if (!ts.is_array()) {
            errors.add(field + ".transitions", "expected a list");
        } else {
            for (std::size_t i = 0; i < ts.size(); ++i) {
                parse_transition(ts[i], asset, layer,
                                 field + ".transitions[" + std::to_string(i) + "]", errors);
            }
        }
    }
    if (errors.out.size() == before) asset.layers.push_back(std::move(layer));
}

// Returns just the controllers that parsed without error and appends the errors of the others to
// out. Callers must check out, since the library alone does not show that something was left out.
ControllerLibrary parse(const json& section, std::string_view file, std::vector<std::string>& out) {
    ControllerLibrary library;
    const std::string file_prefix = file.empty() ? "" : std::string(file) + ": ";
    if (!section.is_object()) {
        out.push_back(file_prefix +
                      "controllers: expected an object of controller name: controller");
        return library;
    }
    for (const auto& [name, entry] : section.items()) {
        Errors errors{out, file_prefix + "controller " + in_quotes(name) + ": "};
        // Counted per controller, so errors in one do not keep the others out of the library.
        const std::size_t before = out.size();
        if (!entry.is_object()) {
            // Written without add(), which would put a second colon after the prefix when there is
            // no field to name.
            out.push_back(file_prefix + "controller " + in_quotes(name) +
                          ": expected an object with \"parameters\" and \"layers\"");
            continue;
        }
        if (!check_keys(entry, {"parameters", "clips", "layers"}, "", errors)) continue;
        auto asset = std::make_shared<ControllerAsset>();
        asset->name = name;
        // These calls fix the order whatever the order in the file: conditions look up parameters,
        // and states look up clips. Both sections may be left out.
        if (entry.contains("parameters")) parse_parameters(entry["parameters"], *asset, errors);
        if (entry.contains("clips")) parse_clips(entry["clips"], *asset, errors);
        if (!entry.contains("layers") || !entry["layers"].is_array() || entry["layers"].empty()) {
            errors.add("layers", "expected a non-empty list of layers");
        } else {
            for (std::size_t i = 0; i < entry["layers"].size(); ++i) {
                parse_layer(entry["layers"][i], *asset, "layers[" + std::to_string(i) + "]",
                            errors);
            }
        }
        // The asset becomes const on entering the library, so this function is the last place that
        // can change it.
        if (out.size() == before) library.emplace(name, std::move(asset));
    }
    return library;
}

} // namespace

std::vector<std::string> validate_controllers(const nlohmann::json& section,
                                              std::string_view file) {
    std::vector<std::string> errors;
    // The library is discarded; only the messages matter here.
    parse(section, file, errors);
    return errors;
}

ControllerLibrary build_controllers(const nlohmann::json& section, std::string_view file) {
    std::vector<std::string> errors;
    ControllerLibrary library = parse(section, file, errors);
    // All or nothing: a single bad controller discards the valid ones too. The error thrown is the
    // first in parsing order, which can differ from file order because keys are visited sorted.
    if (!errors.empty()) throw std::invalid_argument(errors.front());
    return library;
}

} // namespace engine::anim
