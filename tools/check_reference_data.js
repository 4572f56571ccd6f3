#!/usr/bin/env node
'use strict';
// Checks the table backup files in resources/data (or the folder given):
// encoding and line ends, field counts, code lengths, number formats, codes
// given twice (one airline per IATA code included), sort order, the reloads'
// first-line tests, that a reload followed by a backup would give the same
// file back, that every code in the sample flights resolves, and that the
// sample mile counts are the app's distances.
//
// Usage: node tools/check_reference_data.js [folder]   (exit status 1 on a problem)

const fs = require('fs');
const path = require('path');
const { fixed, ticketCode, compareText, distanceMiles, readTable } = require('./tablefile');

const LAT_LON = /^-?[0-9]+\.[0-9]{6}$/;
const GMT = /^-?[0-9]+\.[0-9]{3}$/;
const TIME = /^(NULL|([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])$/;

function isDate(text) {
  if (!/^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(text)) return false;
  const d = new Date(`${text}T00:00:00Z`);
  return !Number.isNaN(d.getTime()) && d.toISOString().slice(0, 10) === text;
}

function dayDiff(from, to) {
  return (Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / 86400000;
}

// The leading number of a field, as the reloads read it (0 when none).
function leadingNumber(text) {
  const m = /^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)/.exec(text);
  return m ? Number(m[0]) : 0;
}

// What a reload followed by a backup writes for one line of each table.
const ROUND_TRIP = {
  airports: (f) => {
    const name = f[1].includes(': ') ? f[1].split(': ')[1] : f[1];
    return [f[0], name, f[2], fixed(leadingNumber(f[3]), 6), fixed(leadingNumber(f[4]), 6), fixed(leadingNumber(f[5]), 3)];
  },
  airlines: (f) => [f[0], f[1], f[2], f[3], ticketCode(leadingNumber(f[4])), f[5], f[6], f[7]],
  aircraft: (f) => f.slice(0, 3),
  classes: (f) => f.slice(0, 3),
  flightlog: (f) => f.map((v, i) => (i === 10 || i === 16 ? String(leadingNumber(v)) : v)),
};

// Fields that the reloads put into their statements without doubling quotes.
const UNQUOTED = {
  airports: [],
  airlines: [2, 3, 4, 5, 6],
  aircraft: [0, 1],
  classes: [],
  flightlog: [0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17],
};

const FILES = [
  { file: 'Airports.txt', table: 'airports', fields: 6, key: 0 },
  { file: 'Airlines.txt', table: 'airlines', fields: 8, key: 0 },
  { file: 'Aircraft.txt', table: 'aircraft', fields: 3, key: 0 },
  { file: 'Classes.txt', table: 'classes', fields: 3, key: 0 },
  { file: 'Flightlog Sample.txt', table: 'flightlog', fields: 18, key: 0 },
];

// The reloads' tests of the first line.
function firstLineProblem(table, f) {
  switch (table) {
    case 'airports':
      if (f.length < 4 || f.length > 7) return 'wrong number of elements';
      if (f[0].length !== 3 || !/^-?[0-9.]+$/.test(f[3]) || !/^-?[0-9.]+$/.test(f[4])) return 'not of the proper format';
      return null;
    case 'airlines':
      return f.length < 8 ? 'wrong number of elements' : null;
    case 'aircraft':
      if (f.length !== 3) return 'wrong number of elements';
      return f[0].length !== 3 ? 'not of the proper format' : null;
    case 'classes':
      if (f.length !== 3) return 'wrong number of elements';
      return f[0].length !== 1 ? 'not of the proper format' : null;
    case 'flightlog':
      return f.length < 18 ? 'not an 18-field flight log' : null;
    default:
      return null;
  }
}

function checkLines(table, lines, problem) {
  const seen = new Set();
  const unique = (code, where) => {
    if (seen.has(code)) problem(`${where}: duplicate code ${code}`);
    seen.add(code);
  };
  lines.forEach((f, i) => {
    const where = `line ${i + 1}`;
    switch (table) {
      case 'airports':
        if (!/^[A-Z]{3}$/.test(f[0])) problem(`${where}: airport code ${f[0]}`);
        unique(f[0], where);
        if (!f[1]) problem(`${where}: empty airport name`);
        if (!f[2]) problem(`${where}: empty city`);
        if (!LAT_LON.test(f[3]) || Math.abs(Number(f[3])) > 90) problem(`${where}: latitude ${f[3]}`);
        if (!LAT_LON.test(f[4]) || Math.abs(Number(f[4])) > 180) problem(`${where}: longitude ${f[4]}`);
        if (Number(f[3]) === 0 && Number(f[4]) === 0) problem(`${where}: no position`);
        if (!GMT.test(f[5]) || Number(f[5]) < -12 || Number(f[5]) > 14) problem(`${where}: GMT offset ${f[5]}`);
        break;
      case 'airlines':
        if (!f[0]) problem(`${where}: empty airline name`);
        if (f[2] && !/^[A-Z0-9]{2}$/.test(f[2])) problem(`${where}: IATA code ${f[2]}`);
        if (f[2]) unique(f[2], where);
        if (f[3] && !/^[A-Z]{3}$/.test(f[3])) problem(`${where}: ICAO code ${f[3]}`);
        if (!f[2] && !f[3]) problem(`${where}: no airline code`);
        if (f[4] && !/^[0-9]{3}$/.test(f[4])) problem(`${where}: ticket code ${f[4]}`);
        break;
      case 'aircraft':
        if (!/^[A-Z0-9]{3}$/.test(f[0])) problem(`${where}: IATA aircraft code ${f[0]}`);
        unique(f[0], where);
        if (!/^[A-Z0-9]{2,4}$/.test(f[1])) problem(`${where}: ICAO aircraft code ${f[1]}`);
        if (!f[2]) problem(`${where}: empty aircraft type`);
        break;
      case 'classes':
        if (!/^[A-Z0-9+]{1,2}$/.test(f[0])) problem(`${where}: class code ${f[0]}`);
        unique(f[0], where);
        if (!f[1]) problem(`${where}: empty class name`);
        break;
      default:
        break;
    }
  });
}

function checkSample(flights, tables, problem) {
  const airports = new Map(tables.airports.map((f) => [f[0], [Number(f[3]), Number(f[4])]]));
  const airlineCodes = new Set(tables.airlines.flatMap((f) => [f[2], f[3]]).filter(Boolean));
  const aircraft = new Set(tables.aircraft.map((f) => f[0]));
  const classes = new Set(tables.classes.map((f) => f[0]));
  let nextDay = 0;
  let nullTimes = 0;
  let dateLine = 0;
  flights.forEach((f, i) => {
    const where = `flight line ${i + 1}`;
    if (!isDate(f[0])) problem(`${where}: departure date ${f[0]}`);
    if (!isDate(f[17])) problem(`${where}: arrival date ${f[17]}`);
    else if (dayDiff(f[0], f[17]) < 0 || dayDiff(f[0], f[17]) > 1) problem(`${where}: arrival ${f[17]} for departure ${f[0]}`);
    else if (dayDiff(f[0], f[17]) === 1) nextDay++;
    if (!airlineCodes.has(f[1])) problem(`${where}: airline ${f[1]} not in Airlines.txt`);
    if (!/^[0-9]{1,4}[A-Z]?$/.test(f[2])) problem(`${where}: flight number ${f[2]}`);
    for (const t of [4, 5, 7, 8]) {
      if (!TIME.test(f[t])) problem(`${where}: time ${f[t]}`);
      if (f[t] === 'NULL') nullTimes++;
    }
    for (const code of [f[3], f[6]]) {
      if (!airports.has(code)) problem(`${where}: airport ${code} not in Airports.txt`);
    }
    if (!classes.has(f[11])) problem(`${where}: class ${f[11]} not in Classes.txt`);
    if (!aircraft.has(f[13])) problem(`${where}: aircraft ${f[13]} not in Aircraft.txt`);
    if (f[15] !== 'Business' && f[15] !== 'Personal') problem(`${where}: category ${f[15]}`);
    if (!/^[0-9]+$/.test(f[10]) || !/^[0-9]+$/.test(f[16])) problem(`${where}: mile counts ${f[10]} ${f[16]}`);
    const from = airports.get(f[3]);
    const to = airports.get(f[6]);
    if (from && to) {
      const exact = distanceMiles(from[0], from[1], to[0], to[1]);
      if (String(Math.round(exact)) !== f[10]) problem(`${where}: fltMiles ${f[10]}, distance ${exact}`);
      // A mile count close to .5 could round the other way in another math library.
      if (Math.abs((exact % 1) - 0.5) < 1e-6) problem(`${where}: distance ${exact} is too close to .5`);
      if (Math.abs(from[1] - to[1]) > 180) dateLine++;
    }
  });
  if (!nextDay) problem('sample: no next-day arrival');
  if (!nullTimes) problem('sample: no NULL time');
  if (!dateLine) problem('sample: no route across the 180th meridian');
}

// The distance formula against known values (positions in degrees, miles).
function checkDistance(problem) {
  const cases = [
    [0, 0, 0, 1, 69.04676688141254],
    [0, 0, 90, 0, 6214.209019327129],
    [45, 10, 45, 11, 48.82312723361114],
    [51.4775, -0.461389, 51.4775, -0.461389, 0],
  ];
  for (const [a, b, c, d, miles] of cases) {
    const got = distanceMiles(a, b, c, d);
    if (Math.abs(got - miles) > 1e-9) problem(`distance (${a},${b})-(${c},${d}) is ${got}, expected ${miles}`);
  }
}

// Airports that the file must hold as stated: new airports with their cities,
// a code that moved, a closed airport kept for old flights, and large airports
// that must not change. Positions within `km` of the given one.
const WATCHED_AIRPORTS = [
  { code: 'BER', city: 'Berlin', lat: 52.3644, lon: 13.5099, km: 5 },
  { code: 'PKX', city: 'Beijing', lat: 39.5098, lon: 116.4083, km: 5 },
  { code: 'TFU', city: 'Chengdu', lat: 30.319, lon: 104.445, km: 5 },
  { code: 'IST', name: 'Istanbul Airport', city: 'Istanbul', lat: 41.26, lon: 28.74, km: 3 },
  { code: 'TXL', name: 'Berlin-Tegel International Airport', city: 'Berlin', lat: 52.5597, lon: 13.2877, km: 1 },
  { code: 'JFK', name: 'John F Kennedy International Airport', city: 'New York', lat: 40.639801, lon: -73.7789, km: 1 },
  { code: 'LHR', name: 'London Heathrow Airport', city: 'London', lat: 51.4706, lon: -0.461941, km: 1 },
  { code: 'NRT', name: 'Narita International Airport', city: 'Tokyo', lat: 35.764702, lon: 140.386002, km: 1 },
  { code: 'SYD', name: 'Sydney Kingsford Smith International Airport', city: 'Sydney', lat: -33.946098, lon: 151.177002, km: 1 },
];

// Returns one report line per watched airport; problems go to `problem`.
function checkWatchedAirports(airports, problem) {
  const byCode = new Map(airports.map((f) => [f[0], f]));
  return WATCHED_AIRPORTS.map((w) => {
    const f = byCode.get(w.code);
    if (!f) {
      problem(`${w.code} is missing`);
      return `${w.code}: missing`;
    }
    const off = distanceMiles(Number(f[3]), Number(f[4]), w.lat, w.lon) * 1.609344;
    if (w.name && f[1] !== w.name) problem(`${w.code}: name ${f[1]}, expected ${w.name}`);
    if (f[2] !== w.city) problem(`${w.code}: city ${f[2]}, expected ${w.city}`);
    if (off > w.km) problem(`${w.code}: ${off.toFixed(2)} km from ${w.lat}, ${w.lon}`);
    return `${w.code}: ${f[1]}, ${f[2]}, ${f[3]} ${f[4]}, GMT ${f[5]} (${off.toFixed(2)} km from the expected position)`;
  });
}

function checkAll(dir, report = () => {}) {
  const problems = [];
  checkDistance((m) => problems.push(m));
  const tables = {};
  for (const { file, table, fields, key } of FILES) {
    const problem = (m) => problems.push(`${file}: ${m}`);
    const full = path.join(dir, file);
    if (!fs.existsSync(full)) {
      problem('missing');
      continue;
    }
    const bytes = fs.readFileSync(full);
    if (bytes.length === 0) problem('empty');
    if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) problem('starts with a BOM');
    if (bytes.includes(0x0d)) problem('has a carriage return');
    if (!Buffer.from(bytes.toString('utf8'), 'utf8').equals(bytes)) problem('is not valid UTF-8');
    let lines;
    try {
      lines = readTable(full);
    } catch (e) {
      problem(e.message);
      continue;
    }
    tables[table] = lines;
    if (lines.length) {
      const first = firstLineProblem(table, lines[0]);
      if (first) problem(`first line refused by the reload: ${first}`);
    }
    lines.forEach((f, i) => {
      const where = `line ${i + 1}`;
      if (f.length !== fields) problem(`${where}: ${f.length} fields, expected ${fields}`);
      if (f.some((v) => v !== v.trim() || v.includes('\u2028'))) problem(`${where}: blank at the edge of a value or U+2028`);
      for (const idx of UNQUOTED[table]) {
        if (f[idx] !== undefined && f[idx].includes("'")) problem(`${where}: apostrophe in field ${idx + 1}`);
      }
      const back = ROUND_TRIP[table](f).join('\t');
      if (back !== f.join('\t')) problem(`${where}: reload and backup would write ${JSON.stringify(back)}`);
      if (i > 0 && compareText(lines[i - 1][key], f[key]) > 0) problem(`${where}: out of order`);
    });
    checkLines(table, lines, problem);
  }
  if (tables.airports) {
    report(`Airports.txt: ${tables.airports.length} airports`);
    for (const line of checkWatchedAirports(tables.airports, (m) => problems.push(`Airports.txt: ${m}`))) report(`  ${line}`);
  }
  if (tables.flightlog && tables.airports && tables.airlines && tables.aircraft && tables.classes) {
    checkSample(tables.flightlog, tables, (m) => problems.push(`Flightlog Sample.txt: ${m}`));
  }
  return problems;
}

module.exports = { checkAll };

if (require.main === module) {
  const dir = path.resolve(process.argv[2] || path.join(__dirname, '..', 'resources', 'data'));
  const problems = checkAll(dir, (line) => console.log(line));
  for (const p of problems) console.error(p);
  console.log(problems.length ? `${problems.length} problems` : 'all reference data files pass');
  process.exit(problems.length ? 1 : 0);
}
