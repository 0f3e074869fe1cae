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
