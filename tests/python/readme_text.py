"""The README's sections, tables and code blocks, and the example modules,
for the tests that hold the README's text to what the code computes."""
import importlib.util
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
README = ROOT / "README.md"
EXAMPLES = ROOT / "examples"


def section(title):
    """The text under "## title" (its subsections included) up to the next "## "."""
    text = README.read_text()
    start = text.index(f"\n## {title}\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end >= 0 else len(text)]


def tables(text):
    """Every Markdown table in `text`: its body rows, each a list of cells
    with the code marks taken off."""
    found, rows = [], None
    for line in text.splitlines() + [""]:
        if line.startswith("|"):
            cells = [c.strip().replace("`", "") for c in line.strip().strip("|").split("|")]
            if rows is None:
                rows = []  # the header
            elif not set("".join(cells)) <= set("-:"):
                rows.append(cells)
        elif rows is not None:
            found.append(rows)
            rows = None
    return found


def code_blocks(text):
    return re.findall(r"```python\n(.*?)```", text, re.S)


def example(name):
    """An example module of examples/, imported from its file."""
    found = importlib.util.spec_from_file_location(name, EXAMPLES / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module
