"""Writes every game picture into content/pictures. Run: python3 make_pictures.py [OUT_DIR]"""
import os
import sys

import effects
import fruits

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
    for rel, doc in effects.all_frames():
        write(rel, doc)


if __name__ == "__main__":
    main()
