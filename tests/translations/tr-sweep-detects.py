#!/usr/bin/env python3
"""Runs scripts/check-tr.py on the sample in bypass/ and fails unless it reports exactly the
sample's lines marked "bypass" and the allow-list entry that the sample does not use.

    tr-sweep-detects.py CHECK_TR.py"""

import pathlib
import re
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
sample = here / "bypass"
result = subprocess.run(
    [sys.executable, sys.argv[1], "--allow", str(sample / "allowlist.txt"), str(sample), "gui"],
    capture_output=True, text=True)
print(result.stdout, end="")

expected = set()
for path in sorted((sample / "gui").iterdir()):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if re.search(r"(//|<!--) bypass\b", line):
            expected.add(f"gui/{path.name}:{number}")
reported = set(re.findall(r"^(gui/[\w.]+:\d+): ", result.stdout, re.MULTILINE))

failures = []
if result.returncode != 1:
    failures.append(f"exit status {result.returncode}, expected 1")
for line in sorted(expected - reported):
    failures.append(f"not reported: {line}")
for line in sorted(reported - expected):
    failures.append(f"reported but not a bypass: {line}")
if 'gui/Bypass.cpp | "gone" is allowed but not found' not in result.stdout:
    failures.append("the unused allow-list entry was not reported")
if '"allowedName" is allowed but not found' in result.stdout:
    failures.append("the used allow-list entry was reported")
for failure in failures:
    print(f"FAILED: {failure}")
print(f"{len(expected)} bypasses in the sample, {len(failures)} failure(s)")
sys.exit(1 if failures else 0)
