'use strict';
// What the browser tests share: a server for build/web/ on a free port, and Debian's chromium,
// headless, drawing WebGL2 with SwiftShader (no GPU and no display needed).
const path = require('path');
const fs = require('fs');
const os = require('os');
const puppeteer = require('puppeteer-core');
const {createServer} = require('./serve');

const kPage = process.env.STAIRBLADE_WEB_DIR || path.resolve(__dirname, '../../build/web');
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

async function startServer(folder = kPage) {
  if (!fs.existsSync(path.join(folder, 'stairblade.wasm'))) {
    throw new Error(folder + ' holds no web build: run scripts/web.sh --build-only');
  }
  const server = createServer(folder);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: 'http://127.0.0.1:' + server.address().port + '/'};
}

// A browser with its own profile folder (IndexedDB, the service worker's cache), removed at close.
async function launchBrowser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stairblade-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',  // tests run as root in CI
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--mute-audio',
      // As a phone's browser does: no sound before the page's first gesture, and a console
      // warning for audio made before it.
      '--autoplay-policy=document-user-activation-required',
      '--no-first-run',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      ...extraArgs,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A phone: 390 x 844 CSS pixels at a pixel ratio of 3, with touch.
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// Opens `url` in a new page, collecting what the page writes to the console and its errors.
async function openGame(browser, url, viewport = kPhone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.type() + ': ' + message.text()));
  page.on('pageerror', (error) => consoleLines.push('pageerror: ' + error.message));
  page.on('requestfailed', (request) =>
    consoleLines.push('requestfailed: ' + request.url() + ' ' + request.failure().errorText));
  await page.goto(url, {waitUntil: 'load'});
  return {page, consoleLines};
}

async function waitForFirstFrame(page, timeout = 90000) {
  await page.waitForFunction(() => window.stairblade && window.stairblade.firstFrameMs !== null,
                             {timeout, polling: 100});
}

// A server and a browser for one file's tests, started before them and closed after:
// `const shared = b.sharedBrowser(test)`, then shared.url and shared.browser in the tests.
function sharedBrowser(test) {
  const shared = {};
  test.before(async () => {
    Object.assign(shared, await startServer());
    shared.browser = await launchBrowser();
  });
  test.after(async () => {
    await shared.browser.close();
    shared.server.close();
  });
  return shared;
}

// Evaluates `expression` in the page without it counting as a user gesture (puppeteer's own
// evaluate counts as one, which would let the page start sound as if the player had tapped).
async function quietEvaluate(page, expression) {
  const session = await page.createCDPSession();
  try {
    const {result, exceptionDetails} =
        await session.send('Runtime.evaluate', {expression, returnByValue: true});
    if (exceptionDetails) {
      throw new Error(expression + ': ' + exceptionDetails.text);
    }
    return result.value;
  } finally {
    await session.detach();
  }
}

// Waits for the title screen, asking the page only quietly (no gesture).
async function waitForTitleQuietly(page, timeout = 60000) {
  const deadline = Date.now() + timeout;
  const ready = 'window.stairblade && window.stairblade.firstFrameMs !== null && ' +
                'window.stairblade.report().texts.some((t) => t.shown && t.text === "PLAY")';
  while (!(await quietEvaluate(page, ready))) {
    if (Date.now() > deadline) {
      throw new Error('timed out waiting for the title');
    }
    await sleep(100);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game's run report as it stands (see shell.js): scene, texts, the fields asked for with
// ?report-fields=, frameTimes, the bot's report.
async function report(page) {
  return page.evaluate(() => window.stairblade.report());
}

// Polls the report until `accept(report)` holds; returns that report (or throws after `timeout`
// ms with the last one).
async function waitForReport(page, accept, timeout, what) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await report(page);
    if (last !== null && accept(last)) {
      return last;
    }
    await sleep(100);
  }
  throw new Error('timed out waiting for ' + what + '; last report fields: ' +
                  JSON.stringify(last && (last.fields || last.autoplay)));
}

// Reads the page as shown (a screenshot, decoded in the page itself) and describes it: the
// rows of one colour at the top and bottom (the bars beside the play area), and the spots of
// near-white in the play area's top fifth (the HUD's round switches and the coin pill's text).
async function describePixels(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const {width, height} = canvas;
    const pixels = context.getImageData(0, 0, width, height).data;
    const at = (x, y) => Array.from(pixels.slice((y * width + x) * 4, (y * width + x) * 4 + 3));
    const bar = at(0, 0);
    const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 2);
    const rowIsBar = (y) => {
      for (let x = 0; x < width; x += 3) {
        if (!same(at(x, y), bar)) {
          return false;
        }
      }
      return true;
    };
    let top = 0;
    while (top < height && rowIsBar(top)) {
      top++;
    }
    let bottom = height;
    while (bottom > top && rowIsBar(bottom - 1)) {
      bottom--;
    }
    let hudWhite = 0;
    for (let y = top; y < top + (bottom - top) / 5; y += 2) {
      for (let x = 0; x < width; x += 2) {
        if (at(x, y).every((v) => v > 200)) {
          hudWhite++;
        }
      }
    }
    const colours = new Set();
    for (let y = top; y < bottom; y += 37) {
      for (let x = 0; x < width; x += 37) {
        colours.add(at(x, y).join(','));
      }
    }
    return {width, height, top, bottom, hudWhite, colours: colours.size};
  }, png);
}

// Waits until the title screen of the first level shows its PLAY button.
async function waitForTitle(page, timeout = 60000) {
  await waitForFirstFrame(page, timeout);
  return waitForReport(page, (r) => shownText(r, 'PLAY') && r.frames > 20, timeout, 'the title');
}

function shownText(report, text) {
  return report.texts.some((label) => label.shown && label.text === text);
}

module.exports = {
  startServer, launchBrowser, sharedBrowser, quietEvaluate, waitForTitleQuietly, openGame, waitForFirstFrame, waitForTitle, shownText, report, waitForReport, describePixels,
  sleep, kPhone, kPage,
};
