'use strict';
// Helpers for table backup files: number masks, the database's text order,
// the app's great-circle distance, and reading/writing the files.

const fs = require('fs');

// Mask "-##0.000000" (decimals = 6) and "-#0.000" (decimals = 3): a minus sign
// only before a negative value, at least one integer digit, no separators.
// A value that rounds to zero is written without a sign.
function fixed(value, decimals) {
  const text = Number(value).toFixed(decimals);
  return /^-0\.0*$/.test(text) ? text.slice(1) : text;
}

// Mask "000;;": positive values with at least three digits, zero and
// negative values as an empty field.
function ticketCode(value) {
  const n = Math.round(Number(value));
  return n > 0 ? String(n).padStart(3, '0') : '';
}

// SQLite's default (BINARY) collation: memcmp of the UTF-8 bytes.
function compareText(a, b) {
  return Buffer.compare(Buffer.from(a, 'utf8'), Buffer.from(b, 'utf8'));
}

// Sort rows by the text of one field, keeping the given order for equal keys.
function sortByField(rows, index) {
  return rows
    .map((row, i) => [row, i])
    .sort((x, y) => compareText(x[0][index], y[0][index]) || x[1] - y[1])
    .map(([row]) => row);
}

// The app's haversine distance in statute miles, computed in the same order
// of operations as the C++ code so that rounding agrees.
function rads(x) {
  return (x * Math.PI) / 180;
}

function distanceMiles(lat1, lon1, lat2, lon2) {
  const p1 = rads(lat1);
  const l1 = rads(lon1);
  const p2 = rads(lat2);
  const l2 = rads(lon2);
  const a = Math.pow(Math.sin((p1 - p2) / 2), 2);
  let b = Math.cos(p1) * Math.cos(p2);
  b = b * Math.pow(Math.sin((l1 - l2) / 2), 2);
  const c = 2 * Math.asin(Math.sqrt(a + b));
  let n = c * 180;
  n = n * 60;
  n = n / Math.PI;
  return (n * 1.852) / 1.609344;
}

// A value must not break a line into fields or lines.
function cleanValue(text) {
  return String(text ?? '')
    .replace(/[\t\r\n\u0085\u2028\u2029]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

function writeTable(path, rows) {
  for (const row of rows) {
    for (const field of row) {
      if (/[\t\r\n\u2028]/.test(field)) throw new Error(`${path}: bad character in ${JSON.stringify(field)}`);
    }
  }
  fs.writeFileSync(path, rows.map((row) => row.join('\t') + '\n').join(''), 'utf8');
}

// Reads a table file as lines of fields. Lines end with "\n"; the file must end
// with one, so splitting leaves an empty last element, which is dropped.
function readTable(path) {
  const text = fs.readFileSync(path, 'utf8');
  if (text === '') return [];
  const lines = text.split('\n');
  if (lines.pop() !== '') throw new Error(`${path}: last line has no line end`);
  return lines.map((line) => line.split('\t'));
}

module.exports = {
  fixed, ticketCode, compareText, sortByField, distanceMiles, cleanValue, writeTable, readTable,
};
