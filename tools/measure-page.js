// Measures the page: the size of what a browser loads (each file and the total, raw and
// gzip-compressed), and the time from the start of loading to the first result when the user
// clicks the button as soon as the page is there (DOMContentLoaded), over fresh loads from the
// file in headless Chromium; prints the median and the range.
//
//   node tools/measure-page.js [loads]      (NODE_PATH and ZEPHRANE_SITE as for the tests)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launchChromium, pageAddress } = require('../web/tests/chromium.js');

function sizes(siteFolder) {
    let raw = 0;
    let compressed = 0;
    for (const name of fs.readdirSync(siteFolder).sort()) {
        const bytes = fs.readFileSync(path.join(siteFolder, name));
        const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
        console.log(`${name.padEnd(20)} ${String(bytes.length).padStart(7)} B  gzip ${String(gzip).padStart(6)} B`);
        raw += bytes.length;
        compressed += gzip;
    }
    console.log(`${'total'.padEnd(20)} ${String(raw).padStart(7)} B  gzip ${String(compressed).padStart(6)} B`);
}

// Milliseconds from the navigation's start to DOMContentLoaded (the page is there, its
// module still loading) and to the first change of the status bar (the first result).
async function firstResult(browser) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
        document.addEventListener('DOMContentLoaded', () => {
            window.pageThereAt = performance.now();
            new MutationObserver((changes, observer) => {
                window.firstResultAt = performance.now();
                observer.disconnect();
            }).observe(document.getElementById('status'), { attributes: true });
            document.getElementById('compute').click();
        });
    });
    const page = await context.newPage();
    await page.goto(pageAddress());
    await page.waitForFunction(() => window.firstResultAt !== undefined);
    const milliseconds = await page.evaluate(() => [window.pageThereAt, window.firstResultAt]);
    await context.close();
    return milliseconds;
}

async function main() {
    const loads = Number(process.argv[2] || 21);
    sizes(path.dirname(new URL(pageAddress()).pathname));
    const browser = await launchChromium();
    const times = [];
    for (let load = 0; load < loads; ++load) {
        times.push(await firstResult(browser));
    }
    await browser.close();
    for (const [index, what] of ['page there (DOMContentLoaded)', 'first result'].entries()) {
        const sorted = times.map((pair) => pair[index]).sort((a, b) => a - b);
        console.log(`${what} after ${sorted[Math.floor(loads / 2)].toFixed(1)} ms (median of ` +
            `${loads} loads; ${sorted[0].toFixed(1)} to ${sorted[loads - 1].toFixed(1)} ms)`);
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
