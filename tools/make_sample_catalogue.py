#!/usr/bin/python3
"""Builds the sample more-games catalogue and policy document that scripts/content-server serves.

    tools/make_sample_catalogue.py [--out DIR]

The documents name their pictures as "{SERVER}/img/...": the server puts its own address in their place.
Output is byte-identical from run to run, like the game's assets.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import catalogue  # noqa: E402
from make_assets import save_picture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OWN_APP = "com.velmora.Tarnwell"


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        json.dump(value, f, indent=2, sort_keys=False)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "tools", "sample-catalogue"))
    args = ap.parse_args()

    for name, w, h, fn in catalogue.catalogue():
        img = fn().final()
        if img.size != (w, h):
            raise SystemExit("%s drawn at %dx%d, expected %dx%d" % (name, img.size[0], img.size[1], w, h))
        save_picture(img, os.path.join(args.out, "img", name))

    server = "{SERVER}"
    write_json(os.path.join(args.out, "moregame", "main.json"), {
        "APPS": {OWN_APP: "cards"},
        "CATEGORYS": {"cards": server + "/moregame/cards.json"},
    })
    packages = []
    for i in range(catalogue.APP_COUNT):
        packages.append({
            "AOS_PACKAGE": "com.velmora.sample%02d" % (i + 1),
            "AOS_ALLOW_CONTRY_CODE": "all",
            "AOS_DENY_CONTRY_CODE": "empty",
            "iOS_APPID": "10000%02d" % (i + 1),
            "IOS_ALLOW_CONTRY_CODE": "all",
            "IOS_DENY_CONTRY_CODE": "empty",
            "IMG_URL": server + "/img/icon%02d" % (i + 1),
        })
    write_json(os.path.join(args.out, "moregame", "cards.json"), {
        "DENY_APPID": "empty",
        "RATE": 50,
        "BG_IMG_URL_ROW": server + "/img/bg_row",
        "BG_IMG_URL_COL": server + "/img/bg_col",
        "GOTIT_IMG_URL": server + "/img/gotit",
        "ICONBACK_IMG_URL": server + "/img/iconback",
        "MORE_IMG_URL": server + "/img/more",
        "START_IMG_URL": server + "/img/start",
        "X_IMG_URL": server + "/img/x",
        "PACKAGE": packages,
    })
    write_json(os.path.join(args.out, "policy_ver_check", "policy.json"), {"version": 20240301, "chkday": 7})
    print("sample catalogue: %d pictures" % len(catalogue.catalogue()))


if __name__ == "__main__":
    main()
