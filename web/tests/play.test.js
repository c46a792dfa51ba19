'use strict';
// Playing by touch at a phone's size, as a person does: sound waits for the first tap, a tap on
// PLAY starts the level, taps flip and throw, and hiding the page pauses the game.
const test = require('node:test');
const assert = require('node:assert/strict');
const b = require('./browser');

const kFields = '?report-fields=GameStateManager.gameState,PlayerControl.playerState';

const shared = b.sharedBrowser(test);

// A point of the 9:16 play area, as fractions from its top-left corner, in CSS pixels.
function playPoint(fx, fy) {
  const {width, height} = b.kPhone;
  const playHeight = Math.min(height, (width * 16) / 9);
  const playWidth = (playHeight * 9) / 16;
  return {x: (width - playWidth) / 2 + fx * playWidth, y: (height - playHeight) / 2 + fy * playHeight};
}

const fields = (r) => r.fields;

test('a tap on PLAY starts the level with sound, and taps flip and throw', async () => {
  const {page, consoleLines} = await b.openGame(shared.browser, shared.url + kFields);
  await b.waitForTitleQuietly(page);
  // No sound output before the first gesture, so no browser warning about one either.
  assert.equal(await b.quietEvaluate(page, 'window.stairblade.soundStates().length'), 0);
  assert.deepEqual(consoleLines, []);

  const play = playPoint(0.5, 0.79);
  await page.touchscreen.tap(play.x, play.y);
  await b.waitForReport(page, (r) => fields(r)['GameStateManager.gameState'] === 'GAME_ACTIVE',
                        20000, 'the level to start');
  await page.waitForFunction(() => window.stairblade.soundStates().every((s) => s === 'running'),
                             {timeout: 15000});
  // A lift of the finger resumes held sound too: on a phone it is the touch's end, not its
  // start, that counts as the gesture.
  await page.evaluate(async () => {
    await Promise.all(window.stairblade.audioContexts().map((context) => context.suspend()));
    document.dispatchEvent(new PointerEvent('pointerup'));
  });
  await page.waitForFunction(() => window.stairblade.soundStates().every((s) => s === 'running'),
                             {timeout: 15000});

  // Whatever the first tap left the blade doing, let it come to rest.
  await b.waitForReport(page, (r) => fields(r)['PlayerControl.playerState'] === 'IDLE', 15000,
                        'the blade at rest');
  const middle = playPoint(0.5, 0.5);
  await b.sleep(400);
  await page.touchscreen.tap(middle.x, middle.y);
  await b.waitForReport(page, (r) => fields(r)['PlayerControl.playerState'] === 'FLIPING', 15000,
                        'a flip');
  await b.sleep(300);
  await page.touchscreen.tap(middle.x, middle.y);
  await b.waitForReport(page, (r) => fields(r)['PlayerControl.playerState'] !== 'FLIPING', 15000,
                        'the throw');
  assert.deepEqual(consoleLines, []);
  await page.close();
});

test('a hidden page pauses the game and its sound; back in front the pause screen shows',
     async () => {
       const {page} = await b.openGame(shared.browser, shared.url + kFields);
       await b.waitForTitle(page);
       const play = playPoint(0.5, 0.79);
       await page.touchscreen.tap(play.x, play.y);
       await b.waitForReport(page,
                             (r) => fields(r)['GameStateManager.gameState'] === 'GAME_ACTIVE',
                             20000, 'the level to start');
       await page.waitForFunction(() => window.stairblade.soundStates().every((s) => s === 'running'),
                                  {timeout: 15000});
       const other = await shared.browser.newPage();
       await other.bringToFront();
       await page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 15000});
       await page.waitForFunction(
           () => window.stairblade.soundStates().every((s) => s !== 'running'), {timeout: 15000});
       await page.bringToFront();
       await page.waitForFunction(() => document.visibilityState === 'visible', {timeout: 15000});
       const shown = await b.waitForReport(page, (r) => b.shownText(r, 'PAUSED'), 15000,
                                           'the pause screen');
       assert.equal(fields(shown)['GameStateManager.gameState'], 'GAME_ACTIVE');
       await other.close();
       await page.close();
     });

// A desktop browser: the mouse and the keyboard start the level as a tap does.
for (const [name, press] of [
       ['a mouse click on PLAY', (page) => page.mouse.click(640, 0.79 * 800)],
       ['Enter', (page) => page.keyboard.press('Enter')],
     ]) {
  test(name + ' starts the level in a desktop window', async () => {
    const {page, consoleLines} =
        await b.openGame(shared.browser, shared.url + kFields, {width: 1280, height: 800, deviceScaleFactor: 1});
    await b.waitForTitle(page);
    await press(page);
    await b.waitForReport(page, (r) => fields(r)['GameStateManager.gameState'] === 'GAME_ACTIVE',
                          20000, 'the level to start');
    assert.deepEqual(consoleLines, []);
    await page.close();
  });
}

test('QUIT on the pause screen ends the game, and a tap starts it again', async () => {
  const {page, consoleLines} = await b.openGame(shared.browser, shared.url + kFields);
  await b.waitForTitle(page);
  const play = playPoint(0.5, 0.79);
  await page.touchscreen.tap(play.x, play.y);
  await b.waitForReport(page, (r) => fields(r)['GameStateManager.gameState'] === 'GAME_ACTIVE',
                        20000, 'the level to start');
  await page.keyboard.press('Escape');
  await b.waitForReport(page, (r) => b.shownText(r, 'QUIT'), 15000, 'the pause screen');
  const quit = playPoint(0.5, 0.745);
  await page.touchscreen.tap(quit.x, quit.y);
  await page.waitForSelector('#problem:not([hidden])', {timeout: 20000});
  assert.equal(await page.$eval('#problem-title', (element) => element.textContent),
               'Thanks for playing');
  await Promise.all([page.waitForNavigation(), page.touchscreen.tap(195, 400)]);
  await b.waitForTitle(page);
  assert.deepEqual(consoleLines, []);
  await page.close();
});
