#!/usr/bin/python3
"""Reads a metrics file with the Prometheus client's own text parser and prints one line per
family ("TYPE name type") and per sample ("name{label="value",...} value", labels sorted).
Ends with status 1 and the parser's complaint when the file is not valid exposition text."""
import sys

from prometheus_client.parser import text_string_to_metric_families

try:
    with open(sys.argv[1], encoding="utf-8") as f:
        families = list(text_string_to_metric_families(f.read()))
except Exception as e:  # the parser raises ValueError and others; any of them fails the test
    print(f"not valid exposition text: {e!r}", file=sys.stderr)
    sys.exit(1)
for family in families:
    print(f"TYPE {family.name} {family.type}")
    for s in family.samples:
        labels = ",".join(f'{k}="{v}"' for k, v in sorted(s.labels.items()))
        print(f"{s.name}{{{labels}}} {s.value!r}")
