#!/usr/bin/env python3
"""Draws the balance charts from glimmet-sim reports.

usage: tools/balance_charts.py OUT_PREFIX REPORT [REPORT ...]

Each REPORT is a report.json written by `glimmet-sim --bot STRATEGY --report DIR` (or the folder DIR). Writes
OUT_PREFIX-minutes.png (minutes per level per strategy), OUT_PREFIX-currency.png (coin and gems over game time) and
OUT_PREFIX-characters.png (the highest character level reached per level), and prints the table of minutes per level
as Markdown. Needs python3-matplotlib (scripts/setup installs it).
"""

import json
import os
import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402

# The same input gives the same bytes: no timestamps or random ids in the files.
matplotlib.rcParams["svg.hashsalt"] = "glimmet"
PNG_METADATA = {"Software": None}


def load(path):
    if os.path.isdir(path):
        path = os.path.join(path, "report.json")
    try:
        with open(path, encoding="utf-8") as file:
            report = json.load(file)
    except (OSError, ValueError) as error:
        sys.exit(f"balance_charts: cannot read the report {path}: {error}")
    if not isinstance(report, dict) or not isinstance(report.get("levels"), list):
        sys.exit(f'balance_charts: {path} is not a report (a JSON object with a "levels" array)')
    report.setdefault("strategy", os.path.basename(os.path.dirname(os.path.abspath(path))))
    return report


def minutes_chart(reports, file):
    figure, axes = plt.subplots(figsize=(8, 4.5))
    for report in reports:
        levels = [level["level"] for level in report["levels"]]
        minutes = [level["seconds"] / 60 for level in report["levels"]]
        total = sum(minutes)
        axes.plot(levels, minutes, marker="o", label=f'{report["strategy"]} ({total:.0f} min in all)')
    axes.set_xlabel("level")
    axes.set_ylabel("minutes of game time")
    axes.set_title("Minutes per level")
    axes.set_xticks(range(1, 15))
    axes.grid(True, alpha=0.3)
    axes.legend()
    figure.tight_layout()
    figure.savefig(file, dpi=100, metadata=PNG_METADATA)
    plt.close(figure)


def currency_chart(reports, file):
    figure, (coin_axes, gem_axes) = plt.subplots(2, 1, figsize=(8, 6.5), sharex=True)
    for report in reports:
        points = [point for level in report["levels"] for point in level.get("curve", [])]
        hours = [point[0] / 3600 for point in points]
        coin_axes.plot(hours, [max(point[1], 1) for point in points], label=report["strategy"], linewidth=0.8)
        gem_axes.plot(hours, [point[2] for point in points], label=report["strategy"], linewidth=0.8)
    coin_axes.set_yscale("log")
    coin_axes.set_ylabel("coin (log)")
    coin_axes.set_title("Coin and gems over game time")
    gem_axes.set_ylabel("gems")
    gem_axes.set_xlabel("hours of game time")
    for axes in (coin_axes, gem_axes):
        axes.grid(True, alpha=0.3)
        axes.legend()
    figure.tight_layout()
    figure.savefig(file, dpi=100, metadata=PNG_METADATA)
    plt.close(figure)


def characters_chart(reports, file):
    figure, axes = plt.subplots(figsize=(8, 4))
    for report in reports:
        levels = [level["level"] for level in report["levels"]]
        reached = [level["highestCharacterLevel"] for level in report["levels"]]
        axes.step(levels, reached, where="mid", marker="o", label=report["strategy"])
    axes.set_xlabel("level")
    axes.set_ylabel("character level")
    axes.set_title("Highest character level reached")
    axes.set_xticks(range(1, 15))
    axes.grid(True, alpha=0.3)
    axes.legend()
    figure.tight_layout()
    figure.savefig(file, dpi=100, metadata=PNG_METADATA)
    plt.close(figure)


def minutes_table(reports):
    names = [report["strategy"] for report in reports]
    lines = ["| level | " + " | ".join(names) + " |", "|---:|" + "---:|" * len(names)]
    count = max(len(report["levels"]) for report in reports)
    for i in range(count):
        cells = []
        for report in reports:
            levels = report["levels"]
            cells.append(f'{levels[i]["seconds"] / 60:.1f}' if i < len(levels) else "-")
        lines.append(f"| {i + 1} | " + " | ".join(cells) + " |")
    totals = [f'**{sum(level["seconds"] for level in report["levels"]) / 60:.0f}**' for report in reports]
    lines.append("| all | " + " | ".join(totals) + " |")
    return "\n".join(lines)


def main(arguments):
    if len(arguments) < 2 or arguments[0] in ("-h", "--help"):
        sys.exit(__doc__.strip())
    prefix = arguments[0]
    reports = [load(path) for path in arguments[1:]]
    folder = os.path.dirname(prefix)
    if folder:
        os.makedirs(folder, exist_ok=True)
    minutes_chart(reports, prefix + "-minutes.png")
    currency_chart(reports, prefix + "-currency.png")
    characters_chart(reports, prefix + "-characters.png")
    print(minutes_table(reports))


if __name__ == "__main__":
    main(sys.argv[1:])
