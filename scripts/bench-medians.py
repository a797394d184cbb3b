#!/usr/bin/env python3
"""Prints the lines of several runs of one benchmark once each, every number
as the median of the runs with (lowest-highest) where they differ. Lines are
matched by their position and the text between their numbers; a line that
differs in its words between runs is printed from each run."""
import re
import statistics
import sys

NUMBER = re.compile(r"\d+(?:\.\d+)?")


def figure(values, text):
    decimals = max((len(t.split(".")[1]) if "." in t else 0) for t in text)
    fmt = "{:.%df}" % decimals
    med = fmt.format(statistics.median(values))
    if min(values) == max(values):
        return med
    return "%s (%s-%s)" % (med, fmt.format(min(values)), fmt.format(max(values)))


def main(paths):
    runs = [open(p, encoding="utf-8", errors="replace").read().splitlines() for p in paths]
    for i in range(max(len(r) for r in runs)):
        lines = [r[i] for r in runs if i < len(r)]
        shapes = {NUMBER.sub("#", line) for line in lines}
        if len(lines) != len(runs) or len(shapes) != 1:
            for n, line in enumerate(lines):
                print("[run %d] %s" % (n + 1, line))
            continue
        numbers = [NUMBER.findall(line) for line in lines]
        pieces = NUMBER.split(lines[0])
        out = pieces[0]
        for k in range(len(numbers[0])):
            text = [n[k] for n in numbers]
            out += figure([float(t) for t in text], text) + pieces[k + 1]
        print(out)


main(sys.argv[1:])
