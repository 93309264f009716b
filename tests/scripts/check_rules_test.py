#!/usr/bin/env python3
"""scripts/check-rules on small files in a scratch tree: each rule is found where it is broken,
and nothing is found in comments, string literals or where the rule does not apply."""
import importlib.machinery
import importlib.util
import sys
from pathlib import Path

script = Path(sys.argv[1])
loader = importlib.machinery.SourceFileLoader("check_rules", str(script))
module_loading = importlib.util.spec_from_loader("check_rules", loader)
check_rules = importlib.util.module_from_spec(module_loading)
loader.exec_module(check_rules)

# (file, text, the rule expected at which line, or None for nothing)
CASES = [
    ("link/a.cpp", "void f() {\n  try { g(); } catch (...) {}\n}\n", ("catch (...)", 2)),
    ("tests/a.cpp", "try {} catch ( ... ) {}\n", ("catch (...)", 1)),
    ("link/a.cpp", "// never write catch (...)\nint x;\n", None),
    ("link/a.cpp", 'const char* s = "catch (...)";\n', None),
    ("link/a.cpp", "/* throw\n catch (...) */ int x;\n", None),
    ("platform/a.cpp", "void f() {\n  throw 1;\n}\n", ("never throws", 2)),
    ("link/a.cpp", "void f() { throw Stop{}; }\n", None),
    ("platform/a.cpp", 'auto s = R"(throw)";\n', None),
    ("link/a.h", "template <typename T>\nclass TResultado {\n};\n", ("without [[nodiscard]]", 2)),
    ("link/a.h", "struct HttpResult : Base {};\n", ("without [[nodiscard]]", 1)),
    ("link/a.h", "class [[nodiscard]] TResultado {};\nstruct [[nodiscard]] THttpResult {};\n",
     None),
    ("link/a.h", "enum class TResultadoOperacion : int { A };\nclass TResultado;\n", None),
    ("link/ui/a.cpp", "namespace {\nQPointer<TDlg> dialogo;\n}\n", ("file-scope window", 2)),
    ("agent/a.cpp", "static QPointer<TBoton> boton = nullptr;\n", ("file-scope window", 1)),
    ("link/ui/a.cpp", "void f() {\n    QPointer<TDlg> d = new TDlg;\n}\n", None),
    ("link/exchange/a.cpp", "QPointer<QObject> o;\n", None),
    ("common/widgets/a.cpp", "void f() { QCoreApplication::processEvents(); }\n",
     ("processEvents", 1)),
    ("tests/ui/a.cpp", "QCoreApplication::processEvents();\n", None),
    # A known place is left alone; a new one in the same file is not.
    ("link/ui/DlgBarraAlertas.cpp", "QPointer<TDlgBarraAlertas> barraAlertas;\n", None),
    ("link/ui/DlgBarraAlertas.cpp",
     "QPointer<TDlgBarraAlertas> barraAlertas;\nQPointer<TDlgBarraAlertas> otra;\n",
     ("file-scope window", 2)),
]

failures = []
for name, text, expected in CASES:
    found = check_rules.check_file(name, check_rules.code_only(text))
    if expected is None:
        if found:
            failures.append(f"{name} {text!r}: nothing expected, found {found}")
        continue
    rule, line = expected
    if len(found) != 1 or rule not in found[0] or not found[0].startswith(f"{name}:{line}:"):
        failures.append(f"{name} {text!r}: expected {rule!r} at line {line}, found {found}")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
