// SPDX-License-Identifier: MIT
#include "engine/core/scene_loader.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/core/files.hpp"
#include "engine/core/limits.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

// Each section claims either a whole top-level key (its sub is empty) or one key inside a
// top-level object it shares with other sections. Checker::check_section runs their checks before
// anything is built, and SceneLoader::build later runs their loads in the order of this table, not
// in the order of the document.
std::vector<SceneSection>& scene_sections();

namespace {

// Bounds one "repeat" block alone. Repeats inside repeats multiply, so expand also checks the
// running total against limits::objects_per_load.
constexpr int k_max_repeat = 100000;
// Shared by the "children" recursion in expand and the ancestor walks in resolve_parents, so both
// ways of nesting meet the same limit: an object may have this many ancestors and no more.
constexpr size_t k_max_depth = limits::object_depth;

// A key missing here is refused by Checker::expand as unknown, so a new object key has to be added
// to this set as well as read there.
const std::set<std::string, std::less<>> k_object_keys = {
    "name",  "tag",        "layer",    "active", "position", "rotation",
    "scale", "components", "children", "repeat", "parent",   "keep"};

// Carries a finished message, place included, out of the Checker's recursion. It does not derive
// from std::exception, so check_scene catches it with a handler of its own.
struct Fail {
    std::string message;
};

/// Refuses text that is too large or nested too deep to be parsed and walked (every walk of
/// a document recurses once per level), before anything reads it.
bool check_text(const std::string& text, const std::string& file, std::string& r_error) {
    // The size is compared first, so the depth scan below runs on text of bounded length. A text
    // of exactly the limit passes.
    if (text.size() > limits::scene_file_bytes) {
        r_error = file + ":1:1: larger than " + std::to_string(limits::scene_file_bytes) + " bytes";
        return false;
    }
    if (size_t at = json_too_deep(text); at != std::string::npos) {
        r_error = file + ":" + line_column(text, at) + ": lists and objects nested deeper than " +
                  std::to_string(limits::json_depth);
        return false;
    }
    return true;
}

// The offset is unsigned, so a byte of 0 is kept at 0 instead of wrapping round; a byte of 5
// becomes offset 4.
std::string bad_json(const std::string& text, const std::string& file, const Json::parse_error& e) {
    // The parser counts the byte it stopped at from 1.
    return file + ":" + line_column(text, e.byte > 0 ? e.byte - 1 : 0) + ": bad JSON: " + e.what();
}

/// Where each value of the parsed files stands in their text, so that an error can name the
/// line and column. Values are keyed by what survives moving them from an included file into
/// the scene: the storage of an object or a list, the value itself for a number or a string.
class SourceMap {
public:
    /// A map that is not `locating` indexes nothing and places no value.
    explicit SourceMap(bool locating) : m_locating(locating) {}
    // Has to run straight after parsing, while the text still matches the document and before
    // values are moved out of it. The text is needed only during the call, but the file name is
    // kept, because recorded positions point to it.
    void index(const Json& doc, const std::string& text, const std::string& file) {
        if (!m_locating) return;
        m_files.push_back(file);
        File f{&m_files.back(), &text, {0}};
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') f.line_starts.push_back(i + 1);
        size_t at = 0;
        scan(&doc, f, at, 0);
    }
    /// "file:line:column" of the value, or empty when it was not indexed.
    std::string where(const Json* value) const {
        // An empty answer is a normal result, on a null value or when nothing was indexed: callers
        // then name the file alone.
        if (!value) return "";
        auto it = m_at.find(key(*value));
        if (it == m_at.end()) return "";
        return *it->second.file + ":" + std::to_string(it->second.line) + ":" +
               std::to_string(it->second.column);
    }

private:
    // Working data for one index call; the pointers are borrowed and the struct is dropped when
    // the scan ends.
    struct File {
        const std::string* name;
        const std::string* text;
        std::vector<size_t> line_starts;
    };
    // Line and column count from 1. The name pointer refers to an entry of m_files.
    struct Pos {
        const std::string* file;
        int line, column;
    };
    // A moved object or list takes its heap storage along, so that address still identifies it. A
    // number or string is known by the address of its Json value, which holds while the list or
    // object around it keeps its storage, but is lost once that value itself is moved.
    static const void* key(const Json& j) {
        if (j.is_object()) return j.get_ptr<const Json::object_t*>();
        if (j.is_array()) return j.get_ptr<const Json::array_t*>();
        return &j;
    }
    static void skip_space(const std::string& t, size_t& i) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    }
    // Starts on the opening quote and ends one past the closing one. A backslash skips the
    // character after it, so in "a\"b" the inner quote does not end the string.
    static void skip_string(const std::string& t, size_t& i) {
        for (++i; i < t.size() && t[i] != '"'; ++i)
            if (t[i] == '\\') ++i;
        ++i;
    }
    // The text parsed already, so it is well formed; `node` is null inside values the parsed
    // document does not hold (the earlier of two duplicated keys).
    void scan(const Json* node, const File& f, size_t& i, int depth) {
        // Walks text and parsed document side by side: the cursor i is shared by the whole
        // recursion and moves past exactly one value per call, while node follows the same value
        // in the document. Where node is null the text is still consumed, or the cursor would be
        // wrong for the values that follow.
        skip_space(*f.text, i);
        const std::string& t = *f.text;
        if (i >= t.size()) return;
        if (node) {
            // Finds the first line start beyond i; the line before it holds the value. With starts
            // 0, 5 and 9 and i = 7, that is the third entry, so the line is 2 and the column 7 - 5
            // + 1 = 3. Stepping back one is valid because the first start is 0.
            auto line = std::upper_bound(f.line_starts.begin(), f.line_starts.end(), i);
            size_t start = *(line - 1);
            m_at[key(*node)] = {f.name, static_cast<int>(line - f.line_starts.begin()),
                                static_cast<int>(i - start + 1)};
        }
        char c = t[i];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i;
            size_t index = 0;
            for (;;) {
                skip_space(t, i);
                // Covers the empty container and the end after the last element, since the comma
                // has been consumed by then.
                if (i >= t.size() || t[i] == close) break;
                const Json* child = nullptr;
                if (c == '{') {
                    size_t k = i;
                    skip_string(t, i);
                    // Keys seldom hold escapes: only those go through the parser.
                    std::string_view quoted(t.data() + k, i - k);
                    // Without a backslash the key is the quoted text less its two quotes. With one
                    // it must be decoded, or the lookup in the parsed object below would miss it.
                    std::string name = quoted.find('\\') == std::string_view::npos
                                           ? std::string(quoted.substr(1, quoted.size() - 2))
                                           : Json::parse(quoted).get<std::string>();
                    skip_space(t, i);
                    ++i; // ':'
                    if (node && node->is_object()) {
                        // Both occurrences of a duplicated key find the one value the parser kept,
                        // the last. The later visit overwrites the position of the earlier, so the
                        // place ends up at the occurrence that counts.
                        auto it = node->find(name);
                        if (it != node->end()) child = &*it;
                    }
                } else if (node && node->is_array() && index < node->size()) {
                    // The bound matters for the earlier of two duplicated lists, which may be
                    // longer than the one kept; its extra elements get a null child.
                    child = &(*node)[index];
                }
                ++index;
                scan(child, f, i, depth + 1);
                skip_space(t, i);
                if (i < t.size() && t[i] == ',') ++i;
            }
            ++i;
        } else if (c == '"') {
            skip_string(t, i);
        } else {
            // A number, true, false or null ends at a comma, a closing bracket or brace, or white
            // space. That character is left for the caller to read.
            while (i < t.size() &&
                   std::string_view(",]} \t\r\n").find(t[i]) == std::string_view::npos)
                ++i;
        }
    }

    bool m_locating;
    // A deque because adding at its end leaves the existing strings in place; positions hold
    // pointers to them, which a growing vector would break.
    std::deque<std::string> m_files;
    // The keys serve as identities: they are compared and hashed but not dereferenced.
    std::unordered_map<const void*, Pos> m_at;
};

// Does no checking of its own: callers first run detail::check_floats for exactly three numbers.
Vec3 read_vec3(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Turns the parsed document into the flat object list of the plan, throwing Fail at the first
// error. It works in passes, because references and parents may name objects that come later in
// the file. It is also the FieldContext given to field checks, so that a reference is tested
// against planned objects before real ones exist.
class Checker : public FieldContext {
public:
    Checker(ScenePlan& plan, const SourceMap& source) : m_plan(plan), m_source(source) {}

    /// Throws the error; `at` is the offending value, whose line and column lead the message.
    [[noreturn]] void fail(const std::string& where, const std::string& what,
                           const Json* at = nullptr) const {
        // The place already begins with the file the value came from, which may be a shared file;
        // the plan's own file name is the fallback.
        std::string place = m_source.where(at);
        throw Fail{(place.empty() ? m_plan.file : place) + ": " + where +
                   (where.empty() ? "" : ": ") + what};
    }

    // A section that owns the whole key takes precedence. Otherwise the value must be an object,
    // and each key in it needs a section registered with that sub; one unclaimed key fails the
    // scene.
    void check_section(const std::string& key, const Json& value) const {
        const SceneSection* whole = nullptr;
        bool shared = false;
        for (auto& s : scene_sections()) {
            if (s.key != key) continue;
            if (s.sub.empty()) whole = &s;
            shared = shared || !s.sub.empty();
        }
        if (whole) {
            if (std::string err = whole->check(value); !err.empty()) fail(key, err, &value);
            return;
        }
        if (!shared) fail("", "unknown top-level key '" + key + "'", &value);
        if (!value.is_object()) fail(key, "expected an object", &value);
        for (auto& [sub, part] : value.items()) {
            const SceneSection* section = nullptr;
            for (auto& s : scene_sections())
                if (s.key == key && s.sub == sub) section = &s;
            if (!section) fail(key, "unknown key '" + sub + "'", &part);
            if (std::string err = section->check(part); !err.empty())
                fail(key + ": " + sub, err, &part);
        }
    }

    // The order of the passes matters: expand creates the objects, resolve_parents may reorder and
    // rename them, then the paths are indexed, and component fields come last because their
    // references are looked up in that index.
    void run() {
        const Json& doc = m_plan.doc;
        if (!doc.is_object()) fail("", "a scene file holds a JSON object", &doc);
        for (auto& [key, value] : doc.items()) {
            // These two are expanded below. An "include" key does not get this far, because
            // merge_includes has already erased it.
            if (key == "objects" || key == "templates") continue;
            check_section(key, value);
        }
        // The test with contains has to come first: on a const Json, operator[] with a missing key
        // is undefined behaviour, not a null result. The same holds for the optional keys read in
        // expand.
        if (doc.contains("templates")) {
            const Json& t = doc["templates"];
            if (!t.is_object()) fail("templates", "expected an object of named templates", &t);
            for (auto& [name, node] : t.items()) {
                // The slash separates the levels of a path, so inside a name it would make paths
                // ambiguous.
                if (name.empty() || name.find('/') != std::string::npos)
                    fail("template '" + name + "'",
                         "a template name is a non-empty name without '/'", &node);
                expand(node, -1, true, name, 0);
            }
        }
        if (doc.contains("objects")) {
            const Json& o = doc["objects"];
            if (!o.is_array()) fail("objects", "expected a list of objects", &o);
            for (auto& node : o) expand(node, -1, false, "", 0);
        }
        resolve_parents();
        // Paths are final now: index them, then check every component and field.
        for (size_t i = 0; i < m_plan.objects.size(); ++i) {
            auto& o = m_plan.objects[i];
            // Templates and scene objects have separate indexes, so a template and an object may
            // share a path. The stored positions stay right because the list is not changed after
            // this pass.
            auto& index = o.is_template ? m_template_paths : m_scene_paths;
            if (!index.emplace(o.path, i).second)
                fail("object '" + o.path + "'",
                     "two objects have this path (names must be unique among siblings)", o.node);
        }
        for (auto& o : m_plan.objects) check_components(o);
    }

    // FieldContext, while checking: answers against the plan.
    bool check_ref(const Json& ref, const char* class_name, std::string& r_error) const override {
        const PlannedObject* target = lookup(ref, r_error);
        if (!target) return false;
        if (class_name) {
            bool has =
                std::any_of(target->components.begin(), target->components.end(),
                            [&](const PlannedComponent& c) { return c.info->name == class_name; });
            if (!has) {
                r_error = "object '" + target->path + "' has no " + class_name;
                return false;
            }
        }
        return true;
    }
    // No SceneObject exists until build runs, so a plan can only answer whether a reference would
    // resolve.
    SceneObject* resolve(const Json&, std::string& r_error) const override {
        r_error = "not resolvable while checking";
        return nullptr;
    }

private:
    // Finds the planned object for a reference by its full path from the root, such as
    // "Room/Door". Returns null with r_error set on failure; the pointer it gives refers into the
    // plan's list and lasts only while that list is unchanged.
    const PlannedObject* lookup(const Json& ref, std::string& r_error) const {
        if (!ref.is_object()) {
            r_error = "expected a reference {\"object\": path} or {\"template\": name}";
            return nullptr;
        }
        bool obj = ref.contains("object"), tmpl = ref.contains("template");
        // Equal flags mean both keys or neither, and either case is refused.
        if (obj == tmpl) {
            r_error = "a reference names exactly one of \"object\" or \"template\"";
            return nullptr;
        }
        for (auto& [k, v] : ref.items())
            if (k != "object" && k != "template" && k != "component") {
                r_error = "unknown key '" + k + "' in a reference";
                return nullptr;
            }
        const Json& p = obj ? ref["object"] : ref["template"];
        if (!p.is_string()) {
            r_error = "a reference path is a string";
            return nullptr;
        }
        std::string path = p.get<std::string>();
        auto& index = obj ? m_scene_paths : m_template_paths;
        auto it = index.find(path);
        if (it == index.end()) {
            r_error = std::string("no ") + (obj ? "object" : "template") + " '" + path + "'";
            return nullptr;
        }
        return &m_plan.objects[it->second];
    }

    // Appends the object, its repeated copies and their children to the plan, each parent before
    // its children. A parent of -1 marks a root; template_name names a template's root and is
    // passed down for messages. The node must belong to the plan's document, because its address
    // is stored.
    void expand(const Json& node, int parent, bool is_template, const std::string& template_name,
                size_t depth) {
        // Names the place by its parent until the object's own name has been read and checked.
        std::string where =
            parent >= 0 ? "object '" + m_plan.objects[static_cast<size_t>(parent)].path + "/...'"
                        : (is_template ? "template '" + template_name + "'" : "an object");
        if (depth > k_max_depth) fail(where, "objects nested too deep", &node);
        if (!node.is_object()) fail(where, "an object is a JSON object", &node);
        // A template's root takes its name from its key under "templates". A "name" inside it must
        // still be a string, but its value is ignored.
        std::string name = is_template && parent < 0 ? template_name : "";
        if (node.contains("name")) {
            if (!node["name"].is_string()) fail(where, "\"name\" is a string", &node["name"]);
            if (!(is_template && parent < 0)) name = node["name"].get<std::string>();
        }
        if (name.empty() || name.find('/') != std::string::npos)
            fail(where, "every object needs a non-empty \"name\" without '/'", &node);
        where = (is_template ? "template object '" : "object '") + name + "'";
        for (auto& [k, v] : node.items())
            if (!k_object_keys.count(k)) fail(where, "unknown key '" + k + "'", &v);

        // Filled and checked once, then copied for each repeat, so the values of a repeated object
        // are not read again per copy.
        PlannedObject base;
        // Points into the document, not to a copy: check_components and build read the component
        // data through such pointers, so the document must not be altered from here on.
        base.node = &node;
        base.name = name;
        base.parent = parent;
        base.is_template = is_template;
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) fail(where, "\"tag\" is a string", &node["tag"]);
            base.tag = node["tag"].get<std::string>();
        }
        if (node.contains("layer")) {
            if (auto e = detail::check_number(node["layer"], true); !e.empty())
                fail(where + ", layer", e, &node["layer"]);
            base.layer = node["layer"].get<int>();
            if (base.layer < 0 || base.layer > 31)
                fail(where + ", layer", "layers run from 0 to 31", &node["layer"]);
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean())
                fail(where + ", active", "expected true or false", &node["active"]);
            base.active = node["active"].get<bool>();
        }
        // A missing key leaves the default in place. The shape is checked before the range, and
        // reading comes last because read_vec3 assumes three numbers.
        auto vec = [&](const char* key, Vec3& out, double bound) {
            if (!node.contains(key)) return;
            std::string e = detail::check_floats(node[key], 3, 3, "[x, y, z]");
            if (e.empty()) e = detail::check_range(node[key], -bound, bound);
            if (!e.empty()) fail(where + ", " + key, e, &node[key]);
            out = read_vec3(node[key]);
        };
        vec("position", base.position, limits::coordinate);
        vec("rotation", base.rotation, limits::coordinate);
        // The bounds passed on are symmetric, from -limits::extent to limits::extent, so they do
        // not rule out zero or negative scales.
        vec("scale", base.scale, limits::extent);
        if (node.contains("keep")) {
            if (!node["keep"].is_boolean())
                fail(where + ", keep", "expected true or false", &node["keep"]);
            // The key itself is refused here, so even "keep": false on a child or in a template is
            // an error.
            if (parent >= 0 || is_template)
                fail(where + ", keep", "only a root object of the scene is kept across loads",
                     &node["keep"]);
            base.keep = node["keep"].get<bool>();
        }
        // Only the form is checked here. The path cannot be looked up yet, because it may name an
        // object further down the file.
        if (node.contains("parent")) {
            if (parent >= 0 || is_template)
                fail(where, "only a root object of the scene can name a \"parent\"",
                     &node["parent"]);
            if (!node["parent"].is_string())
                fail(where + ", parent", "a parent is a path string", &node["parent"]);
        }
        if (node.contains("components")) {
            const Json& comps = node["components"];
            if (!comps.is_array()) fail(where + ", components", "expected a list", &comps);
            for (size_t i = 0; i < comps.size(); ++i) {
                const Json& c = comps[i];
                // Components are counted from 1 in messages, until the class name is known and can
                // be used instead.
                std::string cw = where + ", component " + std::to_string(i + 1);
                if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
                    fail(cw, "a component is an object with a \"class\"", &c);
                std::string cls = c["class"].get<std::string>();
                const ClassInfo* info = Registry::get().find(cls);
                if (!info)
                    fail(where + ", component '" + cls + "'", "unknown component class",
                         &c["class"]);
                // Enabled unless the data says otherwise. The other fields are left to
                // check_components, since their references need the final paths.
                PlannedComponent pc{info, &c, true};
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean())
                        fail(where + ", component '" + cls + "', field 'enabled'",
                             "expected true or false", &c["enabled"]);
                    pc.enabled = c["enabled"].get<bool>();
                }
                base.components.push_back(pc);
            }
        }
        if (node.contains("children") && !node["children"].is_array())
            fail(where + ", children", "expected a list", &node["children"]);

        // An object without "repeat" goes through the same loop once and keeps its plain name.
        int count = 1;
        Vec3 step{}, turn{};
        bool repeated = node.contains("repeat");
        if (repeated) {
            const Json& r = node["repeat"];
            if (!r.is_object() || !r.contains("count"))
                fail(where + ", repeat", "expected {\"count\": N, \"step\": [x, y, z]}", &r);
            for (auto& [k, v] : r.items())
                if (k != "count" && k != "step" && k != "rotate")
                    fail(where + ", repeat", "unknown key '" + k + "'", &v);
            if (auto e = detail::check_number(r["count"], true); !e.empty())
                fail(where + ", repeat, count", e, &r["count"]);
            count = r["count"].get<int>();
            if (count < 1 || count > k_max_repeat)
                fail(where + ", repeat, count",
                     "count must be 1 to " + std::to_string(k_max_repeat), &r["count"]);
            // Without "step" the copies share one position, and without "rotate" one rotation,
            // since both start at zero.
            if (r.contains("step")) {
                if (auto e = detail::check_floats(r["step"], 3, 3, "[x, y, z]"); !e.empty())
                    fail(where + ", repeat, step", e, &r["step"]);
                step = read_vec3(r["step"]);
            }
            if (r.contains("rotate")) {
                if (auto e = detail::check_floats(r["rotate"], 3, 3, "[x, y, z]"); !e.empty())
                    fail(where + ", repeat, rotate", e, &r["rotate"]);
                turn = read_vec3(r["rotate"]);
            }
        }
        // "Post" at x = 1 with count 3 and step [2, 0, 0] gives Post_1 at 1, Post_2 at 3 and
        // Post_3 at 5. A repeat with count 1 still adds the suffix, giving Post_1.
        for (int i = 0; i < count; ++i) {
            PlannedObject o = base;
            if (repeated) o.name = name + "_" + std::to_string(i + 1);
            o.position = base.position + step * static_cast<float>(i);
            // The base position was in range, but the steps can carry a copy out of it. The
            // comparison is written negated so that NaN, which compares false with everything, is
            // refused too.
            for (float v : {o.position.x, o.position.y, o.position.z})
                if (!(std::fabs(v) <= limits::coordinate))
                    fail(where + ", repeat, step",
                         "copy " + std::to_string(i + 1) + " lands out of range", &node["repeat"]);
            o.rotation = base.rotation + turn * static_cast<float>(i);
            o.path = parent >= 0 ? m_plan.objects[static_cast<size_t>(parent)].path + "/" + o.name
                                 : o.name;
            // Children are given this index, not a pointer or reference, because their own
            // push_back calls can reallocate the list.
            int index = static_cast<int>(m_plan.objects.size());
            // Tested before the object is added, so the list does not grow past the limit, however
            // the repeats multiply.
            if (m_plan.objects.size() >= limits::objects_per_load)
                fail(where,
                     "the scene makes more than " + std::to_string(limits::objects_per_load) +
                         " objects (with its repeats and includes)",
                     &node);
            m_plan.objects.push_back(std::move(o));
            // Every copy of a repeated object files its own request, so all of them end up under
            // the named parent.
            if (node.contains("parent"))
                m_parent_requests.push_back({index, node["parent"].get<std::string>()});
            // The children are expanded anew under each copy: count 3 with two plain children
            // makes 3 + 6 = 9 objects.
            if (node.contains("children"))
                for (auto& ch : node["children"])
                    expand(ch, index, is_template, template_name, depth + 1);
        }
    }

    // Attaches the roots that name a "parent", then rebuilds order and paths. Without requests it
    // can stop at once, because expand has already put parents first and built correct paths.
    void resolve_parents() {
        if (m_parent_requests.empty()) return;
        // Holds the paths as they were before any re-parenting: if "A" is itself moved under "B",
        // others still name it "A", not "B/A". Templates are left out, so a scene object cannot be
        // parented to one.
        std::map<std::string, int> by_path;
        for (size_t i = 0; i < m_plan.objects.size(); ++i)
            if (!m_plan.objects[i].is_template)
                by_path[m_plan.objects[i].path] = static_cast<int>(i);
        for (auto& [index, parent_path] : m_parent_requests) {
            auto it = by_path.find(parent_path);
            std::string where = "object '" + m_plan.objects[static_cast<size_t>(index)].name + "'";
            if (it == by_path.end())
                fail(where + ", parent", "no object '" + parent_path + "'",
                     m_plan.objects[static_cast<size_t>(index)].node);
            m_plan.objects[static_cast<size_t>(index)].parent = it->second;
        }
        // Walk up from each parented object: back at itself is a cycle. Then from every object:
        // more steps than nesting allows is too deep. Both walks stop at that many steps.
        size_t n = m_plan.objects.size();
        // "children" links point to earlier entries, so a cycle must contain an object from this
        // list, and the walk from that object finds it. A walk that only runs into a cycle
        // elsewhere ends at the step limit; a cycle longer than the limit is reported by the
        // second walk.
        for (auto& [index, parent_path] : m_parent_requests) {
            int at = index;
            for (size_t steps = 0; at >= 0 && steps <= k_max_depth; ++steps) {
                at = m_plan.objects[static_cast<size_t>(at)].parent;
                if (at == index)
                    fail("object '" + m_plan.objects[static_cast<size_t>(index)].name + "', parent",
                         "parenting cycle through '" + parent_path + "'",
                         m_plan.objects[static_cast<size_t>(index)].node);
            }
        }
        // Covers objects without a request as well, because moving a root deepens everything below
        // it. The first ancestor counts as step 1.
        for (const PlannedObject& o : m_plan.objects) {
            int at = o.parent;
            for (size_t steps = 1; at >= 0; ++steps) {
                if (steps > k_max_depth)
                    fail("object '" + o.name + "'",
                         "objects nested too deep (more than " + std::to_string(k_max_depth) +
                             " levels, counting \"parent\")",
                         o.node);
                at = m_plan.objects[static_cast<size_t>(at)].parent;
            }
        }
        // Recompute paths top-down and order parents before children.
        std::vector<int> order;
        std::vector<char> placed(n, 0);
        // Places an object's ancestors before the object itself. The recursion relies on the walks
        // above: without them a cycle would not end and a long chain could exhaust the stack.
        std::function<void(int)> place = [&](int i) {
            if (placed[static_cast<size_t>(i)]) return;
            int p = m_plan.objects[static_cast<size_t>(i)].parent;
            if (p >= 0) place(p);
            placed[static_cast<size_t>(i)] = 1;
            order.push_back(i);
        };
        for (size_t i = 0; i < n; ++i) place(static_cast<int>(i));
        // The inverse of order, from old position to new. If the first of three objects has the
        // third as parent, order is 2, 0, 1 and new_index is 1, 2, 0, so the parent index 2
        // becomes 0.
        std::vector<int> new_index(n);
        for (size_t k = 0; k < n; ++k)
            new_index[static_cast<size_t>(order[k])] = static_cast<int>(k);
        std::vector<PlannedObject> sorted;
        sorted.reserve(n);
        for (int i : order) {
            PlannedObject o = std::move(m_plan.objects[static_cast<size_t>(i)]);
            if (o.parent >= 0) o.parent = new_index[static_cast<size_t>(o.parent)];
            sorted.push_back(std::move(o));
        }
        // One pass is enough, because a parent comes earlier and its path is already final when a
        // child reads it.
        for (auto& o : sorted)
            o.path =
                o.parent >= 0 ? sorted[static_cast<size_t>(o.parent)].path + "/" + o.name : o.name;
        // The positions in m_parent_requests refer to the old order and are meaningless after
        // this.
        m_plan.objects = std::move(sorted);
    }

    // Goes through the keys present in the data, so a field the scene leaves out is not looked at.
    // Unknown and private fields are refused here, which lets build load what remains without
    // reporting errors.
    void check_components(const PlannedObject& o) {
        std::string where = (o.is_template ? "template object '" : "object '") + o.path + "'";
        for (auto& pc : o.components) {
            std::string cw = where + ", component '" + pc.info->name + "'";
            for (auto& [key, value] : pc.node->items()) {
                if (key == "class" || key == "enabled") continue;
                const FieldInfo* f = pc.info->find_field(key);
                if (!f) fail(cw + ", field '" + key + "'", "unknown field", &value);
                if (f->is_private)
                    fail(cw + ", field '" + key + "'",
                         "private: the component's own state, not set by scene data", &value);
                // Passing this object as the context is what lets a field test its references,
                // through check_ref.
                if (std::string err = f->check(value, *this); !err.empty())
                    fail(cw + ", field '" + key + "'", err + " (a " + f->type_name + ")", &value);
            }
        }
    }

    ScenePlan& m_plan;
    const SourceMap& m_source;
    std::map<std::string, size_t, std::less<>> m_scene_paths, m_template_paths;
    // Position in the plan's list and the wanted parent path, gathered by expand and used by
    // resolve_parents.
    std::vector<std::pair<int, std::string>> m_parent_requests;
};

// The counterpart of Checker while building: it answers references with real objects. It needs
// made and plan.objects to run in parallel, entry i of one belonging to entry i of the other.
class Resolver : public FieldContext {
public:
    Resolver(const std::vector<SceneObject*>& made, const ScenePlan& plan) {
        for (size_t i = 0; i < plan.objects.size(); ++i)
            (plan.objects[i].is_template ? m_templates : m_scene)[plan.objects[i].path] = made[i];
    }
    // Reads the reference without testing its form, relying on the checks done when the plan was
    // made.
    SceneObject* resolve(const Json& ref, std::string& r_error) const override {
        bool obj = ref.contains("object");
        const auto& index = obj ? m_scene : m_templates;
        auto it = index.find(ref[obj ? "object" : "template"].get<std::string>());
        if (it == index.end()) {
            r_error = "unresolved";
            return nullptr;
        }
        return it->second;
    }
    bool check_ref(const Json&, const char*, std::string&) const override { return true; }

private:
    std::map<std::string, SceneObject*> m_scene, m_templates;
};

} // namespace

namespace {

/// Merges the shared files named by "include" into `doc`: their templates join the scene's,
/// their objects come before the scene's own. `included` counts the files one scene reads.
bool merge_includes(Json& doc, const std::string& file, const std::string& base_dir, size_t depth,
                    size_t& included, SourceMap& source, std::string& r_error) {
    // A document that is not an object is passed on as it is; the Checker reports it. Shared files
    // are merged depth first: if the scene includes a file that includes another, the innermost
    // objects come first, then the middle file's, then the scene's.
    if (!doc.is_object() || !doc.contains("include")) return true;
    // Moved, not copied: the source map knows the list and its entries by their storage (and
    // a value that is not a list by its place in `doc`, so that is looked up first).
    const std::string inc_place = source.where(&doc["include"]);
    Json inc = std::move(doc["include"]);
    // Erased so that the Checker does not meet it as an unknown top-level key.
    doc.erase("include");
    auto where_in = [&](const Json& at, const std::string& in) {
        std::string place = source.where(&at);
        return place.empty() ? in : place;
    };
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const Json& at, const std::string& what) {
        r_error = where_in(at, file) + ": include: " + what;
        return false;
    };
    // Only objects and lists keep their place when moved: anything else is refused here,
    // where it can still be named.
    auto movable = [&](const Json& v, const std::string& in, const char* what) {
        if (v.is_object()) return true;
        r_error = where_in(v, in) + ": " + what;
        return false;
    };
    if (!inc.is_array()) {
        r_error =
            (inc_place.empty() ? file : inc_place) + ": include: expected a list of file names";
        return false;
    }
    // The scene itself is at depth 0. Files that include each other in a circle are not detected
    // as such; they end at this limit or at the count of files below.
    if (depth >= limits::include_depth)
        return fail(inc, "nested too deep (shared files nest " +
                             std::to_string(limits::include_depth) + " levels at most)");
    Json objects = Json::array();
    // There is no record of files already read: a file named twice is read, counted and merged
    // twice, and if it holds templates the second pass fails on their names.
    for (auto& entry : inc) {
        if (!entry.is_string()) return fail(entry, "expected a list of file names");
        std::string rel = entry.get<std::string>();
        std::filesystem::path p(rel);
        // The path must be relative because joining an absolute one to base_dir would discard
        // base_dir, and ".." could climb out of it. So "shared/props.json" is accepted and
        // "../props.json" is refused.
        bool safe = !rel.empty() && p.is_relative() && p.extension() == ".json";
        for (auto& part : p)
            if (part == "..") safe = false;
        if (!safe) return fail(entry, "'" + rel + "' is not a .json file inside the scenes folder");
        // The counter is shared by reference through the whole recursion, so it limits the total
        // for the scene and not the number per file.
        if (++included > limits::includes)
            return fail(entry, "more than " + std::to_string(limits::includes) +
                                   " shared files in one scene");
        // Joined to base_dir at every depth, so an include inside a shared file is not relative to
        // that file's own folder.
        std::string path = (std::filesystem::path(base_dir) / p).string();
        std::string text, why;
        if (read_regular_file(path, limits::scene_file_bytes, text, why) != ReadStatus::ok)
            return fail(entry, "cannot read '" + rel + "'" + (why.empty() ? "" : ": " + why));
        if (!check_text(text, path, r_error)) return false;
        Json sub;
        try {
            sub = Json::parse(text);
        } catch (const Json::parse_error& e) {
            r_error = bad_json(text, path, e);
            return false;
        }
        if (!sub.is_object()) {
            r_error = path + ":1:1: a shared file holds a JSON object";
            return false;
        }
        // Must come before the merging below, which moves values out of sub. The text lives only
        // for this round of the loop, which is enough for the map.
        source.index(sub, text, path);
        for (auto& [k, v] : sub.items())
            if (k != "templates" && k != "objects" && k != "include") {
                r_error =
                    where_in(v, path) + ": unknown top-level key '" + k + "' in a shared file";
                return false;
            }
        // Merges the file's own includes into it first, so the code below finds its templates and
        // objects together with theirs.
        if (!merge_includes(sub, path, base_dir, depth + 1, included, source, r_error))
            return false;
        if (sub.contains("templates")) {
            if (!sub["templates"].is_object()) {
                r_error = where_in(sub["templates"], path) +
                          ": templates: expected an object of named templates";
                return false;
            }
            if (!doc.contains("templates")) doc["templates"] = Json::object();
            if (!doc["templates"].is_object()) break; // reported by the checker
            for (auto& [name, t] : sub["templates"].items()) {
                // A second definition is an error, not an override, whether the first came from
                // the scene or from another shared file.
                if (doc["templates"].contains(name)) {
                    r_error = where_in(t, path) + ": template '" + name + "' is defined twice";
                    return false;
                }
                if (!movable(t, path, "a template is a JSON object")) return false;
                // Moved, not copied: the source map knows the values by their storage.
                doc["templates"][name] = std::move(t);
            }
        }
        if (sub.contains("objects")) {
            if (!sub["objects"].is_array()) {
                r_error = where_in(sub["objects"], path) + ": objects: expected a list of objects";
                return false;
            }
            // Gathered in a separate list so that the scene's own objects can follow them. The
            // entries move again when that list grows, which is why only objects, known by their
            // storage, are let through.
            for (auto& o : sub["objects"]) {
                if (!movable(o, path, "objects: an object is a JSON object")) return false;
                objects.push_back(std::move(o));
            }
        }
    }
    // When the shared files bring no objects, the scene's own list stays untouched and the Checker
    // judges its entries.
    if (!objects.empty()) {
        if (doc.contains("objects") && doc["objects"].is_array())
            for (auto& o : doc["objects"]) {
                if (!movable(o, file, "objects: an object is a JSON object")) return false;
                objects.push_back(std::move(o));
            }
        else if (doc.contains("objects"))
            return true; // the checker reports the malformed list
        doc["objects"] = std::move(objects);
    }
    return true;
}

// Takes one text through the whole check: size and depth, parsing, includes, then the Checker.
// Failure at any step gives an empty result with r_error set; locating decides only whether
// messages can name a line and column.
std::optional<ScenePlan> check_scene(const std::string& text, const std::string& file,
                                     std::string& r_error, const std::string& base_dir,
                                     bool locating) {
    ScenePlan plan;
    plan.file = file;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        r_error = file + ":1: empty scene file";
        return std::nullopt;
    }
    if (!check_text(text, file, r_error)) return std::nullopt;
    try {
        plan.doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        r_error = bad_json(text, file, e);
        return std::nullopt;
    } catch (const std::exception& e) {
        // Reached by errors that are not a parse_error and so carry no byte offset, such as a
        // number like 1e999 that does not fit a double.
        r_error = file + ":1: bad JSON: " + escape_controls(e.what());
        return std::nullopt;
    }
    SourceMap source(locating);
    // The document is already in its final place in the plan, so the addresses recorded for its
    // values hold while it is checked.
    source.index(plan.doc, text, file);
    size_t included = 0;
    if (!merge_includes(plan.doc, file, base_dir, 0, included, source, r_error))
        return std::nullopt;
    try {
        Checker checker(plan, source);
        checker.run();
    } catch (const Fail& f) {
        r_error = f.message;
        return std::nullopt;
    } catch (const std::exception& e) {
        r_error = file + ": " + e.what();
        return std::nullopt;
    }
    return plan;
}

} // namespace

std::optional<ScenePlan> SceneLoader::check(const std::string& text, const std::string& file,
                                            std::string& r_error, const std::string& base_dir) {
    // Where values stand in the text only matters to an error's message: a scene that loads
    // is not mapped, one that fails is checked again with the map to say where.
    std::optional<ScenePlan> plan = check_scene(text, file, r_error, base_dir, false);
    // The second run does the full work again, reading shared files anew. Should it succeed,
    // because a file changed in between, the first message is kept and the result stays empty.
    if (!plan) {
        std::string located;
        if (!check_scene(text, file, located, base_dir, true)) r_error = located;
    }
    return plan;
}

namespace {
/// A value quoted in a message: structures only by their kind, anything else cut short.
std::string short_dump(const Json& v) {
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    // A string is dumped with its quotes, which count towards the 40 bytes.
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}
} // namespace

// Returns an empty text when the value is acceptable. An empty list passes, and so does a pair
// that names the same layer twice, such as [8, 8].
std::string check_layer_pairs(const Json& value) {
    if (!value.is_array()) return "expected a list of layer pairs, e.g. [[8, 9]]";
    for (const Json& pair : value) {
        if (!pair.is_array() || pair.size() != 2) return "expected a pair of layers, e.g. [8, 9]";
        for (const Json& layer : pair)
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
                return "a layer is a whole number 0..31, not " + short_dump(layer);
    }
    return {};
}

// Expects a value that check_layer_pairs has accepted and indexes the pairs without looking: [[8,
// 9], [3, 3]] gives (8, 9) and (3, 3).
std::vector<std::pair<int, int>> read_layer_pairs(const Json& value) {
    std::vector<std::pair<int, int>> out;
    for (const Json& pair : value) out.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    return out;
}

// Creates the real objects from a plan made by check. It reports no errors and relies on what the
// Checker established: known classes, valid fields, and parents listed before their children.
// Objects are all created before fields are loaded, and fields before the objects enter the scene.
void SceneLoader::build(Runtime& rt, const ScenePlan& plan) {
    std::vector<SceneObject*> made;
    made.reserve(plan.objects.size());
    for (auto& p : plan.objects) {
        SceneObject* o = rt.new_object(p.name);
        o->m_tag = p.tag;
        o->m_layer = p.layer;
        o->m_active_self = p.active;
        o->m_template = p.is_template;
        o->m_local_position = p.position;
        o->m_local_rotation = Quat::euler(p.rotation);
        o->m_local_scale = p.scale;
        if (p.parent >= 0) {
            // Already created, because a parent has a lower index in the plan; an unordered plan
            // would read past the end of made here.
            SceneObject* parent = made[static_cast<size_t>(p.parent)];
            o->m_parent = parent;
            parent->m_children.push_back(o);
        } else if (p.is_template) {
            // Only the root of a template is registered; its children hang from it. Templates are
            // also kept out of the list of roots below, so they do not enter the scene.
            rt.m_templates.push_back(o);
        }
        for (auto& pc : p.components) {
            auto c = Registry::get().create(*pc.info);
            // The owner and class info are set before the component is stored, so both are in
            // place when its fields are loaded.
            c->m_object = o;
            c->m_info = pc.info;
            c->m_enabled = pc.enabled;
            o->m_components.push_back(std::move(c));
        }
        made.push_back(o);
    }
    // Built only when every object exists, so that a field can refer to one later in the plan.
    Resolver resolver(made, plan);
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        auto& p = plan.objects[i];
        for (size_t k = 0; k < p.components.size(); ++k) {
            auto& pc = p.components[k];
            // The first loop added components in plan order, so the same k picks the same
            // component.
            Component& c = *made[i]->m_components[k];
            for (auto& [key, value] : pc.node->items()) {
                if (key == "class" || key == "enabled") continue;
                if (const FieldInfo* f = pc.info->find_field(key)) f->load(c, value, resolver);
            }
            // Runs over every field of the class, also those the scene did not set, once the
            // component's own values are loaded.
            for (auto& f : pc.info->fields) f.bind(c);
        }
    }
    // Sections load after the component fields and before any root enters the scene. A section
    // whose key or sub is absent is skipped, so its load is not called with an empty value.
    for (const SceneSection& s : scene_sections()) {
        if (!plan.doc.contains(s.key)) continue;
        const Json& value = plan.doc[s.key];
        if (s.sub.empty())
            s.load(rt, value);
        else if (value.contains(s.sub))
            s.load(rt, value[s.sub]);
    }

    // Roots enter the scene in file order; each object is created before any component starts.
    std::vector<SceneObject*> roots;
    for (size_t i = 0; i < plan.objects.size(); ++i)
        if (plan.objects[i].parent < 0 && !plan.objects[i].is_template) roots.push_back(made[i]);
    for (size_t i = 0; i < plan.objects.size(); ++i)
        if (plan.objects[i].keep) made[i]->m_keep = true;
    // Two loops, so that all roots are registered before the first one enters the scene. The
    // modules are told last, when every root has entered.
    for (SceneObject* r : roots) rt.add_root(r);
    for (SceneObject* r : roots) rt.enter_scene(*r);
    for (auto& m : rt.modules()) m->on_scene_loaded();
}

} // namespace engine
