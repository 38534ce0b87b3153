"""kelvarin.convert and kelvarin.explain give what kelvarin-cli --json (--explain) writes, and
raise its words for a strict text that is not one whole number."""

import json
import subprocess

import pytest

import kelvarin

CASES = [
    ("0.1", {}),
    ("-118.625", {"order": "memory"}),
    ("1e400", {}),
    ("nan(123)", {}),
    ("  7 apples", {}),
    ("4009 21FB 5444 2D18", {"input": "intel"}),
    ("0000 0000 A800 C05D", {"input": "intel", "order": "memory"}),
    ("7FA0 0001", {"input": "intel", "bits": 32}),
    ("C276 A000", {"input": "non-intel", "bits": 32}),
    ("0010 0000 0000 0001", {"input": "non-intel"}),
    ("3FF", {"input": "intel"}),
    ("", {}),
]


def command_line(text, options, *switches):
    words = [f"--{name}={value}" for name, value in options.items()]
    return [*switches, *words, "--", text]


def cli_json(cli, text, options, *switches):
    run = subprocess.run([str(cli), *command_line(text, options, "--json", *switches)],
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


@pytest.mark.parametrize("text, options", CASES)
def test_convert_as_the_command(cli, text, options):
    assert kelvarin.convert(text, **options) == cli_json(cli, text, options)


@pytest.mark.parametrize("text, options", CASES)
def test_explain_as_the_command(cli, text, options):
    assert kelvarin.explain(text, **options) == cli_json(cli, text, options, "--explain")


@pytest.mark.parametrize("text, options", [
    ("2xyz", {}), ("", {}), ("3FF0 0000", {"input": "intel"}), ("1.5e", {}),
])
def test_strict_rejects_with_the_command_words(cli, text, options):
    run = subprocess.run([str(cli), *command_line(text, options, "--strict")],
                         capture_output=True, text=True)
    assert run.returncode == 1
    words = run.stderr.removeprefix("kelvarin-cli: ").rstrip("\n")
    with pytest.raises(ValueError) as raised:
        kelvarin.convert(text, strict=True, **options)
    assert str(raised.value) == words
    with pytest.raises(ValueError):
        kelvarin.explain(text, strict=True, **options)


@pytest.mark.parametrize("options, words", [
    ({"input": "octal"}, "input: octal not in {decimal,intel,non-intel}"),
    ({"bits": 16}, "bits: 16 not in {64,32}"),
    ({"order": "reverse"}, "order: reverse not in {register,memory}"),
])
def test_options_that_are_none(options, words):
    with pytest.raises(ValueError) as raised:
        kelvarin.convert("1", **options)
    assert str(raised.value) == words
