#!/usr/bin/env node
'use strict';
// Draws the route map's background picture, resources/map/world_merc.png: the land of the world on
// an 800 x 400 equirectangular grid (longitude -180 at the left edge to 180 at the right, latitude
// 90 at the top to -90 at the bottom, 0.45 degree a pixel), muted land on a dark sea, no border or
// legend.
//
// Source: Natural Earth land at 1:50m as TopoJSON (npm world-atlas, land-50m.json), read with
// topojson-client. The rings of that file are stitched across the 180th meridian and Antarctica is
// closed at the south pole; d3-geo's equirectangular projection cuts them at the antimeridian, so
// no polygon is smeared across the picture. The projected outlines are filled by our own scanline
// fill at four samples a pixel each way and averaged, and written with pngjs.
//
// Usage (run `npm ci` in tools/ first): node tools/make_world_map.js [output.png]

const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const topojson = require('topojson-client');
const d3 = require('d3-geo');

const WIDTH = 800;
const HEIGHT = 400;
const SAMPLES = 4; // samples a pixel in each direction
const SEA = [0x1d, 0x2f, 0x45];
const LAND = [0x5b, 0x66, 0x58];

const out = path.resolve(process.argv[2] || path.join(__dirname, '..', 'resources', 'map', 'world_merc.png'));

// The outlines of the land as closed rings of points in sample coordinates.
function landRings() {
  const topology = JSON.parse(fs.readFileSync(require.resolve('world-atlas/land-50m.json'), 'utf8'));
  const land = topojson.feature(topology, topology.objects.land);
  const w = WIDTH * SAMPLES;
  const h = HEIGHT * SAMPLES;
  // x = (lon + 180) * w / 360 and y = (90 - lat) * h / 180, with lon and lat in degrees.
  const projection = d3.geoEquirectangular().scale(w / (2 * Math.PI)).translate([w / 2, h / 2]).precision(0.1);
  const rings = [];
  let ring = null;
  const context = {
    moveTo(x, y) { ring = [[x, y]]; rings.push(ring); },
    lineTo(x, y) { ring.push([x, y]); },
    closePath() {},
    arc() {},
  };
  d3.geoPath(projection, context)(land);
  return { rings, w, h };
}

// Coverage of every sample by the land, by the non-zero winding rule at each sample's centre.
function fillSamples({ rings, w, h }) {
  const edges = [];
  for (const r of rings) {
    for (let i = 0; i < r.length; i++) {
      const [x0, y0] = r[i];
      const [x1, y1] = r[(i + 1) % r.length];
      if (y0 !== y1) edges.push({ x0, y0, x1, y1, dir: y1 > y0 ? 1 : -1, ymin: Math.min(y0, y1), ymax: Math.max(y0, y1) });
    }
  }
  edges.sort((a, b) => a.ymin - b.ymin);
  const land = new Uint8Array(w * h);
  let first = 0;
  const active = [];
  for (let row = 0; row < h; row++) {
    const y = row + 0.5;
    while (first < edges.length && edges[first].ymin <= y) active.push(edges[first++]);
    for (let i = active.length - 1; i >= 0; i--) if (active[i].ymax <= y) active.splice(i, 1);
    const crossings = [];
    for (const e of active) {
      if (e.ymin <= y && y < e.ymax) crossings.push({ x: e.x0 + ((y - e.y0) * (e.x1 - e.x0)) / (e.y1 - e.y0), dir: e.dir });
    }
    crossings.sort((a, b) => a.x - b.x);
    let winding = 0;
    for (let i = 0; i < crossings.length; i++) {
      const before = winding;
      winding += crossings[i].dir;
      if (before === 0 && winding !== 0) {
        // Inside from this crossing to the one that brings the winding back to 0.
        let j = i + 1;
        let wj = winding;
        for (; j < crossings.length; j++) {
          wj += crossings[j].dir;
          if (wj === 0) break;
        }
        const xStart = Math.max(0, Math.ceil(crossings[i].x - 0.5));
        const xEnd = Math.min(w - 1, Math.ceil((j < crossings.length ? crossings[j].x : w) - 0.5) - 1);
        for (let x = xStart; x <= xEnd; x++) land[row * w + x] = 1;
        winding = 0;
        i = j;
      }
    }
  }
  return land;
}

function writePicture(land, w) {
  const png = new PNG({ width: WIDTH, height: HEIGHT, colorType: 2 });
  const perPixel = SAMPLES * SAMPLES;
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      let covered = 0;
      for (let sy = 0; sy < SAMPLES; sy++)
        for (let sx = 0; sx < SAMPLES; sx++) covered += land[(y * SAMPLES + sy) * w + x * SAMPLES + sx];
      const f = covered / perPixel;
      const i = (y * WIDTH + x) * 4;
      for (let c = 0; c < 3; c++) png.data[i + c] = Math.round(SEA[c] + (LAND[c] - SEA[c]) * f);
      png.data[i + 3] = 255;
    }
  }
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, PNG.sync.write(png, { colorType: 2 }));
}

const rings = landRings();
const land = fillSamples(rings);
writePicture(land, rings.w);
console.log(`wrote ${out} (${WIDTH} x ${HEIGHT})`);
