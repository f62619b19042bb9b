# The accessibility client of bench/screenreader/run.
#   client.py listen   registers for the events a screen reader follows and
#                      reads the name and role of each event's source;
#   client.py walk     also answers the benchmark's requests (files "req-N" in
#                      $VX_A11Y_DIR) by reading every object of the program's
#                      windows, name, role and children, as a test driver
#                      that compares every caption and list line does; it
#                      answers with "done-N": objects read per window, the
#                      time taken and when it ended (CLOCK_MONOTONIC, ms).
import collections
import os
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

mode = sys.argv[1] if len(sys.argv) > 1 else 'listen'
program = os.environ.get('VX_A11Y_PROGRAM', 'bench_screenreader')
reqdir = os.environ.get('VX_A11Y_DIR', '')
counts = collections.Counter()


def on_event(event):
    counts[event.type] += 1
    try:
        event.source.name
        event.source.getRole()
    except Exception:
        pass


def walk(acc):
    n = 1
    try:
        acc.name
        acc.getRole()
        kids = acc.childCount
    except Exception:
        return n
    for i in range(kids):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            n += walk(child)
    return n


def our_application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == program:
            return app
    return None


def answer():
    for name in sorted(os.listdir(reqdir)):
        if not name.startswith('req-'):
            continue
        os.remove(os.path.join(reqdir, name))
        start = time.monotonic()
        read = []
        app = our_application()
        for window in (app if app is not None else []):
            if window is not None:
                showing = window.getState().contains(pyatspi.STATE_SHOWING)
                read.append('%s%s: %d' % (window.name, '' if showing else ' (hidden)', walk(window)))
        end = time.monotonic()
        tmp = os.path.join(reqdir, 'tmp')
        with open(tmp, 'w') as out:
            out.write('%.1f %s; %.0f ms\n' % (end * 1000, ', '.join(read), (end - start) * 1000))
        os.rename(tmp, os.path.join(reqdir, 'done-' + name[4:]))
    return True


def stop(*_):
    print('client: events', dict(counts), flush=True)
    pyatspi.Registry.stop()


signal.signal(signal.SIGTERM, stop)
pyatspi.Registry.registerEventListener(
    on_event, 'object:children-changed', 'object:state-changed', 'object:property-change',
    'object:active-descendant-changed', 'object:selection-changed', 'object:text-changed',
    'focus:', 'window:')
if mode == 'walk':
    GLib.timeout_add(20, answer)
print('client ready (%s)' % mode, flush=True)
pyatspi.Registry.start()
