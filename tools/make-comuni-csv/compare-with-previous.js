#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Checks a new place table against the one it replaces: for every place in
// force in the previous table, the name it had there must still give its code
// for every birth date of the place's present period, by the rule that chooses a birthplace by date. The
// days on which another place carries the same name, where the plain name is
// ambiguous, are listed with the suffixed names that give each code.
//
//   node tools/make-comuni-csv/compare-with-previous.js PREVIOUS.csv NEW.csv
//
// PREVIOUS may be the earlier three- or six-column table (every row is then
// in force when its `al` is empty), e.g. from `git show HEAD:data/comuni.csv`.
// Exits 1 when a place's code changed. Run by hand when the data is refreshed.
'use strict';

const {OPEN_START, OPEN_END, addDaysSafe, groupBy, readTable} = require('./table');

// A code's life: the first day of its first period to the last day of its last.
function lives(rows) {
    const out = new Map();
    for (const r of rows) {
        const life = out.get(r.code);
        if (!life) {
            out.set(r.code, {from: r.from, to: r.to});
        } else {
            life.from = r.from < life.from ? r.from : life.from;
            life.to = r.to > life.to ? r.to : life.to;
        }
    }
    return out;
}

// The codes the rule gives for a name and a birth date: the rows whose
// period holds it; else the codes whose life holds it; else, before every
// life, the code whose life starts first.
function choose(rowsOfName, lifeOf, date) {
    const holding = new Set(rowsOfName.filter((r) => r.from <= date && date <= r.to).map((r) => r.code));
    if (holding.size > 0) {
        return [...holding];
    }
    const codes = [...new Set(rowsOfName.map((r) => r.code))];
    const living = codes.filter((c) => lifeOf.get(c).from <= date && date <= lifeOf.get(c).to);
    if (living.length > 0) {
        return living;
    }
    if (codes.every((c) => date < lifeOf.get(c).from)) {
        const first = codes.reduce((a, b) => (lifeOf.get(b).from < lifeOf.get(a).from ? b : a));
        return codes.filter((c) => lifeOf.get(c).from === lifeOf.get(first).from);
    }
    return [];
}

// A code's present period: the latest start among its rows that last to its
// last day.
function presentPeriod(rowsOfCode, life) {
    const from = rowsOfCode.filter((r) => r.to === life.to).map((r) => r.from).sort().pop();
    return {from, to: life.to};
}

function show(date) {
    return date === OPEN_START ? '...' : date === OPEN_END ? '' : date;
}

function main() {
    const [previousFile, newFile] = process.argv.slice(2);
    if (!previousFile || !newFile) {
        console.error('usage: compare-with-previous.js PREVIOUS.csv NEW.csv');
        process.exit(2);
    }
    const previous = readTable(previousFile);
    const rows = readTable(newFile);
    const byName = groupBy(rows, (r) => r.name);
    const byCode = groupBy(rows, (r) => r.code);
    const lifeOf = lives(rows);

    const inForce = previous.filter((r) => r.to === OPEN_END);
    const changed = [];
    const shared = [];
    for (const old of inForce) {
        const rowsOfName = byName.get(old.name) || [];
        const rowsOfCode = byCode.get(old.code);
        if (!rowsOfCode || rowsOfName.length === 0) {
            changed.push(`${old.name} ${old.code}: ${!rowsOfCode ? 'code' : 'name'} no longer in the table`);
            continue;
        }
        const stretch = presentPeriod(rowsOfCode, lifeOf.get(old.code));
        // The choice changes only where a period or a life begins or ends.
        const dates = new Set([stretch.from]);
        for (const r of rowsOfName) {
            dates.add(r.from);
            dates.add(addDaysSafe(r.to, 1));
            dates.add(lifeOf.get(r.code).from);
            dates.add(addDaysSafe(lifeOf.get(r.code).to, 1));
        }
        const points = [...dates].filter((d) => stretch.from <= d && d <= stretch.to).sort();
        const spans = [];
        for (const [i, d] of points.entries()) {
            const codes = choose(rowsOfName, lifeOf, d).sort();
            const end = i + 1 < points.length ? addDaysSafe(points[i + 1], -1) : stretch.to;
            const verdict = codes.length === 1 && codes[0] === old.code ? 'same'
                            : codes.includes(old.code) ? `shared with ${codes.filter((c) => c !== old.code).join(', ')}`
                                                       : `gives ${codes.join(', ') || 'nothing'}`;
            const last = spans[spans.length - 1];
            if (last && last.verdict === verdict) {
                last.to = end;
            } else {
                spans.push({from: d, to: end, verdict});
            }
        }
        for (const s of spans.filter((s) => s.verdict !== 'same')) {
            const line = `${old.name} ${old.code} ${show(s.from)}..${show(s.to)}: ${s.verdict}`;
            if (s.verdict.startsWith('shared')) {
                const suffixed = [...byName.keys()]
                                     .filter((n) => n.startsWith(`${old.name} (`) &&
                                                    byName.get(n).every((r) => r.code === old.code))
                                     .sort();
                shared.push(`${line}; ${suffixed.join(', ') || 'NO SUFFIXED NAME'}`);
            } else {
                changed.push(line);
            }
        }
    }
    console.log(`places in force in ${previousFile}: ${inForce.length}`);
    console.log(`ambiguous on days another place carries the name: ${shared.length}`);
    for (const line of shared) {
        console.log(`  ${line}`);
    }
    console.log(`codes changed: ${changed.length}`);
    for (const line of changed) {
        console.log(`  ${line}`);
    }
    process.exit(changed.length > 0 || shared.some((l) => l.endsWith('NO SUFFIXED NAME')) ? 1 : 0);
}

main();
