#!/usr/bin/env python3
"""Checks the phrase files resources/Localization/<Language>.json, the data every visible text
comes from.

Each file holds the language's name, its code (matched against the system's preferred
languages) and its phrases. The files are written by hand (each feature adds its keys to all six
languages, in key order); this tool says where they disagree:

  - a file that is not JSON, or lacks "language", "code" or "phrases"
  - a key of English that another language lacks, or a key English does not have
  - a phrase that is empty or not text
  - keys out of order (--sort rewrites the files in order)
  - a link phrase (HelpLink, HelpLink3d, YoutubeLink) that is neither https nor a packaged page

Exit status 1 when anything is wrong. Standard library only.

    python3 tools/phrases/check_phrases.py          # check
    python3 tools/phrases/check_phrases.py --sort   # put the keys in order, then check
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
LINKS = ("HelpLink", "HelpLink3d", "YoutubeLink")
LANGUAGES = ("English", "German", "French", "Spanish", "Russian", "Chinese")


def load(path, problems):
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as ex:
        problems.append(f"{path.name}: not readable JSON ({ex})")
        return None
    for member in ("language", "code", "phrases"):
        if member not in doc:
            problems.append(f"{path.name}: \"{member}\" is missing")
            return None
    if not isinstance(doc["phrases"], dict):
        problems.append(f"{path.name}: \"phrases\" must be an object")
        return None
    return doc


def check(folder):
    problems = []
    docs = {}
    for language in LANGUAGES:
        path = folder / f"{language}.json"
        if not path.exists():
            problems.append(f"{path.name}: missing")
            continue
        doc = load(path, problems)
        if doc is not None:
            docs[language] = (path, doc)
    if "English" not in docs:
        return problems
    english = docs["English"][1]["phrases"]
    for language, (path, doc) in docs.items():
        phrases = doc["phrases"]
        for key in english:
            if key not in phrases:
                problems.append(f"{path.name}: lacks '{key}'")
        for key, text in phrases.items():
            if key not in english:
                problems.append(f"{path.name}: '{key}' is not an English key")
            if not isinstance(text, str) or not text:
                problems.append(f"{path.name}: '{key}' is empty or not text")
        if list(phrases) != sorted(phrases):
            problems.append(f"{path.name}: keys are out of order (run with --sort)")
        for key in LINKS:
            link = phrases.get(key)
            if isinstance(link, str) and link and not link.startswith("https://") \
                    and not (RESOURCES / link).is_file():
                problems.append(f"{path.name}: '{key}' points at {link}, which is not packaged")
    return problems


def sort_files(folder):
    for language in LANGUAGES:
        path = folder / f"{language}.json"
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            continue  # the check reports it
        if isinstance(doc.get("phrases"), dict):
            doc["phrases"] = dict(sorted(doc["phrases"].items()))
            path.write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sort", action="store_true", help="rewrite the files with their keys in order")
    parser.add_argument("--folder", type=pathlib.Path, default=RESOURCES / "Localization")
    args = parser.parse_args()
    if args.sort:
        sort_files(args.folder)
    problems = check(args.folder)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
