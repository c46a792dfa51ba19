'use strict';
// The web build's figures for docs/performance.md, measured side by side with the native game:
//   node web/tests/figures.js [NATIVE_EXECUTABLE]
// Prints JSON: download sizes (raw and gzip -9, as web/tests/serve.js sends them), navigation to
// first drawn frame (a first visit, and a visit with the service worker's cache), the bot's
// simulation time per frame on _Level0 and _Level3 in the browser (720x1280, pixel ratio 1) and,
// given the native executable, the same levels run by it headless and in its window (DISPLAY
// needed), and the frame interval while the bot plays at 390x844 with a pixel ratio of 3.
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const b = require('./browser');

const kLevels = ['_Level0', '_Level3'];
const kDesktop = {width: 720, height: 1280, deviceScaleFactor: 1};

function sizes() {
  const out = {};
  for (const file of ['stairblade.wasm', 'stairblade.data', 'stairblade.js']) {
    const bytes = fs.readFileSync(path.join(b.kPage, file));
    out[file] = {raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  }
  out.totalGzip = Object.values(out).reduce((sum, s) => sum + s.gzip, 0);
  return out;
}

async function firstFrames(url) {
  const out = {firstVisitMs: [], cachedVisitMs: []};
  for (let run = 0; run < 3; run++) {
    const browser = await b.launchBrowser();
    try {
      const {page} = await b.openGame(browser, url);
      await b.waitForTitle(page);
      out.firstVisitMs.push(Math.round(await page.evaluate(() => window.stairblade.firstFrameMs)));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.reload({waitUntil: 'load'});
      await b.waitForFirstFrame(page);
      out.cachedVisitMs.push(Math.round(await page.evaluate(() => window.stairblade.firstFrameMs)));
    } finally {
      await browser.close();
    }
  }
  return out;
}

function spread(frameTimes) {
  const u = frameTimes.update;
  return {frames: u.count, medianMs: +u.median.toFixed(3), p99Ms: +u.p99.toFixed(3)};
}

async function browserBot(url, level) {
  const browser = await b.launchBrowser();
  try {
    const {page} = await b.openGame(browser, url + '?autoplay=head&seed=1&scene=' + level,
                                    kDesktop);
    const done = await b.waitForReport(page, (r) => r.autoplay && r.autoplay.finished, 300000,
                                       'the bot on ' + level);
    return {state: done.autoplay.state, ...spread(done.frameTimes)};
  } finally {
    await browser.close();
  }
}

function nativeBot(executable, level, windowed) {
  const report = path.join(os.tmpdir(), 'stairblade-native-' + process.pid + '.json');
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stairblade-data-'));
  const args = ['--scene', level, '--autoplay', '--seed', '1', '--frames', '1500', '--report',
                report, '--data-dir', data];
  if (!windowed) {
    args.push('--headless');
  }
  execFileSync(executable, args, {stdio: 'ignore', env: {...process.env, ALSOFT_DRIVERS: 'null'}});
  const json = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(report);
  fs.rmSync(data, {recursive: true, force: true});
  return {state: json.autoplay.state, ...spread(json.frameTimes)};
}

async function phoneIntervals(url) {
  const browser = await b.launchBrowser();
  try {
    const {page} = await b.openGame(browser, url + '?autoplay=head&seed=1&scene=_Level3');
    await b.waitForFirstFrame(page);
    await b.sleep(6000);  // the page settles its drawn pixel ratio
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const step = (now) => {
        times.push(now);
        if (times.length < 601) {
          requestAnimationFrame(step);
        } else {
          resolve(times.slice(1).map((t, i) => t - times[i]));
        }
      };
      requestAnimationFrame(step);
    }));
    intervals.sort((x, y) => x - y);
    const at = (q) => +intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))]
                          .toFixed(2);
    const canvasSize = await page.evaluate(() => [canvas.width, canvas.height]);
    return {frames: intervals.length, medianMs: at(0.5), p90Ms: at(0.9), p99Ms: at(0.99),
            canvas: canvasSize.join('x')};
  } finally {
    await browser.close();
  }
}

(async () => {
  const native = process.argv[2];
  const {server, url} = await b.startServer();
  try {
    const figures = {sizes: sizes(), firstFrame: await firstFrames(url), bot: {}};
    for (const level of kLevels) {
      figures.bot[level] = {browser: await browserBot(url, level)};
      if (native) {
        figures.bot[level].nativeHeadless = nativeBot(native, level, false);
        if (process.env.DISPLAY) {
          figures.bot[level].nativeWindow = nativeBot(native, level, true);
        }
      }
    }
    figures.phoneFrameInterval = await phoneIntervals(url);
    console.log(JSON.stringify(figures, null, 2));
  } finally {
    server.close();
  }
})();
