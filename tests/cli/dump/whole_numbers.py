"""Writes the whole numbers from 1 to N as binary64, little-endian, to standard output."""
import struct
import sys

sys.stdout.buffer.write(b"".join(struct.pack("<d", n) for n in range(1, int(sys.argv[1]) + 1)))
