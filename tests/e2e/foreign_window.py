#!/usr/bin/env python3
"""Another program's window: a plain top-level window with the title given, mapped on the
current X display until this process is ended. It needs nothing beyond python3-xlib (a
terminal emulator also needs a pseudo-terminal and fonts, which not every test machine has)."""
import signal
import sys

from Xlib import X, Xatom, display

name = sys.argv[1]
connection = display.Display()
screen = connection.screen()
window = screen.root.create_window(100, 100, 400, 300, 0, screen.root_depth, X.InputOutput,
                                   X.CopyFromParent, background_pixel=screen.white_pixel,
                                   event_mask=X.ExposureMask | X.StructureNotifyMask)
window.set_wm_name(name)
window.change_property(connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING"),
                       8, name.encode())
window.set_wm_class("foreign", "Foreign")
window.change_property(connection.intern_atom("WM_PROTOCOLS"), Xatom.ATOM, 32,
                       [connection.intern_atom("WM_DELETE_WINDOW")])
window.map()
connection.flush()
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    connection.next_event()
