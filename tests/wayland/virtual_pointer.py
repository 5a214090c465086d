"""A mouse for a wlroots compositor (sway) with no input devices: a client of the
virtual-pointer protocol (zwlr_virtual_pointer_manager_v1), spoken directly on the Wayland
socket, so that the tests need no tool beyond Python.

    pointer = VirtualPointer(socket_path, width, height)   # the output's size in pixels
    pointer.click(x, y)

The compositor adds the pointer to its seat at the first connection; it goes with the
connection.
"""

import socket
import struct
import time

BTN_LEFT = 0x110


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualPointer:
    def __init__(self, path, width, height):
        self.width, self.height = width, height
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 2  # 1 is the display
        self.globals = {}  # interface: (name, version)
        self.registry = self._new_id()
        self._send(1, 1, struct.pack("<I", self.registry))  # wl_display.get_registry
        self._roundtrip()
        manager_global = self.globals.get("zwlr_virtual_pointer_manager_v1")
        if manager_global is None:
            raise RuntimeError("the compositor offers no virtual pointer")
        manager = self._bind("zwlr_virtual_pointer_manager_v1", *manager_global, version=1)
        self.pointer = self._new_id()
        # create_virtual_pointer(seat: none, the compositor's default; id)
        self._send(manager, 0, struct.pack("<II", 0, self.pointer))
        self._roundtrip()

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, obj, opcode, args=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(args)) << 16) | opcode) + args)

    def _bind(self, interface, name, offered, version):
        new = self._new_id()
        # wl_registry.bind(name, untyped new_id: interface, version, id)
        self._send(self.registry, 0, struct.pack("<I", name) + _string(interface)
                   + struct.pack("<II", min(offered, version), new))
        return new

    def _roundtrip(self):
        callback = self._new_id()
        self._send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            obj, opcode, args = self._event()
            if obj == callback and opcode == 0:
                return
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code = struct.unpack_from("<II", args)
                length = struct.unpack_from("<I", args, 8)[0]
                raise RuntimeError("Wayland error %d: %s" % (code, args[12:12 + length - 1].decode()))
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", args)
                interface = args[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", args, 8 + length + (-length % 4))[0]
                self.globals.setdefault(interface, (name, version))

    def _event(self):
        while True:
            if len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) >= size:
                    args = self.buffer[8:size]
                    self.buffer = self.buffer[size:]
                    return obj, word & 0xFFFF, args
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the compositor closed the connection")
            self.buffer += chunk

    @staticmethod
    def _now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move(self, x, y):
        # motion_absolute(time, x, y, x_extent, y_extent), then frame
        self._send(self.pointer, 1, struct.pack("<IIIII", self._now(), int(x), int(y), self.width, self.height))
        self._send(self.pointer, 4)
        self._roundtrip()

    def button(self, pressed, button=BTN_LEFT):
        self._send(self.pointer, 2, struct.pack("<III", self._now(), button, 1 if pressed else 0))
        self._send(self.pointer, 4)
        self._roundtrip()

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.05)
        self.button(True)
        time.sleep(0.05)
        self.button(False)

    def close(self):
        self.sock.close()
