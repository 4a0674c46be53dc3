// SPDX-License-Identifier: MIT
// Skinned meshes: the bone list from scene data, rebinding from game code, bounds over the
// bones, copies bound to their own bones, and nothing drawn of the mesh's own.
#include "engine/render/render_module.hpp"
#include "engine/render/skinned_mesh.hpp"
#include "support/test_support.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Game;

namespace {

// A two-bone rig: hips at y 1, spine one unit above; the mesh's second entry is empty.
const char* k_rig = R"({
  "templates": {"figure": {"components": [
      {"class": "SkinnedMesh", "bones": [{"template": "figure/hips"}, {"object": "rig/hips"}],
       "root_bone": {"template": "figure/hips"}}],
    "children": [{"name": "hips"}]}},
  "objects": [
    {"name": "rig", "children": [
      {"name": "hips", "position": [0, 1, 0], "children": [{"name": "spine", "position": [0, 1, 0]}]}]},
    {"name": "body", "position": [5, 0, 0], "components": [
      {"class": "SkinnedMesh", "root_bone": {"object": "rig/hips"},
       "bones": [{"object": "rig/hips"}, null, {"object": "rig/hips/spine"}]}]}]})";

} // namespace

TEST(SkinnedMesh, HelloBonesFromSceneData) {
    Game g;
    g.load(k_rig);
    auto* mesh = g.obj("body").get_component<SkinnedMesh>();
    ASSERT_NE(mesh, nullptr);
    SceneObject& hips = g.obj("rig/hips");
    SceneObject& spine = g.obj("rig/hips/spine");
    ASSERT_EQ(mesh->bone_count(), 3);
    EXPECT_EQ(mesh->bones()[0].raw(), &hips);
    EXPECT_FALSE(mesh->bones()[1]);
    EXPECT_EQ(mesh->bones()[2].raw(), &spine);
    EXPECT_EQ(mesh->root_bone().raw(), &hips);
    EXPECT_EQ(g.obj("body").get_component<Renderer>(), mesh) << "one of the renderers";

    Json fields = Registry::get().find("SkinnedMesh")->find_field("bones")->dump(*mesh);
    EXPECT_EQ(fields, Json::parse(R"(["rig/hips", null, "rig/hips/spine"])"));

    // The box spans the bones, not the mesh's own object.
    Bounds b = mesh->bounds();
    EXPECT_EQ(b.min(), (Vec3{0, 1, 0}));
    EXPECT_EQ(b.max(), (Vec3{0, 2, 0}));
}

TEST(SkinnedMesh, GameCodeRebindsAndDestroyedBonesDropOut) {
    Game g;
    g.load(k_rig);
    auto* mesh = g.obj("body").get_component<SkinnedMesh>();
    SceneObject& hips = g.obj("rig/hips");
    SceneObject& spine = g.obj("rig/hips/spine");

    mesh->set_bones({&spine, nullptr});
    ASSERT_EQ(mesh->bone_count(), 2);
    EXPECT_EQ(mesh->bones()[0].raw(), &spine);
    mesh->set_root_bone(&spine);
    EXPECT_EQ(mesh->root_bone().raw(), &spine);

    // A read through an empty entry becomes an engine error that names the list.
    try {
        (void)mesh->bones()[1]->name();
        ADD_FAILURE() << "read through an empty entry";
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.field(), "bones");
    }

    g.rt.destroy(spine);
    g.step();
    EXPECT_FALSE(mesh->bones()[0]) << "gone for every handle at once";
    EXPECT_TRUE(mesh->bones()[0].destroyed());
    Bounds b = mesh->bounds();
    EXPECT_EQ(b.center, g.obj("body").position()) << "no bone left: the object's own place";
    EXPECT_EQ(b.size, Vec3{});
    mesh->set_root_bone(&hips);
    EXPECT_EQ(mesh->bounds().center, hips.position());
}

TEST(SkinnedMesh, CopiesBindTheirOwnBones) {
    Game g;
    g.load(k_rig);
    SceneObject* model = g.rt.find_template("figure");
    ASSERT_NE(model, nullptr);
    SceneObject* a = g.rt.instantiate(*model, {1, 0, 0}, Quat::identity());
    SceneObject* b = g.rt.instantiate(*model, {2, 0, 0}, Quat::identity());
    auto* ma = a->get_component<SkinnedMesh>();
    auto* mb = b->get_component<SkinnedMesh>();
    EXPECT_EQ(ma->bones()[0].raw(), a->find("hips"));
    EXPECT_EQ(mb->bones()[0].raw(), b->find("hips"));
    EXPECT_EQ(ma->root_bone().raw(), a->find("hips"));
    EXPECT_EQ(ma->bones()[1].raw(), &g.obj("rig/hips")) << "bones outside the model stay";
}

TEST(SkinnedMesh, DrawsNothingOfItsOwn) {
    // The character's look comes from meshes on its bone objects; the skinned mesh itself
    // must not turn into a box when the renderers are drawn.
    Game g;
    g.rt.set_screen_size({60, 60});
    g.load(R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -5],
       "components": [{"class": "Camera", "background": [0, 0, 1]}]},
      {"name": "bone", "position": [1.5, 0, 0], "scale": [0.5, 0.5, 0.5],
       "components": [{"class": "MeshRenderer", "mesh": "box", "color": [1, 0, 0]}]},
      {"name": "jersey", "scale": [3, 3, 3], "components": [
        {"class": "SkinnedMesh", "color": [0, 1, 0], "bones": [{"object": "bone"}]}]}]})");
    g.step();
    auto* m = g.rt.module<render::RenderModule>();
    ASSERT_NE(m, nullptr);
    render::Bitmap shot;
    ASSERT_EQ(m->render_frame(&shot), "");
    ASSERT_EQ(shot.width, 60);
    const std::uint8_t* centre = shot.pixel(30, 30);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 255) << "the background shows where the mesh's object is";
    int red = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.pixel(x, y)[0] > 150) ++red;
    EXPECT_GT(red, 0) << "the bone's own mesh is drawn";
}
