#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Farbo 2's icon as a 32 x 32, 16-colour XPM: a screen glowing in colour bands.

Run it to regenerate farbo2.xpm; the PNGs are made from it with ImageMagick:
  convert farbo2.xpm PNG8:farbo2-32.png
  convert farbo2.xpm -filter point -resize 48x48 PNG8:farbo2-48.png
"""
import math

PALETTE = {  # 16 colours, transparent included
    ' ': 'None', '#': '#000000', '=': '#404040', '-': '#A4A0A0', 'w': '#FFFFFF',
    'r': '#FF2020', 'o': '#FF8000', 'y': '#FFE000', 'g': '#40D020', 't': '#00C0A0',
    'c': '#00C0FF', 'b': '#2050FF', 'v': '#8030E0', 'm': '#E020C0', 'p': '#FF80C0',
    'd': '#202060',
}
BANDS = 'rroyyggtccbbvvmmpr'

def pixel(x, y):
    # the screen: a rounded rectangle with a black edge, standing on a grey foot
    if 26 <= y <= 27 and 13 <= x <= 18:
        return '='
    if 28 <= y <= 29 and 8 <= x <= 23:
        return '-' if y == 28 else '='
    inside = 1 <= x <= 30 and 2 <= y <= 25
    corner = (x in (1, 30)) and (y in (2, 25))
    if not inside or corner:
        return ' '
    if x in (1, 30) or y in (2, 25) or ((x in (2, 29)) and (y in (3, 24))):
        return '#'
    # diagonal colour bands, brighter towards the top left
    band = int(((x - 2) + (y - 3) * 0.8) / 2.6) % len(BANDS)
    if (x - 8) ** 2 + (y - 8) ** 2 <= 6:
        return 'w'
    return BANDS[band]

rows = [''.join(pixel(x, y) for x in range(32)) for y in range(32)]
with open('farbo2.xpm', 'w') as f:
    f.write('/* XPM */\nstatic const char *farbo2[] = {\n')
    f.write(f'"32 32 {len(PALETTE)} 1",\n')
    for k, v in PALETTE.items():
        f.write(f'"{k} c {v}",\n')
    f.write(',\n'.join(f'"{r}"' for r in rows))
    f.write('\n};\n')
