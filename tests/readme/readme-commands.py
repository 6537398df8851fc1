#!/usr/bin/env python3
"""Runs the viewer's and vorrel-cli's commands exactly as the README writes them.

Every line of a fenced shell block, and every inline code span with an option, that starts with
`vorrel ` or `vorrel-cli ` is run by bash in a fresh home that holds the demo vault where Vorrel looks for it
(and a copy at ~/elsewhere/1Password.agilekeychain, which an example names, beside the OPVault
demo, demo-opvault.json next to DEMO_DESCRIPTION, at ~/elsewhere/Demo.opvault), with the built
programs first on PATH and the demo's master password on standard input. Each must end with
status 0. A command piped into xclip reaches a stand-in that reads its input, as the clipboard
tool would; window commands other than --version and --help are left to the window checks.

    readme-commands.py README.md VORREL VORREL_CLI MAKE_VAULT DEMO_DESCRIPTION PASSWORD
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

readme, vorrel, vorrel_cli, make_vault, description, password = sys.argv[1:7]


def commands(text):
    found = []
    in_block = False
    for line in text.splitlines():
        if line.startswith("```"):
            in_block = not in_block
            continue
        if in_block:
            found.append(re.sub(r"\s+#.*$", "", line).strip())
    # In the running text, a span names a command ("`vorrel-cli show`") unless it gives an option
    # ("`vorrel --version`"): only those are commands to type.
    found += [span for span in re.findall(r"`([^`\n]+)`", re.sub(r"```.*?```", "", text, flags=re.S))
              if any(word.startswith("-") for word in span.split()[1:])]
    runnable = []
    for command in found:
        words = command.split()
        if not words or words[0] not in ("vorrel", "vorrel-cli"):
            continue
        if words[0] == "vorrel" and not set(words[1:]) <= {"--version", "--help"}:
            continue  # opens a window: the real-window checks start the viewer on a path
        if command not in runnable:
            runnable.append(command)
    return runnable


with open(readme, encoding="utf-8") as f:
    runnable = commands(f.read())
if len(runnable) < 5:
    sys.exit(f"only {len(runnable)} vorrel commands found in {readme}: has the README changed?")

work = tempfile.mkdtemp(prefix="vorrel-readme-")
failed = []
try:
    home = os.path.join(work, "home")
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir)
    for program in (vorrel, vorrel_cli):
        os.symlink(program, os.path.join(bin_dir, os.path.basename(program)))
    with open(os.path.join(bin_dir, "xclip"), "w") as f:
        f.write("#!/bin/sh\ncat >/dev/null\n")
    os.chmod(os.path.join(bin_dir, "xclip"), 0o755)
    vault = os.path.join(home, "Dropbox/Apps/1Password/1Password.agilekeychain")
    os.makedirs(os.path.dirname(vault))
    subprocess.run([make_vault, description, vault], check=True, stdout=subprocess.DEVNULL)
    shutil.copytree(vault, os.path.join(home, "elsewhere/1Password.agilekeychain"))
    # The OPVault demo beside it, for the commands on attachments (same master password).
    subprocess.run([make_vault, "--format", "opvault",
                    os.path.join(os.path.dirname(description), "demo-opvault.json"),
                    os.path.join(home, "elsewhere/Demo.opvault")],
                   check=True, stdout=subprocess.DEVNULL)
    environment = {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "QT_QPA_PLATFORM": "offscreen",
        "LANG": "C.UTF-8",
    }
    for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if key in os.environ:
            environment[key] = os.environ[key]
    for command in runnable:
        run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=home, env=environment,
                             input=password + "\n", capture_output=True, text=True, timeout=120)
        status = "ok" if run.returncode == 0 else f"FAILED with status {run.returncode}"
        print(f"{status}: {command}")
        if run.returncode != 0:
            print(run.stderr, end="")
            failed.append(command)
finally:
    shutil.rmtree(work)

print(f"{len(runnable) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
