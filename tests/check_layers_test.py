#!/usr/bin/python3
"""Plants one wrong include or link of each kind in a copy of the sources and checks that the
layer check fails on it, naming it; the untouched copy passes.

    check_layers_test.py ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# name, file to append to, line appended, text the failure must show
CASES = [
    ("include upward", "src/db/value.cpp", '#include "forms/dispatch.h"',
     "src/db may not use src/forms"),
    ("relative include", "src/db/query.cpp", '#include "../forms/dispatch.h"',
     "climbs with ../"),
    ("relative include within the rules", "src/forms/dispatch.cpp", '#include "../db/query.h"',
     "climbs with ../"),
    ("angle-bracket include", "src/core/datetime.cpp", "#include <lookup/search_model.h>",
     "src/core may not use src/lookup"),
    ("headless report includes its window", "src/reports/deboning_yield/report_run.cpp",
     '#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"',
     "src/reports/deboning_yield may not use src/reports/deboning_yield_window"),
    ("services include a window", "src/services/modal_hook.cpp", '#include "forms/NumEdit.h"',
     "src/services may not use src/forms"),
    ("tool includes a window", "apps/norva-desossa/main.cpp",
     '#include "report_windows/U_Preview.h"',
     "apps/norva-desossa may not use src/report_windows"),
    ("host program includes the library's windows", "apps/norva-host/main.cpp",
     '#include "library_windows/U_Erro.h"', "apps/norva-host may not use src/library_windows"),
    ("link upward", "src/db/CMakeLists.txt", "target_link_libraries(norva_db PUBLIC norva_forms)",
     "norva_db links norva_forms (src/db may not use src/forms)"),
    ("host program links the library's windows", "apps/norva-host/CMakeLists.txt",
     "target_link_libraries(norva-host PRIVATE norva_library_windows)",
     "apps/norva-host may not use src/library_windows"),
    ("tool links widgets", "apps/norva-desossa/CMakeLists.txt",
     "target_link_libraries(norva-desossa PRIVATE Qt6::Widgets)",
     "norva-desossa links Qt6::Widgets"),
    ("headless report links the print module", "src/reports/deboning_yield/CMakeLists.txt",
     "target_link_libraries(norva_deboning_yield PUBLIC Qt6::PrintSupport)",
     "norva_deboning_yield links Qt6::PrintSupport"),
    ("source from another folder", "src/core/CMakeLists.txt",
     "add_library(norva_extra STATIC ../forms/dispatch.cpp)", "takes ../forms/dispatch.cpp"),
    ("folder missing from the table", "src/scratch/scratch.cpp", "int scratch = 0;",
     "src/scratch: folder missing from the layer table"),
]


def check(root):
    run = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), root],
                         capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    source = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        clean = os.path.join(work, "clean")
        for top in ("src", "apps", "include"):
            shutil.copytree(os.path.join(source, top), os.path.join(clean, top))
        code, output = check(clean)
        if code != 0:
            print("the sources as they are fail:\n" + output)
            failures += 1
        for name, path, line, expected in CASES:
            tree = os.path.join(work, "planted")
            shutil.rmtree(tree, ignore_errors=True)
            shutil.copytree(clean, tree)
            target = os.path.join(tree, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "a", encoding="utf-8") as f:
                f.write("\n" + line + "\n")
            code, output = check(tree)
            if code != 1 or expected not in output:
                print(f"{name}: not caught (status {code}); expected {expected!r} in:\n{output}")
                failures += 1
            else:
                print(f"{name}: caught")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
