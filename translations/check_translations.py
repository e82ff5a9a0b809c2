#!/usr/bin/python3
"""Runs lupdate over the sources into copies of the catalogs and lists every source text that
a catalog lacks or leaves untranslated, and every message a context holds twice. Exit status 1
when there is one, 2 when lupdate fails.
Texts a catalog holds but the sources no longer use are listed as a note only."""
import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--sources", required=True, action="append")
    parser.add_argument("--work", required=True)
    parser.add_argument("catalogs", nargs="+")
    args = parser.parse_args()

    # lrelease drops a message a context holds twice, warning at every build; the first one's
    # translation wins, so a second one with another translation would be lost unseen.
    duplicates = 0
    for catalog in args.catalogs:
        name = os.path.basename(catalog)
        for context in ET.parse(catalog).getroot().iter("context"):
            context_name = context.findtext("name")
            seen = set()
            for message in context.iter("message"):
                key = (message.findtext("source"), message.findtext("comment"))
                if key in seen:
                    print(f"{name}: duplicate message: [{context_name}] {key[0]!r}")
                    duplicates += 1
                seen.add(key)
    if duplicates:
        print(f"{duplicates} duplicate message(s); keep one of each per context.")
        return 1

    os.makedirs(args.work, exist_ok=True)
    copies = []
    for catalog in args.catalogs:
        copy = os.path.join(args.work, os.path.basename(catalog))
        shutil.copyfile(catalog, copy)
        copies.append(copy)
    run = subprocess.run([args.lupdate, "-locations", "none", "-no-ui-lines", *args.sources,
                          "-ts", *copies], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        return 2

    missing = 0
    for catalog, copy in zip(args.catalogs, copies):
        name = os.path.basename(catalog)
        for context in ET.parse(copy).getroot().iter("context"):
            context_name = context.findtext("name")
            for message in context.iter("message"):
                source = message.findtext("source")
                kind = message.find("translation").get("type")
                if kind == "unfinished":
                    print(f"{name}: no translation for [{context_name}] {source!r}")
                    missing += 1
                elif kind in ("vanished", "obsolete"):
                    print(f"{name}: note: no longer used: [{context_name}] {source!r}")
    if missing:
        print(f"{missing} source text(s) without a translation; add them with "
              "`cmake --build build --target update_translations` and translate them.")
        return 1
    print("every source text is translated in " + ", ".join(map(os.path.basename, args.catalogs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
