"""Prints the command line of a desktop entry's Exec key as a desktop starts
it without files: the arguments, each ended by a zero byte. The value is
unescaped and split by the rules of the Desktop Entry format; nothing of it
is handed to a shell. Exit status 1 when the file has no Exec key or its
quoting is broken.

    desktop_exec.py FILE.desktop
"""
import sys

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
QUOTED_ESCAPES = '"`$\\'


def entry_values(path):
    values = {}
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line.strip()
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                values.setdefault(key.strip(), value.lstrip())
    return values


def unescape_string(value):
    out = []
    chars = iter(value)
    for c in chars:
        if c == "\\":
            following = next(chars, "")
            out.append(STRING_ESCAPES.get(following, "\\" + following))
        else:
            out.append(c)
    return "".join(out)


def split_arguments(command):
    arguments = []
    current = None
    i = 0
    while i < len(command):
        c = command[i]
        if c == " ":
            if current is not None:
                arguments.append(current)
                current = None
        elif c == '"':
            current = current or ""
            i += 1
            while i < len(command) and command[i] != '"':
                if command[i] == "\\" and i + 1 < len(command) and command[i + 1] in QUOTED_ESCAPES:
                    i += 1
                current += command[i]
                i += 1
            if i >= len(command):
                raise ValueError("unterminated quote")
        else:
            current = (current or "") + c
        i += 1
    if current is not None:
        arguments.append(current)
    return arguments


def expand_field_codes(argument, values, path):
    """Without files to open: the file and URL codes vanish, %% is a percent sign."""
    if argument in ("%f", "%F", "%u", "%U", "%d", "%D", "%n", "%N", "%v", "%m"):
        return []
    if argument == "%i":
        return ["--icon", values["Icon"]] if values.get("Icon") else []
    expanded = []
    i = 0
    while i < len(argument):
        if argument[i] == "%" and i + 1 < len(argument):
            code = argument[i + 1]
            expanded.append({"%": "%", "c": values.get("Name", ""), "k": path}.get(code, ""))
            i += 2
        else:
            expanded.append(argument[i])
            i += 1
    return ["".join(expanded)]


def main():
    path = sys.argv[1]
    values = entry_values(path)
    if "Exec" not in values:
        print(f"{path}: no Exec key", file=sys.stderr)
        return 1
    try:
        arguments = split_arguments(unescape_string(values["Exec"]))
    except ValueError as problem:
        print(f"{path}: Exec: {problem}", file=sys.stderr)
        return 1
    command = [part for argument in arguments for part in expand_field_codes(argument, values, path)]
    if not command:
        return 1
    sys.stdout.write("".join(argument + "\0" for argument in command))
    return 0


sys.exit(main())
