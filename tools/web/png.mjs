// PNG pixels for the browser tests' colour checks: 8-bit RGB or RGBA, not interlaced (what Chromium
// and the desktop app write).
import { inflateSync } from "node:zlib";
import { check } from "./browsers.mjs";

/// { width, height, at(x, y) → [r, g, b] } of a PNG file's bytes; rows counted from the top.
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      check(body[8] === 8 && body[12] === 0, "PNG: only 8-bit, non-interlaced images are read");
      channels = { 2: 3, 6: 4 }[body[9]];
      check(channels, "PNG: only RGB and RGBA images are read");
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => pixels[y * stride + x * channels + i]) };
}

/// Mean colour of a square of `size` pixels around (x, y), rows counted from the top.
export function meanColour(image, x, y, size) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -size; dy <= size; ++dy)
    for (let dx = -size; dx <= size; ++dx) {
      const px = image.at(Math.round(x + dx), Math.round(y + dy));
      px.forEach((v, i) => (sum[i] += v));
      ++n;
    }
  return sum.map((v) => v / n);
}
