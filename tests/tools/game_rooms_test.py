#!/usr/bin/env python3
"""A game's folder includes only the engine, the shared pieces and itself: no game's code
reaches into another game's folder, and the shared code (frame/, kits/, ui/) into none."""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
INCLUDE = re.compile(r'^\s*#\s*include\s+"games/([^/"]+)/[^"]*"', re.MULTILINE)
SHARED = ("frame", "kits", "ui")


def crossings(root):
    """(file, included header) for every include of a game's header from outside its folder."""
    found = []
    for top in ("games",) + SHARED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".hpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                parts = rel.split("/")
                own = parts[1] if parts[0] == "games" and len(parts) > 2 else None
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    if m.group(1) != own:
                        header = m.group(0).split('"')[1]
                        found.append((rel, header))
    return sorted(found)


class GameRooms(unittest.TestCase):
    def test_no_game_includes_another(self):
        self.assertEqual(crossings(ROOT), [], "move what several games share to frame/")

    def test_finds_crossings_and_allows_a_game_its_own_folder(self):
        with tempfile.TemporaryDirectory() as root:
            def write(rel, text):
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)

            write("games/tennis/tennis.cpp", '#include "games/tennis/tennis.hpp"\n'
                  '#include "frame/turn_towards.hpp"\n'
                  '  #  include "games/football/football.hpp"\n')
            write("games/tennis/sub/net.hpp", '#include "games/tennis/tennis.hpp"\n')
            write("games/games/x.hpp", '#include "games/tennis/tennis.hpp"\n')
            write("frame/pieces.cpp", '#include "games/helix/disc.hpp"\n')
            write("kits/beats/beats.hpp", '#include "engine/core/runtime.hpp"\n')
            write("games/chop/notes.txt", '#include "games/kick/kick.hpp"\n')
            self.assertEqual(crossings(root), [
                ("frame/pieces.cpp", "games/helix/disc.hpp"),
                ("games/games/x.hpp", "games/tennis/tennis.hpp"),
                ("games/tennis/tennis.cpp", "games/football/football.hpp"),
            ])


if __name__ == "__main__":
    sys.exit(unittest.main())
