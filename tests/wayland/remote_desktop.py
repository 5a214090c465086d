"""One remote-desktop session of GNOME's compositor (org.gnome.Mutter.RemoteDesktop), kept on
one D-Bus connection for as long as this runs: the session ends with the connection that
made it. Each line of input is an order, answered with "ok" once carried out:

    combo KEYSYM...   the keys held down in order, then let go in reverse
    type TEXT         each character's keysym pressed and let go
    click X Y         the left button at (X, Y) on the screen

    python3 remote_desktop.py BUS_ADDRESS

It prints "ready" once the session has started. It needs only python3-dbus, so that it can
run from a copy as the bus's own user.
"""

import sys
import time

import dbus

BTN_LEFT = 0x110
FAR = 100000.0  # farther than any screen is wide


class RemoteDesktop:
    """One remote-desktop session on one connection."""

    def __init__(self, address):
        self.bus = dbus.bus.BusConnection(address)
        manager = self.bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = manager.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
        self.session = self.bus.get_object("org.gnome.Mutter.RemoteDesktop", path)
        self.iface = "org.gnome.Mutter.RemoteDesktop.Session"
        self.session.Start(dbus_interface=self.iface)

    def keysym(self, sym, pressed):
        self.session.NotifyKeyboardKeysym(sym, pressed, dbus_interface=self.iface)

    def combo(self, keys):
        for k in keys:
            self.keysym(k, True)
            time.sleep(0.03)
        for k in reversed(keys):
            self.keysym(k, False)
            time.sleep(0.03)

    def type(self, text):
        for c in text:
            self.keysym(ord(c), True)
            self.keysym(ord(c), False)
            time.sleep(0.03)

    def click(self, x, y):
        x, y = float(x), float(y)
        # Without a screen-cast stream only relative motion is offered: into the top-left
        # corner first, where the pointer stops, then to the point.
        self.session.NotifyPointerMotionRelative(-FAR, -FAR, dbus_interface=self.iface)
        time.sleep(0.05)
        self.session.NotifyPointerMotionRelative(x, y, dbus_interface=self.iface)
        time.sleep(0.1)
        self.session.NotifyPointerButton(BTN_LEFT, True, dbus_interface=self.iface)
        time.sleep(0.05)
        self.session.NotifyPointerButton(BTN_LEFT, False, dbus_interface=self.iface)


def serve(address):
    """One session; each line of input an order, "ok" for each."""
    deadline = time.monotonic() + 30
    while True:
        try:
            desk = RemoteDesktop(address)
            break
        except Exception:  # noqa: BLE001 - the service is not on the bus yet
            if time.monotonic() > deadline:
                raise
            time.sleep(0.5)
    print("ready", flush=True)
    for line in sys.stdin:
        order, *values = line.split()
        if order == "combo":
            desk.combo([int(v) for v in values])
        elif order == "type":
            desk.type(values[0])
        elif order == "click":
            desk.click(*values)
        print("ok", flush=True)


def main():
    serve(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
