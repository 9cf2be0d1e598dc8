// The browser's half of tools/make-web-screenshot: takes the README's pictures of the page, on
// a computer's screen after (NH4)2SO4 at five decimals, and on a phone's after the error of
// h2o, typed and clicked as a user would. Writes the two PNG files named on the command line.
'use strict';

const { launchChromium, pageAddress } = require('../web/tests/chromium.js');

async function picture(browser, viewport, output, steps) {
    const context = await browser.newContext({ viewport, locale: 'en-US' });
    const page = await context.newPage();
    await page.goto(pageAddress());
    await page.waitForSelector('main:not([aria-busy])');
    await steps(page);
    await page.screenshot({ path: output, fullPage: true });
    await context.close();
}

async function main() {
    const [computerPicture, phonePicture] = process.argv.slice(2);
    const browser = await launchChromium();
    try {
        await picture(browser, { width: 760, height: 300 }, computerPicture, async (page) => {
            await page.getByRole('radio', { name: '5' }).check();
            await page.locator('#formula').fill('(NH4)2SO4');
            await page.locator('#formula').press('Enter');
        });
        await picture(browser, { width: 360, height: 300 }, phonePicture, async (page) => {
            await page.locator('#formula').fill('h2o');
            await page.locator('#formula').press('Enter');
        });
    } finally {
        await browser.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
