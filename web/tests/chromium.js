// Debian's Chromium, headless, driven by playwright-core, with every way to the network shut:
// Chromium asks update and account servers even when headless, and nothing of the page's
// tests or pictures may leave the machine. Shared by the browser test, the screenshot and
// the load-time measurement.
'use strict';

const { chromium } = require('playwright-core');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const NetworkShut = [
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost',
    '--disable-background-networking',
    '--disable-component-update',
    '--no-pings',
];

function launchChromium() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: NetworkShut,
        // Chromium's sandbox refuses to run as root.
        chromiumSandbox: process.getuid() !== 0,
    });
}

// The page's address in a built site folder (default: the web preset's).
function pageAddress(siteFolder) {
    const folder = siteFolder || process.env.ZEPHRANE_SITE ||
        path.join(__dirname, '..', '..', 'build', 'web', 'site');
    return pathToFileURL(path.join(folder, 'index.html')).href;
}

module.exports = { launchChromium, pageAddress };
