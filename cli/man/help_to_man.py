"""Writes kelvarin-cli's man page from the program's own GNU-style help and version.

The help has one layout (cli/help_format.cpp): usage lines, a summary line, paragraphs at the
margin, "Title:" lines over entries of a term at two columns in and its description further in,
"Options:", "Exit status:", "Examples:" and "Files:". The main command's usage names each
subcommand, whose help becomes a section of its own. The include file gives NAME and SEE ALSO.

help_to_man.py PROGRAM INCLUDE OUTPUT
"""

import datetime
import os
import re
import subprocess
import sys


def run(program, *args):
    out = subprocess.run([program, *args], check=True, capture_output=True, text=True).stdout
    return out.replace("\r\n", "\n")


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def with_options(text):
    """Escaped text, its option names in bold."""
    return re.sub(r"(^|(?<=[\s(]))(\\-\\-?[a-z][a-z\\-]*)", r"\\fB\2\\fR", escape(text))


def option_term(term):
    """-h, --help or --input=decimal|intel: the names in bold, the values in italics."""
    name, equals, value = term.partition("=")
    names = ", ".join(f"\\fB{escape(n.strip())}\\fR" for n in name.split(","))
    if not equals:
        return names
    return names + "=" + "|".join(f"\\fI{escape(v)}\\fR" for v in value.split("|"))


def usage_args(args):
    """The arguments of a usage line: placeholders in italics, options and words in bold."""
    words = []
    for word in args.split(" "):
        if re.fullmatch(r"--[a-z-]+=[a-z|]+", word):
            name, _, values = word.partition("=")
            words.append(option_term(word))
            continue
        m = re.fullmatch(r"(--[a-z-]+)=([A-Z]+)", word)
        if m:
            words.append(f"\\fB{escape(m[1])}\\fR=\\fI{m[2]}\\fR")
        elif re.fullmatch(r"[a-z][a-z-]*", word):
            words.append(f"\\fB{escape(word)}\\fR")
        else:
            words.append(re.sub(r"([A-Z]+)", r"\\fI\1\\fR", escape(word)))
    return " ".join(words)


class Help:
    """A command's help, read back into its parts."""

    def __init__(self, text):
        lines = text.rstrip("\n").split("\n")
        self.usages = []
        while lines and re.match(r"(Usage: |  or:  )", lines[0]):
            self.usages.append(lines.pop(0)[7:])
        self.summary = lines.pop(0)
        self.blocks = []  # (title, [(term, text)]); an empty term is a paragraph
        block = None
        entry = None  # [term, text, column]
        for line in lines + [""]:
            indent = len(line) - len(line.lstrip(" "))
            if not line:
                block = entry = None
            elif block is None and indent == 0 and line.endswith(":"):
                block = (line[:-1], [])
                self.blocks.append(block)
            else:
                if block is None:
                    block = ("", [])
                    self.blocks.append(block)
                entries = block[1]
                if indent == 0:
                    if entry is not None and entry[0] == "":
                        entry[1] += " " + line
                    else:
                        entry = ["", line, 0]
                        entries.append(entry)
                elif entry is not None and entry[0] and (
                        indent == entry[2] or (entry[2] is None and indent > 6)):
                    entry[1] += (" " if entry[1] else "") + line.strip()
                    entry[2] = indent
                else:
                    parts = re.split(r"  +", line.strip(), maxsplit=1)
                    column = None if len(parts) == 1 else len(line) - len(parts[1])
                    entry = [parts[0], parts[1] if len(parts) > 1 else "", column]
                    entries.append(entry)

    def block(self, title):
        return next((entries for t, entries in self.blocks if t == title), [])

    def topics(self):
        return [(t, e) for t, e in self.blocks
                if t not in ("Options", "Exit status", "Examples", "Files")]


def entries_roff(entries, term_style):
    out = []
    for term, text, _ in entries:
        if term:
            out += [".TP", term_style(term), with_options(text)]
        else:
            out += [".PP", with_options(text)]
    return out


def page(program, include):
    main = Help(run(program, "--help"))
    name = main.usages[0].split(" ")[0]
    version = run(program, "--version").rstrip("\n").split("\n")
    subcommands = []
    for usage in main.usages[1:]:
        words = []  # the subcommand's words: "recode", "segy info"
        for word in usage.split(" ")[1:]:
            if not re.fullmatch(r"[a-z][a-z-]*", word):
                break
            words.append(word)
        command = " ".join(words)
        if words and command not in [s for s, _ in subcommands]:
            subcommands.append((command, Help(run(program, *words, "--help"))))
    sections = dict(re.findall(r"^\[([A-Z ]+)\]\n(.*?)(?=^\[|\Z)", include, flags=re.M | re.S))

    when = datetime.datetime.fromtimestamp(
        int(os.environ.get("SOURCE_DATE_EPOCH", datetime.datetime.now().timestamp())),
        datetime.timezone.utc)
    package = re.search(r"\((.*)\) (\S+)$", version[0])
    out = [f'.TH {name.upper()} 1 "{when:%B %Y}" "{package[1]} {package[2]}" "User Commands"',
           ".SH NAME", sections["NAME"].strip(), ".SH SYNOPSIS"]
    for i, usage in enumerate(main.usages):
        command, _, args = usage.partition(" ")
        out += ([".br"] if i else []) + [f".B {escape(command)}", usage_args(args)]

    def description(help):
        lines = [escape(help.summary)]
        for title, entries in help.topics():
            if title:
                lines.append(f'.SS "{escape(title)}"')
            lines += entries_roff(entries, lambda term: with_options(term))
        return lines

    out += [".SH DESCRIPTION"] + description(main)
    out += [".SH OPTIONS"] + entries_roff(main.block("Options"), option_term)
    for sub, help in subcommands:
        out += [f'.SH "{sub.upper()}"' if " " in sub else f".SH {sub.upper()}"] + description(help)
        out += [".SS Options"] + entries_roff(help.block("Options"), option_term)
    out.append('.SH "EXIT STATUS"')
    for command, help in [(name, main)] + [(f"{name} {s}", h) for s, h in subcommands]:
        out += [f'.SS "{escape(command)}"'] + entries_roff(help.block("Exit status"), escape)
    out.append(".SH EXAMPLES")
    for help in [main] + [h for _, h in subcommands]:
        for term, _, _ in help.block("Examples"):
            out += [".PP", ".nf", escape(term), ".fi"]
    files = [entry for help in [main] + [h for _, h in subcommands] for entry in help.block("Files")]
    if files:
        out += [".SH FILES"] + entries_roff(files, lambda term: f"\\fI{escape(term)}\\fR")
    out += [".SH COPYRIGHT", escape(version[1]).replace("(C)", "\\(co")]
    out += [".br\n" + escape(line) for line in version[2:]]
    out += [".SH \"SEE ALSO\"", sections["SEE ALSO"].strip()]
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    program, include, output = sys.argv[1:]
    with open(include, encoding="utf-8") as f:
        text = page(program, f.read())
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
