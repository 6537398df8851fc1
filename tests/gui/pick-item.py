#!/usr/bin/env python3
"""Picks an item of a make-vault description that the window checks can reach by its title.

    pick-item.py login DESCRIPTION.json   prints the title, the password, the username
    pick-item.py card DESCRIPTION.json    prints the title, the number as its Copy gives it

The item's title is ASCII, no other row of the outline starts with it (so type-ahead reaches it)
and no other item's title or location holds it (so the search shows it alone). A login's password
and username are what the login pane shows: the last field named so, else the last one designated
so. A card's number keeps only the characters its clipboard filter lists. Exits 1 when no item
qualifies.
"""
import json
import sys


def reachable(items, title):
    rows = [item.get("title", "") for item in items] + [
        item.get("type", "webforms.WebForm") for item in items
    ]
    if not title or not title.isascii():
        return False
    if sum(1 for row in rows if row.lower().startswith(title.lower())) != 1:
        return False
    holding = [
        other
        for other in items
        if title.lower() in other.get("title", "").lower()
        or title.lower() in other.get("location", "").lower()
    ]
    return len(holding) == 1


def login(item):
    if item.get("type", "webforms.WebForm") != "webforms.WebForm":
        return None
    fields = [f for f in item.get("payload", {}).get("fields", []) if isinstance(f.get("value"), str)]

    def shown(name):
        named = [f["value"] for f in fields if f.get("name") == name]
        designated = [f["value"] for f in fields if f.get("designation") == name]
        return (named or designated or [""])[-1]

    secret, user = shown("password"), shown("username")
    if secret and "\n" not in secret and user and "\n" not in user:
        return [secret, user]
    return None


def card(item):
    if item.get("type") != "wallet.financial.CreditCard":
        return None
    for section in item.get("payload", {}).get("sections", []):
        for field in section.get("fields", []):
            if field.get("n") == "ccnum" and isinstance(field.get("v"), str):
                kept = field.get("a", {}).get("clipboardFilter", "")
                return ["".join(c for c in field["v"] if not kept or c in kept)]
    return None


def main():
    kind, description = sys.argv[1], sys.argv[2]
    items = json.load(open(description, encoding="utf-8")).get("items", [])
    shown = {"login": login, "card": card}[kind]
    for item in items:
        values = shown(item)
        if values and reachable(items, item.get("title", "")):
            print("\n".join([item["title"]] + values))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
