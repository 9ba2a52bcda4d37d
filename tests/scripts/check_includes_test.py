#!/usr/bin/env python3
"""The include-direction check: it passes a tree whose arrows point down and fails, naming the
file and line, on a planted include that points up or sideways."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check-includes")


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


# A small tree that keeps the layer order: every arrow points to a lower folder.
SOUND = {
    "platform/Text.h": "#pragma once\n",
    "core/Globals.cpp": '#include "core/Globals.h"\n#include "platform/Text.h"\n',
    "document/FieldClass.cpp": '#include "core/Globals.h"\n#include <QString>\n',
    "dosimetry/CalcMU.cpp": '#include "document/FieldClass.h"\n#include "beamdata/X.h"\n',
    "ui/main/Window.cpp": '#include "printing/Sheet.h"\n#include "dosimetry/CalcMU.h"\n',
    "printing/Sheet.cpp": '#include "ui/kit/Canvas.h"\n',
    "ui/kit/Canvas.cpp": '#include "ui/kit/Canvas.h"\n#include "dosimetry/CalcMU.h"\n',
    "app/App.cpp": '#include "ui/main/Window.h"\n#include "printing/Sheet.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def test_sound_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, SOUND)
            result = run_check(root)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_planted_wrong_includes_fail_with_file_and_line(self):
        cases = [
            # (file, planted text, words the report must hold)
            ("core/Globals.cpp", '#include "core/Globals.h"\n#include "document/FieldClass.h"\n',
             ["core/Globals.cpp:2", "document/FieldClass.h", "above"]),
            ("beamdata/Tables.cpp", '#include "dosimetry/CalcMU.h"\n',
             ["beamdata/Tables.cpp:1", "dosimetry/CalcMU.h", "above"]),
            ("dosimetry/CalcMU.cpp", '#  include "ui/main/Window.h"\n',
             ["dosimetry/CalcMU.cpp:1", "ui/main/Window.h", "above"]),
            ("blocks/Shape.cpp", '#include "planimport/Plan.h"\n',
             ["blocks/Shape.cpp:1", "planimport/Plan.h", "peer"]),
            ("mystery/Thing.cpp", '#include "core/Globals.h"\n', ["mystery", "no layer"]),
            # The widget tier is ordered folder by folder below src/ui/.
            ("ui/kit/Canvas.cpp", '#include "ui/main/Window.h"\n',
             ["ui/kit/Canvas.cpp:1", "ui/main/Window.h", "above"]),
            ("printing/Sheet.cpp", '#include "ui/print/Preview.h"\n',
             ["printing/Sheet.cpp:1", "ui/print/Preview.h", "above"]),
            ("ui/gap/GapWndw.cpp", '#include "ui/pdd/PDDWndw.h"\n',
             ["ui/gap/GapWndw.cpp:1", "ui/pdd/PDDWndw.h", "peer"]),
            ("ui/main/Window.cpp", '#include "app/App.h"\n',
             ["ui/main/Window.cpp:1", "app/App.h", "above"]),
            ("ui/Loose.cpp", '#include "core/Globals.h"\n', ["ui/Loose.cpp", "sub-folders"]),
            ("ui/mystery/Thing.cpp", '#include "core/Globals.h"\n', ["ui/mystery", "no layer"]),
        ]
        for path, text, words in cases:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as root:
                make_tree(root, {**SOUND, path: text})
                result = run_check(root)
                self.assertEqual(result.returncode, 1, result.stderr)
                for word in words:
                    self.assertIn(word, result.stderr)

    def test_the_program_itself_keeps_the_order(self):
        result = subprocess.run([sys.executable, CHECK], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
