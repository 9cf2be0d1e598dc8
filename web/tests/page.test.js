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
        // A long weight with its ions, and the long reason there are none.
        for (const formula of ['(NH4)2SO4(C2H5)2O' + 'H2O'.repeat(8), 'TcO4']) {
            await page.locator('#formula').fill(formula);
            await Actions.button(page);
            const overflowing = await page.evaluate(() => [...document.querySelectorAll(
                'h1, label, input, button, fieldset, legend, #status, #composition, #exact-masses p, #ions')]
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
            await page.locator('#formula').fill('TcO4');
            await Actions.enter(page);
            assert.deepStrictEqual(await violations(), [], 'with a weight but no exact mass');
            await page.locator('#formula').fill('h2o');
            await Actions.enter(page);
            assert.deepStrictEqual(await violations(), [], 'with an error');
            await closePage(page);
        }
    });

    test('works from a static web server, asking it for the page\'s four files only', async () => {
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
            ['/index.html', '/page.js', '/style.css', '/zephrane-module.js']);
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
