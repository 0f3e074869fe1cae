"""The instrument catalogue (resources/Json/flutes_settings.json) as the authoring tools read it.

read_flutes walks the flutes of the document; every fault names the file and where it is, as a
CatalogueError. A name that becomes a file name (a picture, a sound) must be a plain file name.
"""

import json
import re


class CatalogueError(Exception):
    """The catalogue cannot be used; the message names the file and the fault."""


# A name from the catalogue becomes a file name inside one folder and nothing else.
_UNSAFE_NAME = re.compile(r'[/\\\x00]')


def is_plain_file_name(name):
    """True for a non-empty text naming a file inside one folder (no separator, no . or ..)."""
    return isinstance(name, str) and bool(name) and not _UNSAFE_NAME.search(name) and name not in (".", "..")


def read_flutes(path):
    """Yields (index, flute object) for every flute of the catalogue at path."""
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except OSError as error:
        raise CatalogueError(f"{path}: cannot be read: {error.strerror}") from error
    except json.JSONDecodeError as error:
        raise CatalogueError(f"{path}: not valid JSON: {error}") from error
    if not isinstance(document, list):
        raise CatalogueError(f"{path}: the document is not a JSON array of flutes")
    for fi, flute in enumerate(document):
        if not isinstance(flute, dict):
            raise CatalogueError(f"{path}: flute {fi} is not an object")
        yield fi, flute


# The instrument families whose pictures and sounds differ. A flute names its family in the
# optional member "family"; without it a flute is a tin whistle, as older catalogues show every
# instrument. The application's list is FLUTE_FAMILIES in src/catalogue/flute.h.
FAMILIES = ("tinWhistle", "lowWhistle", "woodenFlute")
DEFAULT_FAMILY = FAMILIES[0]


def family_of(flute, where):
    """The family of one flute object; a CatalogueError naming `where` for an unknown one."""
    family = flute.get("family")
    if family is None:
        return DEFAULT_FAMILY
    if not isinstance(family, str) or family not in FAMILIES:
        raise CatalogueError(f"{where}: family {family!r} is not one of {', '.join(FAMILIES)}")
    return family
