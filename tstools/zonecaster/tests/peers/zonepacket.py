"""An independent reader and writer of the zone-alert packets, for the tests.

The section layout follows ISO/IEC 13818-1 long-form private sections; the
CRC is CRC-32/MPEG-2 from crcmod, not the tools' own table.
"""
import crcmod

crc32_mpeg2 = crcmod.mkCrcFun(0x104C11DB7, initCrc=0xFFFFFFFF, rev=False, xorOut=0)


def section(region, version, zones):
    """The section bytes for a region, a 5-bit version and [(zone, state)]."""
    body = bytearray()
    for zone, state in zones:
        body += bytes([zone >> 8, zone & 0xFF, 0xFE | (state & 1), 0xF0, 0x00])
    length = 9 + len(body) + 4
    head = bytes([0x93, 0xF0 | (length >> 8), length & 0xFF, region >> 8, region & 0xFF,
                  0xC1 | ((version & 0x1F) << 1), 0x00, 0x00, 0xF0, 0x00,
                  0xF0 | (len(body) >> 8), len(body) & 0xFF])
    data = head + bytes(body)
    return data + crc32_mpeg2(data).to_bytes(4, "big")


def packet(region, version, zones, cc):
    """The 188-byte packet on PID 7000 that carries the section."""
    out = bytes([0x47, 0x5B, 0x58, 0x10 | (cc & 0x0F), 0x00]) + section(region, version, zones)
    return out + b"\xff" * (188 - len(out))


def decode(data):
    """Reads one packet as the generator writes it; None when it is not one."""
    if len(data) != 188 or data[0] != 0x47:
        return None
    s = data[5:]
    length = ((s[1] & 0x0F) << 8) | s[2]
    end = 3 + length
    zone_loop = ((s[10] & 0x0F) << 8) | s[11]
    zones = []
    for i in range(12, 12 + zone_loop, 5):
        zones.append([(s[i] << 8) | s[i + 1], s[i + 2] & 1])
    region = (s[3] << 8) | s[4]
    version = (s[5] >> 1) & 0x1F
    cc = data[3] & 0x0F
    return {
        "pid": ((data[1] & 0x1F) << 8) | data[2],
        "pusi": bool(data[1] & 0x40),
        "cc": cc,
        "table_id": s[0],
        "region": region,
        "version": version,
        "zones": zones,
        "crc_ok": end <= len(s) and crc32_mpeg2(bytes(s[:end])) == 0,
        # The whole packet rebuilt from what was read, byte for byte.
        "exact": bytes(data) == packet(region, version, [tuple(z) for z in zones], cc),
    }
