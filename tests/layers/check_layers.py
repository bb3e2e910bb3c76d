#!/usr/bin/env python3
"""Keeps the layers honest: no include points up the layer order, no Qt
header is included outside the folders that may use Qt, and the shell on top
(gui/) holds no page.

Usage: check_layers.py SOURCE_DIR. Prints each offending include and exits 1
when there is one.
"""
import os
import re
import sys

# Lower rank = lower layer. A file may include its own layer and lower ones.
RANKS = [
    ('platform/', 0),
    ('foundation/', 1),
    ('calc/', 2),
    ('components/flue/', 3),
    ('components/heat/', 4),
    ('components/uebergabe/', 5),
    ('app/', 6),
    ('ui/', 7),
    ('masterdata/', 8),
    ('dialogs/', 8),
    ('output/', 8),
    ('gui/', 9),
]
# The folders of the user interface may include each other but the control
# library, which stays below them.
GUI_PEERS = ('masterdata/', 'dialogs/', 'output/')
QT_ALLOWED = ('gui/', 'ui/', 'dialogs/', 'masterdata/', 'output/pane/', 'output/print/',
              'platform/report/', 'platform/ipc/', 'platform/shell/', 'platform/gui/')
TOOL = re.compile(r'^tools/(converter|remarks)/')
# Above the pages stand only the window shell and the program's main: a page,
# a dialog on the control library's bases or a sheet belongs to the folders below.
PAGE_BASE = re.compile(r'\bpublic\s+(?:ui::)?(CKtrDialog|CQMTDialog|CQMTPropPage|CQMTPropSheet|CKtrPropPage)\b')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r'^(Q[A-Za-z]+|Qt[A-Za-z]+/.*)$')


def rank(path):
    for prefix, r in RANKS:
        if path.startswith(prefix):
            return prefix, r
    return None, None


def qt_allowed(path):
    # The companion tools' windows, and their tests in tests/tools/gui.
    return path.startswith(QT_ALLOWED) or path.startswith('tools/gui/') or \
        bool(re.match(r'^tools/(converter|remarks)/gui/', path))


def check(root):
    problems = []
    for top in ['platform', 'foundation', 'calc', 'components', 'app', 'ui', 'dialogs', 'masterdata',
                'output', 'gui', 'tools', 'tests']:
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for name in files:
                if not name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, '/')
                subject = rel[len('tests/'):] if rel.startswith('tests/') else rel
                own_prefix, own = rank(subject)
                tool = TOOL.match(subject)
                with open(full, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        if rel.startswith('gui/') and PAGE_BASE.search(line):
                            problems.append(f'{rel}:{number}: a page above the pages (dialogs/ holds them)')
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(2)
                        if QT_HEADER.match(target) and not qt_allowed(subject):
                            problems.append(f'{rel}:{number}: Qt header <{target}> in a headless layer')
                        if m.group(1) != '"' or rel.startswith('tests/') and target.startswith('tests/'):
                            continue
                        if tool and not rel.startswith('tests/'):
                            if not (target.startswith('platform/') or target.startswith(tool.group(0))):
                                problems.append(f'{rel}:{number}: a companion tool includes "{target}"')
                            continue
                        if own is None:
                            continue
                        target_prefix, their = rank(target)
                        if their is None:
                            if target.startswith('tools/') and not rel.startswith('tests/'):
                                problems.append(f'{rel}:{number}: includes the companion tool "{target}"')
                            continue
                        if their > own and not (own_prefix in GUI_PEERS and target_prefix in GUI_PEERS):
                            problems.append(f'{rel}:{number}: "{target}" lies above {own_prefix}')
    return problems


def main():
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include(s) against the layers')
        return 1
    print('layers OK')
    return 0


if __name__ == '__main__':
    sys.exit(main())
