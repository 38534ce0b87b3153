"""Runs the README's example of kelvarin-cli dump and sniff as written, and checks what the
program prints and writes.

dump_case.py --program PATH [--emulator PATH] --work DIR Readme
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys

TIMEOUT = 300  # seconds for one run, the Windows build's Wine start included


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def xxd(data):
    """Lines as xxd prints them."""
    lines = []
    for at in range(0, len(data), 16):
        row = data[at:at + 16]
        groups = " ".join(row[i:i + 2].hex() for i in range(0, len(row), 2))
        text = "".join(chr(b) if 32 <= b < 127 else "." for b in row)
        lines.append(f"{at:08x}: {groups:<40} {text}")
    return lines


def case_readme(program, work):
    """Each command of the section's example, run in turn; the lines shown after it are what
    it prints."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "README.md"),
              encoding="utf-8") as f:
        readme = f.read()
    block = readme.split("## Looking into files", 1)[1].split("```\n", 2)[1]
    commands = [chunk.split("\n") for chunk in block.split("$ ")[1:]]
    expect(len(commands) >= 8, "no worked example found")
    for command, *shown in commands:
        shown = [line for line in shown if line]
        words = shlex.split(command)
        target = words[-1][1:] if words[-1].startswith(">") else None
        if target:
            words = words[:-1]
        printed = []
        if words[0] == "echo":  # echo HEX... | xxd -r -p >FILE
            data = bytes.fromhex("".join(words[1:words.index("|")]))
        elif words[0] == "printf":  # printf '%s\n' WORD... >FILE
            expect(words[1] == "%s\\n", f"unexpected printf: {command}")
            data = "".join(word + "\n" for word in words[2:]).encode()
        elif words[0] == "seq":  # seq FIRST LAST >FILE
            data = "".join(f"{n}\n" for n in range(int(words[1]), int(words[2]) + 1)).encode()
        elif words[0] == "xxd":
            with open(os.path.join(work, words[1]), "rb") as f:
                printed = xxd(f.read())
            data = None
        else:
            expect(words[0] == "./kelvarin" and words[1] in ("dump", "sniff"),
                   f"unexpected command: {command}")
            result = subprocess.run(program + words[1:], cwd=work, capture_output=True,
                                    timeout=TIMEOUT)
            expect(result.returncode == 0, f"{command}: exit status {result.returncode}\n"
                   + result.stderr.decode("utf-8", "replace"))
            data = result.stdout
            if not target:
                printed = data.decode().replace("\r\n", "\n").splitlines()
        if target:
            with open(os.path.join(work, target), "wb") as f:
                f.write(data)
        expect(printed == shown, f"{command}:\n" + "\n".join(printed) + "\n--- in the README\n"
               + "\n".join(shown))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--work", required=True)
    parser.add_argument("case")
    options = parser.parse_args()
    work = os.path.join(options.work, options.case)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    program = ([options.emulator] if options.emulator else []) + [options.program]
    try:
        {"Readme": case_readme}[options.case](program, work)
    except Failure as failure:
        print(f"{options.case}: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
