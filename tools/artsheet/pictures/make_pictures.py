"""Writes every game picture into content/pictures. Run: python3 make_pictures.py [OUT_DIR]"""
import os
import sys

import effects
import fruits
import icon
import logo
import ui_buttons
import ui_icons
import ui_panels
import worldmap

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "content",
                                                          "pictures")


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(doc if isinstance(doc, str) else doc.text())


def main():
    for name, make in fruits.ALL.items():
        write(f"{name}.svg", make())
    for rel, doc in list(effects.all_frames()) + list(ui_buttons.all_buttons()) + \
            list(ui_panels.all_panels()) + list(ui_icons.all_icons()) + list(logo.all_logo()):
        write(rel, doc)
    write("ui/app_icon.svg", icon.app_icon())
    whole = worldmap.world_map().text()
    write("map/world_map.svg", whole)
    for rel, part in worldmap.world_map_parts(whole):
        write(rel, part)
    worldmap.write_path_json(os.path.join(OUT, "map_path.json"))


if __name__ == "__main__":
    main()
