'use strict';
// Tests of the airport merge rules: node --test tools/  (needs no npm packages)

const test = require('node:test');
const assert = require('node:assert');
const { cityFromName, cityFor, standardOffset, mergeAirports } = require('./airports');

test('a city from an airport name drops the words that name the kind of place', () => {
  const cases = [
    ['Ararat Airport', 'Ararat'],
    ['Chengdu Tianfu International Airport', 'Chengdu Tianfu'],
    ['Meyers Chuck Sea Plane Base', 'Meyers Chuck'],
    ['Charlevoix Municipal', 'Charlevoix'],
    ['Tres Arroyos Airport', 'Tres Arroyos'],
    ['Glendale Heliport (closed)', 'Glendale'],
    ["Ji'An/Jing Gang Shan Airport", "Ji'An"],
    ['International Airport', 'International Airport'],
  ];
  for (const [name, city] of cases) assert.strictEqual(cityFromName(name), city, name);
});

test('the city rule: a named nearby city, the nearest for a large airport, else the name', () => {
  const places = [
    { city: 'Berlin', lat: 52.38, lon: 13.5225, country: 'Germany' }, // Schönefeld
    { city: 'Potsdam', lat: 52.36, lon: 13.45, country: 'Germany' },
    { city: 'Chengdu', lat: 30.578501, lon: 103.946999, country: 'China' },
    { city: 'Basel', lat: 47.59, lon: 7.529, country: 'Switzerland' },
  ];
  const cases = [
    // The named city wins over a nearer one.
    [{ name: 'Berlin Brandenburg Airport', lat: 52.3644, lon: 13.451, country: 'Germany' }, 'Berlin'],
    // 56 km away and large: the nearest city.
    [{ name: 'Tianfu Airport', lat: 30.319, lon: 104.445, country: 'China', large: true }, 'Chengdu'],
    // Not large: the name.
    [{ name: 'Tianfu Airport', lat: 30.319, lon: 104.445, country: 'China' }, 'Tianfu'],
    // Beyond 60 km, or across a border: the name.
    [{ name: 'Far Away Airport', lat: 31.2, lon: 104.445, country: 'China', large: true }, 'Far Away'],
    [{ name: 'Mulhouse Airport', lat: 47.6, lon: 7.53, country: 'France', large: true }, 'Mulhouse'],
  ];
  for (const [airport, city] of cases) assert.strictEqual(cityFor(airport, places), city, airport.name);
});

test('GMT offsets are standard time, on both hemispheres and at half hours', () => {
  const cases = [
    ['Europe/Berlin', 1], ['America/New_York', -5], ['Australia/Sydney', 10], ['Asia/Kolkata', 5.5],
    ['America/St_Johns', -3.5], ['Asia/Kathmandu', 5.75], ['UTC', 0], ['Nowhere/Nothing', null], ['', null],
  ];
  for (const [zone, offset] of cases) assert.strictEqual(standardOffset(zone), offset, zone);
});

test('merging keeps every old code, moves and adds from the current source', () => {
  const old = (code, name, city, lat, lon, gmt = 0) => ({ code, name, city, country: 'Turkey', lat, lon, gmt });
  const cur = (iata, airport, lat, lon, type, time = 'Europe/Istanbul', scheduled = 'TRUE') => ({
    iata, airport, latitude: lat, longitude: lon, type, time, scheduled_service: scheduled, country_code: 'TR', utc: 3,
  });
  const oldRows = [
    old('IST', 'Atatürk International Airport', 'Istanbul', 40.976898, 28.8146, 2),
    old('SAW', 'Sabiha Gökçen International Airport', 'Istanbul', 40.898602, 29.3092, 3),
    old('ESB', 'Esenboğa International Airport', 'Ankara', 40.128101, 32.995098, 3),
    old('OLD', 'Gone Airport', 'Somewhere', 39, 30, 2),
    old('FAR', 'Far Airport', 'Old City', 38, 27, 2),
    old('NOC', 'Nocity Airport', '', 37.5, 36.5, 3),
  ];
  const current = [
    cur('IST', 'Istanbul Airport', 41.259899, 28.742733, 'large_airport'),
    cur('SAW', 'Sabiha Gokcen International Airport', 40.9, 29.31, 'large_airport'),
    cur('ESB', 'Ankara Esenboga Airport (closed)', 40.5, 33.5, 'large_airport'),
    cur('FAR', 'Elsewhere Airport', -20, 140, 'small_airport', 'Australia/Brisbane'),
    cur('NEW', 'New Istanbul Field', 41.1, 28.9, 'small_airport'),
    cur('SML', 'Small Strip Airport', 37, 35, 'small_airport', 'Europe/Istanbul', 'FALSE'),
    cur('MED', 'Medium Airport', 37, 30, 'medium_airport', 'Europe/Istanbul', 'FALSE'),
    cur('nop', 'Bad Code Airport', 37, 30, 'large_airport'),
  ];
  const { rows, stats } = mergeAirports(oldRows, current);
  assert.deepStrictEqual(rows, [
    ['ESB', 'Esenboğa International Airport', 'Ankara', '40.500000', '33.500000', '3.000'],
    ['FAR', 'Elsewhere Airport', 'Elsewhere', '-20.000000', '140.000000', '10.000'],
    ['IST', 'Istanbul Airport', 'Istanbul', '41.259899', '28.742733', '3.000'],
    ['MED', 'Medium Airport', 'Medium', '37.000000', '30.000000', '3.000'],
    ['NEW', 'New Istanbul Field', 'Istanbul', '41.100000', '28.900000', '3.000'],
    ['NOC', 'Nocity Airport', 'Nocity', '37.500000', '36.500000', '3.000'],
    ['OLD', 'Gone Airport', 'Somewhere', '39.000000', '30.000000', '2.000'],
    ['SAW', 'Sabiha Gökçen International Airport', 'Istanbul', '40.898602', '29.309200', '3.000'],
  ]);
  assert.deepStrictEqual(
    { kept: stats.kept, onlyOld: stats.onlyOld, added: stats.added, moved: stats.moved },
    { kept: 6, onlyOld: 2, added: 2, moved: 3 },
  );
  assert.deepStrictEqual(stats.moves.map((m) => m.code), ['FAR', 'ESB', 'IST']);
});
