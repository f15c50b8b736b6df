// SPDX-License-Identifier: MIT
// What the scripts of the place table share: its open bounds, its days and its rows.
'use strict';

const fs = require('fs');

const OPEN_START = '0000-01-01';  // a foreign state known since ever
const OPEN_END = '9999-12-31';    // in force

// The ISO day `n` days after `s` (before it for a negative `n`).
function addDays(s, n) {
    const d = new Date(s + 'T00:00:00Z');
    d.setUTCDate(d.getUTCDate() + n);
    return d.toISOString().slice(0, 10);
}

// As addDays, but an open start or end stays open.
function addDaysSafe(s, n) {
    return s === OPEN_END || s === OPEN_START ? s : addDays(s, n);
}

function groupBy(items, key) {
    const groups = new Map();
    for (const item of items) {
        const k = key(item);
        if (!groups.has(k)) {
            groups.set(k, []);
        }
        groups.get(k).push(item);
    }
    return groups;
}

// The rows of a table of places, {name, province, code, from, to}: the
// columns comune;provincia;codice, then dal and al where the header has them
// (an empty or missing one is open).
function readTable(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l !== '');
    const header = lines[0].split(';');
    if (header.slice(0, 3).join(';') !== 'comune;provincia;codice') {
        throw new Error(`${file}: not a table of places`);
    }
    const dal = header.indexOf('dal');
    const al = header.indexOf('al');
    return lines.slice(1).map((l) => {
        const f = l.split(';');
        return {
            name: f[0],
            province: f[1],
            code: f[2],
            from: dal >= 0 && f[dal] ? f[dal] : OPEN_START,
            to: al >= 0 && f[al] ? f[al] : OPEN_END,
        };
    });
}

module.exports = {OPEN_START, OPEN_END, addDays, addDaysSafe, groupBy, readTable};
