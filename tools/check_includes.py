#!/usr/bin/env python3
"""Fails when a source file includes against the project's directions.

The lower libraries (platform/, rules/, net/, update/) never include the game code; rules/ uses no
platform module; net/ uses only the transport; the drawing kit (render/kit/) never sees the client;
the top of the program shell (its loop and window procedure) is included by the shell alone; the
bottom sub-folders of the larger folders stay bottoms (net/wire/ reads and writes bytes only, the
contact tests of sim/collision/ see only the zone's data, the shell's updating never touches the
game); and
only platform/ includes the system's libraries (SDL, GL, Cairo, Pango, libcurl, OpenSSL, ENet,
libpng, POSIX). Prints one line per wrong include, naming the file and the include.

  check_includes.py [root]     check every tracked .h/.cpp under root (default: the repository)
  check_includes.py --self-test
"""
import os
import re
import subprocess
import sys

GAME = ("client", "shell", "sim", "render", "hud", "station", "frontend")
LOWER = ("platform", "rules", "net", "update")
# Folders that may include anything of the project: they test, measure or fuzz it.
UNRESTRICTED = ("tests", "bench", "fuzz")

# The top of the program: nothing below the shell calls its entry, loop or window procedure.
SHELL_TOP = ("shell/main_loop.h", "shell/window_proc.h")

# Project folders each folder may include, checked in order (longest prefix first).
ALLOWED = [
    ("platform/", ("platform/",)),
    ("net/wire/", ("net/wire/", "net/login/", "rules/")),
    ("sim/collision/", ("sim/collision/", "sim/zones/", "client/", "rules/")),
    ("shell/updating/", ("shell/updating/", "update/", "platform/")),
    ("rules/", ("rules/",)),
    ("net/", ("net/", "rules/", "platform/transport/")),
    ("update/", ("update/", "platform/")),
    ("render/kit/", ("render/kit/", "rules/", "platform/")),
    ("updater/", ("updater/", "update/", "platform/")),
    ("tools/", ("tools/", "rules/", "platform/")),
] + [(g + "/", tuple(f + "/" for f in GAME + LOWER)) for g in GAME]

# System headers that belong to the platform layer. sodium.h is used directly where the game's
# protocol needs it, and net/ resolves names with the system resolver itself.
PLATFORM_ONLY = re.compile(
    r"^(SDL|epoxy/|GL/|EGL/|cairo|pango|fontconfig|glib|gio/|libsecret|curl/|openssl/|enet/|png\.h"
    r"|archive|unistd\.h|fcntl\.h|sys/|poll\.h|spawn\.h|dirent\.h|signal\.h|pthread\.h|dlfcn\.h"
    r"|pwd\.h|termios\.h|netdb\.h|arpa/|netinet/)")
RESOLVER = re.compile(r"^(netdb\.h|sys/socket\.h|sys/types\.h|arpa/inet\.h|netinet/in\.h)$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def verdict(path, header, system):
    """None when `path` may include `header`, else the reason it may not."""
    top = path.split("/", 1)[0]
    if top in UNRESTRICTED:
        return None
    if system:
        if not PLATFORM_ONLY.match(header) or top in ("platform", "tools"):
            return None
        if top == "net" and RESOLVER.match(header):
            return None
        return "only platform/ includes the system's libraries"
    if "/" not in header:
        return None  # a header beside the file
    if header in SHELL_TOP and top != "shell":
        return "the program shell's top is included by the shell alone"
    for prefix, allowed in ALLOWED:
        if path.startswith(prefix):
            if header.startswith(allowed):
                return None
            target = header.split("/", 1)[0]
            if header.startswith("render/kit/"):
                target = "render/kit"
            return "%s may not include %s/" % (prefix.rstrip("/"), target)
    return None


def check_file(root, path):
    problems = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            reason = verdict(path, m.group(2), m.group(1) == "<")
            if reason:
                problems.append('%s:%d: includes %s%s%s: %s' % (
                    path, number, m.group(1), m.group(2), ">" if m.group(1) == "<" else '"',
                    reason))
    return problems


def tracked_sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others",
                          "--exclude-standard", "--", "*.h", "*.cpp"],
                         check=True, capture_output=True, text=True).stdout
    return [p for p in out.splitlines() if os.path.isfile(os.path.join(root, p))]


SELF_TEST = [
    # (file, include, system header, allowed)
    ("rules/item_record.cpp", "rules/byte_codec.h", False, True),
    ("rules/item_record.cpp", "platform/files/files.h", False, False),
    ("net/network_client.cpp", "platform/transport/transport.h", False, True),
    ("net/network_client.cpp", "platform/files/files.h", False, False),
    ("net/network_client.cpp", "client/game_client.h", False, False),
    ("net/network_client.cpp", "netdb.h", True, True),
    ("net/network_client.cpp", "sodium.h", True, True),
    ("net/network_client.cpp", "unistd.h", True, False),
    ("update/manifest.cpp", "platform/http/https_client.h", False, True),
    ("update/manifest.cpp", "shell/settings.h", False, False),
    ("platform/gpu/gpu_device.cpp", "epoxy/gl.h", True, True),
    ("platform/gpu/gpu_device.cpp", "render/kit/triangle_batch.h", False, False),
    ("render/kit/text_overlay.cpp", "platform/text/text_canvas.h", False, True),
    ("render/kit/text_overlay.cpp", "client/game_client.h", False, False),
    ("render/kit/text_overlay.cpp", "render/ui/ui_layout.h", False, False),
    ("render/ui/ui_widgets.cpp", "render/kit/text_overlay.h", False, True),
    ("render/ui/ui_widgets.cpp", "client/game_client.h", False, True),
    ("render/ui/ui_widgets.cpp", "SDL2/SDL.h", True, False),
    ("render/graphics_startup.cpp", "shell/main_loop.h", False, False),
    ("render/graphics_startup.cpp", "shell/main_window.h", False, True),
    ("sim/simulation.cpp", "shell/window_title.h", False, True),
    ("sim/simulation.cpp", "updater/update_run.h", False, False),
    ("sim/simulation.cpp", "tests/support/test_files.h", False, False),
    ("shell/main.cpp", "shell/main_loop.h", False, True),
    ("station/active_ship_record.cpp", "client/game_client.h", False, True),
    ("station/active_ship_record.cpp", "shell/window_proc.h", False, False),
    ("rules/ship_record.cpp", "station/active_ship_record.h", False, False),
    ("client/game_client.h", "net/network_client.h", False, True),
    ("updater/update_run.cpp", "update/manifest.h", False, True),
    ("updater/update_run.cpp", "client/game_client.h", False, False),
    ("updater/update_run.cpp", "render/kit/text_overlay.h", False, False),
    ("tools/assetgen/draw_ships.cpp", "rules/hull_shapes.h", False, True),
    ("tools/assetgen/draw_ships.cpp", "cairo.h", True, True),
    ("tools/assetgen/draw_ships.cpp", "render/pictures/geometry_batch.h", False, False),
    ("net/wire/message_framing.cpp", "rules/byte_codec.h", False, True),
    ("net/wire/message_framing.cpp", "net/receive/receive_dispatcher.h", False, False),
    ("net/receive/receive_zone.cpp", "net/wire/wire_fields.h", False, True),
    ("sim/collision/terrain_contact.cpp", "sim/zones/zone_objects.h", False, True),
    ("sim/collision/terrain_contact.cpp", "render/ui/ui_layout.h", False, False),
    ("sim/flight/flight_model.cpp", "render/ui/ui_layout.h", False, True),
    ("shell/updating/update_check.cpp", "update/manifest.h", False, True),
    ("shell/updating/update_check.cpp", "client/game_client.h", False, False),
    ("tests/shell/settings_test.cpp", "shell/main_loop.h", False, True),
    ("bench/render/startup_bench.cpp", "unistd.h", True, True),
]


def self_test():
    failures = 0
    for path, header, system, allowed in SELF_TEST:
        reason = verdict(path, header, system)
        if (reason is None) != allowed:
            failures += 1
            print("self-test: %s including %s: expected %s, got %s" % (
                path, header, "allowed" if allowed else "refused", reason or "allowed"))
    return failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = []
    for path in tracked_sources(root):
        problems += check_file(root, path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
