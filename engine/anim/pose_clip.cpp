// SPDX-License-Identifier: MIT
#include "engine/anim/pose_clip.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine::anim {

namespace {

// The segment of `keys` that holds `time` and the eased factor within it; `index` is the
// segment's first key (the last key when time lies past it).
struct Where {
    // The defaults mean "held at the first key", which locate returns as {} for times at or before
    // the start.
    std::size_t index = 0;
    float factor = 0;
    bool inside = false; ///< between two keys (else: held at `index`)
};

// Needs at least one key, since front() and back() are read unchecked; parse_curve refuses an
// empty list.
Where locate(const std::vector<Key>& keys, float time) {
    if (keys.size() == 1 || time <= keys.front().time) return {};
    // Leaving here for times at or past the last key also bounds the walk below: some later key is
    // then not before `time`, so keys[i + 1] stays in range.
    if (time >= keys.back().time) return {keys.size() - 1, 0, false};
    // Clips have a handful of keys: a linear walk beats a binary search here.
    std::size_t i = 0;
    while (keys[i + 1].time < time) ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    // With keys at 0, 0.5 and 1, time 0.7 stops at i = 1 and gives (0.7 - 0.5) / 0.5 = 0.4. The
    // divisor is above zero because parse_curve accepts strictly increasing times.
    const float t = (time - a.time) / (b.time - a.time);
    // The segment's first key supplies the ease; the last key's own ease is therefore never used.
    return {i, ease(a.ease, t), true};
}

} // namespace

Vec3 Curve::sample_vector(float time) const {
    const Where w = locate(keys, time);
    if (!w.inside) return keys[w.index].value;
    // Unclamped, so an ease factor such as 1.1 carries the value past the second key.
    return lerp_unclamped(keys[w.index].value, keys[w.index + 1].value, w.factor);
}

Quat Curve::sample_rotation(float time) const {
    const Where w = locate(keys, time);
    // Reads `rotation`, not `value`; parse_curve fills it for rotation curves, and on other
    // channels it keeps its default.
    if (!w.inside) return keys[w.index].rotation;
    // Overshooting eases (back, elastic) reach outside [0, 1]; slerp clamps, which keeps
    // the pose between the keys rather than failing.
    return slerp(keys[w.index].rotation, keys[w.index + 1].rotation, w.factor);
}

// If two root curves share a channel, the first in file order wins; parse_clip does not reject
// such duplicates.
int Clip::root_curve(Channel channel) const {
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (curves[i].path.empty() && curves[i].channel == channel) return static_cast<int>(i);
    return -1;
}

namespace {

using nlohmann::json;

// Writes r_v after the whole array has passed, so a failed call leaves it unchanged.
bool vec3(const json& j, Vec3& r_v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const json& x : j)
        if (!x.is_number()) return false;
    r_v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

std::optional<Ease> ease_of(const json& j) {
    // The type test comes first because get<std::string>() throws on other JSON types. A
    // non-string gives the empty result that callers report as a bad ease.
    return j.is_string() ? ease_from_string(j.get<std::string>()) : std::nullopt;
}

bool only_keys(const json& object, std::initializer_list<const char*> allowed,
               const std::string& field, std::vector<std::string>& errors) {
    // The loop runs on after a fault, so one call reports all unknown fields of the object.
    bool ok = true;
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            errors.push_back(field + "." + key + ": unknown field");
            ok = false;
        }
    }
    return ok;
}

// Stops at the curve's first fault, apart from unknown fields, which are listed together. On false
// r_curve may be half filled, so the caller must drop it.
bool parse_curve(const json& entry, const std::string& field, Curve& r_curve,
                 std::vector<std::string>& errors) {
    auto fail = [&](const std::string& where, const std::string& message) {
        errors.push_back(field + where + ": " + message);
        return false;
    };
    if (!entry.is_object())
        return fail("", "expected an object with \"path\", \"property\" and \"keys\"");
    // only_keys has already added its messages, so this returns without calling fail.
    if (!only_keys(entry, {"path", "property", "ease", "keys"}, field, errors)) return false;
    if (entry.contains("path")) {
        if (!entry["path"].is_string()) return fail(".path", "expected a path below the object");
        r_curve.path = entry["path"].get<std::string>();
    }
    // A missing or non-string property becomes "" here and ends in the same error as an unknown
    // name.
    const json* property = entry.contains("property") ? &entry["property"] : nullptr;
    const std::string p = property && property->is_string() ? property->get<std::string>() : "";
    if (p == "position") {
        r_curve.channel = Channel::position;
    } else if (p == "rotation") {
        r_curve.channel = Channel::rotation;
    } else if (p == "scale") {
        r_curve.channel = Channel::scale;
    } else {
        return fail(".property", "expected \"position\", \"rotation\" or \"scale\"");
    }
    // The default for keys without an ease of their own; it has to be settled before the key loop
    // copies it into each key.
    Ease curve_ease = Ease::linear;
    if (entry.contains("ease")) {
        auto e = ease_of(entry["ease"]);
        if (!e) return fail(".ease", "expected an ease curve name such as \"in_out_sine\"");
        curve_ease = *e;
    }
    if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty())
        return fail(".keys", "expected a non-empty list of [time, [x, y, z]]");
    const json& keys = entry["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kf = ".keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        Key key;
        key.ease = curve_ease;
        // Order matters: the size is checked before k[0] and k[1] are read, since indexing a const
        // json array out of range is undefined.
        if (!k.is_array() || k.size() < 2 || k.size() > 3 || !k[0].is_number() ||
            !vec3(k[1], key.value))
            return fail(kf, "expected [time, [x, y, z]] or [time, [x, y, z], \"ease\"]");
        key.time = k[0].get<float>();
        // Written as a negation so that NaN, which fails any comparison, is refused too.
        if (!(key.time >= 0)) return fail(kf, "time must be 0 or more");
        // Equal times are refused as well: 0.5 after 0.5 would make locate divide by zero.
        if (!r_curve.keys.empty() && !(key.time > r_curve.keys.back().time))
            return fail(kf, "times must increase");
        if (k.size() == 3) {
            auto e = ease_of(k[2]);
            if (!e) return fail(kf, "expected an ease curve name as the third item");
            key.ease = *e;
        }
        // Converted once at load, so sampling can slerp without touching Euler angles. It relies
        // on the channel having been set above.
        if (r_curve.channel == Channel::rotation) key.rotation = Quat::euler(key.value);
        r_curve.keys.push_back(key);
    }
    return true;
}

} // namespace

std::shared_ptr<const Clip> parse_clip(const json& entry, const std::string& name,
                                       const std::string& field, std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by growth,
    // not by emptiness.
    const std::size_t before = errors.size();
    if (!entry.is_object()) {
        errors.push_back(field + ": expected a clip with \"curves\" and \"events\"");
        return nullptr;
    }
    if (!only_keys(entry, {"length", "curves", "events"}, field, errors)) return nullptr;
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    float last = 0;
    if (entry.contains("curves")) {
        const json& curves = entry["curves"];
        if (!curves.is_array()) {
            errors.push_back(field + ".curves: expected a list of curves");
        } else {
            for (std::size_t i = 0; i < curves.size(); ++i) {
                Curve c;
                if (parse_curve(curves[i], field + ".curves[" + std::to_string(i) + "]", c,
                                errors)) {
                    // back() is valid because parse_curve returns true only with at least one key,
                    // and it is the curve's latest.
                    last = std::max(last, c.keys.back().time);
                    clip->curves.push_back(std::move(c));
                }
            }
        }
    }
    if (entry.contains("events")) {
        const json& events = entry["events"];
        if (!events.is_array()) errors.push_back(field + ".events: expected a list of events");
        // The repeated is_array test skips the loop for a wrong type that was just reported,
        // letting the length check below still run.
        for (std::size_t i = 0; events.is_array() && i < events.size(); ++i) {
            const std::string ef = field + ".events[" + std::to_string(i) + "]";
            const json& e = events[i];
            // A non-object short-circuits past only_keys and gets its message below; unknown
            // fields were reported inside the call.
            if (!e.is_object() || !only_keys(e, {"time", "operation", "argument"}, ef, errors)) {
                if (!e.is_object()) errors.push_back(ef + ": expected {\"time\", \"operation\"}");
                continue;
            }
            ClipEvent ev;
            if (!e.contains("time") || !e["time"].is_number() || !(e["time"].get<float>() >= 0)) {
                errors.push_back(ef + ".time: expected seconds, 0 or more");
                continue;
            }
            ev.time = e["time"].get<float>();
            if (!e.contains("operation") || !e["operation"].is_string() ||
                e["operation"].get<std::string>().empty()) {
                errors.push_back(ef + ".operation: expected an operation name");
                continue;
            }
            ev.operation = e["operation"].get<std::string>();
            if (e.contains("argument")) {
                const json& a = e["argument"];
                if (a.is_string()) {
                    ev.argument = a.get<std::string>();
                } else if (a.is_number()) {
                    // Numbers are stored as text: 3 becomes "3" and 0.5 becomes "0.5".
                    ev.argument =
                        a.is_number_integer() ? std::to_string(a.get<long long>()) : a.dump();
                } else {
                    errors.push_back(ef + ".argument: expected a string or a number");
                    continue;
                }
            }
            last = std::max(last, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // Files may list events in any order. The stable sort keeps events with equal times in the
        // order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // The floor keeps the length above zero even for a clip with no curves or events, which gets
    // 1/60 s.
    clip->length = std::max(last, 1.0f / 60);
    // A given length replaces the derived one even if it is shorter than the last key or event,
    // and the 1/60 s floor does not apply to it.
    if (entry.contains("length")) {
        const json& l = entry["length"];
        if (!l.is_number() || !(l.get<float>() > 0))
            errors.push_back(field + ".length: expected a number of seconds above 0");
        else
            clip->length = l.get<float>();
    }
    // Faulty curves and events were skipped so that the rest could be checked too; a single new
    // error still discards the clip.
    if (errors.size() != before) return nullptr;
    return clip;
}

} // namespace engine::anim
