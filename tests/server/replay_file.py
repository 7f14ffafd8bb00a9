"""Reads and writes the game's replay files (platform/replay/Replay.h), to make tampered copies."""
import json
import struct


def varint(data, pos):
    value = shift = 0
    while True:
        b = data[pos]
        pos += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return value, pos


def put_varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


class Replay:
    """header (a dict), events [[delta, kind, payload bytes]], and the frame times' bytes."""

    def __init__(self, data):
        assert data[:4] == b"FCRP", "not a replay"
        self.format = data[4]
        length, pos = varint(data, 5)
        self.header = json.loads(data[pos:pos + length])
        pos += length
        count, pos = varint(data, pos)
        self.events = []
        for _ in range(count):
            delta, pos = varint(data, pos)
            kind = data[pos]
            pos += 1
            start = pos
            if kind == 1:  # input: flags, then a position when it moved
                pos += 1 + (8 if data[start] & 16 else 0)
            elif kind == 2:  # clock: a varint
                _, pos = varint(data, pos)
            elif kind == 4:  # screen: two varints
                _, pos = varint(data, pos)
                _, pos = varint(data, pos)
            self.events.append([delta, kind, data[start:pos]])
        self.rest = data[pos:]

    def encode(self):
        header = json.dumps(self.header, separators=(",", ":")).encode()
        out = b"FCRP" + bytes([self.format]) + put_varint(len(header)) + header
        out += put_varint(len(self.events))
        for delta, kind, payload in self.events:
            out += put_varint(delta) + bytes([kind]) + payload
        return out + self.rest

    def move_a_tap(self):
        """Moves the first whole tap (a press and its release) one frame later."""
        for i in range(len(self.events) - 2):
            press, release, after = self.events[i], self.events[i + 1], self.events[i + 2]
            if press[1] == 1 and press[2][0] & 1 and release[1] == 1 and release[2][0] & 2 and after[0] >= 2:
                press[0] += 1
                after[0] -= 1
                return
        raise AssertionError("no tap to move")
