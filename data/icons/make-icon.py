#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Farbo 2's icon: a screen glowing in colour bands, as a 32 x 32, 16-colour XPM and as the
same picture in vector shapes (SVG) for any other size.

Run it to regenerate farbo2.xpm and farbo2.svg; the PNGs are made from the XPM with ImageMagick:
  convert farbo2.xpm PNG8:farbo2-32.png
  convert farbo2.xpm -filter point -resize 48x48 PNG8:farbo2-48.png
"""
import itertools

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


def band_edge(s, y):
    """Where the line of band coordinate s, taken at the pixels' centres, meets row y."""
    return s + 2.5 - 0.8 * (y - 3.5)


def svg():
    # The pixel picture in shapes, a pixel being a unit square: the black edge and the glass with
    # rounded corners, the bands cut along the lines that divide the pixels' bands (one band more
    # on either side, for the glass's corners), the highlight a disc of the pixels' radius.
    top, bottom = 2, 26  # beyond the glass, which clips the bands
    bands = []
    for colour, run in itertools.groupby(range(-1, 18), key=lambda k: BANDS[k % len(BANDS)]):
        run = list(run)
        a, b = 2.6 * run[0], 2.6 * (run[-1] + 1)
        points = ((band_edge(a, top), top), (band_edge(b, top), top),
                  (band_edge(b, bottom), bottom), (band_edge(a, bottom), bottom))
        bands.append('    <polygon points="%s" fill="%s"/>'
                     % (' '.join(f'{round(x, 2):g},{y}' for x, y in points), PALETTE[colour]))
    bands = '\n'.join(bands)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-FileCopyrightText: 2026 The Farbo 2 developers -->
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- Made by make-icon.py: the picture of farbo2.xpm in shapes. -->
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <title>Farbo 2</title>
  <defs>
    <clipPath id="glass">
      <rect x="2" y="3" width="28" height="22" rx="2"/>
    </clipPath>
  </defs>
  <rect x="13" y="26" width="6" height="2" fill="{PALETTE['=']}"/>
  <rect x="8" y="28" width="16" height="1" fill="{PALETTE['-']}"/>
  <rect x="8" y="29" width="16" height="1" fill="{PALETTE['=']}"/>
  <rect x="1" y="2" width="30" height="24" rx="2" fill="{PALETTE['#']}"/>
  <g clip-path="url(#glass)">
{bands}
  </g>
  <circle cx="8.5" cy="8.5" r="{6 ** 0.5:.3g}" fill="{PALETTE['w']}"/>
</svg>
'''


rows = [''.join(pixel(x, y) for x in range(32)) for y in range(32)]
with open('farbo2.xpm', 'w') as f:
    f.write('/* XPM */\nstatic const char *farbo2[] = {\n')
    f.write(f'"32 32 {len(PALETTE)} 1",\n')
    for k, v in PALETTE.items():
        f.write(f'"{k} c {v}",\n')
    f.write(',\n'.join(f'"{r}"' for r in rows))
    f.write('\n};\n')
with open('farbo2.svg', 'w') as f:
    f.write(svg())
