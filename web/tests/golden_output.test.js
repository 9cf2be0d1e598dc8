// The page's WebAssembly module under Node against the golden file that every build of
// zephrane-cli reproduces: for each formula the weight and the monoisotopic mass bit for bit,
// and the weight's texts at 2 and 5 decimals byte for byte.
//
// The --raw columns are the shortest text that reads back to the mass, so they are compared
// by reading them back (JavaScript's Number() rounds correctly) and comparing the bits; "?"
// is an error, "inf" and "nan" what they say.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const createModule = require(path.join(process.env.ZEPHRANE_SITE, 'zephrane-module.js'));

// The lines of a file's bytes, each without its LF.
function linesOf(bytes) {
    const lines = [];
    for (let start = 0, end; (end = bytes.indexOf(0x0a, start)) !== -1; start = end + 1) {
        lines.push(bytes.subarray(start, end));
    }
    return lines;
}

function bitsOf(number) {
    return new BigUint64Array(new Float64Array([number]).buffer)[0];
}

// Whether a --raw text says what the module gave: an error, or the mass.
function rawMatches(raw, failed, weight) {
    if (raw === '?' || failed) {
        return raw === '?' && failed;
    }
    if (raw === 'nan') {
        return Number.isNaN(weight);
    }
    const expected = { inf: Infinity, '-inf': -Infinity }[raw] ?? Number(raw);
    return bitsOf(expected) === bitsOf(weight);
}

test('every formula of the golden file gives the weight and texts of zephrane-cli', async () => {
    const library = await createModule();
    const evaluate = (formula, decimals) => {
        library.HEAPU8.set(formula, library._PageFormulaBuffer(formula.length));
        const failed = library._PageEvaluate(decimals, '.'.charCodeAt(0)) !== 0;
        return {
            failed,
            weight: library._PageWeight(),
            text: failed ? '?' : library.UTF8ToString(library._PageWeightText()),
        };
    };
    // The monoisotopic mass of the formula last written, as zephrane-cli --mass monoisotopic
    // gives it; -1 for none.
    const monoisotopic = () => {
        const mass = library._PageMass(1);
        return { failed: mass === -1, mass };
    };

    const rows = fs.readFileSync(process.env.ZEPHRANE_GOLDEN, 'ascii').split('\n').slice(1, -1);
    assert.ok(rows.length > 3000, `only ${rows.length} rows in the golden file`);
    // The formula of each row with its escapes undone, as the build writes them
    // (tools/make-golden --formulas).
    const formulas = linesOf(fs.readFileSync(process.env.ZEPHRANE_GOLDEN_FORMULAS));
    assert.strictEqual(formulas.length, rows.length);
    const differences = [];
    for (const [index, row] of rows.entries()) {
        const [escaped, raw, twoDecimals, fiveDecimals, monoisotopicRaw] = row.split('\t');
        let formula = formulas[index];
        // zephrane-cli reads lines: a CR before the LF belongs to the line end.
        if (formula.at(-1) === 0x0d) {
            formula = formula.subarray(0, -1);
        }
        const atTwo = evaluate(formula, 2);
        const atFive = evaluate(formula, 5);
        const exact = monoisotopic();
        if (!rawMatches(raw, atTwo.failed, atTwo.weight) || atTwo.text !== twoDecimals ||
            atFive.text !== fiveDecimals || !rawMatches(monoisotopicRaw, exact.failed, exact.mass)) {
            differences.push(`${escaped}: expected ${raw} ${twoDecimals} ${fiveDecimals} ` +
                `${monoisotopicRaw}, got ${atTwo.weight} ${atTwo.text} ${atFive.text} ` +
                `${exact.failed ? '?' : exact.mass}`);
        }
    }
    assert.deepStrictEqual(differences.slice(0, 10), [], `${differences.length} rows differ`);
});
