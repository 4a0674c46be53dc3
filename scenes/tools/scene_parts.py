"""Pieces the level scenes share: meshes with colliders, interface rectangles, labels, buttons,
on-screen key controls and the won / lost panels with their level buttons."""


def mesh(name, pos, scale, color, shape="box", collider=None, rot=(0, 0, 0), tag=None, extra=(),
         children=None, active=True):
    """A drawn primitive; `collider` is a collider component dict or None."""
    comps = [{"class": "MeshRenderer", "mesh": shape, "color": list(color)}]
    if collider:
        comps.append(collider)
    comps += list(extra)
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": comps}
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(anchor), "anchor_max": list(anchor)}


def label(name, text, size, pos=(0, 0), rsize=(300, 80), color=(1, 1, 1, 1), anchor=(0.5, 0.5)):
    return {"name": name, "components": [rect(pos, rsize, anchor),
                                         {"class": "TextLabel", "text": text, "size": size,
                                          "color": list(color)}]}


def binding(cls, path, op):
    return {"target": {"component": cls, "object": path}, "operation": op}


def button(name, pos, size, color, text, cls, path, op, text_size=34):
    """A button whose own object carries `cls`, bound to its operation `op`."""
    return {"name": name, "components": [
        rect(pos, size), {"class": "Image", "color": list(color)}, {"class": cls},
        {"class": "Button", "on_click": [binding(cls, path, op)]}],
        "children": [label("label", text, text_size, rsize=(size[0] - 10, size[1] - 10))]}


def key_control(name, pos, size, text, key, sprite=None, anchor=(0.5, 0)):
    """An on-screen control that holds a keyboard key while pressed."""
    image = {"class": "Image", "color": [1, 1, 1, 0.35]}
    if sprite:
        image["sprite"] = sprite
    return {"name": name, "components": [rect(pos, size, anchor), image,
                                         {"class": "VirtualKey", "key": key}],
            "children": [label("label", text, 30, rsize=(size[0] - 10, 50),
                               color=(0.1, 0.1, 0.15, 1))]}


def end_panel(name, title, title_color, panel_color, next_cls, restart_cls, canvas="Canvas",
              extra_text=None):
    """A won or lost panel with a next-level and a restart button (the restart's object is
    named "restart", as the restart buttons require)."""
    path = canvas + "/" + name
    children = [label("title", title, 64, (0, 90), (520, 100), title_color)]
    if extra_text:
        children.append(label("text", extra_text, 32, (0, 20), (520, 60)))
    children += [
        button("next", (-120, -70), (210, 96), (0.2, 0.72, 0.35, 1), "NEXT", next_cls,
               path + "/next", "yoyo"),
        button("restart", (120, -70), (210, 96), (0.92, 0.45, 0.2, 1), "AGAIN", restart_cls,
               path + "/restart", "selectscene")]
    return {"name": name, "active": False,
            "components": [rect((0, 80), (580, 330)), {"class": "Image", "color": list(panel_color)}],
            "children": children}


def write_scene(path, objects, templates=None):
    import json
    scene = {}
    if templates:
        scene["templates"] = templates
    scene["objects"] = objects
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
