"""What the program is built from, as the probe reads it from the program's
own tables and from the program file: the layouts in menu order, the tray's
texts and the pictures. Every expectation of the scripts starts here."""

import os
from dataclasses import dataclass

from checks import check
from images import read_ppm


@dataclass(frozen=True)
class Layout:
    index: int
    caption: str  # the item in the layout menu
    title: str  # the viewer's title
    client: tuple  # the viewer's client size in pixels
    box: tuple  # the picture box in the client area: left, top, width, height
    picture: int  # the resource shown in the picture box
    background: int  # the form's own picture beneath the box, 0 for none
    bengali: bool  # whether choosing it asks Windows for the Bengali keyboard


class Pictures:
    """The program file's pictures by resource number, decoded by the
    program's own reader."""

    def __init__(self, probe, program, folder):
        self.probe, self.program, self.folder = probe, program, folder
        self.cache = {}

    def __getitem__(self, resource):
        if resource not in self.cache:
            path = os.path.join(self.folder, "picture-%d.ppm" % resource)
            self.probe.picture(self.program, resource, path)
            with open(path, "rb") as f:
                self.cache[resource] = read_ppm(f.read())
        return self.cache[resource]


class ProgramFacts:
    def __init__(self, probe, program, folder):
        self.layouts = [Layout(index=i, caption=row["caption"], title=row["title"],
                               client=tuple(row["client"]), box=tuple(row["box"]),
                               picture=row["picture"], background=row["background"],
                               bengali=row["bengali"])
                        for i, row in enumerate(probe.layouts())]
        tray = probe.tray()
        self.main_title, self.exit_caption, self.tip = tray["title"], tray["exit"], tray["tip"]
        self.pictures = Pictures(probe, program, folder)
        self._check_pictures_tell_layouts_apart()

    def _check_pictures_tell_layouts_apart(self):
        # A viewer showing another layout's picture must not pass for right.
        seen = {}
        for layout in self.layouts:
            data = self.pictures[layout.picture].data
            check(data not in seen, "%r and %r show the same picture"
                  % (seen.get(data), layout.caption))
            seen[data] = layout.caption

    @property
    def captions(self):
        return [layout.caption for layout in self.layouts]
