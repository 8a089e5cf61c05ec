// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a control shows where the focus is, measured in pixels: the control
// and its surroundings are photographed without the focus and with it, and
// the pixels whose colour changed by a contrast of 3:1 or more are counted.
// WCAG 2.4.13 (Focus Appearance) asks for at least as many of them as a
// perimeter of 2 CSS pixels around the unfocused control has. The page should
// run with prefers-reduced-motion: reduce, which the pages honour by turning
// their transitions off, so that both pictures show a finished state.
import zlib from 'node:zlib';

// The RGBA pixels of a PNG as Chromium writes its screenshots: 8 bits per
// channel, RGB or RGBA, not interlaced. { width, height, pixels }.
export function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0;
  let height = 0;
  let colourType = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6)) {
        throw new Error(`a PNG of depth ${body[8]}, colour type ${colourType}, interlace ${body[12]} is not read here`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const pixels = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    pixels[i * 4] = rows[i * channels];
    pixels[i * 4 + 1] = rows[i * channels + 1];
    pixels[i * 4 + 2] = rows[i * channels + 2];
    pixels[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, pixels };
}

function luminance(r, g, b) {
  const linear = (c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast ratio of two colours, from 1 to 21.
export function contrast([r1, g1, b1], [r2, g2, b2]) {
  const a = luminance(r1, g1, b1);
  const b = luminance(r2, g2, b2);
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

// How many pixels of two pictures of the same place differ by at least RATIO.
export function pixelsChangedBy(before, after, ratio = 3) {
  if (before.width !== after.width || before.height !== after.height) throw new Error('pictures of different sizes');
  let count = 0;
  for (let i = 0; i < before.pixels.length; i += 4) {
    const a = [before.pixels[i], before.pixels[i + 1], before.pixels[i + 2]];
    const b = [after.pixels[i], after.pixels[i + 1], after.pixels[i + 2]];
    if (contrast(a, b) >= ratio) count++;
  }
  return count;
}

// The area of a perimeter THICKNESS pixels wide inside a WIDTH by HEIGHT box.
export function perimeterArea(width, height, thickness = 2) {
  const inner = Math.max(0, width - 2 * thickness) * Math.max(0, height - 2 * thickness);
  return width * height - inner;
}

// Room around a control for a focus indicator drawn outside it.
const MARGIN = 8;

// Photographs the control HANDLE (an element handle of PAGE) and its
// surroundings, first with nothing focused and then focused, and measures the
// change. The page must not scroll: give it a viewport as tall as it is.
// Returns { pixels, needed, width, height, transition }.
export async function measureFocus(page, handle) {
  const box = await handle.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const viewport = page.viewportSize();
  const x = Math.max(0, Math.floor(box.x - MARGIN));
  const y = Math.max(0, Math.floor(box.y - MARGIN));
  const clip = {
    x, y,
    width: Math.min(viewport.width, Math.ceil(box.x + box.width + MARGIN)) - x,
    height: Math.min(viewport.height, Math.ceil(box.y + box.height + MARGIN)) - y,
  };
  await page.evaluate(() => document.activeElement && document.activeElement.blur && document.activeElement.blur());
  const unfocused = decodePng(await page.screenshot({ clip }));
  await handle.evaluate((e) => e.focus());
  const focused = decodePng(await page.screenshot({ clip }));
  // With reduced motion asked for, nothing moves into place after the focus.
  const transition = await handle.evaluate((e) => getComputedStyle(e).transitionDuration);
  return {
    pixels: pixelsChangedBy(unfocused, focused),
    needed: perimeterArea(Math.round(box.width), Math.round(box.height)),
    width: Math.round(box.width),
    height: Math.round(box.height),
    transition,
  };
}
