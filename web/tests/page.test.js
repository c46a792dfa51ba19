'use strict';
// The page at a phone's size: what it draws, what it leaves alone, and where WebGL2 is missing.
const test = require('node:test');
const assert = require('node:assert/strict');
const b = require('./browser');

const shared = b.sharedBrowser(test);

test('the title draws portrait inside bars at 390x844 @3x, HUD inside, console silent',
     async () => {
       const {page, consoleLines} = await b.openGame(shared.browser, shared.url);
       await b.waitForTitle(page);
       const shot = await b.describePixels(page);
       assert.equal(shot.width, 390 * 3);
       assert.equal(shot.height, 844 * 3);
       const playHeight = shot.bottom - shot.top;
       assert.ok(Math.abs(playHeight / shot.width - 16 / 9) < 0.02,
                 'play area ' + shot.width + 'x' + playHeight + ' is not 9:16');
       assert.ok(shot.top > 50 && Math.abs(shot.top - (shot.height - shot.bottom)) <= 6,
                 'bars of ' + shot.top + ' and ' + (shot.height - shot.bottom) + ' pixels');
       assert.ok(shot.hudWhite > 200, 'no HUD in the top of the play area: ' + shot.hudWhite);
       assert.ok(shot.colours > 10, 'the scene is not drawn: ' + shot.colours + ' colours');

       const page_ = await page.evaluate(() => ({
         ratio: canvas.width / canvas.clientWidth,
         cssWidth: canvas.clientWidth,
         scrolls: document.scrollingElement.scrollHeight > innerHeight,
         touchAction: getComputedStyle(canvas).touchAction,
       }));
       assert.equal(page_.cssWidth, 390);
       assert.ok(page_.ratio >= 1 && page_.ratio <= 2, 'drawn at ' + page_.ratio + 'x');
       assert.equal(page_.scrolls, false);
       assert.equal(page_.touchAction, 'none');
       // A drag over the game moves nothing on the page.
       await page.touchscreen.touchStart(200, 700);
       await page.touchscreen.touchMove(200, 200);
       await page.touchscreen.touchEnd();
       assert.equal(await page.evaluate(() => window.scrollY + visualViewport.offsetTop), 0);
       assert.deepEqual(consoleLines, []);
       await page.close();
     });

test('the manifest makes it installable: portrait, full screen, its icons served', async () => {
  const page = await shared.browser.newPage();
  await page.goto(shared.url + 'manifest.webmanifest');
  const manifest = JSON.parse(await page.evaluate(() => document.body.innerText));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  const sizes = manifest.icons.map((icon) => icon.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
  for (const icon of manifest.icons) {
    const response = await page.goto(shared.url + icon.src);
    assert.equal(response.status(), 200, icon.src);
    assert.equal(response.headers()['content-type'], icon.type, icon.src);
  }
  await page.close();
});

test('a progress bar counts the download, and goes when the game draws', async () => {
  const page = await shared.browser.newPage();
  await page.setViewport(b.kPhone);
  await page.setBypassServiceWorker(true);  // a first visit: from the network
  const session = await page.createCDPSession();
  // About 0.5 MB/s: the download takes a few seconds.
  await session.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 20, downloadThroughput: 500000, uploadThroughput: 100000});
  await page.goto(shared.url, {waitUntil: 'domcontentloaded'});
  await page.waitForFunction(() => {
    const fill = parseFloat(document.getElementById('progress-fill').style.width);
    return fill > 0 && fill < 100;
  }, {timeout: 20000, polling: 50});
  assert.match(await page.$eval('#progress-text', (element) => element.textContent),
               /^Loading… [0-9.]+ of [0-9.]+ MB$/);
  await session.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await b.waitForTitle(page);
  assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
  await page.close();
});

test('without WebGL2 the page says so instead of starting', async () => {
  const bare = await b.launchBrowser(['--disable-webgl2', '--disable-3d-apis']);
  try {
    const {page} = await b.openGame(bare, shared.url);
    await page.waitForSelector('#problem:not([hidden])', {timeout: 20000});
    const text = await page.$eval('#problem-text', (element) => element.textContent);
    assert.match(text, /WebGL2/);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  } finally {
    await bare.close();
  }
});
