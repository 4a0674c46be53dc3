// SPDX-License-Identifier: MIT
#include "engine/render/gl_renderer.hpp"

#include "engine/render/gl_api.hpp"
#include "engine/render/window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::render {

namespace {

// Draws a DrawList with OpenGL into an offscreen target that can be read back or copied to the
// window. init() must succeed before render(), as it builds the programs, meshes and vertex
// layouts the draws use. render() sizes the targets, uploads a changed atlas, plans and draws each
// ScenePass as a list of Steps, puts the overlay on top and resolves multisampling. read_pixels()
// and present() take the resolved picture, so they come after render(). The window mapping shares
// fit_rect with present(), which keeps pointer positions in line with the picture shown.
const char* k_mesh_vs = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_view_projection;
out vec3 v_normal;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_view_projection * (model * vec4(a_position, 1.0));
    // Right for rotations and per-axis scales of the box faces; close enough elsewhere.
    v_normal = mat3(model) * a_normal;
    v_color = i_color;
}
)";

// Ambient is a floor and the light fills the rest: with u_ambient 0.45 a face turned away gets
// 0.45 of its colour and one facing the light gets all of it. The normal is flipped on back faces
// so that open meshes, drawn without culling, are lit from either side.
const char* k_mesh_fs = R"(in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_to_light;
uniform float u_ambient;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, u_to_light), 0.0);
    o_color = vec4(v_color.rgb * (u_ambient + (1.0 - u_ambient) * diffuse), v_color.a);
}
)";

// The mode travels as a float attribute, so half is added before truncation to round it to the
// nearest integer. It is passed on flat because a blend of two modes across a triangle would mean
// nothing.
const char* k_quad_vs = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
flat out int v_mode;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_mode = int(a_mode + 0.5);
}
)";

// The 1e-4 floor keeps the two smoothstep edges apart where the sampled alpha is constant, since
// the result is undefined when they are equal. Nearly transparent fragments are dropped before
// they reach blending.
const char* k_quad_fs = R"(in vec2 v_uv;
in vec4 v_color;
flat in int v_mode;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    vec4 t = texture(u_atlas, v_uv);
    vec4 c;
    if (v_mode == 1) {
        // Distance field: 0.5 is the glyph's edge; soften over about one screen pixel.
        float w = max(fwidth(t.a) * 0.7, 1e-4);
        c = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, t.a));
    } else {
        c = t * v_color;
    }
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";

// Returns the shader name even when compilation fails; the failure shows only in err, which is
// left alone on success. Callers therefore pass in an empty string and test it afterwards.
GLuint compile(GLenum type, const char* src, std::string& err) {
    GLuint s = glCreateShader(type);
    // The header goes first because GLSL wants the #version line ahead of all other code, and the
    // sources here carry none.
    const char* parts[] = {k_shader_header, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = std::string("shader: ") + log;
    }
    return s;
}

// Builds a program from two sources and reports the first useful reason for failure in err. As
// with compile(), a name is returned either way.
GLuint link(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err), f = compile(GL_FRAGMENT_SHADER, fs, err);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only marked for deletion here; GL frees them when the
    // program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A shader that failed to compile also fails the link, so the link log is used only when there
    // is no compile message to overwrite.
    if (!ok && err.empty()) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        err = std::string("shader link: ") + log;
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    // Decides culling in draw_pass: a closed mesh hides its own back faces, an open one is drawn
    // from both sides.
    bool closed = true;
    bool owner = true; ///< false for a level that repeats the one before
};

// 16 floats of model matrix and 4 of colour per instance.
struct Instance {
    // The layout has to match attributes 2 to 6 of the mesh vertex shader: four matrix columns at
    // bytes 0, 16, 32 and 48, the colour at 64, and 80 bytes from one instance to the next.
    float model[16];
    float color[4];
};

Instance make_instance(const MeshInstance& m) {
    Instance i;
    std::memcpy(i.model, m.model.m, sizeof i.model);
    i.color[0] = m.color.r, i.color[1] = m.color.g, i.color[2] = m.color.b, i.color[3] = m.color.a;
    return i;
}

// Tells from the sign of the upper 3x3 determinant whether the matrix turns shapes inside out. A
// scale of (-1, 1, 1) gives -1 and counts as mirrored; (-1, -1, 1) gives 1 and does not, as two
// flips make a rotation.
bool mirrored(const Mat4& m) {
    Vec3 a{m.m[0], m.m[1], m.m[2]}, b{m.m[4], m.m[5], m.m[6]}, c{m.m[8], m.m[9], m.m[10]};
    return dot(cross(a, b), c) < 0;
}

// A buffer refilled every frame. Its storage is kept and only grows: storage made again each
// frame cost a software rasteriser fresh pages (page faults) every frame.
struct StreamBuffer {
    GLuint id = 0;
    GLsizeiptr capacity = 0;

    // Binds the buffer even when there is nothing to copy, so the caller can rely on the binding.
    // For GL_ELEMENT_ARRAY_BUFFER that binding is stored in the bound vertex array, which must
    // therefore be the right one already.
    void upload(GLenum target, GLsizeiptr size, const void* data) {
        glBindBuffer(target, id);
        if (size <= 0) return;
        if (size > capacity) {
            // At least doubles, so slow growth seldom reallocates: with capacity 100, a size of
            // 120 gives 200 and a size of 500 gives 500. The old contents are lost, which is fine
            // as the whole range in use is written next.
            capacity = std::max(size, capacity * 2);
            glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, size, data);
    }
};

// A planned draw of the pass, executed after all data is uploaded.
struct Step {
    enum Kind { meshes, triangles } kind;
    PrimitiveMesh mesh = PrimitiveMesh::box;
    std::uint8_t detail = 0;
    bool mirrored = false;
    bool blended = false;
    GLint first = 0;   // first instance, or first index
    GLsizei count = 0; // instances, or indices
};

} // namespace

// Looks for the names of Mesa's software rasterisers in the renderer string of the current
// context. When GL gives no string the answer is false.
bool software_renderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    std::string name(r);
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos || name.find("swrast") != std::string::npos;
}

// Maps a window point (y down) to a screen point (y up) through the letterbox. With 2 drawable
// pixels per point, a drawable 1280 high, a letterbox of {140, 0, 720, 1280} and a 720x1280
// screen, the point (100, 50) becomes drawable (200, 1180) and then screen (60, 1180). Points on
// the bars fall outside the screen's range; an empty letterbox gives the origin.
Vec2 window_to_screen(Vec2 wp, const int r[4], Vec2 per_point, int drawable_h, Vec2 screen) {
    if (r[2] <= 0 || r[3] <= 0) return {};
    float dx = wp.x * per_point.x, dy = float(drawable_h) - wp.y * per_point.y;
    return {(dx - float(r[0])) / float(r[2]) * screen.x,
            (dy - float(r[1])) / float(r[3]) * screen.y};
}

Vec2 WindowMapping::to_screen(Vec2 window_point) const {
    return window_to_screen(window_point, letterbox, drawable_per_point, drawable_height, screen);
}

// Scale for distances rather than positions, so the letterbox offset plays no part. With 2
// drawable pixels per point and a 720 wide screen shown 360 wide, one point covers 4 screen
// pixels. An empty letterbox gives 1 to avoid dividing by zero.
Vec2 WindowMapping::screen_per_point() const {
    return {letterbox[2] > 0 ? drawable_per_point.x * screen.x / float(letterbox[2]) : 1,
            letterbox[3] > 0 ? drawable_per_point.y * screen.y / float(letterbox[3]) : 1};
}

WindowMapping window_mapping(Vec2 screen, int window_w, int window_h, int dw, int dh) {
    WindowMapping m;
    m.screen = screen;
    m.window_width = window_w;
    m.window_height = window_h;
    m.drawable_height = dh;
    // A window without size, as a minimised one may report, gets a ratio of 1 instead of a
    // division by zero.
    m.drawable_per_point = {window_w > 0 ? float(dw) / float(window_w) : 1,
                            window_h > 0 ? float(dh) / float(window_h) : 1};
    // Rounded the way render() rounds the target size, so for the same drawable size and a screen
    // of at least one pixel this is the rectangle present() fills.
    fit_rect(int(std::lround(screen.x)), int(std::lround(screen.y)), dw, dh, m.letterbox);
    return m;
}

// Centres the largest rectangle of shape w:h inside W by H. A 720x1280 picture in 1920x1080 is
// scaled by min(2.667, 0.84375), which gives 608x1080 at x = (1920 - 608) / 2 = 656. If any size
// is zero or negative the rectangle is all zeros, which callers read as nothing to show.
void fit_rect(int w, int h, int W, int H, int r[4]) {
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) {
        r[0] = r[1] = r[2] = r[3] = 0;
        return;
    }
    double s = std::min(double(W) / w, double(H) / h);
    // At least one pixel each way, so a very thin picture does not round away to the empty
    // rectangle.
    int rw = std::max(1, int(std::lround(w * s))), rh = std::max(1, int(std::lround(h * s)));
    r[0] = (W - rw) / 2;
    r[1] = (H - rh) / 2;
    r[2] = rw;
    r[3] = rh;
}

struct GlRenderer::Impl {
    RendererDef def;
    GLuint mesh_program = 0, quad_program = 0;
    GLint mesh_vp = -1, mesh_light = -1, mesh_ambient = -1, quad_vp = -1, quad_atlas = -1;
    // Every level of every primitive; the ones with a single level repeat it.
    std::array<GpuMesh, k_primitive_count * k_detail_levels> meshes;
    // Levels of one primitive lie next to each other. The clamp sends a level beyond the last to
    // the coarsest one, so the detail cannot lead into another primitive's slots.
    static std::size_t mesh_slot(PrimitiveMesh m, int detail) {
        return std::size_t(m) * k_detail_levels +
               std::size_t(std::clamp(detail, 0, k_detail_levels - 1));
    }
    StreamBuffer instance_vbo;
    GLuint quad_vao = 0;
    StreamBuffer quad_vbo, quad_ibo;
    GLuint atlas_tex = 0;
    // No atlas has this version or a size of 0 at the start, so the first upload_atlas() call
    // always allocates the texture.
    int atlas_version = -1;
    int atlas_size = 0;
    // Render targets: multisampled (when asked) and resolved.
    GLuint ms_fbo = 0, ms_color = 0, ms_depth = 0;
    // color_tex holds the finished picture in both modes. depth_rb is created only without
    // multisampling, when the scene is drawn straight into fbo.
    GLuint fbo = 0, color_tex = 0, depth_rb = 0;
    int width = 0, height = 0;
    // Scratch arrays of draw_pass, kept as members so that their memory is used again from pass to
    // pass and frame to frame.
    std::vector<Instance> instances;
    std::vector<unsigned> indices;
    std::vector<Step> steps;
    std::vector<std::uint32_t> bucket_of;
    std::vector<const DrawItem*> order;
    std::vector<GLint> bucket_start;

    void ensure_targets(int w, int h);
    void destroy_targets();
    void upload_atlas(const Atlas& a);
    void draw_pass(const ScenePass& pass, const DrawList& list, RenderStats& stats);
    void draw_overlay(const DrawList& list, RenderStats& stats);
    void draw_triangles(const TriangleBuffer& buf, const std::vector<unsigned>& idx, const Mat4& vp,
                        const std::vector<Step>& steps, RenderStats& stats);
};

// Makes no GL call, so the renderer can be constructed before a context is current; init() is the
// first to need one.
GlRenderer::GlRenderer(const RendererDef& def) : m_impl(std::make_unique<Impl>()) {
    m_impl->def = def;
}

// The context that init() ran in has to be current here, because the names being deleted belong to
// it.
GlRenderer::~GlRenderer() {
    Impl& m = *m_impl;
    // Zero means that init() never created anything, and then GL is not touched. After an init()
    // that stopped half way the names not yet made are 0, which the delete calls ignore.
    if (!m.mesh_program) return;
    m.destroy_targets();
    for (GpuMesh& g : m.meshes) {
        // A repeated level holds copies of its owner's names, and each name is to be deleted once.
        if (!g.owner) continue;
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    glDeleteBuffers(1, &m.instance_vbo.id);
    glDeleteVertexArrays(1, &m.quad_vao);
    glDeleteBuffers(1, &m.quad_vbo.id);
    glDeleteBuffers(1, &m.quad_ibo.id);
    glDeleteTextures(1, &m.atlas_tex);
    glDeleteProgram(m.mesh_program);
    glDeleteProgram(m.quad_program);
}

// Creates everything that outlives a frame and returns an empty string, or the reason for failure.
// The render targets are left to ensure_targets(), which knows the size.
std::string GlRenderer::init() {
    Impl& m = *m_impl;
    std::string err;
    m.mesh_program = link(k_mesh_vs, k_mesh_fs, err);
    m.quad_program = link(k_quad_vs, k_quad_fs, err);
    if (!err.empty()) return err;
    m.mesh_vp = glGetUniformLocation(m.mesh_program, "u_view_projection");
    m.mesh_light = glGetUniformLocation(m.mesh_program, "u_to_light");
    m.mesh_ambient = glGetUniformLocation(m.mesh_program, "u_ambient");
    m.quad_vp = glGetUniformLocation(m.quad_program, "u_view_projection");
    m.quad_atlas = glGetUniformLocation(m.quad_program, "u_atlas");

    glGenBuffers(1, &m.instance_vbo.id);
    for (int i = 0; i < k_primitive_count; ++i) {
        std::size_t before = 0;
        for (int level = 0; level < k_detail_levels; ++level) {
            GpuMesh& g = m.meshes[Impl::mesh_slot(PrimitiveMesh(i), level)];
            MeshData d = build_primitive(PrimitiveMesh(i), level);
            // An equal index count is taken to mean that the primitive has no coarser form at this
            // level, so the buffers are shared instead of uploaded again. The level before may
            // itself be a copy; it still names the owner's buffers.
            if (level > 0 && d.indices.size() == before) {
                g = m.meshes[Impl::mesh_slot(PrimitiveMesh(i), level - 1)];
                g.owner = false;
                continue;
            }
            before = d.indices.size();
            g.index_count = GLsizei(d.indices.size());
            g.closed = d.closed;
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            glGenBuffers(1, &g.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(MeshVertex)),
                         d.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glGenBuffers(1, &g.ibo);
            // Bound while g.vao is bound, so the vertex array remembers it and drawing needs no
            // separate index buffer binding.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(unsigned)),
                         d.indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo.id);
            // Attributes 2 to 6 advance once per instance, not per vertex. Their pointers are
            // missing here on purpose: draw_pass sets them for each step, as each step starts at a
            // different instance.
            for (int k = 0; k < 5; ++k) {
                glEnableVertexAttribArray(GLuint(2 + k));
                glVertexAttribDivisor(GLuint(2 + k), 1);
            }
        }
    }

    glGenVertexArrays(1, &m.quad_vao);
    glBindVertexArray(m.quad_vao);
    glGenBuffers(1, &m.quad_vbo.id);
    glBindBuffer(GL_ARRAY_BUFFER, m.quad_vbo.id);
    glGenBuffers(1, &m.quad_ibo.id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quad_ibo.id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the packed bytes reach the shader as 0 to 1: an alpha of 0x80 arrives as 128
    // / 255, about 0.5.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, mode)));
    // Unbound so that a later index buffer binding cannot change the quad layout by accident.
    glBindVertexArray(0);

    glGenTextures(1, &m.atlas_tex);
    glBindTexture(GL_TEXTURE_2D, m.atlas_tex);
    // The default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) return "OpenGL error " + std::to_string(e) + " while setting up";
    return {};
}

// GL ignores the name 0, so this works for targets that were only partly made or not made at all.
// Clearing the names and sizes afterwards makes ensure_targets() build them anew.
void GlRenderer::Impl::destroy_targets() {
    glDeleteFramebuffers(1, &ms_fbo);
    glDeleteRenderbuffers(1, &ms_color);
    glDeleteRenderbuffers(1, &ms_depth);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color_tex);
    glDeleteRenderbuffers(1, &depth_rb);
    ms_fbo = ms_color = ms_depth = fbo = color_tex = depth_rb = 0;
    width = height = 0;
}

// Makes the render targets fit the given size. They are kept while the size stays the same, so an
// ordinary frame allocates nothing here. The framebuffer binding is changed on the way, which is
// why render() binds its own afterwards.
void GlRenderer::Impl::ensure_targets(int w, int h) {
    if (w == width && h == height && fbo) return;
    destroy_targets();
    width = w;
    height = h;
    glGenTextures(1, &color_tex);
    glBindTexture(GL_TEXTURE_2D, color_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_tex, 0);
    // Without multisampling the scene goes straight into fbo, which then needs a depth buffer.
    // Otherwise depth belongs to ms_fbo and fbo only receives the resolved colour.
    if (def.msaa_samples <= 0) {
        glGenRenderbuffers(1, &depth_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
        return;
    }
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // Asking for more samples than the driver offers is a GL error, so the request is cut down to
    // the limit.
    int samples = std::min(def.msaa_samples, int(max_samples));
    glGenFramebuffers(1, &ms_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo);
    glGenRenderbuffers(1, &ms_color);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_color);
    // The same colour format and size as color_tex, as a multisample resolve by blit requires.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color);
    glGenRenderbuffers(1, &ms_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth);
}

// Leaves the atlas bound to texture unit 0, where both quad draws look for it. The binding comes
// before the early return because it is needed even when the pixels are up to date.
void GlRenderer::Impl::upload_atlas(const Atlas& a) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_tex);
    if (a.version() == atlas_version && a.size() == atlas_size) return;
    const Bitmap& p = a.page();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is made anew only for another page size; a new version of the same size overwrites
    // the texels in place.
    if (a.size() != atlas_size) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.rgba.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        p.rgba.data());
    }
    atlas_version = a.version();
    atlas_size = a.size();
}

// Draws the triangle steps of a plan in order with the blend, depth and cull state that the caller
// has set. Steps of another kind are skipped.
void GlRenderer::Impl::draw_triangles(const TriangleBuffer& buf, const std::vector<unsigned>& idx,
                                      const Mat4& vp, const std::vector<Step>& plan,
                                      RenderStats& stats) {
    glUseProgram(quad_program);
    glUniformMatrix4fv(quad_vp, 1, GL_FALSE, vp.m);
    glUniform1i(quad_atlas, 0);
    glBindVertexArray(quad_vao);
    // Follows the vertex array binding because the index upload below binds its buffer into that
    // vertex array.
    quad_vbo.upload(GL_ARRAY_BUFFER, GLsizeiptr(buf.vertices.size() * sizeof(Vertex)),
                    buf.vertices.data());
    quad_ibo.upload(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data());
    for (const Step& s : plan) {
        if (s.kind != Step::triangles) continue;
        // The last argument is a byte offset into the index buffer, so a step starting at index 6
        // passes 24.
        glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(s.first) * sizeof(unsigned)));
        ++stats.draw_calls;
        stats.triangles += s.count / 3;
    }
}

// Works in three stages: plan all steps while filling the CPU arrays, upload them in one go, then
// run the steps. Offsets in the steps refer to the finished arrays, so nothing may be drawn before
// the upload.
void GlRenderer::Impl::draw_pass(const ScenePass& pass, const DrawList& list, RenderStats& stats) {
    int vx = int(std::lround(pass.viewport[0] * list.screen.x));
    int vy = int(std::lround(pass.viewport[1] * list.screen.y));
    int vw = int(std::lround(pass.viewport[2] * list.screen.x));
    int vh = int(std::lround(pass.viewport[3] * list.screen.y));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport; without the scissor a camera with a small viewport would wipe
    // the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // Must be on before the clear, because a disabled depth mask keeps glClear from touching the
    // depth buffer.
    glDepthMask(GL_TRUE);
    if (pass.clear_color) {
        const Color& b = pass.background;
        glClearColor(b.r, b.g, b.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // Plan: opaque meshes grouped by (primitive, mirrored), then the sorted blended items with
    // neighbours of one kind merged. All instance data goes up in one buffer.
    instances.clear();
    indices.clear();
    steps.clear();
    // Counting sort by (primitive, level, mirrored), keeping the list's order within each.
    constexpr int k_buckets = k_primitive_count * k_detail_levels * 2;
    bucket_of.resize(pass.opaque.size());
    // One entry more than there are buckets: each count is stored one place up, so that the
    // running sum turns counts into starts. Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and
    // become 0, 2, 2, 5; the last is the total.
    bucket_start.assign(k_buckets + 1, 0);
    for (std::size_t i = 0; i < pass.opaque.size(); ++i) {
        const MeshInstance& inst = pass.opaque[i];
        auto b = std::uint32_t(Impl::mesh_slot(inst.mesh, inst.detail) * 2 + mirrored(inst.model));
        bucket_of[i] = b;
        ++bucket_start[b + 1];
    }
    for (int b = 0; b < k_buckets; ++b)
        bucket_start[std::size_t(b) + 1] += bucket_start[std::size_t(b)];
    instances.resize(pass.opaque.size());
    // Has to run before the instances are placed, since placing them moves the starts that are
    // read here. Empty buckets get no step.
    for (int b = 0; b < k_buckets; ++b) {
        GLsizei n = bucket_start[std::size_t(b) + 1] - bucket_start[std::size_t(b)];
        if (n > 0)
            steps.push_back({Step::meshes, PrimitiveMesh(b / 2 / k_detail_levels),
                             std::uint8_t(b / 2 % k_detail_levels), b % 2 == 1, false,
                             bucket_start[std::size_t(b)], n});
    }
    // Each placement advances the start of its bucket, so instances of one bucket land side by
    // side in list order.
    for (std::size_t i = 0; i < pass.opaque.size(); ++i)
        instances[std::size_t(bucket_start[bucket_of[i]]++)] = make_instance(pass.opaque[i]);
    order.clear();
    for (const DrawItem& d : pass.blended) order.push_back(&d);
    // Items equal in both keys keep the order they were added in. Orders and depths of (0, 5), (0,
    // 9) and (1, 20) are drawn as (0, 9), (0, 5), (1, 20): the depth counts only within one order.
    std::stable_sort(order.begin(), order.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->order != b->order) return a->order < b->order;
        return a->depth > b->depth;
    });
    for (const DrawItem* d : order) {
        if (d->is_mesh) {
            const MeshInstance& inst = pass.blended_meshes[d->mesh_instance];
            bool mir = mirrored(inst.model);
            Step* last = steps.empty() ? nullptr : &steps.back();
            // Only the step just before can be extended, as joining an earlier one would draw this
            // item ahead of something it has to cover. Testing blended keeps transparent instances
            // out of the last opaque step.
            if (!(last && last->blended && last->kind == Step::meshes && last->mesh == inst.mesh &&
                  last->detail == inst.detail && last->mirrored == mir))
                steps.push_back(
                    {Step::meshes, inst.mesh, inst.detail, mir, true, GLint(instances.size()), 0});
            instances.push_back(make_instance(inst));
            ++steps.back().count;
        } else {
            Step* last = steps.empty() ? nullptr : &steps.back();
            if (!(last && last->blended && last->kind == Step::triangles))
                steps.push_back({Step::triangles, PrimitiveMesh::box, 0, false, true,
                                 GLint(indices.size()), 0});
            // Copied in sorted order, so that items which are neighbours after the sort are also
            // neighbours in the buffer and one draw can cover them.
            indices.insert(indices.end(), pass.triangles.indices.begin() + d->first_index,
                           pass.triangles.indices.begin() + d->first_index + d->index_count);
            steps.back().count += GLsizei(d->index_count);
        }
    }

    instance_vbo.upload(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)),
                        instances.data());
    if (!pass.triangles.vertices.empty())
        quad_vbo.upload(GL_ARRAY_BUFFER,
                        GLsizeiptr(pass.triangles.vertices.size() * sizeof(Vertex)),
                        pass.triangles.vertices.data());

    Vec3 to_light = (-pass.light_direction).normalized();
    glUseProgram(mesh_program);
    glUniformMatrix4fv(mesh_vp, 1, GL_FALSE, pass.view_projection.m);
    glUniform3f(mesh_light, to_light.x, to_light.y, to_light.z);
    glUniform1f(mesh_ambient, pass.ambient);
    // Uniforms stay with their program, so both are set up once here and the loop below only has
    // to switch programs.
    glUseProgram(quad_program);
    glUniformMatrix4fv(quad_vp, 1, GL_FALSE, pass.view_projection.m);
    glUniform1i(quad_atlas, 0);
    if (!indices.empty()) {
        // Bound before the upload so that the index buffer is recorded in the quad layout and not
        // in whichever vertex array was bound last.
        glBindVertexArray(quad_vao);
        quad_ibo.upload(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)),
                        indices.data());
    }

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later surface drawn at exactly the depth of an earlier one still
    // shows.
    glDepthFunc(GL_LEQUAL);
    // Zero matches no program, so the first step binds the one it needs whatever was left in use
    // above.
    GLuint current = 0;
    for (const Step& s : steps) {
        if (s.blended) {
            glEnable(GL_BLEND);
            // Colour is mixed by the source alpha, while the alpha channel adds up coverage: 0.5
            // drawn over 1 stays 0.5 + 1 * 0.5 = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Blended steps are still tested against the opaque depth but do not write their own,
            // otherwise they could hide transparent items drawn later.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (s.kind == Step::meshes) {
            if (current != mesh_program) glUseProgram(current = mesh_program);
            const GpuMesh& g = meshes[Impl::mesh_slot(s.mesh, s.detail)];
            if (g.closed) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
            // Front faces wind along their normal, which in our left-handed world reads as
            // clockwise on screen; a mirroring model matrix flips that.
            glFrontFace(s.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instance_vbo.id);
            // GL 3.3 and ES 3.0 have no draw call with a first instance, so the attribute pointers
            // are moved instead: a step starting at instance 3 reads from byte 240, with its
            // colour at 304.
            std::size_t base = std::size_t(s.first) * sizeof(Instance);
            for (int k = 0; k < 4; ++k)
                glVertexAttribPointer(GLuint(2 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(base + sizeof(float) * 4 * k));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, s.count);
            ++stats.draw_calls;
            stats.instances += s.count;
            stats.triangles += g.index_count / 3 * s.count;
        } else {
            if (current != quad_program) glUseProgram(current = quad_program);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(quad_vao);
            glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::size_t(s.first) * sizeof(unsigned)));
            ++stats.draw_calls;
            stats.triangles += s.count / 3;
        }
    }
    // A blended step may have been the last one, so the state goes back to what opaque drawing and
    // depth clears expect.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Runs after the passes with the depth test off, so the interface covers the scene. Its triangles
// are drawn as one step in the order given, and that order alone decides what lies on top.
void GlRenderer::Impl::draw_overlay(const DrawList& list, RenderStats& stats) {
    const TriangleBuffer& t = list.overlay.triangles;
    if (t.indices.empty()) return;
    // The last pass may have left a smaller viewport behind; the interface spans the whole target.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<Step> plan{
        {Step::triangles, PrimitiveMesh::box, 0, false, true, 0, GLsizei(t.indices.size())}};
    draw_triangles(t, t.indices, Mat4::screen(list.screen.x, list.screen.y), plan, stats);
    glDisable(GL_BLEND);
}

// Draws one frame into the offscreen target and restarts the counters. Nothing appears in the
// window until present() copies the result.
void GlRenderer::render(const DrawList& list, const Atlas& atlas) {
    Impl& m = *m_impl;
    m_stats = {};
    // A screen that rounds to zero is still given one pixel, as a framebuffer without area is not
    // complete.
    int w = std::max(1, int(std::lround(list.screen.x)));
    int h = std::max(1, int(std::lround(list.screen.y)));
    m.ensure_targets(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m.ms_fbo ? m.ms_fbo : m.fbo);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClearColor(list.empty_color.r, list.empty_color.g, list.empty_color.b, 1);
    // Covers what no camera clears; each pass then clears its own viewport again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.upload_atlas(atlas);
    for (const ScenePass& p : list.passes) m.draw_pass(p, list, m_stats);
    m.draw_overlay(list, m_stats);
    if (m.ms_fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.ms_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.fbo);
        // Resolves the samples into fbo. Source and target rectangles are the same because a
        // multisampled blit may not scale.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

// Renders a made-up frame that goes through opaque, mirrored, blended, text, picture and overlay
// drawing. Drivers often put off work until a state is first drawn with, and this has it done
// before the first real frame. The result stays in the target until the next render().
void GlRenderer::prepare(Vec2 screen, const Atlas& atlas) {
    DrawList list;
    list.screen = screen;
    // Two passes as a scene with a backdrop camera has: the second clears only depth.
    for (bool second : {false, true}) {
        ScenePass p;
        p.clear_color = !second;
        // A perspective view with the meshes cut by the near plane and the screen's edges, so
        // that the clipping paths are made too.
        p.view_projection = Mat4::perspective(60, screen.x / screen.y, 0.3f, 100);
        Mat4 at = Mat4::trs({0, 0, 0.5f}, Quat{}, {3, 3, 3});
        p.opaque.push_back({PrimitiveMesh::box, at, {1, 1, 1, 1}});
        p.opaque.push_back({PrimitiveMesh::plane, at, {1, 1, 1, 1}});
        // The negative scale makes this box count as mirrored, so it becomes a step of its own
        // with the other winding.
        p.opaque.push_back({PrimitiveMesh::box, at * Mat4::scaling({-1, 1, 1}), {1, 1, 1, 1}});
        p.blended_meshes.push_back({PrimitiveMesh::sphere, at, {1, 1, 1, 0.5f}});
        DrawItem mesh;
        mesh.is_mesh = true;
        p.blended.push_back(mesh);
        const Vec3 corners[4] = {{0, 0, 10}, {1, 0, 10}, {1, 1, 10}, {0, 1, 10}};
        p.triangles.add_quad(corners, {0, 0}, {1, 1}, 0x80ffffffu);
        p.triangles.add_quad(corners, {0, 0}, {1, 1}, 0x80ffffffu, TexelMode::text);
        p.add_triangles_item(0, 0, 0);
        list.passes.push_back(std::move(p));
    }
    const Vec3 corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    list.overlay.triangles.add_quad(corners, {0, 0}, {1, 1}, 0x80ffffffu);
    render(list, atlas);
    // Waits for GL, so the work asked for above is over when the call returns and does not run
    // into the next frame.
    finish();
    m_stats = {};
}

// Reads the resolved picture of the last render(); before the first one the bitmap is empty with
// size 0 by 0. It waits for GL to finish drawing, so it is costly within a running frame loop.
Bitmap GlRenderer::read_pixels() {
    Impl& m = *m_impl;
    Bitmap b(m.width, m.height);
    if (!m.fbo) return b;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(b.rgba.size());
    glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; pictures start at the top.
    std::size_t row = std::size_t(m.width) * 4;
    for (int y = 0; y < m.height; ++y)
        std::memcpy(&b.rgba[std::size_t(y) * row], &raw[std::size_t(m.height - 1 - y) * row], row);
    // Opaque meshes write the alpha of their own colour into the target, so it is set to full here
    // to keep holes out of the saved picture.
    for (std::size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    return b;
}

// Copies the last picture into the window, scaled to fit and centred, and hands the rectangle used
// back in r. ww and wh are drawable pixels, and the window's own framebuffer is left bound for
// drawing.
void GlRenderer::present(int ww, int wh, const Color& bars, int r[4]) {
    Impl& m = *m_impl;
    fit_rect(m.width, m.height, ww, wh, r);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    // Each is a full-screen pass of a software rasteriser: the bars only where the picture
    // leaves room for them, and a copy at the picture's own size samples no neighbours.
    const bool fills = r[0] == 0 && r[1] == 0 && r[2] == ww && r[3] == wh;
    // Without a picture the whole window takes the bar colour.
    if (!fills || !m.fbo) {
        glClearColor(bars.r, bars.g, bars.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!m.fbo || r[2] <= 0) return;
    const bool same_size = r[2] == m.width && r[3] == m.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    glBlitFramebuffer(0, 0, m.width, m.height, r[0], r[1], r[0] + r[2], r[1] + r[3],
                      GL_COLOR_BUFFER_BIT, same_size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Blocks until GL has carried out all commands given so far, unlike a flush, which only sends them
// on.
void GlRenderer::finish() { glFinish(); }

} // namespace engine::render
