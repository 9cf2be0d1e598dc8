// The page opened from its file in headless Chromium and worked as a user works the window:
// typing, clicking, Enter, Tab and the arrow keys. Every test watches that the page asks for
// nothing but its own files and data: URLs.
'use strict';

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { launchChromium, pageAddress } = require('./chromium.js');

const Banner = ' Developer website  https://corvella.example.org/zephrane';
const Olive = 'rgb(128, 128, 0)';
const Blue = 'rgb(0, 0, 255)';
const Red = 'rgb(255, 0, 0)';
const WideScreen = { width: 1024, height: 768 };
const PhoneScreen = { width: 360, height: 740 };

let browser;
const requested = [];

before(async () => {
    browser = await launchChromium();
});

after(async () => {
    await browser.close();
    const foreign = requested.filter((url) => !/^(file|data):/.test(url));
    assert.deepStrictEqual(foreign, [], 'the page asked for something outside its folder');
    assert.ok(requested.length > 0, 'no request was seen at all');
});

// The page, loaded and ready to compute, in a context of its own (a fresh browser profile)
// with the browser's language `locale`.
async function openPage({ locale = 'en-US', viewport = WideScreen, address = pageAddress(),
    requests = requested } = {}) {
    const context = await browser.newContext({ locale, viewport });
    context.on('request', (request) => requests.push(request.url()));
    context.on('websocket', (socket) => requests.push(socket.url()));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            errors.push(message.text());
        }
    });
    await page.goto(address);
    await page.waitForSelector('main:not([aria-busy])');
    // Counts what the live region is given to say.
    await page.evaluate(() => {
        window.announcements = [];
        new MutationObserver(() => {
            window.announcements.push(document.getElementById('outcome-notice').textContent);
        }).observe(document.getElementById('outcome-notice'), { childList: true, subtree: true });
    });
    page.errors = errors;
    return page;
}

async function closePage(page) {
    assert.deepStrictEqual(page.errors, [], 'the page reported errors');
    await page.context().close();
}

function windowState(page) {
    return page.evaluate(() => {
        const formula = document.getElementById('formula');
        const status = document.getElementById('status');
        return {
            result: document.getElementById('result').value,
            status: status.textContent,
            statusColour: getComputedStyle(status).backgroundColor,
            selection: [formula.selectionStart, formula.selectionEnd],
            focused: document.activeElement.id || document.activeElement.value,
            announcements: window.announcements,
        };
    });
}

// What the page shows below the composition: the monoisotopic mass or why there is none
// (null where hidden), and the ions' rows.
function exactMasses(page) {
    return page.evaluate(() => {
        const shown = (element) => element.getClientRects().length > 0;
        const mass = document.getElementById('monoisotopic-mass');
        const problem = document.getElementById('exact-mass-problem');
        const ions = document.getElementById('ions');
        return {
            shown: shown(document.getElementById('exact-masses')),
            monoisotopicMass: shown(mass) ? document.getElementById('monoisotopic-mass-value').textContent : null,
            problem: shown(problem) ? problem.textContent : null,
            ions: shown(ions) ? [...ions.tBodies[0].rows].map((row) => [...row.cells].map((cell) => cell.textContent)) : [],
        };
    });
}

async function chooseDecimals(page, decimals) {
    await page.getByRole('radio', { name: String(decimals) }).check();
}

// The three ways to start a computation from the formula field. A click on the button
// computes twice, as in the window: the field loses the focus to the button, then the click.
const Actions = {
    button: (page) => page.getByRole('button', { name: 'Molecular Weight' }).click(),
    enter: (page) => page.locator('#formula').press('Enter'),
    // Tab from the formula field moves to the decimals, the next control in the tab order.
    leave: (page) => page.locator('#formula').press('Tab'),
};

describe('the page from its file', () => {
    test('opens as the window does: texts, colour, focus, no computation', async () => {
        const page = await openPage();
        assert.strictEqual(await page.title(), 'Zephrane by Corvella');
        assert.strictEqual(await page.locator('h1').textContent(), 'Zephrane by Corvella');
        assert.strictEqual(await page.locator('label[for=formula]').textContent(),
            'Formula of Chemical Compound');
        assert.strictEqual(await page.locator('#formula').inputValue(), 'H2O');
        assert.strictEqual(await page.locator('#compute').textContent(), 'Molecular Weight->');
        assert.strictEqual(await page.locator('#decimals legend').textContent(), 'Decimals');
        assert.deepStrictEqual(await page.locator('#decimals label').allTextContents(),
            ['2', '3', '4', '5']);
        assert.ok(await page.getByRole('radio', { name: '2' }).isChecked());
        assert.ok(await page.locator('#composition').isHidden());
        assert.ok(await page.locator('#exact-masses').isHidden());
        assert.deepStrictEqual(await windowState(page), {
            result: '18.01528', status: Banner, statusColour: Olive, selection: [0, 3],
            focused: 'formula', announcements: [],
        });
        await closePage(page);
    });

    test('labels every control so that it is found by its role and name', async () => {
        const page = await openPage();
        for (const [role, name] of [['textbox', 'Formula of Chemical Compound'],
            ['button', 'Molecular Weight'], ['textbox', 'Molecular weight'], ['group', 'Decimals'],
            ['radio', '2'], ['radio', '3'], ['radio', '4'], ['radio', '5'], ['heading', 'Zephrane by Corvella']]) {
            assert.strictEqual(await page.getByRole(role, { name, exact: true }).count(), 1,
                `${role} "${name}"`);
        }
        const liveRegions = await page.locator(
            '[aria-live], [role=status], [role=alert], [role=log], output').evaluateAll(
            (found) => found.map((element) => element.getAttribute('aria-live')));
        assert.deepStrictEqual(liveRegions, ['polite'], 'one polite live region');
        await closePage(page);
    });

    // The exact masses are sums of the isotope table's masses (1H 1.00782503223, 14N
    // 14.00307400443, 16O 15.99491461957, 23Na 22.989769282, 32S 31.9720711744, 35Cl
    // 34.968852682, 39K 38.9637064864) and the electron's (0.000548579909065) in exact
    // decimals, so water's [M+H]+ is 19.017841136351: one from the average weight, or without
    // the electron, differs at 3 decimals.
    const cases = [
        { name: 'water by the button at 2 decimals', formula: 'H2O', decimals: 2, action: 'button',
          result: '18.02', status: Banner, statusColour: Blue,
          composition: [['H', '2', '2.02', '11.19'], ['O', '1', '16.00', '88.81']],
          monoisotopicMass: '18.01',
          ions: [['[M+H]+', '19.02'], ['[M+NH4]+', '36.04'], ['[M+Na]+', '41.00'],
            ['[M+K]+', '56.97'], ['[M-H]-', '17.00'], ['[M+Cl]-', '52.98']] },
        { name: 'water by Enter at 3 decimals', formula: 'H2O', decimals: 3, action: 'enter',
          result: '18.015', status: Banner, statusColour: Blue,
          composition: [['H', '2', '2.016', '11.190'], ['O', '1', '15.999', '88.810']],
          monoisotopicMass: '18.011',
          ions: [['[M+H]+', '19.018'], ['[M+NH4]+', '36.044'], ['[M+Na]+', '41.000'],
            ['[M+K]+', '56.974'], ['[M-H]-', '17.003'], ['[M+Cl]-', '52.980']] },
        { name: 'ammonium sulfate by Enter at 5 decimals', formula: '(NH4)2SO4', decimals: 5,
          action: 'enter', result: '132.14060', status: Banner, statusColour: Blue, selection: [0, 9],
          composition: [['H', '8', '8.06352', '6.10223'], ['N', '2', '28.01348', '21.19975'],
            ['O', '4', '63.99760', '48.43144'], ['S', '1', '32.06600', '24.26658']],
          monoisotopicMass: '132.02048',
          ions: [['[M+H]+', '133.02775'], ['[M+NH4]+', '150.05430'], ['[M+Na]+', '155.00970'],
            ['[M+K]+', '170.98364'], ['[M-H]-', '131.01320'], ['[M+Cl]-', '166.98988']] },
        { name: 'pertechnetate: a weight, but no exact mass and why', formula: 'TcO4',
          decimals: 2, action: 'button', result: '162.00', status: Banner, statusColour: Blue,
          composition: [['O', '4', '64.00', '39.51'], ['Tc', '1', '98.00', '60.49']],
          exactMassProblem: 'Reason: Tc has no natural isotopic composition, so no exact mass!' },
        { name: 'a small letter by leaving the field: the bad character selected', formula: 'h2o',
          decimals: 2, action: 'leave', result: '?', statusColour: Red, selection: [0, 1],
          status: 'Reason: Atomic number for  h not found!' },
        { name: 'an unclosed group by Enter: the caret after the last character', formula: '(OH',
          decimals: 3, action: 'enter', result: '?', statusColour: Red, selection: [3, 3],
          status: "Reason: ')' Expected!" },
        { name: 'a character outside the BMP counted as one, selected whole', formula: 'H😀2',
          decimals: 2, action: 'enter', result: '?', statusColour: Red, selection: [1, 3],
          status: 'Reason: Atomic number for  😀 not found!' },
        { name: 'an empty field weighs nothing', formula: '', decimals: 2, action: 'button',
          result: '0.00', status: Banner, statusColour: Blue, composition: null },
    ];
    for (const expected of cases) {
        test(`computes ${expected.name}`, async () => {
            const page = await openPage();
            await chooseDecimals(page, expected.decimals);
            await page.locator('#formula').fill(expected.formula);
            // Choosing the decimals took the focus from the field, which computed.
            await page.evaluate(() => { window.announcements = []; });
            await Actions[expected.action](page);
            const state = await windowState(page);
            assert.strictEqual(state.result, expected.result);
            assert.strictEqual(state.status, expected.status);
            assert.strictEqual(state.statusColour, expected.statusColour);
            if (expected.selection) {
                assert.deepStrictEqual(state.selection, expected.selection);
            }
            const words = expected.result === '?' ? expected.status
                : `Molecular weight ${expected.result}`;
            assert.deepStrictEqual(state.announcements,
                Array(expected.action === 'button' ? 2 : 1).fill(words));
            const rows = await page.locator('#composition tbody tr').evaluateAll((found) =>
                found.map((row) => [...row.cells].map((cell) => cell.textContent)));
            assert.deepStrictEqual(rows, expected.composition || []);
            assert.strictEqual(await page.locator('#composition').isVisible(),
                Boolean(expected.composition));
            assert.deepStrictEqual(await exactMasses(page), {
                shown: Boolean(expected.composition),
                monoisotopicMass: expected.monoisotopicMass || null,
                problem: expected.exactMassProblem || null,
                ions: expected.ions || [],
            });
            await closePage(page);
        });
    }

    test('a valid formula after an error restores the banner and the blue bar', async () => {
        const page = await openPage();
        await page.locator('#formula').fill('h2o');
        await Actions.enter(page);
        await page.locator('#formula').fill('H2O');
        await Actions.enter(page);
        const state = await windowState(page);
        assert.deepStrictEqual([state.result, state.status, state.statusColour],
            ['18.02', Banner, Blue]);
        assert.deepStrictEqual(state.announcements,
            ['Reason: Atomic number for  h not found!', 'Molecular weight 18.02']);
        await closePage(page);
    });

    test('new decimals change nothing until the next computation', async () => {
        const page = await openPage();
        await Actions.button(page);
        await chooseDecimals(page, 5);
        assert.strictEqual((await windowState(page)).result, '18.02');
        await Actions.button(page);
        assert.strictEqual((await windowState(page)).result, '18.01528');
        await closePage(page);
    });

    test('works by keyboard in the window\'s tab order, announcing each computation once', async () => {
        const page = await openPage();
        const focusAfter = async (key) => {
            await page.keyboard.press(key);
            return (await windowState(page)).focused;
        };
        // The window's order: result, button, formula, decimals.
        assert.strictEqual(await focusAfter('Shift+Tab'), 'compute');
        assert.strictEqual(await focusAfter('Shift+Tab'), 'result');
        assert.strictEqual(await focusAfter('Tab'), 'compute');
        // Leaving the formula field computed once; the button by Space computes once more.
        assert.deepStrictEqual((await windowState(page)).announcements, ['Molecular weight 18.02']);
        await page.keyboard.press('Space');
        assert.strictEqual(await focusAfter('Tab'), 'formula');
        // Tab leaves the formula field for the checked decimals: a third computation.
        assert.strictEqual(await focusAfter('Tab'), '2');
        await page.keyboard.press('ArrowDown');
        assert.ok(await page.getByRole('radio', { name: '3' }).isChecked());
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.type('CuSO4');
        await page.keyboard.press('Enter');
        const state = await windowState(page);
        assert.strictEqual(state.result, '159.610');
        assert.deepStrictEqual(state.announcements, ['Molecular weight 18.02',
            'Molecular weight 18.02', 'Molecular weight 18.02', 'Molecular weight 159.610']);
        await closePage(page);
    });

    // Egyptian Arabic's decimal symbol is outside ASCII: the full stop stands in for it.
    for (const [locale, result, hydrogen, monoisotopic, protonated] of [
        ['de-DE', '18,015', ['H', '2', '2,016', '11,190'], '18,011', ['[M+H]+', '19,018']],
        ['ar-EG', '18.015', ['H', '2', '2.016', '11.190'], '18.011', ['[M+H]+', '19.018']]]) {
        test(`takes the decimal symbol from the browser's language (${locale})`, async () => {
            const page = await openPage({ locale });
            await chooseDecimals(page, 3);
            await Actions.button(page);
            assert.strictEqual((await windowState(page)).result, result);
            assert.deepStrictEqual(await page.locator('#composition tbody tr').first().evaluate(
                (row) => [...row.cells].map((cell) => cell.textContent)), hydrogen);
            const exact = await exactMasses(page);
            assert.deepStrictEqual([exact.monoisotopicMass, exact.ions[0]], [monoisotopic, protonated]);
            // Water's tallest peak is its monoisotopic mass.
            const symbol = result.charAt(2);
            const pattern = await isotopePattern(page);
            assert.deepStrictEqual(pattern.rows[0].slice(0, 2), [monoisotopic, `100${symbol}000`]);
            assert.ok(pattern.rows[0][2].startsWith(`0${symbol}99`), pattern.rows[0][2]);
            // Hydrogen's single peak, on an axis a unit wide: ticks with decimals.
            await page.locator('#formula').fill('H2');
            await Actions.enter(page);
            const tickTexts = await page.locator('#pattern-plot .x-tick-label').allTextContents();
            assert.ok(tickTexts.some((tick) => tick.includes(symbol)) &&
                tickTexts.every((tick) => /^\d+([.,]\d+)?$/.test(tick) && !tick.includes(symbol === '.' ? ',' : '.')),
            tickTexts.join(' '));
            await closePage(page);
        });
    }

    test('lays the controls out where the window has them, at its proportions', async () => {
        const page = await openPage();
        const origin = await page.locator('.client-area').boundingBox();
        const scale = origin.width / 430;
        const laidOut = { formula: [16, 32, 328, 24], compute: [16, 80, 144, 25],
            result: [168, 80, 176, 24], decimals: [344, 8, 73, 105] };
        for (const [id, [left, top, width, height]] of Object.entries(laidOut)) {
            const box = await page.locator(`#${id}`).boundingBox();
            const actual = [box.x - origin.x, box.y - origin.y, box.width, box.height]
                .map((value) => Math.round(value / scale));
            assert.deepStrictEqual(actual, [left, top, width, height], id);
        }
        const status = await page.locator('#status').boundingBox();
        assert.deepStrictEqual([Math.round(status.width / scale), Math.round(status.height / scale)],
            [430, 23]);
        await closePage(page);
    });

    test('shows everything on a phone\'s narrow screen, nothing cut or off the side', async () => {
        const page = await openPage({ viewport: PhoneScreen });
        // A long weight with its ions, the long reasons there are none, and a protein's
        // isotope pattern at the most decimals.
        await chooseDecimals(page, 5);
        for (const formula of ['(NH4)2SO4(C2H5)2O' + 'H2O'.repeat(8), 'TcO4', 'C254H377N65O75S6']) {
            await page.locator('#formula').fill(formula);
            await Actions.button(page);
            const overflowing = await page.evaluate(() => [...document.querySelectorAll(
                'h1, label, input, button, fieldset, legend, #status, #composition, #exact-masses p, #ions, ' +
                '#isotope-pattern p, #pattern-plot, #pattern-peaks')]
                .filter((element) => element.getClientRects().length > 0 &&
                    (element.getBoundingClientRect().right > document.documentElement.clientWidth ||
                     element.getBoundingClientRect().left < 0 ||
                     (element.tagName !== 'INPUT' && element.scrollWidth > element.clientWidth + 1)))
                .map((element) => element.id || element.textContent));
            assert.deepStrictEqual(overflowing, [], formula);
            assert.ok(await page.evaluate(() =>
                document.documentElement.scrollWidth <= document.documentElement.clientWidth));
        }
        for (const role of ['button', 'textbox', 'radio']) {
            for (const control of await page.getByRole(role).all()) {
                assert.ok(await control.isVisible());
            }
        }
        await closePage(page);
    });

    test('axe-core finds no violation, wide and narrow, before and after computing', async () => {
        const axeSource = fs.readFileSync(require.resolve('axe-core'), 'utf8');
        for (const viewport of [WideScreen, PhoneScreen]) {
            const page = await openPage({ viewport });
            // The page's policy lets in only its own scripts: axe comes in as the browser's,
            // and without fetching the style sheets again, which the policy forbids.
            await page.evaluate(axeSource);
            const violations = async () => (await page.evaluate(() => window.axe.run(document, { preload: false })))
                .violations.map((violation) => `${violation.id}: ${violation.help}`);
            assert.deepStrictEqual(await violations(), [], 'at start');
            await Actions.button(page);
            assert.deepStrictEqual(await violations(), [], 'with a weight, its composition and ions');
            await page.locator('#pattern-resolution').selectOption('100000');
            assert.deepStrictEqual(await violations(), [], 'with the fine structure');
            await page.locator('#formula').fill('TcO4');
            await Actions.enter(page);
            assert.deepStrictEqual(await violations(), [], 'with a weight but no exact mass');
            await page.locator('#formula').fill('h2o');
            await Actions.enter(page);
            assert.deepStrictEqual(await violations(), [], 'with an error');
            await closePage(page);
        }
    });

    test('works from a static web server, asking it for the page\'s five files only', async () => {
        const site = path.dirname(new URL(pageAddress()).pathname);
        const server = http.createServer((request, response) => {
            const file = path.join(site, path.basename(new URL(request.url, 'http://x').pathname));
            fs.readFile(file, (error, bytes) => {
                response.writeHead(error ? 404 : 200, { 'Content-Type':
                    { '.html': 'text/html', '.css': 'text/css' }[path.extname(file)] || 'text/javascript' });
                response.end(error ? '' : bytes);
            });
        });
        await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
        const served = [];
        const page = await openPage({
            address: `http://localhost:${server.address().port}/index.html`, requests: served });
        await page.locator('#formula').fill('(NH4)2SO4');
        await Actions.enter(page);
        assert.strictEqual((await windowState(page)).result, '132.14');
        await closePage(page);
        server.close();
        assert.deepStrictEqual(served.map((url) => new URL(url).pathname).sort(),
            ['/index.html', '/page.js', '/pattern-plot.js', '/style.css', '/zephrane-module.js']);
    });

    test('stores nothing in the browser', async () => {
        const page = await openPage();
        await Actions.enter(page);
        const stored = await page.evaluate(async () => ({
            local: localStorage.length,
            session: sessionStorage.length,
            cookie: document.cookie,
            databases: (await indexedDB.databases()).length,
            caches: typeof caches === 'undefined' ? 0 : (await caches.keys()).length,
        }));
        assert.deepStrictEqual(stored, { local: 0, session: 0, cookie: '', databases: 0, caches: 0 });
        await closePage(page);
    });
});

// What the page shows of the isotope pattern: the reason there is none, the mixture's note,
// the table's rows, and the plot read back the way an eye reads it: each stick's place and
// height through the axes' tick labels, and the peaks' labels with their boxes.
function isotopePattern(page) {
    return page.evaluate(() => {
        const shown = (element) => element.getClientRects().length > 0;
        const svg = document.getElementById('pattern-plot');
        const number = (element) => Number(element.textContent);
        const box = (element) => {
            const { x, y, width, height } = element.getBBox();
            return { left: x, right: x + width, top: y, bottom: y + height };
        };
        const attribute = (element, name) => Number(element.getAttribute(name));
        return {
            shown: shown(document.getElementById('isotope-pattern')),
            problem: shown(document.getElementById('pattern-problem'))
                ? document.getElementById('pattern-problem').textContent : null,
            mixture: shown(document.getElementById('pattern-mixture')),
            rows: shown(document.getElementById('pattern-peaks'))
                ? [...document.getElementById('pattern-peaks').tBodies[0].rows]
                    .map((row) => [...row.cells].map((cell) => cell.textContent)) : [],
            plotShown: shown(svg),
            size: { width: svg.clientWidth, height: svg.clientHeight },
            sticks: [...svg.querySelectorAll('.stick')].map((stick) => ({ x: attribute(stick, 'x1'),
                base: attribute(stick, 'y1'), top: attribute(stick, 'y2') })),
            xTicks: [...svg.querySelectorAll('.x-tick-label')].map((label) =>
                ({ value: number(label), at: attribute(label, 'x'), box: box(label) })),
            yTicks: [...svg.querySelectorAll('.y-tick-label')].map((label) =>
                ({ value: number(label), at: attribute(label, 'y'), box: box(label) })),
            labels: [...svg.querySelectorAll('.peak-label')].map((label) =>
                ({ text: label.textContent, x: attribute(label, 'x'), box: box(label) })),
        };
    });
}

// The straight line through the first and last of `ticks` ({value, at}): value from place.
function axisScale(ticks) {
    const first = ticks[0];
    const last = ticks[ticks.length - 1];
    return (at) => first.value + (at - first.at) * (last.value - first.value) / (last.at - first.at);
}

function boxesMeet(first, second) {
    return first.left < second.right && second.left < first.right &&
        first.top < second.bottom && second.top < first.bottom;
}

// Checks that the plot draws the table: one stick per row at its m/z and as tall as its
// intensity, on axes whose labels tell the truth, with labels that name their sticks, meet no
// other label and stay inside the plot.
function assertPlotFollowsTable(pattern, what) {
    const { rows, sticks, xTicks, yTicks, labels, size } = pattern;
    assert.strictEqual(sticks.length, rows.length, `${what}: a stick per peak`);
    assert.ok(xTicks.length >= 2, `${what}: x ticks`);
    assert.deepStrictEqual(yTicks.map((tick) => tick.value), [0, 25, 50, 75, 100], what);
    const massToChargeAt = axisScale(xTicks);
    const percentAt = axisScale(yTicks);
    // Ticks evenly spaced in value and in place, so that the line through two holds for all.
    for (const tick of xTicks) {
        assert.ok(Math.abs(massToChargeAt(tick.at) - tick.value) < 1e-6, `${what}: x tick ${tick.value}`);
    }
    const unitsPerPixel = Math.abs(massToChargeAt(1) - massToChargeAt(0));
    rows.forEach(([massToCharge, intensity], index) => {
        const stick = sticks[index];
        assert.ok(Math.abs(massToChargeAt(stick.x) - Number(massToCharge)) <= unitsPerPixel,
            `${what}: stick ${index} at ${massToChargeAt(stick.x)}, not ${massToCharge}`);
        assert.ok(Math.abs(percentAt(stick.base)) < 1e-6, `${what}: stick ${index} from 0`);
        assert.ok(Math.abs(percentAt(stick.top) - Number(intensity)) < 0.01,
            `${what}: stick ${index} to ${percentAt(stick.top)} %, not ${intensity}`);
    });
    const tallest = rows.findIndex((row) => Number(row[1]) === 100);
    assert.ok(labels.some((label) => label.text === rows[tallest][0]), `${what}: the tallest peak labelled`);
    for (const [index, label] of labels.entries()) {
        const row = rows.findIndex((cells) => cells[0] === label.text);
        assert.ok(row >= 0 && label.x === sticks[row].x, `${what}: label ${label.text} on its stick`);
        assert.ok(label.box.bottom <= sticks[row].top, `${what}: label ${label.text} above its stick`);
        for (const other of labels.slice(index + 1)) {
            assert.ok(!boxesMeet(label.box, other.box), `${what}: ${label.text} meets ${other.text}`);
        }
    }
    for (const text of [...labels, ...xTicks, ...yTicks]) {
        assert.ok(text.box.left >= 0 && text.box.right <= size.width && text.box.top >= 0 &&
            text.box.bottom <= size.height, `${what}: ${text.text || text.value} inside the plot`);
    }
}

describe('the isotope pattern', () => {
    // Chlorobenzene's M+2 is 37Cl's share against 35Cl's, 24.22 against 75.78: about 32 % of
    // M; its M+1 mostly one 13C of six, about 6.5 %. Its M is the monoisotopic mass.
    test('draws chlorobenzene\'s 3:1 M+2 and its table, on a computer and on a phone', async () => {
        const page = await openPage();
        await chooseDecimals(page, 3);
        await page.locator('#formula').fill('C6H5Cl');
        await Actions.enter(page);
        for (const viewport of [WideScreen, PhoneScreen]) {
            // The same page turned into a phone: the plot is drawn again at its new width.
            await page.setViewportSize(viewport);
            await page.waitForFunction((width) =>
                Math.abs(document.querySelector('#pattern-plot').viewBox.baseVal.width - width) < 1,
            await page.locator('#pattern-plot').evaluate((svg) => svg.clientWidth));
            const pattern = await isotopePattern(page);
            assert.deepStrictEqual([pattern.shown, pattern.problem, pattern.mixture, pattern.plotShown],
                [true, null, false, true]);
            assert.deepStrictEqual(pattern.rows.map((row) => row[0]),
                ['112.008', '113.011', '114.005', '115.008']);
            const intensities = pattern.rows.map((row) => Number(row[1]));
            assert.strictEqual(intensities[0], 100);
            assert.ok(intensities[1] > 6.3 && intensities[1] < 6.8, `M+1 ${intensities[1]}`);
            assert.ok(intensities[2] > 31.9 && intensities[2] < 32.6, `M+2 ${intensities[2]}`);
            // The probabilities: in the intensities' proportions, covering nearly all molecules.
            const probabilities = pattern.rows.map((row) => Number(row[2]));
            probabilities.forEach((probability, index) => assert.ok(
                Math.abs(probability / probabilities[0] * 100 - intensities[index]) <= 0.0005));
            const covered = probabilities.reduce((sum, probability) => sum + probability, 0);
            assert.ok(covered > 0.999 && covered <= 1, `covered ${covered}`);
            assertPlotFollowsTable(pattern, `C6H5Cl at ${viewport.width}`);
        }
        await closePage(page);
    });

    // Many peaks close together, with labels as long as the decimals make them: only some
    // fit, and those may not collide.
    for (const [name, viewport] of [['a computer', WideScreen], ['a phone', PhoneScreen]]) {
        test(`draws insulin's pattern at five decimals on ${name}, its labels apart`, async () => {
            const page = await openPage({ viewport });
            await chooseDecimals(page, 5);
            await page.locator('#formula').fill('C254H377N65O75S6');
            await Actions.enter(page);
            const pattern = await isotopePattern(page);
            // Down to a thousandth of the tallest peak, as the page says.
            assert.ok(pattern.rows.length > 10, `${pattern.rows.length} peaks`);
            assert.ok(pattern.rows.every((row) => Number(row[1]) >= 0.1), 'a peak below the threshold');
            assert.ok(pattern.labels.length < pattern.rows.length, 'not every label fits');
            assertPlotFollowsTable(pattern, 'insulin');
            await closePage(page);
        });
    }

    // At R = 100,000 chlorobenzene's M+2 splits in two: 37Cl (114.005) and two 13C (114.015,
    // 0.0097 u heavier, above m/R = 0.0011); the two together are the nominal peak.
    test('shows the fine structure at the resolving power chosen, kept for the next formulas', async () => {
        const page = await openPage();
        await chooseDecimals(page, 3);
        await page.locator('#formula').fill('C6H5Cl');
        await Actions.enter(page);
        const nominal = await isotopePattern(page);
        const announced = (await windowState(page)).announcements;
        await page.getByRole('combobox', { name: 'Peaks' }).selectOption({ label: 'Fine structure, R = 100 000' });
        const fine = await isotopePattern(page);
        assert.deepStrictEqual(fine.rows.map((row) => row[0]),
            ['112.008', '113.011', '114.005', '114.015', '115.008']);
        const probability = (rows, index) => Number(rows[index][2]);
        assert.ok(Math.abs(probability(fine.rows, 2) + probability(fine.rows, 3) -
            probability(nominal.rows, 2)) < 1e-3);
        assertPlotFollowsTable(fine, 'C6H5Cl at R = 100 000');
        // A change of the resolving power is not a new computation: nothing is announced.
        assert.deepStrictEqual((await windowState(page)).announcements, announced);
        // Caffeine's M+1 is 13C, 15N and 2H apart; M+2 18O, 13C2 and others.
        await page.locator('#formula').fill('C8H10N4O2');
        await Actions.enter(page);
        const caffeine = await isotopePattern(page);
        assert.ok(caffeine.rows.filter((row) => row[0].startsWith('195.')).length >= 2, 'M+1 split');
        assertPlotFollowsTable(caffeine, 'caffeine at R = 100 000');
        await page.getByRole('combobox', { name: 'Peaks' }).selectOption({ label: 'One per nominal mass' });
        assert.deepStrictEqual((await isotopePattern(page)).rows.map((row) => row[0]),
            ['194.080', '195.083', '196.085']);
        await closePage(page);
    });

    test('follows every computation: replaced, noted, cleared on an error, or its reason', async () => {
        const page = await openPage();
        const steps = [
            // Caffeine: M, M+1 and M+2 from its 8 carbons and 4 nitrogens.
            { formula: 'C8H10N4O2', peaks: ['194.08', '195.08', '196.08'] },
            { formula: 'h2o', shown: false },
            // A count with a fraction: a mixture of C2H6 and C3H6, in halves.
            { formula: 'C2.5H6', peaks: ['30.05', '31.05', '42.05', '43.05'], mixture: true },
            { formula: 'TcO4', problem: 'Reason: No isotope pattern for Tc: it has no natural isotopic composition!' },
            { formula: 'C6H5Cl', peaks: ['112.01', '113.01', '114.01', '115.01'] },
            { formula: '(OH', shown: false },
            { formula: '', shown: false },
        ];
        for (const step of steps) {
            await page.locator('#formula').fill(step.formula);
            await Actions.enter(page);
            const pattern = await isotopePattern(page);
            const peaks = step.peaks || [];
            assert.deepStrictEqual({ shown: pattern.shown, problem: pattern.problem,
                mixture: pattern.mixture, peaks: pattern.rows.map((row) => row[0]),
                sticks: pattern.sticks.length, plotShown: pattern.plotShown }, {
                shown: step.shown !== false, problem: step.problem || null,
                mixture: Boolean(step.mixture), peaks, sticks: peaks.length,
                plotShown: peaks.length > 0 }, step.formula);
        }
        await closePage(page);
    });
});
