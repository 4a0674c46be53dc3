// SPDX-License-Identifier: MIT
#include "engine/core/registry.hpp"

#include <cstdio>
#include <typeindex>

#include "engine/core/log.hpp"

namespace engine {

// The registry and its type names live as long as the process: taking a few hundred class
// descriptions apart at exit would only delay it.
Registry& Registry::get() {
    // Built on first call, because the ONESCREEN_COMPONENT macros register classes from static
    // initialisers in many source files, whose relative order is not fixed.
    static Registry* r = new Registry;
    return *r;
}

namespace {
std::unordered_map<std::type_index, std::string>& type_names() {
    static auto* m = new std::unordered_map<std::type_index, std::string>;
    return *m;
}
} // namespace

void Registry::add_info(ClassInfo info, const std::type_info& type) {
    // Names are the lookup key for scene data, so a second class under the same name stops the
    // program during registration instead of shadowing the first.
    if (m_classes.count(info.name)) {
        std::fprintf(stderr, "onescreen: component class '%s' registered twice\n",
                     info.name.c_str());
        std::abort();
    }
    // The class's own type, for "is a" checks of references.
    type_names()[std::type_index(type)] = info.name;
    // Copied out first, since info is moved from in the next statement and its name could already
    // be empty when the key is built.
    std::string name = info.name;
    m_classes.emplace(name, std::make_unique<ClassInfo>(std::move(info)));
}

const ClassInfo* Registry::find(std::string_view class_name) const {
    auto it = m_classes.find(class_name);
    return it == m_classes.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, i] : m_classes) out.push_back(i.get());
    return out;
}

std::unique_ptr<Component> Registry::create(const ClassInfo& info) const {
    auto c = info.create();
    // Binding gives reference fields their names, so that a MissingReference thrown later can tell
    // which field was empty.
    for (auto& f : info.fields) f.bind(*c);
    return c;
}

std::string detail::check_range(const Json& j, double lo, double hi) {
    if (j.is_array()) {
        for (auto& e : j)
            if (auto err = check_range(e, lo, hi); !err.empty()) return err;
        return "";
    }
    // Values that are not numbers pass, such as null or a "#rrggbb" string; judging the type is
    // left to the field's codec.
    if (!j.is_number()) return "";
    double d = j.get<double>();
    if (d >= lo && d <= hi) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g is out of range (%g to %g)", d, lo, hi);
    return buf;
}

ClassInfo& ClassInfo::range(double lo, double hi) {
    if (fields.empty()) return *this;
    FieldInfo& f = fields.back();
    // Wraps the existing check rather than replacing it, so the type error comes first and a
    // second range() call narrows the first. With range(0, 1), the list [0.5, 2] passes the type
    // check and then yields "2 is out of range (0 to 1)".
    f.check = [type_check = std::move(f.check), lo, hi](const Json& j, const FieldContext& ctx) {
        std::string err = type_check(j, ctx);
        return err.empty() ? detail::check_range(j, lo, hi) : err;
    };
    return *this;
}

const FieldInfo* ClassInfo::find_field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::find_operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const char* registered_name_of(const std::type_info& t) {
    auto it = type_names().find(std::type_index(t));
    return it == type_names().end() ? nullptr : it->second.c_str();
}

bool registry_class_is(const std::string& cls, const std::function<bool(Component*)>& test) {
    const ClassInfo* info = Registry::get().find(cls);
    if (!info) return false;
    // dynamic_cast needs a live object, so a throwaway instance is built and the class's
    // constructor runs on every such test.
    auto probe = info->create();
    return test(probe.get());
}

Json FieldCodec<Ref<SceneObject>>::dump(const Ref<SceneObject>& v) {
    // raw() is null for both an empty and a destroyed handle, so the two dump alike.
    SceneObject* o = v.raw();
    if (!o) return nullptr;
    if (o->is_template()) return Json{{"template", o->path()}};
    return o->path();
}

Json dump_component_ref(const Component* c, bool) {
    if (!c) return nullptr;
    if (c->object().is_template()) return Json{{"template", c->object().path()}};
    return c->object().path();
}

namespace {
int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
} // namespace

std::string FieldCodec<Color>::check(const Json& j, const FieldContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length is tested first, which keeps s[0] valid for an empty string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return "expected \"#rrggbb\" or \"#rrggbbaa\"";
        for (size_t i = 1; i < s.size(); ++i)
            if (hex_digit(s[i]) < 0) return "expected \"#rrggbb\" or \"#rrggbbaa\"";
        return "";
    }
    return detail::check_floats(j, 3, 4, "[r, g, b] or [r, g, b, a]");
}

void FieldCodec<Color>::load(Color& v, const Json& j, const FieldContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Relies on check() having accepted the string, as hex_digit's -1 is not tested here.
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1.
        auto byte = [&](size_t at) {
            return static_cast<float>(hex_digit(s[at]) * 16 + hex_digit(s[at + 1])) / 255.0f;
        };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() > 3 ? j[3].get<float>() : 1.0f};
}

} // namespace engine
