#!/usr/bin/env node
// Draws the Database Utilities window's "maintenance" picture (100 x 80): a database cylinder with
// a gear in front of it, on a soft blue ground. Writes resources/pictures/maintenance.png with
// nothing but Node's own zlib, so the picture can be made again on any machine:
//   node tools/make_maintenance_picture.js
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const W = 100;
const H = 80;
const SS = 4; // samples per pixel side, for smooth edges

// Each shape is a test "is this point inside" and a colour; later shapes paint over earlier ones.
const shapes = [];
const add = (inside, rgb) => shapes.push({ inside, rgb });

const ellipse = (cx, cy, rx, ry) => (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
const rect = (x0, y0, x1, y1) => (x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1;
const union = (...fs) => (x, y) => fs.some((f) => f(x, y));
const minus = (a, b) => (x, y) => a(x, y) && !b(x, y);

// The database: a cylinder of three stacked discs.
const cx = 40, rx = 24, ry = 7;
const body = union(rect(cx - rx, 16, cx + rx, 60), ellipse(cx, 60, rx, ry));
add(body, [58, 96, 160]);
for (const y of [31, 46]) add(minus(ellipse(cx, y, rx, ry), ellipse(cx, y - 2, rx, ry)), [40, 70, 125]);
add(ellipse(cx, 16, rx, ry), [120, 160, 215]);
add(ellipse(cx, 16, rx - 4, ry - 2.2), [150, 185, 230]);

// The gear: a ring with eight teeth and a hole.
const gx = 70, gy = 54;
const gear = (x, y) => {
  const dx = x - gx, dy = y - gy;
  const r = Math.hypot(dx, dy);
  const a = Math.atan2(dy, dx);
  const tooth = Math.cos(a * 8) > 0.25 ? 17 : 13.5;
  return r <= tooth && r >= 5.5;
};
add((x, y) => Math.hypot(x - gx, y - gy) <= 19 && gear(x + 0.8, y + 0.8) && !gear(x, y), [70, 70, 80]);
add(gear, [235, 165, 45]);
add((x, y) => { const r = Math.hypot(x - gx, y - gy); return r <= 9 && r >= 5.5; }, [250, 200, 95]);

function pixel(px, py) {
  let sum = [0, 0, 0];
  for (let sy = 0; sy < SS; sy++) {
    for (let sx = 0; sx < SS; sx++) {
      const x = px + (sx + 0.5) / SS;
      const y = py + (sy + 0.5) / SS;
      // The ground: a light vertical gradient.
      let c = [236 - y * 0.4, 240 - y * 0.3, 252];
      for (const s of shapes) if (s.inside(x, y)) c = s.rgb;
      sum = sum.map((v, i) => v + c[i]);
    }
  }
  return sum.map((v) => Math.round(v / (SS * SS)));
}

const raw = Buffer.alloc((W * 3 + 1) * H);
for (let y = 0; y < H; y++) {
  raw[y * (W * 3 + 1)] = 0; // no filter
  for (let x = 0; x < W; x++) {
    const [r, g, b] = pixel(x, y);
    const o = y * (W * 3 + 1) + 1 + x * 3;
    raw[o] = r; raw[o + 1] = g; raw[o + 2] = b;
  }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
};
const ihdr = Buffer.alloc(13);
ihdr.writeUInt32BE(W, 0); ihdr.writeUInt32BE(H, 4);
ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
const png = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk('IHDR', ihdr),
  chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
  chunk('IEND', Buffer.alloc(0)),
]);
const out = path.join(__dirname, '..', 'resources', 'pictures', 'maintenance.png');
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, png);
console.log(`wrote ${out} (${W} x ${H})`);
