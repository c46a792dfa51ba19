'use strict';
// Progress kept in the browser: the bot clears the first level through the page (the command
// line's options as the address's parameters), and the stored level and coins are there after a
// reload. Also: with the network cut once the service worker is in, a reload still starts.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');

const shared = b.sharedBrowser(test);

async function storedSettings(page) {
  return page.evaluate(() => {
    const path = '/save/stairblade/settings.json';
    const FS = window.Module.FS;
    return FS.analyzePath(path).exists ? JSON.parse(FS.readFile(path, {encoding: 'utf8'})) : null;
  });
}

test('the bot clears _Level0, and its level and coins survive a reload', async () => {
  const {page, consoleLines} = await b.openGame(shared.browser, shared.url + '?autoplay=head&scene=_Level0');
  await b.waitForFirstFrame(page);
  const cleared = await b.waitForReport(page, (r) => r.autoplay && r.autoplay.finished, 240000,
                                        'the bot to finish');
  assert.equal(cleared.autoplay.state, 'LEVEL_CLEAR', JSON.stringify(cleared.autoplay));
  assert.equal(cleared.autoplay.storedLevel, 1);
  assert.ok(cleared.autoplay.coins > 0);
  // Every write has reached IndexedDB once the page has no copy running.
  await page.waitForFunction(() => window.stairblade.saves > 0 && !window.stairblade.saving(),
                             {timeout: 20000});
  assert.deepEqual(consoleLines, []);

  await page.goto(shared.url, {waitUntil: 'load'});
  await b.waitForTitle(page);
  const stored = await storedSettings(page);
  assert.equal(stored.int.levelNumber, 1);
  assert.equal(stored.int.coins, cleared.autoplay.coins);
  const coins = '$ ' + cleared.autoplay.coins;
  await b.waitForReport(page, (r) => b.shownText(r, 'LEVEL 1') && b.shownText(r, coins), 20000,
                        'LEVEL 1 and ' + coins + ' on the title');
  await page.close();
});

test('a store that fails once loses nothing: the next write stores both changes', async () => {
  const {page, consoleLines} = await b.openGame(shared.browser, shared.url);
  await b.waitForTitle(page);
  // The browser refuses the next copy (as a full disk or a closed database would).
  await page.evaluate(() => {
    const FS = window.Module.FS;
    const real = FS.syncfs.bind(FS);
    let refusals = 1;
    FS.syncfs = (populate, done) => {
      if (!populate && refusals > 0) {
        refusals--;
        setTimeout(() => done(new Error('quota exceeded')), 0);
        return;
      }
      real(populate, done);
    };
  });
  const sfx = {x: 35, y: 113};
  const music = {x: 86, y: 113};
  await page.touchscreen.tap(sfx.x, sfx.y);
  await page.waitForFunction(() => window.stairblade.saveFailures === 1, {timeout: 20000});
  assert.equal(consoleLines.length, 1);
  assert.match(consoleLines[0], /could not be stored/);
  await b.sleep(300);
  await page.touchscreen.tap(music.x, music.y);
  await page.waitForFunction(() => window.stairblade.saves > 0 && !window.stairblade.saving(),
                             {timeout: 20000});

  await page.goto(shared.url, {waitUntil: 'load'});
  await b.waitForTitle(page);
  const stored = await storedSettings(page);
  assert.equal(stored.int.sfxMuted, 1, JSON.stringify(stored));
  assert.equal(stored.int.musicMuted, 1, JSON.stringify(stored));
  await page.close();
});

test('once the service worker is in, the game starts with the network cut', async () => {
  const {page} = await b.openGame(shared.browser, shared.url);
  await b.waitForTitle(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The first visit's page is taken over by the worker as it activates.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  await page.setOfflineMode(true);
  try {
    await page.reload({waitUntil: 'load'});
    await b.waitForTitle(page);
  } finally {
    await page.setOfflineMode(false);
  }
  await page.close();
});

test('a new build replaces the one the service worker keeps', async () => {
  // A copy of the site, so the test can put a "new build" in its place.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'stairblade-site-'));
  fs.cpSync(b.kPage, site, {recursive: true});
  const {server, url} = await b.startServer(site);
  const page = await shared.browser.newPage();
  try {
    await page.goto(url, {waitUntil: 'load'});
    await b.waitForTitle(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    const first = await page.evaluate(() => caches.keys());
    assert.equal(first.length, 1);

    const worker = path.join(site, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const BUILD = "[^"]*";/,
                                                                       'const BUILD = "next";'));
    const info = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
    fs.writeFileSync(path.join(site, 'build.json'), JSON.stringify({...info, version: 'next'}));
    await page.reload({waitUntil: 'load'});  // the browser finds the new worker
    await page.waitForFunction(async () => (await caches.keys()).join() === 'stairblade-next',
                               {timeout: 20000});
    await page.reload({waitUntil: 'load'});
    await b.waitForTitle(page);
    const served = await page.evaluate(async () => (await (await fetch('build.json')).json()).version);
    assert.equal(served, 'next');
  } finally {
    await page.close();
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
});
