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

async function startServer() {
  if (!fs.existsSync(path.join(kPage, 'stairblade.wasm'))) {
    throw new Error(kPage + ' holds no web build: run scripts/web.sh --build-only');
  }
  const server = createServer(kPage);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: 'http://127.0.0.1:' + server.address().port + '/'};
}

// A browser with its own profile folder (IndexedDB, the service worker's cache), removed at close.
async function launchBrowser() {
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
      '--no-first-run',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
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

// The game's on-screen texts right now (the UI labels the scene shows).
module.exports = {startServer, launchBrowser, openGame, waitForFirstFrame, kPhone, kPage};
